#include "platform/x11/X11Services.h"

#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>

namespace platform::x11 {

namespace {

constexpr unsigned kButtonMasks =
    Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

// The buttons down on the server now.
unsigned ButtonsDown(Display* display) {
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    return mask & kButtonMasks;
}

unsigned MaskOfButton(unsigned button) {
    return button >= Button1 && button <= Button5 ? Button1Mask << (button - Button1) : 0;
}

} // namespace

// An active grab of the pointer, as xwininfo takes to pick: every pointer event goes to this
// client's connection, where OnEventsReadable sees the releases, and the RECORD hooks still see
// them all. Esc is taken with a key grab instead of the whole keyboard, so that the hotkeys and
// other keys keep working while the user looks for the window.
bool X11Services::HoldPointer() {
    Display* display = Events();
    if (!display) {
        return false;
    }
    const Cursor crosshair = XCreateFontCursor(display, XC_crosshair);
    const int status = XGrabPointer(display, DefaultRootWindow(display), False,
                                    ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                    GrabModeAsync, None, crosshair, CurrentTime);
    // The grab keeps the cursor for as long as it needs it.
    XFreeCursor(display, crosshair);
    if (status != GrabSuccess) {
        XFlush(display);
        return false;
    }
    releaseAtButtonUp = false;
    if (!pointerHeld) {
        escapeGrabbed = GrabEscape(display, true);
    }
    pointerHeld = true;
    XFlush(display);
    return true;
}

void X11Services::ReleasePointer() {
    Display* display = events.Get();
    if (!pointerHeld || !display) {
        return;
    }
    pointerHeld = false;
    // A press that activated the Esc grab keeps it to its release: removing the passive grab
    // leaves an active one alone.
    if (escapeGrabbed) {
        GrabEscape(display, false);
        escapeGrabbed = false;
    }
    // A release after the grab would reach the window under the pointer without its press.
    if (ButtonsDown(display) != 0) {
        releaseAtButtonUp = true;
        return;
    }
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

void X11Services::OnGrabbedButtonRelease(const XButtonEvent& event) {
    // The state is the one before this release.
    if (releaseAtButtonUp && (event.state & kButtonMasks & ~MaskOfButton(event.button)) == 0) {
        releaseAtButtonUp = false;
        XUngrabPointer(event.display, CurrentTime);
        XFlush(event.display);
    }
}

// Grabs or releases Esc without modifiers, in every lock variant; false when another client
// holds it, or when a hotkey of ours does: that grab already brings Esc here, and must stay.
bool X11Services::GrabEscape(Display* display, bool grab) {
    const Hotkey escape{0, 0, XKeysymToKeycode(display, XK_Escape), 0, false};
    const bool hotkeyHoldsIt = std::any_of(hotkeys.begin(), hotkeys.end(), [&](const Hotkey& h) {
        return h.keycode == escape.keycode && h.modifiers == 0;
    });
    if (escape.keycode == 0 || hotkeyHoldsIt) {
        return false;
    }
    return GrabVariants(display, escape, grab);
}

} // namespace platform::x11
