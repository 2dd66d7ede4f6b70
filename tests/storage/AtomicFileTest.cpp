#include "storage/StoragePrivate.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

class WriteFileAtomic : public ::testing::Test {
protected:
    TempFolder temp;
    const fs::path target = temp.Path() / "a" / "b" / "file.json";
    // The one temporary name of earlier versions.
    const fs::path fixedTemporary = temp.Path() / "a" / "b" / "file.json.tmp";

    std::vector<fs::path> FilesBesideTarget() const {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path())) {
            files.push_back(entry.path());
        }
        return files;
    }
};

TEST_F(WriteFileAtomic, CreatesTheFolderChainAndWritesTheBytesExactly) {
    const std::string content("line\r\nnext\n\0end", 15);
    ASSERT_TRUE(Storage::WriteFileAtomic(target, content));
    EXPECT_EQ(ReadBytes(target), content);
    EXPECT_EQ(FilesBesideTarget(), std::vector<fs::path>{target});
}

TEST_F(WriteFileAtomic, ReplacesAnExistingTargetAndLeavesOnlyTheTarget) {
    WriteBytes(target, "old content that is longer");
    ASSERT_TRUE(Storage::WriteFileAtomic(target, "new"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(FilesBesideTarget(), std::vector<fs::path>{target});
}

TEST_F(WriteFileAtomic, EachWriteHasATemporaryFileOfItsOwn) {
    // Whatever holds the fixed name of earlier versions, even a folder, is not in the way.
    WriteBytes(fixedTemporary / "inside", "x");
    ASSERT_TRUE(Storage::WriteFileAtomic(target, "new"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ReadBytes(fixedTemporary / "inside"), "x");
}

TEST_F(WriteFileAtomic, ConcurrentWritersOfOneTargetAllSucceedWithWholeContent) {
    constexpr int writers = 4;
    constexpr int writes = 40;
    std::vector<std::string> contents;
    for (int writer = 0; writer < writers; ++writer) {
        contents.push_back(std::string(100000 + writer * 1000, static_cast<char>('a' + writer)));
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            for (int i = 0; i < writes; ++i) {
                if (!Storage::WriteFileAtomic(target, contents[writer])) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_NE(std::find(contents.begin(), contents.end(), ReadBytes(target)), contents.end());
    EXPECT_EQ(FilesBesideTarget(), std::vector<fs::path>{target});
}

TEST_F(WriteFileAtomic, FailsWithoutTouchingTheTargetWhenNoTemporaryFileCanBeMade) {
    // The target's name fits the file system, the temporary name beside it does not.
    const fs::path longTarget = temp.Path() / (std::string(246, 'n') + ".json");
    WriteBytes(longTarget, "old");
    EXPECT_FALSE(Storage::WriteFileAtomic(longTarget, "new"));
    EXPECT_EQ(ReadBytes(longTarget), "old");
}

TEST(TemporaryFileName, RecognisesOnlyTheNamesOfWritesToTheTargetKind) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"Sequence 1.json.tmp", true},
        {"Sequence 1.json.0a9z8b7y.tmp", true},
        {"x.json.json.abcdefgh.tmp", true},
        {".json.abcdefgh.tmp", true},
        {"Sequence 1.json", false},
        {"notes.tmp", false},
        {"Sequence 1.json.abcdefg.tmp", false},
        {"Sequence 1.json.abcdefghi.tmp", false},
        {"Sequence 1.json.ABCDEFGH.tmp", false},
        {"Sequence 1.json.abcd-fgh.tmp", false},
        {"Sequence 1.txt.abcdefgh.tmp", false},
        {"Sequence 1.json.abcdefgh.TMP", false},
        {"profile.json.abcdefgh.tmp.json", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Storage::IsTemporaryFileName(c.name, ".json"), c.temporary) << c.name;
    }
}

TEST_F(WriteFileAtomic, RemovesTheTemporaryFileWhenTheReplacementFails) {
    // A folder that is not empty cannot be replaced by a file.
    WriteBytes(target / "inside", "x");
    EXPECT_FALSE(Storage::WriteFileAtomic(target, "new"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(FilesBesideTarget(), std::vector<fs::path>{target});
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
