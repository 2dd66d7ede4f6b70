#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::StorageTest;
using storage_test::WriteBytes;

// Every file and folder below a folder, with the bytes of the files.
std::map<fs::path, std::string> Tree(const fs::path& folder) {
    std::map<fs::path, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        tree[entry.path()] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return tree;
}

struct Call {
    const char* what;
    std::function<bool(const std::string& name)> call;
};

// The calls that save, create, rename or delete, each with the name in one of its places.
const Call changingCalls[] = {
    {"CreateProfile", [](const std::string& n) { return Storage::CreateProfile(n); }},
    {"EnsureProfileExists", [](const std::string& n) { return Storage::EnsureProfileExists(n); }},
    {"RenameProfile from", [](const std::string& n) { return Storage::RenameProfile(n, "New"); }},
    {"RenameProfile to", [](const std::string& n) { return Storage::RenameProfile("Work", n); }},
    {"DeleteProfile", [](const std::string& n) { return Storage::DeleteProfile(n); }},
    {"SaveProfileSettings",
     [](const std::string& n) { return Storage::SaveProfileSettings(n, ProfileSettings{true}); }},
    {"SaveSequence profile",
     [](const std::string& n) {
         return Storage::SaveSequence(n, {"Sequence 1", {}});
     }},
    {"SaveSequence name",
     [](const std::string& n) {
         return Storage::SaveSequence("Work", {n, {}});
     }},
    {"RenameSequence profile",
     [](const std::string& n) { return Storage::RenameSequence(n, "Default", "New"); }},
    {"RenameSequence from",
     [](const std::string& n) { return Storage::RenameSequence("Work", n, "New"); }},
    {"RenameSequence to",
     [](const std::string& n) { return Storage::RenameSequence("Work", "Sequence 1", n); }},
    {"DeleteSequence profile",
     [](const std::string& n) { return Storage::DeleteSequence(n, "Default"); }},
    {"DeleteSequence name",
     [](const std::string& n) { return Storage::DeleteSequence("Work", n); }},
};

class NameRules : public StorageTest {
protected:
    // "Default" and "Work", each with a sequence file "Default.json" and "Sequence 1.json",
    // which a name that stands for "Default" would hit.
    void SetUp() override {
        for (const char* profile : {"Default", "Work"}) {
            ASSERT_TRUE(Storage::CreateProfile(profile));
            ASSERT_TRUE(
                Storage::SaveSequence(profile, {"Default", {MouseAction{1, 2, 3, 4, 0, true}}}));
        }
    }

    void ExpectEveryChangeRefusedAndNothingChanged(const std::string& name) {
        const auto before = Tree(profilesDir);
        for (const Call& c : changingCalls) {
            bool result = true;
            EXPECT_NO_THROW(result = c.call(name)) << c.what;
            EXPECT_FALSE(result) << c.what;
        }
        EXPECT_EQ(Tree(profilesDir), before);
    }
};

TEST_F(NameRules, NamesThatSanitiseToNothingAreRefusedByEveryChange) {
    for (const char* name : {"", ".", "..", "...", "/", "\x01", "???", "/.\\."}) {
        ExpectEveryChangeRefusedAndNothingChanged(name);
        EXPECT_FALSE(Storage::IsUsableName(name)) << name;
    }
}

TEST_F(NameRules, NamesThatSanitiseToNothingStillLoadDefault) {
    ASSERT_TRUE(Storage::SaveProfileSettings("Default", ProfileSettings{true}));
    for (const char* name : {"", "..", "\x01"}) {
        ProfileSettings settings;
        EXPECT_TRUE(Storage::LoadProfileSettings(name, settings)) << name;
        EXPECT_TRUE(settings.loop) << name;
        ClickSequence sequence;
        EXPECT_TRUE(Storage::LoadSequence("Work", name, sequence)) << name;
        EXPECT_EQ(sequence.actions.size(), 1u) << name;
        EXPECT_EQ(Storage::ListSequences(name), (std::vector<std::string>{"Default", "Sequence 1"}))
            << name;
    }
}

TEST(NameRulesTable, ANameIsUsableWhenSanitisingLeavesMoreThanDots) {
    for (const char* name : {":.:", "\\./"}) {
        EXPECT_FALSE(Storage::IsUsableName(name)) << name;
    }
    for (const char* name : {"Default", "a", ".x", "a..b", " ", ". .", "\xff"}) {
        EXPECT_TRUE(Storage::IsUsableName(name)) << name;
    }
}

// Windows keeps these for devices: such a file or folder cannot be made there, whatever the
// case or extension, so no system takes them.
TEST(NameRulesTable, WindowsDeviceNamesAreRefusedEverywhere) {
    for (const char* name : {"CON", "con", "Nul.txt", "AUX ", "prn.x.y", "COM1", "lpt9", "c:on"}) {
        EXPECT_FALSE(Storage::IsUsableName(name)) << name;
    }
    for (const char* name : {"CONSOLE", "COM10", "com", "LPT", "xNUL", "NUL-2", "COM1x"}) {
        EXPECT_TRUE(Storage::IsUsableName(name)) << name;
    }
}

// The longest names in bytes, one of them ending in a two-byte character, and the shortest
// that are too long.
const std::string longest = std::string(Storage::kMaxNameBytes, 'n');
const std::string longestAccented = std::string(Storage::kMaxNameBytes - 2, 'a') + "\xC3\xA9";
const std::string tooLong = longest + "n";
const std::string tooLongAccented = std::string(Storage::kMaxNameBytes - 1, 'a') + "\xC3\xA9";

TEST_F(NameRules, NamesUpToTheLimitWorkInEveryCall) {
    EXPECT_EQ(Storage::kMaxNameBytes, 80u);
    for (const std::string& name : {longest, longestAccented}) {
        EXPECT_TRUE(Storage::IsUsableName(name));
        const std::string other = "o" + name.substr(1);
        ASSERT_TRUE(Storage::CreateProfile(name));
        ASSERT_TRUE(Storage::EnsureProfileExists(name));
        ASSERT_TRUE(Storage::SaveProfileSettings(name, ProfileSettings{true}));
        ProfileSettings settings;
        ASSERT_TRUE(Storage::LoadProfileSettings(name, settings));
        EXPECT_TRUE(settings.loop);
        ASSERT_TRUE(Storage::SaveSequence(name, {name, {MouseAction{}}}));
        ClickSequence sequence;
        ASSERT_TRUE(Storage::LoadSequence(name, name, sequence));
        EXPECT_EQ(sequence.name, name);
        ASSERT_TRUE(Storage::RenameSequence(name, name, other));
        EXPECT_EQ(Storage::ListSequences(name), (std::vector<std::string>{"Sequence 1", other}));
        ASSERT_TRUE(Storage::DeleteSequence(name, other));
        ASSERT_TRUE(Storage::RenameProfile(name, other));
        ASSERT_TRUE(Storage::DeleteProfile(other));
        EXPECT_EQ(Storage::ListProfiles(), (std::vector<std::string>{"Default", "Work"}));
    }
}

TEST_F(NameRules, LongerNamesAreRefusedByEveryCallWithoutRaising) {
    // 250 bytes: "<name>.json" would still fit in a file name.
    for (const std::string& name : {tooLong, tooLongAccented, std::string(250, 'n')}) {
        EXPECT_FALSE(Storage::IsUsableName(name));
        ExpectEveryChangeRefusedAndNothingChanged(name);
        ProfileSettings settings;
        ClickSequence sequence;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = Storage::LoadProfileSettings(name, settings));
        EXPECT_FALSE(loaded);
        EXPECT_NO_THROW(loaded = Storage::LoadSequence("Work", name, sequence));
        EXPECT_FALSE(loaded);
        EXPECT_NO_THROW(loaded = Storage::LoadSequence(name, "Default", sequence));
        EXPECT_FALSE(loaded);
        std::vector<std::string> listed{"x"};
        EXPECT_NO_THROW(listed = Storage::ListSequences(name));
        EXPECT_TRUE(listed.empty());
    }
}

} // namespace
