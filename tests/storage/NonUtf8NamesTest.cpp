#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

namespace {

// Byte strings that are not UTF-8 can name files only where names are bytes.

namespace fs = std::filesystem;
using storage_test::defaultSettingsFile;
using storage_test::ReadBytes;
using storage_test::StorageTest;

using Names = std::vector<std::string>;

TEST_F(StorageTest, AProfileFolderThatIsNotUtf8IsListedCompletedAndDeleted) {
    const std::string name = "Caf\xE9";
    fs::create_directories(ProfileDir(name));
    EXPECT_EQ(Storage::ListProfiles(), Names{name});
    EXPECT_TRUE(Storage::EnsureProfileExists(name));
    EXPECT_EQ(ReadBytes(SettingsFile(name)), defaultSettingsFile);
    EXPECT_TRUE(Storage::SaveGlobalConfig(name, "Sequence 1"));
    EXPECT_TRUE(Storage::DeleteProfile(name));
    EXPECT_TRUE(Storage::ListProfiles().empty());
}

TEST_F(StorageTest, ANameThatIsNotUtf8IsStoredReplacedAndItsFileStaysUsable) {
    const std::string name = "Caf\xE9";
    ASSERT_TRUE(Storage::SaveSequence("Pro\xFF", {name, {MouseAction{0, 1, 2, 3, 0, true}}}));
    EXPECT_NE(ReadBytes(SequenceFile("Pro\xFF", name)).find("\"name\": \"Caf\xEF\xBF\xBD\""),
              std::string::npos);
    EXPECT_EQ(Storage::ListSequences("Pro\xFF"), Names{name});
    ClickSequence loaded;
    ASSERT_TRUE(Storage::LoadSequence("Pro\xFF", name, loaded));
    // Named after its file, so that a save goes back to that file.
    EXPECT_EQ(loaded.name, name);
    EXPECT_EQ(loaded.actions.size(), 1u);
    ASSERT_TRUE(Storage::SaveSequence("Pro\xFF", loaded));
    EXPECT_EQ(Storage::ListSequences("Pro\xFF"), Names{name});
    ASSERT_TRUE(Storage::RenameSequence("Pro\xFF", name, "Mo\xFE"));
    ASSERT_TRUE(Storage::LoadSequence("Pro\xFF", "Mo\xFE", loaded));
    EXPECT_EQ(loaded.name, "Mo\xFE");
    EXPECT_TRUE(Storage::DeleteSequence("Pro\xFF", "Mo\xFE"));
    EXPECT_TRUE(Storage::ListSequences("Pro\xFF").empty());
}

} // namespace
