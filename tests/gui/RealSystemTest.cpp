// The window on the real X11 services: its hotkeys are grabbed on the X server, and a key
// pressed there reaches the command handler through the event loop.

#include "tests/gui/GuiTestSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <wx/evtloop.h>

#include <chrono>

namespace {

// Presses and releases a key on the X server as a keyboard would.
void PressOnServer(KeySym key) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XCloseDisplay(display);
}

// Runs the event loop until `done` holds or two seconds have passed.
template <typename Done> bool RunEventsUntil(Done done) {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        loop.YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(5);
    }
    return done();
}

TEST_F(MainFrameTest, HotkeyPressedOnTheServerReachesThePlayHandler) {
    Open(&platform::System());
    const auto& seen = WatchCommands();
    PressOnServer(XK_F9);
    ASSERT_TRUE(RunEventsUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front().id, CMD_PLAY);
    EXPECT_EQ(seen.front().object, frame);
}

TEST_F(MainFrameTest, CapturedLoopHotkeyFlipsTheToggleFromTheServer) {
    Open(&platform::System());
    ClickCommand(HOTKEY_SET_ID_BASE + CMD_LOOP);
    PressKey(WXK_F7, true);
    EXPECT_EQ(probe->HotkeyField(CMD_LOOP).GetValue(), "Ctrl + F7");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode f7 = XKeysymToKeycode(display, XK_F7);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, f7, True, CurrentTime);
    XTestFakeKeyEvent(display, f7, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XCloseDisplay(display);
    ASSERT_TRUE(RunEventsUntil([&] { return probe->LoopToggle().GetValue(); }));
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Active");
}

} // namespace
