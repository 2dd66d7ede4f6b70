#include "platform/win32/Win32Services.h"

#include <utility>

namespace platform::win32 {

bool Win32Services::RegisterHotKey(WindowHandle window, int id, std::uint32_t mods,
                                   std::uint32_t vk) {
    return ::RegisterHotKey(ToHwnd(window), id, mods, vk);
}

bool Win32Services::UnregisterHotKey(WindowHandle window, int id) {
    return ::UnregisterHotKey(ToHwnd(window), id);
}

void Win32Services::SetHotkeyReceiver(HotkeyReceiver receiver) {
    hotkeyReceiver = std::move(receiver);
}

} // namespace platform::win32
