#include "platform/x11/Keys.h"
#include "platform/x11/X11Services.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// How often a key waiting for a hotkey's key to come up looks again, and for how long at most:
// a hotkey held longer than that gets the key instead of the focused window.
constexpr auto kGrabPoll = 5ms;
constexpr auto kGrabWaitLimit = 5s;

struct ButtonFlag {
    std::uint32_t flag;
    unsigned button;
    bool press;
};

// In the order Windows applies them.
constexpr ButtonFlag kButtonFlags[] = {
    {MOUSEEVENTF_LEFTDOWN, 1, true},   {MOUSEEVENTF_LEFTUP, 1, false},
    {MOUSEEVENTF_RIGHTDOWN, 3, true},  {MOUSEEVENTF_RIGHTUP, 3, false},
    {MOUSEEVENTF_MIDDLEDOWN, 2, true}, {MOUSEEVENTF_MIDDLEUP, 2, false},
    {MOUSEEVENTF_XDOWN, 0, true},      {MOUSEEVENTF_XUP, 0, false},
};

// The X button of an X1 or X2 mouseData: the side buttons are 8 and 9.
unsigned XButtonOf(std::int32_t mouseData) {
    return mouseData == XBUTTON1 ? 8 : mouseData == XBUTTON2 ? 9 : 0;
}

// Wheel buttons: 4 up, 5 down, 6 left, 7 right.
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;
constexpr unsigned kWheelLeft = 6;
constexpr unsigned kWheelRight = 7;
constexpr std::int64_t kMaxNotches = 1000;

// Absolute input spans 0..65535 over the screen (with MOUSEEVENTF_VIRTUALDESK over the virtual
// desktop; both are the root window here). Rounding, not truncation, returns the pixel that the
// truncating normalisation came from.
int Denormalise(std::int32_t value, int size) {
    return static_cast<int>(std::llround(value * static_cast<double>(size - 1) / 65535.0));
}

} // namespace

bool X11Services::SetCursorPos(Point screen) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    const bool sent = XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime) != 0;
    XFlush(display);
    return sent;
}

// An XTEST request fails without the extension (Xlib then sends nothing and answers 0) or with
// an error from the server, which the round trip after the flush collects.
bool X11Services::SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                 std::int32_t mouseData) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    ErrorTrap trap(display);
    bool sent = true;
    if ((flags & MOUSEEVENTF_MOVE) && (flags & MOUSEEVENTF_ABSOLUTE)) {
        const int x = Denormalise(dx, DisplayWidth(display, DefaultScreen(display)));
        const int y = Denormalise(dy, DisplayHeight(display, DefaultScreen(display)));
        sent = XTestFakeMotionEvent(display, -1, x, y, CurrentTime) != 0;
    } else if (flags & MOUSEEVENTF_MOVE) {
        sent = XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime) != 0;
    }
    for (const ButtonFlag& row : kButtonFlags) {
        const unsigned button = row.button != 0 ? row.button : XButtonOf(mouseData);
        if ((flags & row.flag) && button != 0) {
            sent = XTestFakeButtonEvent(display, button, row.press, CurrentTime) != 0 && sent;
        }
    }
    if (flags & MOUSEEVENTF_WHEEL) {
        sent = SendWheel(display, wheelRemainder[0], mouseData, kWheelUp, kWheelDown) && sent;
    } else if (flags & MOUSEEVENTF_HWHEEL) {
        sent = SendWheel(display, wheelRemainder[1], mouseData, kWheelRight, kWheelLeft) && sent;
    }
    XFlush(display);
    return trap.Sync() == 0 && sent;
}

// X knows only whole notches: what a finer wheel turns short of one waits for the next turn the
// same way, and a turn back cancels it. A turn beyond kMaxNotches, which no wheel makes at once,
// is cut there rather than keep the server busy.
bool X11Services::SendWheel(Display* display, std::int32_t& remainder, std::int32_t delta,
                            unsigned positiveButton, unsigned negativeButton) {
    const std::int64_t total = std::int64_t{remainder} + delta;
    const std::int64_t notches =
        std::clamp<std::int64_t>(total / WHEEL_DELTA, -kMaxNotches, kMaxNotches);
    remainder = static_cast<std::int32_t>(total % WHEEL_DELTA);
    const unsigned button = notches > 0 ? positiveButton : negativeButton;
    bool sent = true;
    for (std::int64_t i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        sent = XTestFakeButtonEvent(display, button, True, CurrentTime) != 0 &&
               XTestFakeButtonEvent(display, button, False, CurrentTime) != 0 && sent;
    }
    return sent;
}

bool X11Services::SendKeyInput(std::uint32_t vk, std::uint32_t scanCode, bool down) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    // The key at the recorded place gives what was typed on this layout; a place the keyboard
    // has no key at falls back to the key that produces the virtual key's symbol. A code no key
    // produces goes nowhere, as a code no program knows does on Windows.
    KeyCode code = scanCode != 0 ? KeycodeOfScanCode(scanCode) : 0;
    if (code == 0 || XkbKeycodeToKeysym(display, code, 0, 0) == NoSymbol) {
        code = KeycodeOfVirtualKey(display, vk);
    }
    if (code == 0) {
        return true;
    }
    // A stop or pause by hotkey comes while its key is down and its grab takes every key event;
    // the keys the playback then releases or presses go out once that key is up. The lock is
    // free meanwhile for the other threads' queries.
    const Clock::time_point waitLimit = Now() + kGrabWaitLimit;
    while (GrabTakesKeyInput(display, code, down) && Now() < waitLimit) {
        lock.unlock();
        std::this_thread::sleep_for(kGrabPoll);
        lock.lock();
    }
    ErrorTrap trap(display);
    const bool sent = XTestFakeKeyEvent(display, code, down, CurrentTime) != 0;
    XFlush(display);
    return trap.Sync() == 0 && sent;
}

// The server ends a passive grab when its key goes up, in the same step as it marks the key up,
// so a key event sent after the keymap shows it up reaches the focused window.
bool X11Services::GrabTakesKeyInput(Display* shared, KeyCode sending, bool down) {
    const KeyCode grabbed = grabKey.load();
    // Releasing the grab's own key ends the grab; its release is ours, as its press was.
    if (grabbed == 0 || (grabbed == sending && !down)) {
        return false;
    }
    char keys[32] = {};
    XQueryKeymap(shared, keys);
    return (keys[grabbed / 8] & (1 << (grabbed % 8))) != 0;
}

// The extension's first request asks the server for it, a round trip; the answer is kept.
void X11Services::PrepareInput() {
    auto [lock, display] = Shared();
    if (display) {
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    }
}

int X11Services::GetSystemMetrics(int index) {
    auto [lock, display] = Shared();
    if (!display) {
        return 0;
    }
    const int screen = DefaultScreen(display);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return DisplayWidth(display, screen);
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return DisplayHeight(display, screen);
    default:
        return 0; // SM_XVIRTUALSCREEN and SM_YVIRTUALSCREEN: the root starts at 0, 0
    }
}

} // namespace platform::x11
