#include "platform/x11/Properties.h"
#include "platform/x11/X11Services.h"

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// Under openbox on Xvfb, a press sent at once after a playback's activation reached the window 5
// to 20 ms late, though the server had stamped it on time; sent 10 to 20 ms later, mostly on
// time. The margin covers a busier machine.
constexpr Clock::duration kWindowManagerSettle = 50ms;

void RequestActivation(Display* display, Window window) {
    constexpr long kSourcePager = 2; // asked for by the user, so focus stealing rules pass it
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomOf(display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool Focus(Display* display, Window window) {
    ErrorTrap trap(display);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    return trap.Sync() == 0;
}

} // namespace

// Under a window manager the active window is the one it says it has activated: the focus may
// already be on the target while the manager is still raising and decorating it.
WindowHandle X11Services::GetForegroundWindow() {
    Window focus = None;
    {
        auto [lock, display] = Shared();
        if (!display) {
            return 0;
        }
        ErrorTrap trap(display);
        if (WindowManagerRunning(display)) {
            const std::vector<unsigned long> active =
                ReadLongs(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
            return active.empty() ? 0 : active[0];
        }
        int revertTo = 0;
        XGetInputFocus(display, &focus, &revertTo);
    }
    return focus == None || focus == PointerRoot ? 0 : GetAncestor(focus, GA_ROOT);
}

bool X11Services::ShowWindow(WindowHandle window, int command) {
    auto [lock, display] = Shared();
    if (!display || window == None || command != SW_RESTORE) {
        return false;
    }
    // Mapping a client is how it leaves the iconic state under a window manager.
    ErrorTrap trap(display);
    XMapRaised(display, window);
    return trap.Sync() == 0;
}

bool X11Services::SetForegroundWindow(WindowHandle window) {
    auto [lock, display] = Shared();
    if (!display || window == None) {
        return false;
    }
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return false;
    }
    // The window manager may map and focus the window later than this call returns.
    const bool managed = WindowManagerRunning(display);
    if (managed) {
        RequestActivation(display, window);
    }
    XRaiseWindow(display, window);
    const bool focused = Focus(display, window);
    return trap.Sync() == 0 && (managed || focused);
}

bool X11Services::SetActiveWindow(WindowHandle window) {
    return SetFocus(window);
}

bool X11Services::SetFocus(WindowHandle window) {
    auto [lock, display] = Shared();
    return display && window != None && Focus(display, window);
}

// Without a window manager, the activation is the server's focus change, done at once.
Clock::duration X11Services::ActivationSettleTime() {
    auto [lock, display] = Shared();
    if (!display) {
        return Clock::duration::zero();
    }
    ErrorTrap trap(display);
    return WindowManagerRunning(display) ? kWindowManagerSettle : Clock::duration::zero();
}

} // namespace platform::x11
