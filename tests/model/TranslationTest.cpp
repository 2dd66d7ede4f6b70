#include "model/Translation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(Translation, FillPutsEachValueAtItsNamedPlaceholders) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Row {row}: ({x}, {y})", "Row 7: (330, 220)"},
        // A translation puts the values in its own order, and may use one twice.
        {"({y}|{x}) {row}. {row}", "(220|330) 7. 7"},
        // Unknown names and lone braces stay as they are.
        {"{other} {x", "{other} {x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fill(c.text, {{"row", "7"}, {"x", "330"}, {"y", "220"}}), c.expected) << c.text;
    }
    // A value that looks like a placeholder is not filled in again.
    EXPECT_EQ(Fill("'{name}' at {x}", {{"name", "{x}"}, {"x", "1"}}), "'{x}' at 1");
}

TEST(Translation, TextsAreEnglishUntilTranslatorsAreSet) {
    EXPECT_EQ(Tr("Paused"), "Paused");
    EXPECT_EQ(TrPlural("{count} action", "{count} actions", 1), "{count} action");
    EXPECT_EQ(TrPlural("{count} action", "{count} actions", 0), "{count} actions");

    const std::map<std::string, std::string> german{{"Paused", "Angehalten"}};
    SetTranslators(
        [&](const char* text) {
            const auto found = german.find(text);
            return found == german.end() ? std::string(text) : found->second;
        },
        [](const char*, const char*, std::size_t count) {
            return std::string(count == 1 ? "{count} Aktion" : "{count} Aktionen");
        });
    EXPECT_EQ(Tr("Paused"), "Angehalten");
    EXPECT_EQ(Tr("Not in the catalogue"), "Not in the catalogue");
    EXPECT_EQ(TrPlural("{count} action", "{count} actions", 2), "{count} Aktionen");
    SetTranslators(nullptr, nullptr);
    EXPECT_EQ(Tr("Paused"), "Paused");
}

} // namespace
