// The real Recorder on the X11 backend: picking finds the target's top-level window and its
// process, and XTEST input over another program's window becomes client-coordinate actions
// with the real delays.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "capture/Recorder.h"
#include "capture/TargetWindow.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <thread>

namespace {

using namespace x11test;
using namespace platform;

void Click(Point screen) {
    FakeMotion(screen.x, screen.y);
    FakeButton(1, true);
    FakeButton(1, false);
}

TEST(Recording, XTestInputBecomesClientActionsWithRealDelays) {
    const Point origin{150, 120};
    TargetProcess target({origin.x, origin.y, origin.x + 400, origin.y + 300}, "Recording");
    FakeMotion(20, 20);

    // Button 0 is a move; a step outside the client area is not recorded.
    struct Step {
        Point client;
        unsigned button;
        bool press;
        std::chrono::milliseconds waitBefore;
        bool recorded;
    };
    const Step steps[] = {
        {{10, 20}, 0, false, 40ms, true},   {{30, 25}, 0, false, 25ms, true},
        {{30, 25}, 1, true, 60ms, true},    {{30, 25}, 1, false, 35ms, true},
        {{-10, 25}, 0, false, 20ms, false}, {{399, 299}, 0, false, 30ms, true},
        {{399, 299}, 3, true, 15ms, true},  {{399, 299}, 3, false, 45ms, true},
    };

    Recorder recorder(System());
    Clock::time_point previous = System().Now();
    ASSERT_TRUE(recorder.StartRecord(target.Id()));
    std::vector<double> expectedDelays;
    for (const Step& step : steps) {
        PumpFor(step.waitBefore);
        const Clock::time_point sent = System().Now();
        if (step.button == 0) {
            FakeMotion(origin.x + step.client.x, origin.y + step.client.y);
        } else {
            FakeButton(step.button, step.press);
        }
        if (step.recorded) {
            expectedDelays.push_back(
                std::chrono::duration<double, std::milli>(sent - previous).count());
            previous = sent;
        }
    }
    PumpFor(50ms);
    recorder.Stop();

    ASSERT_EQ(recorder.actions.size(), expectedDelays.size());
    std::vector<double> errors;
    std::size_t i = 0;
    for (const Step& step : steps) {
        if (!step.recorded) {
            continue;
        }
        SCOPED_TRACE(i);
        const MouseAction& action = recorder.actions[i];
        EXPECT_EQ(action.type,
                  static_cast<int>(step.button == 0 ? ActionType::Move : ActionType::Click));
        EXPECT_EQ(action.x, step.client.x);
        EXPECT_EQ(action.y, step.client.y);
        EXPECT_EQ(action.button,
                  static_cast<int>(step.button == 3 ? MouseButton::Right : MouseButton::Left));
        EXPECT_EQ(action.down, step.button == 0 || step.press);
        // Whole milliseconds, truncated; held-back recorded events would be late by 100 ms.
        EXPECT_NEAR(action.delayMs, expectedDelays[i], 10.0);
        errors.push_back(std::abs(action.delayMs - expectedDelays[i]));
        ++i;
    }
    EXPECT_LE(Median(errors), 3.0);
}

// Input that arrives while the GUI thread is blocked is read only once it runs again, all at
// once; every event is still recorded, with the delays of its real timing.
TEST(Recording, ABlockedGuiThreadKeepsEveryEventAndItsRealDelay) {
    const Point origin{150, 120};
    TargetProcess target({origin.x, origin.y, origin.x + 400, origin.y + 300}, "Busy recording");
    FakeMotion(20, 20);

    // Button 0 is a move. Times count from the start of the recording.
    struct Step {
        Point client;
        unsigned button;
        bool press;
        std::chrono::milliseconds at;
    };
    const Step steps[] = {
        {{10, 20}, 0, false, 100ms},    {{10, 20}, 1, true, 250ms},
        {{10, 20}, 1, false, 400ms},    {{200, 150}, 0, false, 700ms},
        {{210, 150}, 0, false, 760ms},  {{210, 150}, 3, true, 1000ms},
        {{210, 150}, 3, false, 1400ms}, {{399, 299}, 0, false, 1700ms},
    };

    Recorder recorder(System());
    ASSERT_TRUE(recorder.StartRecord(target.Id()));
    const Clock::time_point start = recorder.origin;
    // The server handles each event between the sender's call and the end of its XSync.
    struct Sent {
        Clock::time_point before;
        Clock::time_point after;
    };
    std::vector<Sent> sent;
    // Another connection on another thread, with timing of its own, like a user's hand.
    std::thread input([&] {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        for (const Step& step : steps) {
            std::this_thread::sleep_until(start + step.at);
            const Clock::time_point before = Clock::now();
            if (step.button == 0) {
                XTestFakeMotionEvent(display, -1, origin.x + step.client.x,
                                     origin.y + step.client.y, CurrentTime);
            } else {
                XTestFakeButtonEvent(display, step.button, step.press, CurrentTime);
            }
            XSync(display, False);
            sent.push_back({before, Clock::now()});
        }
        XCloseDisplay(display);
    });
    std::this_thread::sleep_until(start + 2s);
    input.join();
    ASSERT_EQ(sent.size(), std::size(steps));
    PumpUntil([&] { return recorder.actions.size() >= std::size(steps); });
    PumpFor(50ms);
    recorder.Stop();

    ASSERT_EQ(recorder.actions.size(), std::size(steps));
    Sent previous{start, start};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        const MouseAction& action = recorder.actions[i];
        EXPECT_EQ(action.type,
                  static_cast<int>(step.button == 0 ? ActionType::Move : ActionType::Click));
        EXPECT_EQ(action.x, step.client.x);
        EXPECT_EQ(action.y, step.client.y);
        EXPECT_EQ(action.down, step.button == 0 || step.press);
        // Delays read at the end of the block would be 0 after the first. The server's whole
        // milliseconds and the truncation of the delay add a millisecond each way.
        using Ms = std::chrono::duration<double, std::milli>;
        EXPECT_GE(action.delayMs, Ms(sent[i].before - previous.after).count() - 2);
        EXPECT_LE(action.delayMs, Ms(sent[i].after - previous.before).count() + 2);
        previous = sent[i];
    }
}

// A drag that leaves the target still ends in it: the release is recorded at the client
// area's edge.
TEST(Recording, AButtonReleasedOutsideTheTargetIsReleasedAtItsEdge) {
    const Point origin{150, 120};
    TargetProcess target({origin.x, origin.y, origin.x + 400, origin.y + 300}, "Dragged out");
    FakeMotion(origin.x + 10, origin.y + 20);
    Recorder recorder(System());
    ASSERT_TRUE(recorder.StartRecord(target.Id()));
    FakeButton(1, true);
    FakeMotion(origin.x + 500, origin.y + 50);
    FakeButton(1, false);
    PumpUntil([&] { return recorder.actions.size() >= 2; });
    PumpFor(50ms);
    recorder.Stop();

    ASSERT_EQ(recorder.actions.size(), 2u);
    const MouseAction& release = recorder.actions[1];
    EXPECT_EQ(release.type, static_cast<int>(ActionType::Click));
    EXPECT_FALSE(release.down);
    EXPECT_EQ(release.x, 399);
    EXPECT_EQ(release.y, 50);
}

// Whether another client could take the pointer now, as it can once no grab holds it.
bool PointerFree() {
    Display* display = TestDisplay();
    const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabPointer(display, CurrentTime);
    }
    XSync(display, False);
    return status == GrabSuccess;
}

TEST(Picking, ClickPicksTheTargetAndNamesItsProcess) {
    TestWindow own({700, 100, 900, 300}, "Tapwright++");
    TargetProcess target({100, 100, 400, 300}, "Ziel – Fenster");
    Recorder recorder(System());
    std::vector<WindowHandle> picked;
    ASSERT_TRUE(
        recorder.StartPick(own.Id(), [&](WindowHandle window) { picked.push_back(window); }));

    Click({250, 200});
    ASSERT_TRUE(PumpUntil([&] { return !picked.empty(); }));
    PumpFor(50ms);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], target.Id());
    EXPECT_EQ(recorder.mode, RecorderMode::Idle);
    EXPECT_EQ(TargetWindow::GetProcessName(System(), picked[0]), "x11_target");
    EXPECT_EQ(TargetWindow::GetTitle(System(), picked[0]), "Ziel – Fenster");
    EXPECT_EQ(TargetWindow::GetClassNameStr(System(), picked[0]), "X11Target");
    EXPECT_TRUE(TargetWindow::IsValidTarget(System(), picked[0]));
}

// The pick's click, held down a while as a person's may be, reaches no window: neither its
// press nor its release, which comes after the pick has ended. The next click is the target's.
TEST(Picking, ThePickClickNeverReachesTheTarget) {
    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    TargetProcess target({100, 100, 400, 300}, "Picked by a held click");
    Recorder recorder(System());
    WindowHandle picked = 0;
    ASSERT_TRUE(recorder.StartPick(0, [&](WindowHandle window) { picked = window; }));
    EXPECT_FALSE(PointerFree());

    FakeMotion(250, 200);
    FakeButton(1, true);
    ASSERT_TRUE(PumpUntil([&] { return picked != 0; }));
    EXPECT_EQ(picked, target.Id());
    EXPECT_EQ(recorder.mode, RecorderMode::Idle);
    PumpFor(100ms);
    EXPECT_FALSE(PointerFree());
    FakeButton(1, false);
    ASSERT_TRUE(PumpUntil(PointerFree));

    Click({260, 210});
    ASSERT_TRUE(PumpUntil([&] { return !target.Events("release").empty(); }));
    const auto presses = target.Events("press");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, 1u);
    EXPECT_EQ(target.Events("release").size(), 1u);
}

// Esc, a click on the program's own window and a click on the desktop each end the pick with
// nothing picked; none of them reaches a window, and the pointer is free after.
TEST(Picking, EscOrAClickOnTheOwnWindowOrTheDesktopCancels) {
    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    TestWindow own({700, 100, 900, 300}, "Tapwright++");
    TargetProcess target({100, 100, 400, 300}, "Not picked");
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Esc",
         [] {
             FakeKey(XK_Escape, true);
             FakeKey(XK_Escape, false);
         }},
        {"own window",
         [] {
             Click({800, 200});
         }},
        {"desktop",
         [] {
             Click({1200, 950});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        own.Focus();
        Recorder recorder(System());
        std::vector<WindowHandle> ended;
        ASSERT_TRUE(recorder.StartPick(own.Id(), [&](WindowHandle w) { ended.push_back(w); }));
        c.cancel();
        ASSERT_TRUE(PumpUntil([&] { return !ended.empty(); }));
        EXPECT_EQ(ended, std::vector<WindowHandle>{0});
        EXPECT_EQ(recorder.mode, RecorderMode::Idle);
        EXPECT_TRUE(PumpUntil(PointerFree));
        PumpFor(100ms);
        EXPECT_TRUE(own.Take({ButtonPress, ButtonRelease, KeyPress, KeyRelease}, 0).empty());
    }
    EXPECT_TRUE(target.Events("press").empty());
}

TEST(Picking, UnderAWindowManagerTheTitleBarPicksTheClient) {
    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    TargetProcess target({300, 300, 600, 500}, "Framed target");
    Point titleBar{100, -5};
    ASSERT_TRUE(PumpUntil([&] {
        return System().GetAncestor(target.Id(), GA_ROOT) == target.Id() &&
               System().ClientToScreen(target.Id(), titleBar);
    }));
    Recorder recorder(System());
    WindowHandle picked = 0;
    ASSERT_TRUE(recorder.StartPick(0, [&](WindowHandle window) { picked = window; }));
    Click(titleBar);
    ASSERT_TRUE(PumpUntil([&] { return picked != 0; }));
    EXPECT_EQ(picked, target.Id());
    EXPECT_EQ(TargetWindow::GetProcessName(System(), picked), "x11_target");
}

} // namespace
