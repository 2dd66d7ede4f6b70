#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

namespace fs = std::filesystem;
using storage_test::defaultSettingsFile;
using storage_test::emptySequenceFile;
using storage_test::ReadBytes;
using storage_test::StorageTest;
using storage_test::WriteBytes;

using Names = std::vector<std::string>;

TEST_F(StorageTest, CreatingAProfileWritesItsSettingsAndFirstSequence) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);
    EXPECT_EQ(ReadBytes(SequenceFile("Work", "Sequence 1")), emptySequenceFile);
    EXPECT_EQ(Storage::ListSequences("Work"), Names{"Sequence 1"});
}

TEST_F(StorageTest, CreatingRefusesAnEmptyNameAndAnExistingProfile) {
    ASSERT_TRUE(Storage::SaveSequence("Work", {"Sequence 1", {MouseAction{}}}));
    const std::string kept = ReadBytes(SequenceFile("Work", "Sequence 1"));
    for (const char* name : {"", "Work", "W:ork"}) {
        EXPECT_FALSE(Storage::CreateProfile(name)) << name;
    }
    EXPECT_EQ(ReadBytes(SequenceFile("Work", "Sequence 1")), kept);
    EXPECT_FALSE(fs::exists(SettingsFile("Work")));
    EXPECT_EQ(Storage::ListProfiles(), Names{"Work"});
}

TEST_F(StorageTest, CompletingAProfileAddsOnlyWhatIsMissing) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    WriteBytes(SettingsFile("Work"), "{\"loop\": true}");
    EXPECT_TRUE(Storage::EnsureProfileExists("Work"));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), "{\"loop\": true}");

    fs::remove(SettingsFile("Work"));
    EXPECT_TRUE(Storage::EnsureProfileExists("Work"));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);

    fs::remove_all(profilesDir / "Work");
    EXPECT_TRUE(Storage::EnsureProfileExists("Work"));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);
    EXPECT_TRUE(fs::is_directory(profilesDir / "Work" / "sequences"));
    EXPECT_TRUE(Storage::ListSequences("Work").empty());
}

TEST_F(StorageTest, ListingShowsFoldersInByteOrder) {
    for (const char* name : {"games", "Work", "Default"}) {
        fs::create_directories(profilesDir / name);
    }
    WriteBytes(profilesDir / "stray.json", "{}");
    EXPECT_EQ(Storage::ListProfiles(), (Names{"Default", "Work", "games"}));
}

TEST_F(StorageTest, ListingShowsLinksToFoldersButNotToFiles) {
    fs::create_directories(profilesDir / "games");
    WriteBytes(profilesDir / "stray.json", "{}");
    std::error_code refused;
    fs::create_directory_symlink(profilesDir / "games", profilesDir / "linked", refused);
    if (!refused) {
        fs::create_symlink(profilesDir / "stray.json", profilesDir / "filelink", refused);
    }
    if (refused) {
        GTEST_SKIP() << "no symbolic links here: " << refused.message();
    }
    EXPECT_EQ(Storage::ListProfiles(), (Names{"games", "linked"}));
}

TEST_F(StorageTest, RenamingAProfileMovesEverythingInside) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    ASSERT_TRUE(Storage::SaveSequence("Work", {"Second", {}}));
    ASSERT_TRUE(Storage::RenameProfile("Work", "Play"));
    EXPECT_EQ(Storage::ListProfiles(), Names{"Play"});
    EXPECT_EQ(Storage::ListSequences("Play"), (Names{"Second", "Sequence 1"}));
    EXPECT_EQ(ReadBytes(SettingsFile("Play")), defaultSettingsFile);
}

TEST_F(StorageTest, RenamingAProfileRefusesAMissingSourceAndAnOccupiedTarget) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    ASSERT_TRUE(Storage::CreateProfile("Play"));
    WriteBytes(profilesDir / "stray", "x");
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"Work", "Play"},
                 {"Absent", "New"},
                 {"Work", "Work?"},
                 {"Work", "stray"},
                 {"stray", "New"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(Storage::RenameProfile(c.from, c.to)) << c.from << " " << c.to;
    }
    EXPECT_EQ(Storage::ListProfiles(), (Names{"Play", "Work"}));
}

TEST_F(StorageTest, DeletingAProfileRemovesItWholeAndAcceptsAMissingOne) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    EXPECT_TRUE(Storage::DeleteProfile("Work"));
    EXPECT_FALSE(fs::exists(profilesDir / "Work"));
    EXPECT_TRUE(Storage::DeleteProfile("Work"));
    EXPECT_TRUE(Storage::ListProfiles().empty());
}

} // namespace
