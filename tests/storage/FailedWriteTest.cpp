#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>

namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::StorageTest;

struct Save {
    const char* what;
    fs::path file;
    std::function<bool()> save;
};

class FailedWrite : public StorageTest {
protected:
    void TearDown() override {
        // Folders made read-only get their rights back, so that the scratch folder can go.
        for (const Save& save : saves) {
            std::error_code absent;
            fs::permissions(save.file.parent_path(), fs::perms::owner_all, absent);
        }
        if (mounted) {
            ::umount2(roaming.Path().c_str(), MNT_DETACH);
        }
    }

    // A 16 KiB file system as the roaming folder; false (with errno) when it cannot be mounted.
    bool MountSmallFileSystem() {
        mounted = ::mount("tmpfs", roaming.Path().c_str(), "tmpfs", 0, "size=16k") == 0;
        return mounted;
    }

    // Fills the file system with a file until no data fits any more.
    void FillFileSystem() {
        std::ofstream filler(roaming.Path() / "filler", std::ios::binary);
        const std::string block(512, 'f');
        for (int i = 0; i < 1000 && filler; ++i) {
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
            filler.flush();
        }
        ASSERT_FALSE(filler) << "the file system did not fill up";
    }

    // Writes the first version of every file and returns its bytes.
    std::vector<std::string> WriteFirstVersions() {
        EXPECT_TRUE(Storage::CreateProfile("Work"));
        EXPECT_TRUE(Storage::SaveGlobalConfig("First", "First"));
        std::vector<std::string> bytes;
        for (const Save& save : saves) {
            bytes.push_back(ReadBytes(save.file));
        }
        return bytes;
    }

    void ExpectSavesFailAndKeep(const std::vector<std::string>& before) {
        for (std::size_t i = 0; i < saves.size(); ++i) {
            EXPECT_FALSE(saves[i].save()) << saves[i].what;
            EXPECT_EQ(ReadBytes(saves[i].file), before[i]) << saves[i].what;
            for (const fs::directory_entry& entry :
                 fs::directory_iterator(saves[i].file.parent_path())) {
                EXPECT_NE(entry.path().extension(), ".tmp") << saves[i].what;
            }
        }
    }

    bool mounted = false;
    const fs::path workDir = profilesDir / "Work";
    // Each save writes content that differs from the first version.
    const std::vector<Save> saves = {
        {"sequence", workDir / "sequences" / "Sequence 1.json",
         [] {
             return Storage::SaveSequence("Work", {"Sequence 1", std::vector<MouseAction>(50)});
         }},
        {"settings", workDir / "profile.json",
         [] { return Storage::SaveProfileSettings("Work", ProfileSettings{true}); }},
        {"configuration", appDir / "config.json",
         [] { return Storage::SaveGlobalConfig("Work", "Sequence 1"); }},
    };
};

TEST_F(FailedWrite, AFullFileSystemKeepsThePreviousFiles) {
    if (!MountSmallFileSystem()) {
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    }
    const std::vector<std::string> before = WriteFirstVersions();
    ASSERT_NO_FATAL_FAILURE(FillFileSystem());
    ExpectSavesFailAndKeep(before);
}

TEST_F(FailedWrite, AProfileThatCannotBeWrittenIsNotMadeAtAll) {
    if (!MountSmallFileSystem()) {
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    }
    fs::create_directories(profilesDir / "Bare");
    ASSERT_NO_FATAL_FAILURE(FillFileSystem());
    EXPECT_FALSE(Storage::CreateProfile("New"));
    EXPECT_FALSE(fs::exists(profilesDir / "New"));
    EXPECT_FALSE(Storage::EnsureProfileExists("Other"));
    EXPECT_FALSE(fs::exists(profilesDir / "Other"));
    // A folder that was there stays; only what the call made goes.
    EXPECT_FALSE(Storage::EnsureProfileExists("Bare"));
    EXPECT_TRUE(fs::is_directory(profilesDir / "Bare"));
    EXPECT_FALSE(fs::exists(profilesDir / "Bare" / "sequences"));
    EXPECT_EQ(Storage::ListProfiles(), std::vector<std::string>{"Bare"});
}

TEST_F(FailedWrite, AReadOnlyFolderKeepsThePreviousFiles) {
    const std::vector<std::string> before = WriteFirstVersions();
    for (const Save& save : saves) {
        fs::permissions(save.file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    if (std::ofstream(appDir / "probe")) {
        GTEST_SKIP() << "read-only folders do not stop this user";
    }
    ExpectSavesFailAndKeep(before);
}

} // namespace
