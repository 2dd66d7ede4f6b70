#include "storage/Storage.h"

#include "LoaderFiles.h"
#include "RoamingFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using storage_test::LoaderFile;
using storage_test::LoaderFiles;
using storage_test::StorageTest;

// A named pipe that holds `content` and is kept open for writing, so that a reader that opens
// it gets the content instead of waiting for a writer.
class Fifo {
public:
    Fifo(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        if (::mkfifo(path.c_str(), 0600) == 0) {
            fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd_ >= 0 && ::write(fd_, content.data(), content.size()) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Fifo() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool Ready() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

TEST_F(StorageTest, APipeWhereAFileBelongsIsNotRead) {
    for (const LoaderFile& loader : LoaderFiles(appDir)) {
        const Fifo fifo(loader.file, loader.valid + " ");
        ASSERT_TRUE(fifo.Ready()) << loader.what;
        EXPECT_FALSE(loader.load()) << loader.what;
    }
}

TEST_F(StorageTest, APipeNamedLikeASequenceIsRenamedAsItIs) {
    const Fifo fifo(SequenceFile("Default", "Pipe"), R"({"name": "Pipe"} )");
    ASSERT_TRUE(fifo.Ready());
    EXPECT_TRUE(Storage::RenameSequence("Default", "Pipe", "Moved"));
    EXPECT_TRUE(fs::is_fifo(SequenceFile("Default", "Moved")));
}

} // namespace
