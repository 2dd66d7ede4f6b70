#include "storage/Storage.h"

#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using storage_test::ScopedEnv;
using storage_test::StorageTest;

TEST_F(StorageTest, FallsBackToTheConfigFolderInHome) {
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", roaming.Path().c_str());
    EXPECT_EQ(Storage::GetAppDataDir(), (roaming.Path() / ".config" / "TapwrightWx").u8string());
}

TEST_F(StorageTest, AnUndeterminableFolderIsRaisedWithItsCause) {
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    const std::function<void()> operations[] = {
        [] { Storage::GetAppDataDir(); },
        [] { Storage::ListProfiles(); },
        [] { Storage::EnsureProfileExists("Default"); },
        [] {
            Storage::SaveSequence("Default", ClickSequence{"Sequence 1", {}});
        },
        [] {
            std::string profile, sequence;
            Storage::LoadGlobalConfig(profile, sequence);
        },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            ADD_FAILURE() << "no error raised";
        } catch (const fs::filesystem_error& error) {
            EXPECT_NE(std::string(error.what()).find("HOME"), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(fs::is_empty(roaming.Path()));
}

} // namespace
