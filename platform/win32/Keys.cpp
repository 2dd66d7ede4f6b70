#include "platform/win32/Win32Services.h"

namespace platform::win32 {

namespace {

// Keys whose scan codes carry the E0 prefix: the extended flag tells them from the keypad keys
// and the left-hand modifiers that share their scan codes.
bool IsExtendedKey(std::uint32_t vk) {
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_NUMLOCK:
    case VK_DIVIDE:
    case VK_SNAPSHOT:
        return true;
    default:
        return false;
    }
}

} // namespace

// Wine leaves the prefix out of MAPVK_VK_TO_VSC_EX's answer; the list above holds on both.
std::uint32_t Win32Services::MapVirtualKey(std::uint32_t code, std::uint32_t mapType) {
    if (mapType != MAPVK_VK_TO_VSC_EX) {
        return ::MapVirtualKeyW(code, mapType);
    }
    const std::uint32_t scanCode = ::MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
    return scanCode != 0 && IsExtendedKey(code) ? scanCode | kExtendedScanCode : scanCode;
}

std::string Win32Services::GetKeyNameText(std::int32_t keyParam) {
    wchar_t name[128] = {};
    const int length = ::GetKeyNameTextW(keyParam, name, 128);
    return WideToUtf8(name, length);
}

} // namespace platform::win32
