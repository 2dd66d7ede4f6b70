#include "tests/gui/GuiTestSupport.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

FsyncFault injected = FsyncFault::None;

bool Fails(int fd) {
    struct stat info {};
    if (injected == FsyncFault::None || ::fstat(fd, &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) == (injected == FsyncFault::Folders);
}

} // namespace

void InjectFsyncFault(FsyncFault fault) {
    injected = fault;
}

extern "C" int fsync(int fd) {
    if (Fails(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
