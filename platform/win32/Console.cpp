#include "platform/win32/Win32.h"

namespace platform {

namespace {

// A console reads the bytes it is given in its code page, seldom UTF-8 (an OEM one such as
// 437), so it gets the text in UTF-16. A file or pipe gets the UTF-8 bytes as they are.
void WriteTo(HANDLE handle, const std::string& text) {
    DWORD written = 0;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = win32::Utf8ToWide(text);
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

} // namespace

void WriteConsoleText(const std::string& text, bool toError) {
    const HANDLE standard = ::GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (standard && standard != INVALID_HANDLE_VALUE) {
        WriteTo(standard, text);
        return;
    }
    // A program of the GUI subsystem starts without a console: its standard handles are set
    // only when its caller redirected them. Otherwise it borrows the console of the program that
    // started it, such as the command prompt, for this one write. Reading access lets
    // GetConsoleMode tell it is a console.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) {
        return;
    }
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;
    }
    WriteTo(console, text);
    ::CloseHandle(console);
}

} // namespace platform
