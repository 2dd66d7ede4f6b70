#include "platform/win32/Win32.h"

namespace platform {

namespace {

// A program of the GUI subsystem starts without a console: its standard handles are set only
// when its caller redirected them. Otherwise it borrows the console of the program that
// started it, such as the command prompt.
HANDLE OutputHandle(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle && handle != INVALID_HANDLE_VALUE) {
        return handle;
    }
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) {
        return nullptr;
    }
    return ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
}

} // namespace

void WriteConsoleText(const std::string& text, bool toError) {
    const HANDLE handle = OutputHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

} // namespace platform
