#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include "LoaderFiles.h"
#include "RoamingFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using storage_test::LoaderFile;
using storage_test::LoaderFiles;
using storage_test::ReadBytes;
using storage_test::StorageTest;
using storage_test::WriteBytes;

// An object whose last member is `depth` - 1 nested arrays, so that the value nests `depth`
// deep.
std::string Nested(const std::string& object, std::size_t depth) {
    return object.substr(0, object.size() - 1) + ", \"deep\": " + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
}

TEST_F(StorageTest, AFolderWhereAFileBelongsDoesNotLoad) {
    for (const LoaderFile& loader : LoaderFiles(appDir)) {
        fs::create_directories(loader.file / "inside");
        bool loaded = true;
        EXPECT_NO_THROW(loaded = loader.load()) << loader.what;
        EXPECT_FALSE(loaded) << loader.what;
    }
}

TEST_F(StorageTest, AFolderNamedLikeASequenceIsRenamedAsItIs) {
    WriteBytes(SequenceFile("Default", "Folder") / "inside", "x");
    bool renamed = false;
    EXPECT_NO_THROW(renamed = Storage::RenameSequence("Default", "Folder", "Moved"));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Moved") / "inside"), "x");
}

TEST_F(StorageTest, FilesNestedDeeperThanTheLimitAreNotJson) {
    for (const LoaderFile& loader : LoaderFiles(appDir)) {
        WriteBytes(loader.file, Nested(loader.valid, Storage::kMaxJsonDepth));
        EXPECT_TRUE(loader.load()) << loader.what;
        for (const std::size_t depth : {Storage::kMaxJsonDepth + 1, std::size_t{100000}}) {
            WriteBytes(loader.file, Nested(loader.valid, depth));
            EXPECT_FALSE(loader.load()) << loader.what << " " << depth;
        }
    }
}

TEST_F(StorageTest, RenamingKeepsDeepMembersAndMovesTooDeepFilesAsTheyAre) {
    const std::string deep = Nested(R"({"name": "S"})", Storage::kMaxJsonDepth);
    WriteBytes(SequenceFile("Default", "S"), deep);
    ASSERT_TRUE(Storage::RenameSequence("Default", "S", "T"));
    nlohmann::json renamed;
    ASSERT_TRUE(Storage::ReadJsonFile(SequenceFile("Default", "T"), renamed));
    EXPECT_EQ(renamed["name"], "T");
    EXPECT_EQ(renamed["deep"], nlohmann::json::parse(deep)["deep"]);

    const std::string tooDeep = Nested(R"({"name": "S"})", 100000);
    WriteBytes(SequenceFile("Default", "S"), tooDeep);
    ASSERT_TRUE(Storage::RenameSequence("Default", "S", "U"));
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "U")), tooDeep);
}

} // namespace
