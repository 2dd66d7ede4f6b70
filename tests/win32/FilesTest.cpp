#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tapwright-files-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const char* name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

TEST(Folders, RoamingAppDataIsAnExistingAbsoluteFolder) {
    const fs::path roaming = platform::RoamingAppDataFolder();
    EXPECT_TRUE(roaming.is_absolute());
    EXPECT_TRUE(fs::is_directory(roaming));
    EXPECT_EQ(roaming.filename(), "Roaming");
    EXPECT_EQ(roaming.parent_path().filename(), "AppData");
}

TEST_F(Files, ReplaceSwapsInTheNewContent) {
    const fs::path target = Write("config.json", "old");
    const fs::path temporary = Write("config.json.tmp", "new \xC3\xA4");
    ASSERT_TRUE(platform::FlushFile(temporary));
    ASSERT_TRUE(platform::ReplaceFile(temporary, target));
    EXPECT_TRUE(platform::FlushFolder(folder));
    EXPECT_EQ(Read(target), "new \xC3\xA4");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(Files, ReplaceCreatesAMissingTarget) {
    const fs::path temporary = Write("a.tmp", "x");
    ASSERT_TRUE(platform::ReplaceFile(temporary, folder / "a.json"));
    EXPECT_EQ(Read(folder / "a.json"), "x");
}

TEST_F(Files, ANewFileIsMadeOnlyWhereNothingIs) {
    ASSERT_TRUE(platform::CreateNewFile(folder / "a.tmp"));
    EXPECT_EQ(Read(folder / "a.tmp"), "");
    Write("b.tmp", "kept");
    fs::create_directory(folder / "c.tmp");
    EXPECT_FALSE(platform::CreateNewFile(folder / "a.tmp"));
    EXPECT_FALSE(platform::CreateNewFile(folder / "b.tmp"));
    EXPECT_FALSE(platform::CreateNewFile(folder / "c.tmp"));
    EXPECT_FALSE(platform::CreateNewFile(folder / "missing" / "d.tmp"));
    EXPECT_EQ(Read(folder / "b.tmp"), "kept");
}

TEST_F(Files, MissingFilesFail) {
    EXPECT_FALSE(platform::FlushFile(folder / "missing"));
    EXPECT_FALSE(platform::ReplaceFile(folder / "missing", folder / "b.json"));
    EXPECT_FALSE(fs::exists(folder / "b.json"));
}

} // namespace
