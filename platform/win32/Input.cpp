#include "platform/win32/Win32Services.h"

namespace platform::win32 {

bool Win32Services::SetCursorPos(Point screen) {
    NotePlacedCursor(screen);
    return ::SetCursorPos(screen.x, screen.y);
}

bool Win32Services::SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                   std::int32_t mouseData) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = static_cast<DWORD>(mouseData);
    input.mi.dwFlags = flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = 0;
    return InsertInput(&input, 1);
}

bool Win32Services::SendKeyInput(std::uint32_t vk, std::uint32_t scanCode, bool down) {
    if (scanCode == 0) {
        scanCode = MapVirtualKey(vk, MAPVK_VK_TO_VSC_EX);
    }
    // The program gets the recorded key and its place: the virtual key and the scan code.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk);
    input.ki.wScan = static_cast<WORD>(scanCode & 0xFF);
    input.ki.dwFlags = ((scanCode & 0xFF00) == kExtendedScanCode ? KEYEVENTF_EXTENDEDKEY : 0) |
                       (down ? 0 : KEYEVENTF_KEYUP);
    input.ki.time = 0;
    input.ki.dwExtraInfo = 0;
    return InsertInput(&input, 1);
}

bool InsertInput(const INPUT* inputs, UINT count) {
    return ::SendInput(count, const_cast<INPUT*>(inputs), sizeof(INPUT)) == count;
}

// Wine's first cursor query in a thread opens the thread's X connection, without any input.
void Win32Services::PrepareInput() {
    POINT cursor;
    ::GetCursorPos(&cursor);
}

int Win32Services::GetSystemMetrics(int index) {
    return ::GetSystemMetrics(index);
}

} // namespace platform::win32
