#include "storage/StoragePrivate.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

class WriteFileAtomic : public ::testing::Test {
protected:
    TempFolder temp;
    const fs::path target = temp.Path() / "a" / "b" / "file.json";
    const fs::path temporary = temp.Path() / "a" / "b" / "file.json.tmp";
};

TEST_F(WriteFileAtomic, CreatesTheFolderChainAndWritesTheBytesExactly) {
    const std::string content("line\r\nnext\n\0end", 15);
    ASSERT_TRUE(Storage::WriteFileAtomic(target, content));
    EXPECT_EQ(ReadBytes(target), content);
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WriteFileAtomic, ReplacesAnExistingTargetAndReusesALeftoverTemporaryFile) {
    WriteBytes(target, "old content that is longer");
    WriteBytes(temporary, "leftover of an earlier failure, longer still");
    ASSERT_TRUE(Storage::WriteFileAtomic(target, "new"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WriteFileAtomic, FailsWithoutTouchingTheTargetWhenTheTemporaryFileCannotBeOpened) {
    WriteBytes(target, "old");
    fs::create_directories(temporary);
    EXPECT_FALSE(Storage::WriteFileAtomic(target, "new"));
    EXPECT_EQ(ReadBytes(target), "old");
}

TEST_F(WriteFileAtomic, RemovesTheTemporaryFileWhenTheReplacementFails) {
    // A folder that is not empty cannot be replaced by a file.
    WriteBytes(target / "inside", "x");
    EXPECT_FALSE(Storage::WriteFileAtomic(target, "new"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(temporary));
}

TEST(Utf8Paths, NonAsciiNamesSurviveTheRoundTrip) {
    TempFolder temp;
    const std::string folder = Storage::Utf8FromPath(temp.Path()) + "/Caf\xC3\xA9 \xE6\x97\xA5";
    const fs::path target = Storage::PathFromUtf8(folder) / "x.json";
    ASSERT_TRUE(Storage::WriteFileAtomic(target, "{}"));
    EXPECT_EQ(Storage::Utf8FromPath(target.parent_path()), folder);
    EXPECT_EQ(Storage::Utf8FromPath(target.parent_path().filename()), "Caf\xC3\xA9 \xE6\x97\xA5");
    EXPECT_EQ(ReadBytes(Storage::PathFromUtf8(folder + "/x.json")), "{}");
}

} // namespace
