#include "platform/x11/Connection.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform::x11 {

namespace {

thread_local ErrorTrap* innermostTrap = nullptr;

std::mutex ownDisplaysMutex;
std::vector<Display*> ownDisplays;
// The handler ours last replaced, which gets the errors of the other connections.
std::atomic<XErrorHandler> previousHandler{nullptr};
// Set while an error goes on to the previous handler: one that hands unknown displays back to
// the handler it replaced, ours, would otherwise loop.
thread_local bool passingOn = false;

bool IsOwnDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(ownDisplaysMutex);
    return std::find(ownDisplays.begin(), ownDisplays.end(), display) != ownDisplays.end();
}

} // namespace

int OnXError(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = innermostTrap; trap; trap = trap->outer) {
        if (trap->display == display) {
            if (trap->error == 0) {
                trap->error = event->error_code;
            }
            return 0;
        }
    }
    // Other connections of the process (the toolkit's) keep the handler they had.
    const XErrorHandler previous = previousHandler.load();
    if (IsOwnDisplay(display) || !previous || passingOn) {
        return 0;
    }
    passingOn = true;
    const int result = previous(display, event);
    passingOn = false;
    return result;
}

namespace {

// The handler is the process's, and GTK sets its own when it starts (and around its own traps),
// possibly after our connections opened: ours is made current again whenever a trap is armed.
void InstallHandler() {
    const XErrorHandler replaced = XSetErrorHandler(OnXError);
    if (replaced != OnXError) {
        previousHandler.store(replaced);
    }
}

} // namespace

Display* Connection::Open() {
    if (display) {
        return display;
    }
    InstallHandler();
    display = XOpenDisplay(nullptr);
    if (display) {
        std::lock_guard<std::mutex> lock(ownDisplaysMutex);
        ownDisplays.push_back(display);
    }
    return display;
}

void Connection::Close() {
    if (!display) {
        return;
    }
    XCloseDisplay(display);
    std::lock_guard<std::mutex> lock(ownDisplaysMutex);
    ownDisplays.erase(std::find(ownDisplays.begin(), ownDisplays.end(), display));
    display = nullptr;
}

ErrorTrap::ErrorTrap(Display* display) : display(display), outer(innermostTrap) {
    InstallHandler();
    innermostTrap = this;
}

ErrorTrap::~ErrorTrap() {
    // No second round trip right after Sync: every input the player sends waits for them.
    if (NextRequest(display) != syncedUpTo) {
        XSync(display, False);
    }
    innermostTrap = outer;
}

int ErrorTrap::Sync() {
    XSync(display, False);
    syncedUpTo = NextRequest(display);
    return error;
}

} // namespace platform::x11
