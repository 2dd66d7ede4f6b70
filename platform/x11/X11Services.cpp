#include "platform/x11/X11Services.h"

#include <X11/XKBlib.h>

namespace platform {

Services& System() {
    static x11::X11Services services;
    return services;
}

namespace x11 {

X11Services::~X11Services() {
    hooks.clear();
    StopRecording();
}

X11Services::Locked X11Services::Shared() {
    std::unique_lock<std::mutex> lock(sharedMutex);
    Display* display = shared.Open();
    return Locked{std::move(lock), display};
}

Display* X11Services::Events() {
    if (events.Get()) {
        return events.Get();
    }
    Display* display = events.Open();
    if (!display) {
        return nullptr;
    }
    // A held key then repeats as presses without releases, which tells repeats from new presses.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    eventsWatch = std::make_unique<DisplayWatch>(display, [this] { OnEventsReadable(); });
    return display;
}

} // namespace x11
} // namespace platform
