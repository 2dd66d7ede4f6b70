#pragma once

// Runs a callback from the default GLib main context (the loop the toolkit runs on the GUI
// thread) whenever a connection has something to read, on its socket or already in Xlib's queue.

#include <X11/Xlib.h>

#include <functional>

typedef struct _GSource GSource;

namespace platform::x11 {

class DisplayWatch {
public:
    DisplayWatch(Display* display, std::function<void()> onReadable);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    GSource* source;
};

} // namespace platform::x11
