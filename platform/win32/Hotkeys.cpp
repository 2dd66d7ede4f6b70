#include "platform/win32/MessageWindow.h"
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

WindowHandle Win32Services::HotkeyWindow() {
    if (!hotkeyWindow) {
        hotkeyWindow = CreateMessageWindow(L"TapwrightHotkeys", HotkeyWindowProc);
        if (hotkeyWindow) {
            ::SetWindowLongPtrW(hotkeyWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
    }
    return ToHandle(hotkeyWindow);
}

LRESULT CALLBACK Win32Services::HotkeyWindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    auto* services = reinterpret_cast<Win32Services*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != WM_HOTKEY || !services || !services->hotkeyReceiver) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    const HotkeyReceiver receiver = services->hotkeyReceiver; // it may replace itself
    receiver(ToHandle(window), static_cast<int>(wParam));
    return 0;
}

} // namespace platform::win32
