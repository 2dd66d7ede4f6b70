// Without an X server the backend still loads: queries answer false, 0 or "", installs fail.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "platform/x11/X11Services.h"

#include <cstdlib>
#include <unistd.h>

namespace {

using namespace platform;

int QueryWithoutDisplay() {
    unsetenv("DISPLAY");
    x11::X11Services services;
    Point point{3, 4};
    Rect rect;
    const bool allRefused =
        services.InstallMouseHook(
            [](int, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; }) == 0 &&
        !services.IsWindow(1) && !services.IsWindowVisible(1) && !services.IsIconic(1) &&
        services.WindowFromPoint(point) == 0 && services.GetAncestor(1, GA_ROOT) == 0 &&
        services.GetWindowTitle(1).empty() && services.GetWindowClassName(1).empty() &&
        services.GetWindowProcessName(1).empty() && !services.ScreenToClient(1, point) &&
        !services.ClientToScreen(1, point) && !services.GetClientRect(1, rect) &&
        services.GetForegroundWindow() == 0 && !services.ShowWindow(1, SW_RESTORE) &&
        !services.SetForegroundWindow(1) && !services.SetFocus(1) &&
        services.ActivationSettleTime() == Clock::duration::zero() &&
        !services.SetCursorPos(point) && !services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN) &&
        services.GetSystemMetrics(SM_CXSCREEN) == 0 && !services.RegisterHotKey(1, 1, 0, 'A') &&
        !services.UnregisterHotKey(1, 1) && services.MapVirtualKey('A', MAPVK_VK_TO_VSC) == 0 &&
        services.GetKeyNameText(38 << 16).empty() && point.x == 3;
    return allRefused ? 0 : 1;
}

// The child shares the parent's X connections: _exit, so that no destructor writes to them.
TEST(NoDisplay, EveryServiceAnswersNoAndNothingCrashes) {
    EXPECT_EXIT(_exit(QueryWithoutDisplay()), testing::ExitedWithCode(0), "");
}

} // namespace
