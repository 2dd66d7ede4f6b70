#pragma once

// An X connection opened on first need, and the trapping of X errors: a window that closes
// while it is queried is a normal case, and Xlib's default error handler would end the process.

#include <X11/Xlib.h>

namespace platform::x11 {

class Connection {
public:
    Connection() = default;
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The display of $DISPLAY, opened now if needed; null when no server can be reached.
    Display* Open();
    Display* Get() const { return display; }
    void Close();

private:
    Display* display = nullptr;
};

// Collects the errors of the requests this thread makes on one display while the trap lives.
// Traps nest; errors on displays of this backend outside any trap are dropped. A trap works
// whatever error handler was set since (GTK sets its own): the one it replaces keeps getting
// the errors of the other connections of the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request so far; the first error code, or 0.
    int Sync();
    int Error() const { return error; }

private:
    friend int OnXError(Display* display, XErrorEvent* event);

    Display* display;
    int error = 0;
    ErrorTrap* outer;
    // The serial of the first request after the last Sync, 0 before any.
    unsigned long syncedUpTo = 0;
};

} // namespace platform::x11
