#include "app/Names.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayName, ReplacesEachMaximalInvalidPartWithOneReplacementCharacter) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {u8"B\u00fcro \u2795 \U0001F600", u8"B\u00fcro \u2795 \U0001F600"},
        {"Caf\xe9", u8"Caf\ufffd"},
        {"\xff\xfe", u8"\ufffd\ufffd"},
        {"a\xe2\x9e", u8"a\ufffd"},                         // a three-byte character cut short
        {"\xe2\x9ez", u8"\ufffdz"},                         // the same inside the name
        {"\xc0\xaf", u8"\ufffd\ufffd"},                     // an overlong slash
        {"\xed\xa0\x80", u8"\ufffd\ufffd\ufffd"},           // a surrogate
        {"\xf4\x90\x80\x80", u8"\ufffd\ufffd\ufffd\ufffd"}, // above U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayName(c.name).utf8_string(), c.shown) << c.name;
    }
}

} // namespace
