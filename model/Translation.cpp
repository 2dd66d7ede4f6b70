#include "model/Translation.h"

#include <algorithm>

namespace {

Translator& CurrentTranslator() {
    static Translator translator;
    return translator;
}

PluralTranslator& CurrentPluralTranslator() {
    static PluralTranslator translator;
    return translator;
}

} // namespace

void SetTranslators(Translator translator, PluralTranslator pluralTranslator) {
    CurrentTranslator() = std::move(translator);
    CurrentPluralTranslator() = std::move(pluralTranslator);
}

std::string Tr(const char* text) {
    const Translator& translator = CurrentTranslator();
    return translator ? translator(text) : text;
}

std::string TrPlural(const char* singular, const char* plural, std::size_t count) {
    const PluralTranslator& translator = CurrentPluralTranslator();
    if (translator) {
        return translator(singular, plural, count);
    }
    return count == 1 ? singular : plural;
}

std::string Fill(const std::string& text,
                 std::initializer_list<std::pair<const char*, std::string>> values) {
    // One pass over the text, so that a value holding braces is never read as a placeholder.
    std::string filled;
    std::size_t from = 0;
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', from)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        filled.append(text, from, open - from);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& entry) { return name == entry.first; });
        filled += value != values.end() ? value->second : text.substr(open, close - open + 1);
        from = close + 1;
    }
    return filled.append(text, from, std::string::npos);
}
