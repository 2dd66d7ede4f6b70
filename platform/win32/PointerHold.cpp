#include "platform/win32/PointerHold.h"
#include "platform/win32/Win32Services.h"

#include <atomic>

namespace platform::win32 {

namespace {

// Set on the GUI thread, read on the hook thread.
std::atomic<bool> held{false};
// Written on the hook thread: the buttons (bits of kButtons) and Esc whose press was taken, so
// that their release is taken too.
std::atomic<unsigned> takenButtons{0};
std::atomic<bool> escapeTaken{false};

struct ButtonMessages {
    WPARAM down;
    WPARAM up;
    WORD xButton; // 0 for the buttons that have messages of their own
    unsigned bit;
};

constexpr ButtonMessages kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 1u << 0},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 1u << 1},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 1u << 2},
    {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1, 1u << 3},
    {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2, 1u << 4},
};

} // namespace

bool HoldTakes(WPARAM message, const MSLLHOOKSTRUCT& event) {
    if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
        return held;
    }
    for (const ButtonMessages& row : kButtons) {
        if (row.xButton != 0 && HIWORD(event.mouseData) != row.xButton) {
            continue;
        }
        if (message == row.down) {
            const bool taking = held;
            taking ? takenButtons.fetch_or(row.bit) : takenButtons.fetch_and(~row.bit);
            return taking;
        }
        if (message == row.up) {
            return (takenButtons.fetch_and(~row.bit) & row.bit) != 0;
        }
    }
    return false;
}

bool HoldTakes(WPARAM message, const KBDLLHOOKSTRUCT& event) {
    if (event.vkCode != VK_ESCAPE) {
        return false;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // A held key repeats its press: the repeats of a taken one are taken too.
        if (held) {
            escapeTaken = true;
        }
        return escapeTaken;
    }
    return escapeTaken.exchange(false);
}

bool HoldAwaitsRelease() {
    return takenButtons != 0 || escapeTaken;
}

// Windows lets a program set the cursor only over its own windows, and capture the mouse over
// others' only while a button is down: the cursor keeps its shape over the other windows.
bool Win32Services::HoldPointer() {
    held = true;
    return true;
}

void Win32Services::ReleasePointer() {
    held = false;
}

} // namespace platform::win32
