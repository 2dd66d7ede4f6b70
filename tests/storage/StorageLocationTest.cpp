#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using storage_test::StorageTest;

using Names = std::vector<std::string>;

TEST_F(StorageTest, TheFirstLookUpCreatesTheApplicationFolderAndTheProfilesRoot) {
    EXPECT_EQ(Storage::GetProfilesRootDir(), profilesDir.u8string());
    EXPECT_TRUE(fs::is_directory(profilesDir));
    EXPECT_EQ(Storage::GetAppDataDir(), appDir.u8string());
    EXPECT_TRUE(fs::is_empty(profilesDir));
}

TEST_F(StorageTest, TheReturnedFolderStringsNameTheSameFolders) {
    EXPECT_TRUE(fs::equivalent(fs::u8path(Storage::GetAppDataDir()), appDir));
    EXPECT_TRUE(fs::equivalent(fs::u8path(Storage::GetProfilesRootDir()), profilesDir));
}

TEST_F(StorageTest, AFolderRemovedMeanwhileIsCreatedAgain) {
    Storage::GetProfilesRootDir();
    fs::remove_all(appDir);
    Storage::GetProfilesRootDir();
    EXPECT_TRUE(fs::is_directory(profilesDir));
}

TEST_F(StorageTest, AFolderThatCannotBeCreatedIsRaised) {
    storage_test::WriteBytes(appDir, "a file where the folder belongs");
    EXPECT_THROW(Storage::GetProfilesRootDir(), fs::filesystem_error);
    EXPECT_THROW(Storage::SaveGlobalConfig("Default", "Sequence 1"), fs::filesystem_error);
}

TEST_F(StorageTest, NonAsciiNamesBecomeTheSameCharactersOnDisk) {
    const std::string profile = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
    const std::string sequence = "\xC3\x9C"
                                 "ber \xE2\x9C\x93";
    ASSERT_TRUE(Storage::CreateProfile(profile));
    ASSERT_TRUE(Storage::SaveSequence(profile, {sequence, {MouseAction{}}}));
    // Spelled in UTF-16, so that the expectation does not share the code's UTF-8 conversion.
    const fs::path folder = profilesDir / fs::path(u"Caf\u00E9 \u65E5\u672C");
    EXPECT_TRUE(fs::is_regular_file(folder / "sequences" / fs::path(u"\u00DCber \u2713.json")));
    EXPECT_TRUE(fs::equivalent(fs::u8path(Storage::GetProfilesRootDir() + "/" + profile), folder));
    EXPECT_EQ(Storage::ListProfiles(), Names{profile});
    EXPECT_EQ(Storage::ListSequences(profile), (Names{"Sequence 1", sequence}));
    ClickSequence loaded;
    ASSERT_TRUE(Storage::LoadSequence(profile, sequence, loaded));
    EXPECT_EQ(loaded.name, sequence);
    EXPECT_EQ(loaded.actions.size(), 1u);
}

} // namespace
