#include "platform/x11/Connection.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::x11 {

namespace {

thread_local ErrorTrap* innermostTrap = nullptr;

std::mutex ownDisplaysMutex;
std::vector<Display*> ownDisplays;
XErrorHandler previousHandler = nullptr;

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
    if (!IsOwnDisplay(display) && previousHandler) {
        return previousHandler(display, event);
    }
    return 0;
}

Display* Connection::Open() {
    if (display) {
        return display;
    }
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, [] { previousHandler = XSetErrorHandler(OnXError); });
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
