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

namespace {

// What a person may type for a new profile or sequence, and the reason shown when refused.
const struct {
    std::string name;
    std::string refusal;
} newNames[] = {
    {"Home", ""},
    {"Login & Logout #2", ""},
    {"  leading spaces", ""},
    {".hidden", ""},
    {"a..b", ""},
    {"Caf\xC3\xA9 \xE6\x97\xA5", ""},
    {"CONSOLE", ""},
    {"COM10", ""},
    {longest, ""},
    {longestAccented, ""},
    {"", "A name cannot be empty"},
    {"Login/Logout", "'/' cannot be used in a name"},
    {"back\\slash", "'\\' cannot be used in a name"},
    {"a:b", "':' cannot be used in a name"},
    {"star*", "'*' cannot be used in a name"},
    {"why?", "'?' cannot be used in a name"},
    {"say \"hi\"", "'\"' cannot be used in a name"},
    {"<tag>", "'<' cannot be used in a name"},
    {"more>", "'>' cannot be used in a name"},
    {"a|b", "'|' cannot be used in a name"},
    {"x?y/z", "'?' cannot be used in a name"},
    {"tab\there", "The control character U+0009 cannot be used in a name"},
    {std::string("nul\0byte", 8), "The control character U+0000 cannot be used in a name"},
    {"/", "'/' cannot be used in a name"},
    {".", "A name cannot end with a dot or a space"},
    {"..", "A name cannot end with a dot or a space"},
    {"Work.", "A name cannot end with a dot or a space"},
    {"Work ", "A name cannot end with a dot or a space"},
    {" ", "A name cannot end with a dot or a space"},
    {tooLong, "A name can be at most 80 bytes long (letters outside A to Z take 2 to 4 bytes "
              "each)"},
    {tooLongAccented, "A name can be at most 80 bytes long (letters outside A to Z take 2 to 4 "
                      "bytes each)"},
    {"CON", "'CON' is the name of a device on Windows and cannot be used as a name"},
    {"nul.txt", "'NUL' is the name of a device on Windows and cannot be used as a name"},
    {"Com1", "'COM1' is the name of a device on Windows and cannot be used as a name"},
    {"lpt9.a.b", "'LPT9' is the name of a device on Windows and cannot be used as a name"},
};

TEST(NameRefusalTable, EachRefusedNameHasItsReason) {
    for (const auto& c : newNames) {
        EXPECT_EQ(Storage::NameRefusal(c.name), c.refusal) << c.name;
    }
}

// A new name is stored as typed or not at all: no character is dropped on the way to the disk.
TEST_F(NameRules, NewNamesAreStoredAsTypedOrRefused) {
    ASSERT_TRUE(Storage::SaveSequence("Work", {"Sequence 1", {}}));
    for (const auto& c : newNames) {
        SCOPED_TRACE(c.name);
        const auto before = Tree(profilesDir);
        const bool accepted = c.refusal.empty();
        EXPECT_EQ(Storage::CreateProfile(c.name), accepted);
        EXPECT_EQ(Storage::RenameSequence("Work", "Sequence 1", c.name), accepted);
        if (accepted) {
            EXPECT_TRUE(fs::is_directory(ProfileDir(c.name)));
            EXPECT_TRUE(fs::is_regular_file(SequenceFile("Work", c.name)));
            ASSERT_TRUE(Storage::RenameSequence("Work", c.name, "Sequence 1"));
            ASSERT_TRUE(Storage::RenameProfile(c.name, "Renamed"));
            ASSERT_TRUE(Storage::DeleteProfile("Renamed"));
        } else {
            EXPECT_FALSE(Storage::RenameProfile("Work", c.name));
        }
        EXPECT_EQ(Tree(profilesDir), before);
    }
}

// Folders and files named by hand, or by a system that holds more characters than Windows,
// are their own profiles and sequences: they load, save, rename and delete as themselves.
TEST_F(NameRules, StoredNamesWithOddCharactersActOnTheirOwnEntries) {
    const std::string odd = "a:b?";
    std::error_code error;
    fs::create_directories(ProfileDir(odd) / "sequences", error);
    if (error) {
        GTEST_SKIP() << "this file system cannot hold '" << odd << "'";
    }
    ASSERT_TRUE(Storage::CreateProfile("ab"));
    WriteBytes(SettingsFile(odd), "{\"loop\": true}");
    WriteBytes(SequenceFile(odd, "x|y"), "{\"actions\": [], \"name\": \"x|y\"}");
    ASSERT_TRUE(Storage::SaveSequence(odd, {"x|y", {MouseAction{1, 2, 3, 4, 0, true}}}));

    ProfileSettings settings;
    ASSERT_TRUE(Storage::LoadProfileSettings(odd, settings));
    EXPECT_TRUE(settings.loop);
    EXPECT_EQ(Storage::ListSequences(odd), (std::vector<std::string>{"x|y"}));
    ClickSequence sequence;
    ASSERT_TRUE(Storage::LoadSequence(odd, "x|y", sequence));
    EXPECT_EQ(sequence.name, "x|y");
    EXPECT_EQ(sequence.actions.size(), 1u);
    EXPECT_FALSE(fs::exists(SequenceFile("ab", "xy")));

    ASSERT_TRUE(Storage::RenameSequence(odd, "x|y", "Clicks"));
    EXPECT_EQ(Storage::ListSequences(odd), (std::vector<std::string>{"Clicks"}));
    ASSERT_TRUE(Storage::RenameProfile(odd, "Odd"));
    ASSERT_TRUE(Storage::DeleteProfile("Odd"));
    EXPECT_EQ(Storage::ListProfiles(), (std::vector<std::string>{"Default", "Work", "ab"}));
    EXPECT_EQ(Storage::ListSequences("ab"), (std::vector<std::string>{"Sequence 1"}));
}

// Older versions dropped the characters they could not store: "Login/Logout" went to
// "LoginLogout.json", which still stores the name as typed. Both names still find that file.
TEST_F(NameRules, NamesStoredShortenedByOlderVersionsStillLoad) {
    WriteBytes(
        SequenceFile("Work", "LoginLogout"),
        "{\"actions\": [{\"t\": 1, \"x\": 1, \"y\": 2, \"d\": 0}], \"name\": \"Login/Logout\"}");
    for (const char* name : {"LoginLogout", "Login/Logout"}) {
        ClickSequence sequence;
        ASSERT_TRUE(Storage::LoadSequence("Work", name, sequence)) << name;
        EXPECT_EQ(sequence.name, "LoginLogout") << name;
        EXPECT_EQ(sequence.actions.size(), 1u) << name;
    }
    ASSERT_TRUE(Storage::SaveSequence("Work", {"LoginLogout", {}}));
    EXPECT_EQ(Storage::ListSequences("Work"),
              (std::vector<std::string>{"Default", "LoginLogout", "Sequence 1"}));
}

} // namespace
