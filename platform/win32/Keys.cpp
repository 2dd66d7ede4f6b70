#include "platform/win32/Win32Services.h"

namespace platform::win32 {

std::uint32_t Win32Services::MapVirtualKey(std::uint32_t code, std::uint32_t mapType) {
    return ::MapVirtualKeyW(code, mapType);
}

std::string Win32Services::GetKeyNameText(std::int32_t keyParam) {
    wchar_t name[128] = {};
    const int length = ::GetKeyNameTextW(keyParam, name, 128);
    return WideToUtf8(name, length);
}

} // namespace platform::win32
