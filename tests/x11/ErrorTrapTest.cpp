// X error traps after another error handler took over the process, as GTK's does when the
// toolkit starts after our connections opened (the command line runs that way): errors inside a
// trap are still caught by it, and the errors of other connections still reach the handler that
// was set for them.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "platform/x11/Connection.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <vector>

namespace {

using platform::x11::Connection;
using platform::x11::ErrorTrap;

// The id of a window that existed on this connection and is gone: the server refuses it.
Window DestroyedWindow(Display* display) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

TEST(ErrorTrap, CatchesErrorsAfterTheToolkitStarted) {
    Connection connection;
    Display* display = connection.Open();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    const Window gone = DestroyedWindow(display);

    {
        ErrorTrap trap(display);
        XMapWindow(display, gone);
        EXPECT_EQ(trap.Sync(), BadWindow);
    }
    // The toolkit's own traps keep working beside ours, and ours after them.
    GdkDisplay* toolkit = gdk_display_get_default();
    ASSERT_NE(toolkit, nullptr);
    gdk_x11_display_error_trap_push(toolkit);
    XMapWindow(GDK_DISPLAY_XDISPLAY(toolkit), gone);
    EXPECT_EQ(gdk_x11_display_error_trap_pop(toolkit), BadWindow);
    ErrorTrap after(display);
    XMapWindow(display, gone);
    EXPECT_EQ(after.Sync(), BadWindow);
}

struct Reported {
    Display* display;
    int code;
};
std::vector<Reported> reported;

int RecordError(Display* display, XErrorEvent* event) {
    reported.push_back({display, event->error_code});
    return 0;
}

TEST(ErrorTrap, ErrorsOfOtherConnectionsReachTheHandlerSetAfterOurs) {
    Connection connection;
    Display* ours = connection.Open();
    ASSERT_NE(ours, nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XSetErrorHandler(RecordError);
    reported.clear();
    const Window gone = DestroyedWindow(ours);
    {
        ErrorTrap trap(ours);
        XMapWindow(ours, gone);
        EXPECT_EQ(trap.Sync(), BadWindow);
        // Inside a trap of ours, another display's errors are not the trap's.
        XMapWindow(other, gone);
        XSync(other, False);
        EXPECT_EQ(trap.Error(), BadWindow);
    }
    XGetAtomName(other, 0);
    XSync(other, False);
    // Ours, outside any trap, are dropped.
    XMapWindow(ours, gone);
    XSync(ours, False);

    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].display, other);
    EXPECT_EQ(reported[0].code, BadWindow);
    EXPECT_EQ(reported[1].display, other);
    EXPECT_EQ(reported[1].code, BadAtom);
    XCloseDisplay(other);
}

} // namespace
