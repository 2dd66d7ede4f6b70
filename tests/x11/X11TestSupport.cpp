#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <glib.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace x11test {

namespace {

using Clock = std::chrono::steady_clock;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Window SupportingWmCheck(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window check = None;
    XGetWindowProperty(display, DefaultRootWindow(display),
                       XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       XA_WINDOW, &type, &format, &count, &after, &data);
    if (data && count == 1 && format == 32) {
        check = *reinterpret_cast<Window*>(data);
    }
    if (data) {
        XFree(data);
    }
    return check;
}

Window LiveSupportingWmCheck(Display* display) {
    const Window check = SupportingWmCheck(display);
    XWindowAttributes attributes;
    return check != None && XGetWindowAttributes(display, check, &attributes) ? check : None;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

Display* TestDisplay() {
    static Display* display = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (!opened) {
            throw std::runtime_error("the tests need an X server in $DISPLAY");
        }
        // Windows of other processes come and go under the tests' queries.
        XSetErrorHandler(IgnoreErrors);
        return opened;
    }();
    return display;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const bool dispatched = g_main_context_iteration(nullptr, FALSE);
        if (done()) {
            return true;
        }
        if (Clock::now() > deadline) {
            return false;
        }
        if (!dispatched) {
            std::this_thread::sleep_for(200us);
        }
    }
}

void PumpFor(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

TestWindow::TestWindow(platform::Rect frame, const std::string& title) {
    Display* display = TestDisplay();
    const auto width = static_cast<unsigned>(frame.right - frame.left);
    const auto height = static_cast<unsigned>(frame.bottom - frame.top);
    id = XCreateSimpleWindow(display, DefaultRootWindow(display), frame.left, frame.top, width,
                             height, 0, 0, WhitePixel(display, DefaultScreen(display)));
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = frame.left;
    hints.y = frame.top;
    hints.width = static_cast<int>(width);
    hints.height = static_cast<int>(height);
    XSetWMNormalHints(display, id, &hints);
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    char name[] = "x11_tests";
    char className[] = "TapwrightTest";
    XClassHint classHint{name, className};
    XSetClassHint(display, id, &classHint);
    XSelectInput(display, id, ButtonPressMask | ButtonReleaseMask | KeyPressMask);
    XMapWindow(display, id);
    XSync(display, False);
    const bool viewable = WaitFor(
        [&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(display, id, &attributes) &&
                   attributes.map_state == IsViewable;
        },
        3000ms);
    if (!viewable) {
        throw std::runtime_error("the test window was not mapped");
    }
}

TestWindow::~TestWindow() {
    XDestroyWindow(TestDisplay(), id);
    XSync(TestDisplay(), False);
}

std::vector<XEvent> TestWindow::Take(std::initializer_list<int> types, std::size_t count) {
    Display* display = TestDisplay();
    std::vector<XEvent> taken;
    const auto takeQueued = [&] {
        XSync(display, False);
        XEvent event;
        while (XCheckWindowEvent(display, id, ButtonPressMask | ButtonReleaseMask | KeyPressMask,
                                 &event)) {
            if (std::find(types.begin(), types.end(), event.type) != types.end()) {
                taken.push_back(event);
            }
        }
        return taken.size() >= count;
    };
    WaitFor(takeQueued, 2000ms);
    return taken;
}

void TestWindow::Focus() {
    XSetInputFocus(TestDisplay(), id, RevertToParent, CurrentTime);
    XSync(TestDisplay(), False);
}

TargetProcess::TargetProcess(platform::Rect frame, const std::string& title) {
    char path[] = "/tmp/x11_target_log_XXXXXX";
    const int log = mkstemp(path);
    if (log < 0) {
        throw std::runtime_error("cannot create the target's log");
    }
    logPath = path;
    const std::string size[] = {std::to_string(frame.right - frame.left),
                                std::to_string(frame.bottom - frame.top),
                                std::to_string(frame.left), std::to_string(frame.top)};
    pid = fork();
    if (pid == 0) {
        dup2(log, STDOUT_FILENO);
        execl(X11_TARGET_PATH, X11_TARGET_PATH, title.c_str(), size[0].c_str(), size[1].c_str(),
              size[2].c_str(), size[3].c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(log);
    const bool ready = WaitFor(
        [&] {
            std::ifstream lines(logPath);
            std::string word;
            return lines >> word >> id && word == "ready";
        },
        3000ms);
    if (!ready) {
        throw std::runtime_error("the target program did not show its window");
    }
}

TargetProcess::~TargetProcess() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    unlink(logPath.c_str());
}

std::vector<TargetProcess::Logged> TargetProcess::Events(const std::string& what) const {
    std::ifstream lines(logPath);
    std::vector<Logged> events;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Logged event;
        if (fields >> event.what >> event.button >> event.client.x >> event.client.y >> event.ms &&
            event.what == what) {
            events.push_back(event);
        }
    }
    return events;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void FakeButton(unsigned button, bool press) {
    XTestFakeButtonEvent(TestDisplay(), button, press, CurrentTime);
    XSync(TestDisplay(), False);
}

void FakeKey(KeySym keysym, bool press) {
    Display* display = TestDisplay();
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), press, CurrentTime);
    XSync(display, False);
}

void FakeMotion(int x, int y) {
    XTestFakeMotionEvent(TestDisplay(), -1, x, y, CurrentTime);
    XSync(TestDisplay(), False);
}

platform::Point PointerPosition() {
    Display* display = TestDisplay();
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY, &mask);
    return {x, y};
}

WindowManager::WindowManager() {
    Display* display = TestDisplay();
    // A window manager that ended leaves its property behind, and the server may give the next
    // one's check window the same id.
    const Window before = LiveSupportingWmCheck(display);
    pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    running = pid > 0 && WaitFor(
                             [&] {
                                 const Window check = LiveSupportingWmCheck(display);
                                 return check != None && check != before;
                             },
                             5000ms);
    // openbox names its check window before it handles map requests; one made in between is
    // lost and the window never appears.
    std::this_thread::sleep_for(500ms);
}

WindowManager::~WindowManager() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    XSync(TestDisplay(), False);
}

} // namespace x11test
