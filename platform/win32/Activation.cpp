#include "platform/win32/Win32Services.h"

namespace platform::win32 {

bool Win32Services::ShowWindow(WindowHandle window, int command) {
    return ::ShowWindow(ToHwnd(window), command);
}

WindowHandle Win32Services::GetForegroundWindow() {
    return ToHandle(::GetForegroundWindow());
}

bool Win32Services::SetForegroundWindow(WindowHandle window) {
    return ::SetForegroundWindow(ToHwnd(window));
}

// SetActiveWindow and SetFocus return the previous window, which may be null on success.
bool Win32Services::SetActiveWindow(WindowHandle window) {
    ::SetLastError(ERROR_SUCCESS);
    return ::SetActiveWindow(ToHwnd(window)) || ::GetLastError() == ERROR_SUCCESS;
}

bool Win32Services::SetFocus(WindowHandle window) {
    ::SetLastError(ERROR_SUCCESS);
    return ::SetFocus(ToHwnd(window)) || ::GetLastError() == ERROR_SUCCESS;
}

// No other program takes the clicks on their way: input sent after the activation waits in the
// target's own queue, behind the activation's messages, stamped when it was sent.
Clock::duration Win32Services::ActivationSettleTime() {
    return Clock::duration::zero();
}

} // namespace platform::win32
