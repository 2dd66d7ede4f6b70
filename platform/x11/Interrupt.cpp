#include "platform/x11/X11Services.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdlib>

namespace platform::x11 {

namespace {

// The services whose handler hears the signals: a GLib signal source carries one pointer only.
X11Services* g_interrupted = nullptr;

gboolean OnSignal(gpointer exitCode) {
    if (g_interrupted == nullptr || !g_interrupted->Interrupted(GPOINTER_TO_INT(exitCode))) {
        // Nobody asked to hear of it: end as the signal would have.
        std::_Exit(GPOINTER_TO_INT(exitCode));
    }
    return G_SOURCE_CONTINUE;
}

} // namespace

void X11Services::SetInterruptHandler(InterruptHandler handler) {
    interruptHandler = std::move(handler);
    if (g_interrupted == this) {
        return;
    }
    g_interrupted = this;
    // GLib turns the signals into events of the GUI thread's main loop, where any code may run.
    g_unix_signal_add(SIGINT, OnSignal, GINT_TO_POINTER(130));
    g_unix_signal_add(SIGTERM, OnSignal, GINT_TO_POINTER(143));
}

bool X11Services::Interrupted(int exitCode) {
    if (!interruptHandler) {
        return false;
    }
    interruptHandler(exitCode);
    return true;
}

} // namespace platform::x11
