#pragma once

// The texts the program says, in the user's language. They are English until the program sets
// translators: the window sets its catalogue's, the command line keeps English.
//
// The English texts are marked for extraction into po/tapwright.pot by the keywords Tr and
// TrPlural. Their values are named placeholders in braces, "{count}", so that a translation
// can put them in any order.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// Gives the translation of an English text, as UTF-8.
using Translator = std::function<std::string(const char* text)>;
// Gives the translation of an English text whose form depends on `count`.
using PluralTranslator =
    std::function<std::string(const char* singular, const char* plural, std::size_t count)>;

// Called once at start, before any text is asked for.
void SetTranslators(Translator translator, PluralTranslator pluralTranslator);

std::string Tr(const char* text);
std::string TrPlural(const char* singular, const char* plural, std::size_t count);

// `text` with each "{name}" replaced by its value.
std::string Fill(const std::string& text,
                 std::initializer_list<std::pair<const char*, std::string>> values);
