#include "platform/Platform.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool SyncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool CreateNewFile(const std::filesystem::path& file) {
    // The mode of an ordinary new file; the umask applies as for any other.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
}

bool FlushFile(const std::filesystem::path& file) {
    return SyncPath(file, O_WRONLY);
}

bool FlushFolder(const std::filesystem::path& folder) {
    return SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace platform
