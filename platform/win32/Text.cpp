#include "platform/win32/Win32.h"

namespace platform::win32 {

std::string WideToUtf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

} // namespace platform::win32
