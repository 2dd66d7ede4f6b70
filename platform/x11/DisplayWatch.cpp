#include "platform/x11/DisplayWatch.h"

#include <glib.h>

#include <new>

namespace platform::x11 {

namespace {

// The callback lives inside the source and dies with its last reference, so a callback may
// destroy its own watch: GLib holds a reference while it dispatches.
struct WatchSource {
    GSource base;
    Display* display;
    GPollFD poll;
    std::function<void()> onReadable;
};

gboolean Prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return XQLength(reinterpret_cast<WatchSource*>(source)->display) > 0;
}

gboolean Check(GSource* source) {
    auto* watch = reinterpret_cast<WatchSource*>(source);
    return watch->poll.revents != 0 || XQLength(watch->display) > 0;
}

gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<WatchSource*>(source)->onReadable();
    return G_SOURCE_CONTINUE;
}

void Finalize(GSource* source) {
    using Callback = std::function<void()>;
    reinterpret_cast<WatchSource*>(source)->onReadable.~Callback();
}

GSourceFuncs watchFuncs = {Prepare, Check, Dispatch, Finalize, nullptr, nullptr};

} // namespace

DisplayWatch::DisplayWatch(Display* display, std::function<void()> onReadable)
    : source(g_source_new(&watchFuncs, sizeof(WatchSource))) {
    auto* watch = reinterpret_cast<WatchSource*>(source);
    watch->display = display;
    watch->poll.fd = ConnectionNumber(display);
    watch->poll.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
    watch->poll.revents = 0;
    new (&watch->onReadable) std::function<void()>(std::move(onReadable));
    g_source_add_poll(source, &watch->poll);
    g_source_attach(source, nullptr);
}

DisplayWatch::~DisplayWatch() {
    g_source_destroy(source);
    g_source_unref(source);
}

} // namespace platform::x11
