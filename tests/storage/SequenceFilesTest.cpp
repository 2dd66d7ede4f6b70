#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using storage_test::emptySequenceFile;
using storage_test::ReadBytes;
using storage_test::StorageTest;
using storage_test::WriteBytes;

MouseAction A(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t delay,
              std::int32_t button = 0, bool down = true) {
    return MouseAction{type, x, y, delay, button, down};
}

using Fields =
    std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool>;

std::vector<Fields> FieldsOf(const std::vector<MouseAction>& actions) {
    std::vector<Fields> fields;
    for (const MouseAction& a : actions) {
        fields.emplace_back(a.type, a.x, a.y, a.delayMs, a.button, a.down);
    }
    return fields;
}

const std::string twoActionFile = "{\n"
                                  "    \"actions\": [\n"
                                  "        {\n"
                                  "            \"b\": 0,\n"
                                  "            \"d\": 16,\n"
                                  "            \"dn\": true,\n"
                                  "            \"t\": 0,\n"
                                  "            \"x\": 120,\n"
                                  "            \"y\": 46\n"
                                  "        },\n"
                                  "        {\n"
                                  "            \"b\": 0,\n"
                                  "            \"d\": 300,\n"
                                  "            \"dn\": true,\n"
                                  "            \"t\": 1,\n"
                                  "            \"x\": 120,\n"
                                  "            \"y\": 45\n"
                                  "        }\n"
                                  "    ],\n"
                                  "    \"name\": \"Sequence 1\"\n"
                                  "}";

TEST_F(StorageTest, SavedSequencesAreByteExact) {
    const struct {
        ClickSequence sequence;
        std::string bytes;
    } cases[] = {
        {{"Sequence 1", {}}, emptySequenceFile},
        {{"Sequence 1", {A(0, 120, 46, 16), A(1, 120, 45, 300)}}, twoActionFile},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Storage::SaveSequence("Default", c.sequence));
        EXPECT_EQ(ReadBytes(SequenceFile("Default", "Sequence 1")), c.bytes);
    }
    EXPECT_FALSE(fs::exists(SequenceFile("Default", "Sequence 1.json")));
    EXPECT_FALSE(fs::exists(SettingsFile("Default")));
}

TEST_F(StorageTest, ARememberedTargetFollowsTheNameAndLoadsBack) {
    const ClickSequence saved{
        "Sequence 1", {A(1, 120, 45, 300)}, RememberedTarget{"x11_target", "Caf\xC3\xA9 \"1\""}};
    ASSERT_TRUE(Storage::SaveSequence("Default", saved));
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Sequence 1")),
              "{\n"
              "    \"actions\": [\n"
              "        {\n"
              "            \"b\": 0,\n"
              "            \"d\": 300,\n"
              "            \"dn\": true,\n"
              "            \"t\": 1,\n"
              "            \"x\": 120,\n"
              "            \"y\": 45\n"
              "        }\n"
              "    ],\n"
              "    \"name\": \"Sequence 1\",\n"
              "    \"target\": {\n"
              "        \"exe\": \"x11_target\",\n"
              "        \"title\": \"Caf\xC3\xA9 \\\"1\\\"\"\n"
              "    }\n"
              "}");
    // Renaming rewrites the file and keeps the target.
    ASSERT_TRUE(Storage::RenameSequence("Default", "Sequence 1", "Renamed"));
    ClickSequence loaded;
    ASSERT_TRUE(Storage::LoadSequence("Default", "Renamed", loaded));
    ASSERT_TRUE(loaded.target);
    EXPECT_EQ(loaded.target->exe, "x11_target");
    EXPECT_EQ(loaded.target->title, saved.target->title);
    EXPECT_EQ(FieldsOf(loaded.actions), FieldsOf(saved.actions));

    // Loading another sequence over it drops a target that file does not name.
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Plain", {}}));
    ASSERT_TRUE(Storage::LoadSequence("Default", "Plain", loaded));
    EXPECT_FALSE(loaded.target);
}

TEST_F(StorageTest, ASavedSequenceLoadsBackUnchanged) {
    const ClickSequence saved{"Caf\xC3\xA9 1",
                              {A(1, -7, 2147483647, -5, 7, false), A(1, 0, -2147483647 - 1, 0, 2)}};
    ASSERT_TRUE(Storage::SaveSequence("Work", saved));
    ClickSequence loaded;
    ASSERT_TRUE(Storage::LoadSequence("Work", saved.name, loaded));
    EXPECT_EQ(loaded.name, saved.name);
    EXPECT_EQ(FieldsOf(loaded.actions), FieldsOf(saved.actions));
}

// A loaded sequence takes the name of its file, whatever name the file stores, so that its next
// save goes back to that file: a copy made in a file manager must not save over its original.
TEST_F(StorageTest, TheFileIsNamedAfterTheSanitisedNameAndTheLoadedNameFollowsTheFile) {
    ASSERT_TRUE(Storage::SaveSequence("W:ork", {"a/b", {A(0, 1, 2, 3)}}));
    EXPECT_TRUE(fs::exists(SequenceFile("Work", "ab")));
    for (const char* name : {"a/b", "ab"}) {
        ClickSequence loaded;
        ASSERT_TRUE(Storage::LoadSequence("Work", name, loaded)) << name;
        EXPECT_EQ(loaded.name, "ab");
    }
    fs::copy_file(SequenceFile("Work", "ab"), SequenceFile("Work", "ab - Copy"));
    ClickSequence copy;
    ASSERT_TRUE(Storage::LoadSequence("Work", "ab - Copy", copy));
    EXPECT_EQ(copy.name, "ab - Copy");
    EXPECT_EQ(Storage::ListSequences("Work"), (std::vector<std::string>{"ab", "ab - Copy"}));
}

TEST_F(StorageTest, NamesThatSanitiseAlikeShareOneFile) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"x?", {A(0, 1, 1, 1)}}));
    ASSERT_TRUE(Storage::SaveSequence("Default", {"x", {}}));
    ClickSequence loaded;
    ASSERT_TRUE(Storage::LoadSequence("Default", "x?", loaded));
    EXPECT_EQ(loaded.name, "x");
    EXPECT_TRUE(loaded.actions.empty());
}

struct LoadCase {
    const char* file;
    bool loaded;
    std::vector<MouseAction> actions;
};

TEST_F(StorageTest, LoadingFillsTheSequenceAsFarAsTheFileAllows) {
    const MouseAction before = A(1, 99, 99, 99, 1, false);
    const LoadCase cases[] = {
        // Whole reads.
        {R"({"name": "N", "actions": [{"t": 1, "x": 1, "y": 2, "d": 3, "b": 2, "dn": false}]})",
         true,

         {A(1, 1, 2, 3, 2, false)}},
        {R"({"actions": []})", true, {}},
        {R"({"name": "N"})", true, {}},
        {R"({"name": "N", "actions": null})", true, {}},
        {R"({"actions": [{"t": 2, "x": 1, "y": 2, "d": 3}, {"t": true, "x": 4, "y": 5, "d": 6}]})",
         true,

         {A(0, 1, 2, 3), A(1, 4, 5, 6)}},
        {R"({"actions": [{"x": 12.9, "y": -0.5, "d": -5, "b": true, "extra": "x"}]})",
         true,

         {A(0, 12, 0, -5, 1)}},
        {R"({"actions": {"k2": {"x": 2, "y": 0, "d": 0}, "k1": {"x": 1, "y": 0, "d": 0}}})",
         true,

         {A(0, 1, 0, 0), A(0, 2, 0, 0)}},
        {"\xEF\xBB\xBF{\"name\": \"N\"} and then {\"name\": \"M\"}", true, {}},
        // Failures that keep nothing of the sequence loaded before.
        {"", false, {}},
        {"not json", false, {}},
        {"// comment\n{}", false, {}},
        {"[]", false, {}},
        {R"({"name": 5})", false, {}},
        // Failures that keep the actions before the first one that does not read.
        {R"({"name": "N", "actions": "none"})", false, {}},
        {R"({"name": "N", "actions": 3})", false, {}},
        {R"({"actions": [{"x": 1, "y": 2, "d": 3}, {"y": 2, "d": 3}]})",
         false,

         {A(0, 1, 2, 3)}},
        {R"({"actions": [{"x": 1, "y": 2, "d": 3}, {"X": 1, "y": 2, "d": 3}]})",
         false,

         {A(0, 1, 2, 3)}},
        {R"({"actions": [{"x": 1, "y": 2, "d": 3, "dn": 1}]})", false, {}},
        {R"({"actions": [{"x": "1", "y": 2, "d": 3}]})", false, {}},
        {R"({"actions": [{"x": 1, "y": 2, "d": 3, "t": null}]})", false, {}},
        {R"({"actions": [[1, 2, 3]]})", false, {}},
    };
    for (const auto& c : cases) {
        WriteBytes(SequenceFile("Default", "Arg"), c.file);
        ClickSequence sequence{"Before", {before}};
        const Storage::Loaded loaded = Storage::LoadSequence("Default", "Arg", sequence);
        EXPECT_EQ(loaded.status,
                  c.loaded ? Storage::LoadStatus::Loaded : Storage::LoadStatus::Unreadable)
            << c.file;
        EXPECT_EQ(sequence.name, "Arg") << c.file;
        EXPECT_EQ(FieldsOf(sequence.actions), FieldsOf(c.actions)) << c.file;
    }
}

TEST_F(StorageTest, ASequenceWithoutFileLoadsAsMissingAndEmptyUnderItsName) {
    ClickSequence sequence{"Before", {A(1, 1, 1, 1)}, RememberedTarget{"a.exe", "A"}};
    EXPECT_EQ(Storage::LoadSequence("Default", "Absent", sequence).status,
              Storage::LoadStatus::Missing);
    EXPECT_EQ(sequence.name, "Absent");
    EXPECT_TRUE(sequence.actions.empty());
    EXPECT_FALSE(sequence.target);
}

TEST_F(StorageTest, AnUnreadableFileIsKeptAsideUnderNamesThatNothingLists) {
    WriteBytes(SequenceFile("Default", "Bad"), "not json");
    ASSERT_TRUE(Storage::KeepUnreadableSequence("Default", "Bad"));
    WriteBytes(SequenceFile("Default", "Bad"), "still not json");
    ASSERT_TRUE(Storage::KeepUnreadableSequence("Default", "Bad"));
    const fs::path folder = SequenceFile("Default", "Bad").parent_path();
    EXPECT_EQ(ReadBytes(folder / "Bad.json.unreadable"), "not json");
    EXPECT_EQ(ReadBytes(folder / "Bad.json.unreadable2"), "still not json");
    EXPECT_EQ(Storage::ListSequences("Default"), std::vector<std::string>{"Bad"});
    EXPECT_TRUE(Storage::KeepUnreadableSequence("Default", "Absent"));
}

TEST_F(StorageTest, ListingWithoutSequencesFolderIsEmptyAndCreatesNothing) {
    EXPECT_TRUE(Storage::ListSequences("Nobody").empty());
    EXPECT_FALSE(fs::exists(profilesDir / "Nobody"));
}

TEST_F(StorageTest, ListingShowsJsonEntriesInByteOrder) {
    const fs::path folder = profilesDir / "Default" / "sequences";
    for (const char* file : {"Sequence 2.json", "alpha.json", "Sequence 10.json", "Zeta.json",
                             "Sequence 1.json.tmp", "notes.txt", "X.JSON"}) {
        WriteBytes(folder / file, "{}");
    }
    fs::create_directories(folder / "old.json");
    EXPECT_EQ(Storage::ListSequences("Default"),
              (std::vector<std::string>{"Sequence 10", "Sequence 2", "Zeta", "alpha", "old"}));
}

TEST_F(StorageTest, ListingRemovesLeftoverTemporaryFilesOfSaves) {
    const fs::path folder = profilesDir / "Default" / "sequences";
    for (const char* file : {"A.json", "A.json.tmp", "A.json.k3x9q0ab.tmp", "B.json.zzzzzzzz.tmp",
                             "notes.tmp", "A.json.KEPT0000.tmp"}) {
        WriteBytes(folder / file, "{}");
    }
    fs::create_directories(folder / "C.json.tmp");
    EXPECT_EQ(Storage::ListSequences("Default"), std::vector<std::string>{"A"});
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        left.push_back(entry.path().filename().u8string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"A.json", "A.json.KEPT0000.tmp", "C.json.tmp",
                                              "notes.tmp"}));
}

TEST_F(StorageTest, RenamingMovesTheActionsAndRewritesTheStoredName) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Old", {A(1, 5, 6, 7)}}));
    ASSERT_TRUE(Storage::RenameSequence("Default", "Old", "New"));
    EXPECT_FALSE(fs::exists(SequenceFile("Default", "Old")));
    EXPECT_EQ(Storage::ListSequences("Default"), std::vector<std::string>{"New"});

    // A new "Old" must survive saving the renamed sequence after a reload.
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Old", {}}));
    ClickSequence renamed;
    ASSERT_TRUE(Storage::LoadSequence("Default", "New", renamed));
    EXPECT_EQ(renamed.name, "New");
    EXPECT_EQ(FieldsOf(renamed.actions), FieldsOf({A(1, 5, 6, 7)}));
    ASSERT_TRUE(Storage::SaveSequence("Default", renamed));
    ClickSequence other;
    ASSERT_TRUE(Storage::LoadSequence("Default", "Old", other));
    EXPECT_EQ(other.name, "Old");
    EXPECT_TRUE(other.actions.empty());
}

TEST_F(StorageTest, AFileThatDoesNotLoadIsRenamedAsItIs) {
    WriteBytes(SequenceFile("Default", "Broken"), "not json");
    ASSERT_TRUE(Storage::RenameSequence("Default", "Broken", "Moved"));
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Moved")), "not json");
    EXPECT_FALSE(fs::exists(SequenceFile("Default", "Broken")));
}

TEST_F(StorageTest, RenamingRefusesAMissingSourceAndAnOccupiedTarget) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"A", {A(0, 1, 1, 1)}}));
    ASSERT_TRUE(Storage::SaveSequence("Default", {"B", {}}));
    const std::string a = ReadBytes(SequenceFile("Default", "A"));
    const std::string b = ReadBytes(SequenceFile("Default", "B"));
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"A", "B"}, {"Absent", "C"}, {"A", "A?"}, {"A", "A"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(Storage::RenameSequence("Default", c.from, c.to)) << c.from << c.to;
    }
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "A")), a);
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "B")), b);
    EXPECT_EQ(Storage::ListSequences("Default"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(StorageTest, DeletingRemovesTheFileAndAcceptsAMissingOne) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Gone", {}}));
    EXPECT_TRUE(Storage::DeleteSequence("Default", "Gone"));
    EXPECT_FALSE(fs::exists(SequenceFile("Default", "Gone")));
    EXPECT_TRUE(Storage::DeleteSequence("Default", "Gone"));
    EXPECT_TRUE(fs::is_directory(profilesDir / "Default" / "sequences"));
}

} // namespace
