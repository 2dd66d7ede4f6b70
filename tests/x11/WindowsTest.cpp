// Window queries on real windows: the window under a point and its top-level window with and
// without a window manager, texts, the owning process, coordinates, closed windows, the list of
// other processes' windows, and how long an activation takes to settle.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "capture/TargetWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace x11test;
using namespace platform;

Window CreateChild(Window parent, Rect frame) {
    Display* display = TestDisplay();
    const Window child = XCreateSimpleWindow(display, parent, frame.left, frame.top,
                                             frame.right - frame.left, frame.bottom - frame.top, 0,
                                             0, BlackPixel(display, DefaultScreen(display)));
    XMapWindow(display, child);
    XSync(display, False);
    return child;
}

void SetProperty(Window window, const char* name, Atom type, int format, const void* data,
                 int count) {
    Display* display = TestDisplay();
    XChangeProperty(display, window, XInternAtom(display, name, False), type, format,
                    PropModeReplace, static_cast<const unsigned char*>(data), count);
    XSync(display, False);
}

bool WindowManagerPresent() {
    Display* display = TestDisplay();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display),
                       XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       XA_WINDOW, &type, &format, &count, &after, &data);
    bool present = false;
    if (data) {
        XWindowAttributes attributes;
        present = XGetWindowAttributes(display, *reinterpret_cast<Window*>(data), &attributes);
        XFree(data);
    }
    return present;
}

// A window manager's announcement alone: its check window named on the root, no client list.
class AnnouncedWindowManager {
public:
    AnnouncedWindowManager()
        : check(XCreateSimpleWindow(TestDisplay(), DefaultRootWindow(TestDisplay()), 0, 0, 1, 1, 0,
                                    0, 0)) {
        SetProperty(DefaultRootWindow(TestDisplay()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 32,
                    &check, 1);
    }
    ~AnnouncedWindowManager() {
        Display* display = TestDisplay();
        XDeleteProperty(display, DefaultRootWindow(display),
                        XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
        XDestroyWindow(display, check);
        XSync(display, False);
    }
    AnnouncedWindowManager(const AnnouncedWindowManager&) = delete;
    AnnouncedWindowManager& operator=(const AnnouncedWindowManager&) = delete;

private:
    Window check;
};

class WindowQueries : public testing::Test {
protected:
    void SetUp() override {
        if (WindowManagerPresent()) {
            GTEST_SKIP() << "a window manager runs on this display";
        }
    }
};

TEST_F(WindowQueries, PointFindsTheDeepestWindowAndItsTopLevel) {
    TestWindow top({100, 100, 400, 300}, "Top");
    const Window child = CreateChild(top.Id(), {50, 40, 150, 140});

    EXPECT_EQ(System().WindowFromPoint({160, 150}), child);
    EXPECT_EQ(System().GetAncestor(child, GA_ROOT), top.Id());
    EXPECT_EQ(System().WindowFromPoint({110, 110}), top.Id());
    EXPECT_EQ(System().GetAncestor(top.Id(), GA_ROOT), top.Id());

    // The desktop itself is no top-level window.
    const WindowHandle root = DefaultRootWindow(TestDisplay());
    EXPECT_EQ(System().GetAncestor(root, GA_ROOT), 0u);
    EXPECT_EQ(System().GetAncestor(0, GA_ROOT), 0u);
}

TEST_F(WindowQueries, TextsComeAsUtf8) {
    TestWindow window({10, 10, 110, 60}, "Zielfenster – Größe ✓");
    EXPECT_EQ(System().GetWindowTitle(window.Id()), "Zielfenster – Größe ✓");
    EXPECT_EQ(System().GetWindowClassName(window.Id()), "TapwrightTest");

    // Without _NET_WM_NAME the ICCCM name counts; STRING is Latin-1.
    XDeleteProperty(TestDisplay(), window.Id(), XInternAtom(TestDisplay(), "_NET_WM_NAME", False));
    const char latin1[] = "Caf\xe9";
    SetProperty(window.Id(), "WM_NAME", XA_STRING, 8, latin1, 4);
    EXPECT_EQ(System().GetWindowTitle(window.Id()), "Caf\xc3\xa9");

    XDeleteProperty(TestDisplay(), window.Id(), XA_WM_NAME);
    XSync(TestDisplay(), False);
    EXPECT_EQ(System().GetWindowTitle(window.Id()), "");
}

TEST_F(WindowQueries, ProcessNameIsTheExecutablesBaseName) {
    TestWindow window({10, 10, 110, 60}, "Own");
    // A plain Xlib window carries no _NET_WM_PID: the server names the client.
    EXPECT_EQ(System().GetWindowProcessName(window.Id()), "x11_tests");

    // _NET_WM_PID, when present, names the process.
    const pid_t sleeper = fork();
    if (sleeper == 0) {
        execlp("sleep", "sleep", "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(sleeper, 0);
    PumpUntil(
        [&] {
            return std::filesystem::read_symlink("/proc/" + std::to_string(sleeper) + "/exe")
                       .filename() == "sleep";
        },
        1000ms);
    const long pid = sleeper;
    SetProperty(window.Id(), "_NET_WM_PID", XA_CARDINAL, 32, &pid, 1);
    EXPECT_EQ(System().GetWindowProcessName(window.Id()), "sleep");
    kill(sleeper, SIGKILL);
    waitpid(sleeper, nullptr, 0);
}

TEST_F(WindowQueries, CoordinatesCountFromTheClientArea) {
    TestWindow window({120, 80, 420, 280}, "Coordinates");
    Rect rect;
    ASSERT_TRUE(System().GetClientRect(window.Id(), rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);

    Point point{130, 95};
    ASSERT_TRUE(System().ScreenToClient(window.Id(), point));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 15);
    point = {-5, 7};
    ASSERT_TRUE(System().ClientToScreen(window.Id(), point));
    EXPECT_EQ(point.x, 115);
    EXPECT_EQ(point.y, 87);
}

TEST_F(WindowQueries, VisibilityAndIconicState) {
    TestWindow window({10, 10, 110, 60}, "States");
    EXPECT_TRUE(System().IsWindow(window.Id()));
    EXPECT_TRUE(System().IsWindowVisible(window.Id()));
    EXPECT_FALSE(System().IsIconic(window.Id()));

    XUnmapWindow(TestDisplay(), window.Id());
    XSync(TestDisplay(), False);
    EXPECT_FALSE(System().IsWindowVisible(window.Id()));

    // Minimised, as a window manager marks it: still visible in the Windows sense.
    const long iconic[] = {IconicState, None};
    SetProperty(window.Id(), "WM_STATE", XInternAtom(TestDisplay(), "WM_STATE", False), 32, iconic,
                2);
    EXPECT_TRUE(System().IsIconic(window.Id()));
    EXPECT_TRUE(System().IsWindowVisible(window.Id()));

    const long normal[] = {NormalState, None};
    SetProperty(window.Id(), "WM_STATE", XInternAtom(TestDisplay(), "WM_STATE", False), 32, normal,
                2);
    EXPECT_FALSE(System().IsIconic(window.Id()));
    const Atom hidden = XInternAtom(TestDisplay(), "_NET_WM_STATE_HIDDEN", False);
    SetProperty(window.Id(), "_NET_WM_STATE", XA_ATOM, 32, &hidden, 1);
    EXPECT_TRUE(System().IsIconic(window.Id()));

    ASSERT_TRUE(System().ShowWindow(window.Id(), SW_RESTORE));
    XWindowAttributes attributes;
    XGetWindowAttributes(TestDisplay(), window.Id(), &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
}

TEST(ClosedWindow, AnswersLikeNoWindowAndSurvives) {
    Window gone = None;
    {
        TestWindow window({10, 10, 110, 60}, "Gone");
        gone = window.Id();
    }
    Point point{1, 2};
    Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(System().IsWindow(gone));
    EXPECT_FALSE(System().IsWindowVisible(gone));
    EXPECT_FALSE(System().IsIconic(gone));
    EXPECT_EQ(System().GetAncestor(gone, GA_ROOT), 0u);
    EXPECT_EQ(System().GetWindowTitle(gone), "");
    EXPECT_EQ(System().GetWindowClassName(gone), "");
    EXPECT_EQ(System().GetWindowProcessName(gone), "");
    EXPECT_FALSE(System().ScreenToClient(gone, point));
    EXPECT_FALSE(System().ClientToScreen(gone, point));
    EXPECT_EQ(point.x, 1);
    EXPECT_FALSE(System().GetClientRect(gone, rect));
    EXPECT_EQ(rect.right, 3);
    EXPECT_FALSE(System().ShowWindow(gone, SW_RESTORE));
    EXPECT_FALSE(System().SetForegroundWindow(gone));
    EXPECT_FALSE(System().SetFocus(gone));
    EXPECT_FALSE(System().IsWindow(0));
}

// Under a window manager the root's child is a frame; the target is the client inside it, also
// for a point on the frame's title bar.
TEST(WindowQueriesUnderWindowManager, TopLevelIsTheClientNotTheFrame) {
    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    TestWindow window({200, 200, 500, 400}, "Framed");
    ASSERT_TRUE(PumpUntil([&] { return System().GetAncestor(window.Id(), GA_ROOT) != 0; }));

    Point inside{10, 10};
    ASSERT_TRUE(System().ClientToScreen(window.Id(), inside));
    EXPECT_EQ(System().WindowFromPoint(inside), window.Id());
    EXPECT_EQ(System().GetAncestor(window.Id(), GA_ROOT), window.Id());

    Point titleBar{150, -5};
    ASSERT_TRUE(System().ClientToScreen(window.Id(), titleBar));
    const WindowHandle decoration = System().WindowFromPoint(titleBar);
    EXPECT_NE(decoration, window.Id());
    EXPECT_EQ(System().GetAncestor(decoration, GA_ROOT), window.Id());
    Point back = titleBar;
    ASSERT_TRUE(System().ScreenToClient(window.Id(), back));
    EXPECT_LT(back.y, 0);

    TestWindow other({600, 200, 800, 400}, "Other");
    other.Focus();
    EXPECT_TRUE(System().SetForegroundWindow(window.Id()));
    EXPECT_TRUE(PumpUntil([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(TestDisplay(), &focus, &revert);
        return focus == window.Id();
    }));
}

// A second instance of the program finds the first by its main window's title: a window of
// another process, never one of its own.
TEST(WindowOfOtherProcess, IsFoundByItsExactTitleInAnotherProcessOnly) {
    TestWindow own({50, 50, 250, 250}, "Twin");
    EXPECT_EQ(System().FindWindowOfOtherProcess("Twin"), 0u);
    TargetProcess other({300, 100, 600, 300}, "Twin");
    EXPECT_EQ(System().FindWindowOfOtherProcess("Twin"), other.Id());
    EXPECT_EQ(System().FindWindowOfOtherProcess("Twi"), 0u);
}

TEST(WindowOfOtherProcess, UnderAWindowManagerIsTheClientAlsoWhenMinimised) {
    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    TargetProcess other({300, 100, 600, 300}, "Twin");
    ASSERT_TRUE(PumpUntil([&] { return System().GetAncestor(other.Id(), GA_ROOT) == other.Id(); }));
    EXPECT_EQ(System().FindWindowOfOtherProcess("Twin"), other.Id());

    XIconifyWindow(TestDisplay(), other.Id(), DefaultScreen(TestDisplay()));
    XSync(TestDisplay(), False);
    ASSERT_TRUE(PumpUntil([&] { return System().IsIconic(other.Id()); }));
    EXPECT_EQ(System().FindWindowOfOtherProcess("Twin"), other.Id());
}

// The windows a remembered target is looked for among: other processes' only, managed or not,
// also when minimised.
TEST(TopLevelWindows, ListOtherProcessesWindowsOnlyWithOrWithoutAWindowManager) {
    const auto listed = [] { return System().ListTopLevelWindows(); };
    const auto contains = [](const std::vector<WindowHandle>& windows, WindowHandle window) {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    TestWindow own({50, 50, 250, 250}, "Tapwright e2e target");
    TargetProcess other({300, 100, 600, 300}, "Tapwright e2e target");
    EXPECT_TRUE(contains(listed(), other.Id()));
    EXPECT_FALSE(contains(listed(), own.Id()));
    EXPECT_EQ(TargetWindow::FindRemembered(System(), {"x11_target", "Tapwright e2e target"}),
              other.Id());
    EXPECT_EQ(TargetWindow::FindRemembered(System(), {"", "Tapwright e2e target"}), other.Id());
    EXPECT_EQ(TargetWindow::FindRemembered(System(), {"x11_tests", "Tapwright e2e target"}), 0u);

    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    ASSERT_TRUE(PumpUntil([&] { return System().GetAncestor(other.Id(), GA_ROOT) == other.Id(); }));
    ASSERT_TRUE(PumpUntil([&] { return contains(listed(), other.Id()); }));
    EXPECT_FALSE(contains(listed(), own.Id()));
    XIconifyWindow(TestDisplay(), other.Id(), DefaultScreen(TestDisplay()));
    XSync(TestDisplay(), False);
    ASSERT_TRUE(PumpUntil([&] { return System().IsIconic(other.Id()); }));
    EXPECT_TRUE(contains(listed(), other.Id()));
    EXPECT_EQ(TargetWindow::FindRemembered(System(), {"x11_target", "another title"}), other.Id());
}

// A window manager goes on with an activation after announcing it, holding back clicks on the
// window meanwhile; without one the focus change is the whole activation.
TEST(Activation, SettlesOnlyUnderAWindowManager) {
    if (WindowManagerPresent()) {
        GTEST_SKIP() << "a window manager runs on this display";
    }
    EXPECT_EQ(System().ActivationSettleTime(), Clock::duration::zero());
    {
        AnnouncedWindowManager announced;
        EXPECT_GT(System().ActivationSettleTime(), Clock::duration::zero());
    }
    EXPECT_EQ(System().ActivationSettleTime(), Clock::duration::zero());
}

// Weston's XWayland window manager announces itself but keeps no _NET_CLIENT_LIST.
TEST(TopLevelWindows, AreListedUnderAWindowManagerWithoutAClientList) {
    if (WindowManagerPresent()) {
        GTEST_SKIP() << "a window manager runs on this display";
    }
    TargetProcess other({300, 100, 600, 300}, "Tapwright e2e target");
    AnnouncedWindowManager announced;
    ASSERT_TRUE(WindowManagerPresent());
    const std::vector<WindowHandle> listed = System().ListTopLevelWindows();
    EXPECT_NE(std::find(listed.begin(), listed.end(), other.Id()), listed.end());
    EXPECT_EQ(TargetWindow::FindRemembered(System(), {"x11_target", "Tapwright e2e target"}),
              other.Id());
}

} // namespace
