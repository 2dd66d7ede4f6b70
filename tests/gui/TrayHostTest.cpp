#include "tests/gui/GuiTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <optional>

extern char** environ;

namespace {

// A tray host of its own on the test's X server: Debian's trayer, whose window named "panel"
// widens by each icon it docks.
class TrayHost {
public:
    TrayHost() {
        char program[] = "trayer";
        char widthType[] = "--widthtype";
        char request[] = "request";
        char* argv[] = {program, widthType, request, nullptr};
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            pid = 0;
        }
    }
    ~TrayHost() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    bool Started() const { return pid > 0 && display != nullptr; }

    // The panel's width; nothing until the host has shown it.
    std::optional<int> PanelWidth() {
        const Window panel = Find(DefaultRootWindow(display));
        XWindowAttributes attributes;
        if (panel == None || !XGetWindowAttributes(display, panel, &attributes)) {
            return std::nullopt;
        }
        return attributes.width;
    }

private:
    Window Find(Window window) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            const bool panel =
                std::string(hint.res_name) == "panel" && std::string(hint.res_class) == "trayer";
            XFree(hint.res_name);
            XFree(hint.res_class);
            if (panel) {
                return window;
            }
        }
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = None;
        if (XQueryTree(display, window, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && found == None; ++i) {
                found = Find(children[i]);
            }
            XFree(children);
        }
        return found;
    }

    pid_t pid = 0;
    Display* display = XOpenDisplay(nullptr);
};

class TrayHostTest : public MainFrameTest {};

// With a host the icon docks, minimising hides the window in the tray, the menu brings it back,
// and closing the window takes the icon away.
TEST_F(TrayHostTest, TheIconDocksAndMinimisingHidesTheWindowThere) {
    TrayHost host;
    if (!host.Started()) {
        GTEST_SKIP() << "trayer is not installed";
    }
    std::optional<int> empty;
    ASSERT_TRUE(RunEventsUntil([&] { return (empty = host.PanelWidth()).has_value(); }));
    ASSERT_TRUE(RunEventsUntil([] { return wxTaskBarIcon::IsAvailable(); }));

    Open();
    frame->Show();
    EXPECT_TRUE(RunEventsUntil([&] { return host.PanelWidth() > empty; }));
    EXPECT_TRUE(probe->Tray().IsIconInstalled());

    wxCommandEvent minimiseToTray(wxEVT_MENU, TrayIcon::ID_TRAY_MINIMISE);
    probe->Tray().ProcessEvent(minimiseToTray);
    // As the window manager tells of a minimise; this server runs none.
    wxIconizeEvent minimised(frame->GetId(), true);
    frame->ProcessWindowEvent(minimised);
    EXPECT_TRUE(RunEventsUntil([&] { return !frame->IsShown(); }));
    EXPECT_TRUE(probe->OutOfSight());
    wxCommandEvent show(wxEVT_MENU, TrayIcon::ID_TRAY_SHOW);
    probe->Tray().ProcessEvent(show);
    EXPECT_TRUE(frame->IsShown());

    Close();
    EXPECT_TRUE(RunEventsUntil([&] { return host.PanelWidth() == empty; }));
}

} // namespace
