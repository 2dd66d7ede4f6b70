#include "platform/win32/Win32.h"

namespace platform {

bool CreateNewFile(const std::filesystem::path& file) {
    HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE && ::CloseHandle(handle);
}

bool FlushFile(const std::filesystem::path& file) {
    HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool flushed = ::FlushFileBuffers(handle);
    return ::CloseHandle(handle) && flushed;
}

bool FlushFolder(const std::filesystem::path&) {
    // MOVEFILE_WRITE_THROUGH already makes the rename durable.
    return true;
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // While another writer replaces the same target, the system refuses for a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
            return false;
        }
        ::Sleep(2);
    }
    return false;
}

} // namespace platform
