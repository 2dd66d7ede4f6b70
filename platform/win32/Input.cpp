#include "platform/win32/Win32Services.h"

namespace platform::win32 {

bool Win32Services::SetCursorPos(Point screen) {
    return ::SetCursorPos(screen.x, screen.y);
}

bool Win32Services::SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = 0;
    input.mi.dwFlags = flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = 0;
    return InsertInput(&input, 1);
}

bool InsertInput(const INPUT* inputs, UINT count) {
    return ::SendInput(count, const_cast<INPUT*>(inputs), sizeof(INPUT)) == count;
}

int Win32Services::GetSystemMetrics(int index) {
    return ::GetSystemMetrics(index);
}

} // namespace platform::win32
