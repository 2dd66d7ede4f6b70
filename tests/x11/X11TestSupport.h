#pragma once

// The tests' own side of the X server: a connection of their own, windows to aim at, input
// generated with XTEST, the GUI loop that delivers hooks and hotkeys, and a window manager.

#include "platform/Platform.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace x11test {

using namespace std::chrono_literals;

// The tests' own connection (not the backend's).
Display* TestDisplay();

// Runs the default GLib main context, as the toolkit's loop does, until done() or the limit.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms);
// Runs it for a while, to let anything that would still arrive arrive.
void PumpFor(std::chrono::milliseconds duration);

// A top-level window of this process that records the button and key events it receives.
class TestWindow {
public:
    TestWindow(platform::Rect frame, const std::string& title);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    Window Id() const { return id; }
    // Takes the events of the given types received so far, waiting a while for `count` of them.
    std::vector<XEvent> Take(std::initializer_list<int> types, std::size_t count);
    void Focus();

private:
    Window id;
};

// The x11_target program: a window of another process that logs the mouse events it receives.
class TargetProcess {
public:
    TargetProcess(platform::Rect frame, const std::string& title);
    ~TargetProcess();
    TargetProcess(const TargetProcess&) = delete;
    TargetProcess& operator=(const TargetProcess&) = delete;

    Window Id() const { return id; }
    // The logged events: "press", "release" or "motion", the button, the client point and
    // the CLOCK_MONOTONIC time in milliseconds.
    struct Logged {
        std::string what;
        unsigned button;
        platform::Point client;
        double ms;
    };
    std::vector<Logged> Events(const std::string& what) const;

private:
    std::string logPath;
    pid_t pid = -1;
    Window id = None;
};

// The median of some timing errors: a busy machine delays single events by several
// milliseconds, while a fault delays all of them.
double Median(std::vector<double> values);

// Generated input, through the tests' own connection.
void FakeButton(unsigned button, bool press);
void FakeKey(KeySym keysym, bool press);
void FakeMotion(int x, int y);
platform::Point PointerPosition();

// openbox, started for the lifetime of the object. Running() is false when it is not installed.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const { return running; }

private:
    pid_t pid = -1;
    bool running = false;
};

} // namespace x11test
