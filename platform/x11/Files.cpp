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
