#include "storage/Storage.h"

#include <gtest/gtest.h>

namespace {

TEST(Sanitize, DropsPathBytesAndKeepsTheRest) {
    const struct {
        std::string name;
        std::string component;
    } cases[] = {
        {"a/b:c", "abc"},
        {"x?", "x"},
        {"\\*\"<>|name", "name"},
        {"tab\there\nline", "tabhereline"},
        {std::string("nul\0byte", 8), "nulbyte"},
        {"\x01\x1F"
         "ctl",
         "ctl"},
        {"a..b", "a..b"},
        {".x", ".x"},
        {"  spaced. ", "  spaced. "},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"del\x7F", "del\x7F"},
        {"bad\xFF\x80", "bad\xFF\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Storage::Sanitize(c.name), c.component) << c.name;
    }
}

TEST(Sanitize, NamesThatLeaveNothingOrOnlyDotsBecomeDefault) {
    for (const char* name : {"", "???", "<>", ".", "..", "...", "/.\\.", "\t"}) {
        EXPECT_EQ(Storage::Sanitize(name), "Default") << name;
    }
}

TEST(Sanitize, KeepsALongNameWhole) {
    const std::string name(5000, 'n');
    EXPECT_EQ(Storage::Sanitize(name), name);
}

} // namespace
