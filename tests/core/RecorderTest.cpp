#include "capture/Recorder.h"
#include "model/Waits.h"

#include "tests/core/Actions.h"
#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using fake::Ms;
using namespace platform;

constexpr WindowHandle kTarget = 10;
constexpr WindowHandle kMain = 20;
constexpr WindowHandle kOther = 30;
constexpr WindowHandle kOtherChild = 31;
constexpr Point kTargetOrigin{100, 200};

class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() {
        os.SetWindow(kTarget, fake::TopLevelWindow(kTargetOrigin, 300, 150));
        os.SetWindow(kMain, fake::TopLevelWindow({1000, 0}, 400, 300));
        os.SetWindow(kOther, fake::TopLevelWindow({0, 600}, 400, 300));
        fake::Window child = fake::TopLevelWindow({50, 650}, 100, 30);
        child.root = kOther;
        os.SetWindow(kOtherChild, child);
    }

    // Sends an event at a point given in the target's client coordinates.
    void SendAt(std::uint32_t message, std::int32_t x, std::int32_t y, std::uint32_t flags = 0,
                std::uint32_t mouseData = 0) {
        ASSERT_TRUE(os.SendMouseEvent(message, {kTargetOrigin.x + x, kTargetOrigin.y + y}, flags,
                                      mouseData));
    }

    fake::FakeServices os;
    Recorder recorder{os};
};

constexpr std::int32_t kLeft = 0;
constexpr std::int32_t kRight = 1;
constexpr std::int32_t kMiddle = 2;

TEST_F(RecorderTest, ThinsMovesToOnePer10MsAndCountsDelaysFromTheLastRecordedAction) {
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    for (int t = 4; t <= 36; t += 4) {
        os.Advance(Ms(4));
        SendAt(WM_MOUSEMOVE, t, 1);
    }
    os.Advance(Ms(3));
    SendAt(WM_LBUTTONDOWN, 5, 5);
    // A click does not restart the thinning: 10 ms after the last recorded move is enough.
    os.Advance(Ms(7));
    SendAt(WM_MOUSEMOVE, 6, 6);

    const std::vector<MouseAction> expected = {
        MoveAction(12, 1, 12), MoveAction(24, 1, 12),
        MoveAction(36, 1, 12), ClickAction(5, 5, 3, kLeft, true),
        MoveAction(6, 6, 7),
    };
    EXPECT_EQ(recorder.actions, expected);
}

TEST_F(RecorderTest, TimeSpentPausedNeverCountsAndEventsWhilePausedAreIgnored) {
    EXPECT_FALSE(recorder.Pause());
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    EXPECT_FALSE(recorder.Resume());
    os.Advance(Ms(100));
    SendAt(WM_LBUTTONDOWN, 1, 1);
    ASSERT_TRUE(recorder.Pause());
    EXPECT_EQ(recorder.mode, RecorderMode::Paused);
    os.Advance(Ms(2000));
    SendAt(WM_MOUSEMOVE, 1, 1);
    SendAt(WM_RBUTTONDOWN, 1, 1);
    os.Advance(Ms(3000));
    ASSERT_TRUE(recorder.Resume());
    os.Advance(Ms(30));
    SendAt(WM_LBUTTONUP, 2, 2);

    const std::vector<MouseAction> expected = {ClickAction(1, 1, 100, kLeft, true),
                                               ClickAction(2, 2, 30, kLeft, false)};
    EXPECT_EQ(recorder.actions, expected);
}

// A busy GUI thread gets the hook's events late and all at once; their delays and the thinning
// still follow the times at which the system saw them.
TEST_F(RecorderTest, DelaysFollowWhenEventsWereSeenNotWhenTheyArrived) {
    os.Advance(Ms(100));
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    os.Advance(Ms(2000));
    const struct {
        std::uint32_t message;
        Point client;
        Ms seen;
    } events[] = {
        // Seen within the millisecond before the start: a stamp in whole milliseconds.
        {WM_LBUTTONDOWN, {1, 1}, Ms(99)}, {WM_MOUSEMOVE, {2, 2}, Ms(140)},
        {WM_MOUSEMOVE, {3, 3}, Ms(145)},  {WM_LBUTTONUP, {3, 3}, Ms(152)},
        {WM_MOUSEMOVE, {4, 4}, Ms(155)},  {WM_RBUTTONDOWN, {4, 4}, Ms(1900)},
    };
    for (const auto& e : events) {
        ASSERT_TRUE(os.DeliverMouseEvent(
            e.message, {kTargetOrigin.x + e.client.x, kTargetOrigin.y + e.client.y}, e.seen));
    }
    os.Advance(Ms(10));
    SendAt(WM_RBUTTONUP, 4, 4);

    const std::vector<MouseAction> expected = {
        ClickAction(1, 1, 0, kLeft, true),     MoveAction(2, 2, 40),
        ClickAction(3, 3, 12, kLeft, false),   MoveAction(4, 4, 3),
        ClickAction(4, 4, 1745, kRight, true), ClickAction(4, 4, 210, kRight, false),
    };
    EXPECT_EQ(recorder.actions, expected);
}

// The hook stamps events to a fraction of a millisecond. Truncated one by one, the delays of a
// minute of motion would lose more than a second.
TEST_F(RecorderTest, SubMillisecondDelaysAddUpToTheElapsedWholeMilliseconds) {
    os.Advance(std::chrono::microseconds(300));
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    for (int i = 0; i < 1000; ++i) {
        os.Advance(std::chrono::microseconds(10600));
        SendAt(WM_MOUSEMOVE, i % 2, 0);
    }
    ASSERT_EQ(recorder.actions.size(), 1000u);
    std::int64_t sum = 0;
    std::int32_t shortest = recorder.actions.front().delayMs;
    std::int32_t longest = shortest;
    for (const MouseAction& action : recorder.actions) {
        sum += action.delayMs;
        shortest = std::min(shortest, action.delayMs);
        longest = std::max(longest, action.delayMs);
    }
    EXPECT_EQ(sum, 10600);
    EXPECT_EQ(shortest, 10);
    EXPECT_EQ(longest, 11);
}

// Delays count whole milliseconds from the start, and after a pause from the resume; a stamp
// from just before either counts as made at that moment.
TEST_F(RecorderTest, SubMillisecondDelaysCountFromTheStartAndFromTheResume) {
    using us = std::chrono::microseconds;
    us now{0};
    const auto advanceTo = [&](us at) {
        os.Advance(at - now);
        now = at;
    };
    advanceTo(us(400));
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    advanceTo(us(10900));
    SendAt(WM_MOUSEMOVE, 1, 1);
    advanceTo(us(21500));
    SendAt(WM_MOUSEMOVE, 2, 2);
    advanceTo(us(22300));
    SendAt(WM_LBUTTONDOWN, 2, 2);
    advanceTo(us(23000));
    SendAt(WM_LBUTTONUP, 2, 2);
    ASSERT_TRUE(recorder.Pause());
    advanceTo(us(1000700));
    ASSERT_TRUE(recorder.Resume());
    ASSERT_TRUE(
        os.DeliverMouseEvent(WM_LBUTTONDOWN, {kTargetOrigin.x + 3, kTargetOrigin.y + 3}, Ms(1000)));
    advanceTo(us(1002500));
    SendAt(WM_LBUTTONUP, 3, 3);
    advanceTo(us(1013200));
    SendAt(WM_MOUSEMOVE, 4, 4);

    const std::vector<MouseAction> expected = {
        MoveAction(1, 1, 10),
        MoveAction(2, 2, 11),
        ClickAction(2, 2, 0, kLeft, true),
        ClickAction(2, 2, 1, kLeft, false),
        ClickAction(3, 3, 0, kLeft, true),
        ClickAction(3, 3, 1, kLeft, false),
        MoveAction(4, 4, 11),
    };
    EXPECT_EQ(recorder.actions, expected);
}

TEST_F(RecorderTest, RecordsOnlyPointsInsideTheClientRectangle) {
    const struct {
        Point client;
        bool inside;
    } cases[] = {
        {{0, 0}, true},     {{299, 149}, true}, {{300, 10}, false},
        {{10, 150}, false}, {{-1, 10}, false},  {{10, -1}, false},
    };
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    std::vector<MouseAction> expected;
    for (const auto& c : cases) {
        SendAt(WM_RBUTTONDOWN, c.client.x, c.client.y);
        if (c.inside) {
            expected.push_back(ClickAction(c.client.x, c.client.y, 0, kRight, true));
        }
    }
    EXPECT_EQ(recorder.actions, expected);
}

constexpr std::int32_t kX1 = 3;
constexpr std::int32_t kX2 = 4;

// mouseData's high word: a wheel's signed delta, or an X button.
constexpr std::uint32_t High(std::int32_t value) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)) << 16;
}

TEST_F(RecorderTest, TurnsButtonAndWheelMessagesIntoTheirActions) {
    const struct {
        std::uint32_t message;
        std::uint32_t mouseData;
        std::vector<MouseAction> expected;
    } cases[] = {
        {WM_LBUTTONDOWN, 0, {ClickAction(7, 8, 0, kLeft, true)}},
        {WM_LBUTTONUP, 0, {ClickAction(7, 8, 0, kLeft, false)}},
        {WM_RBUTTONDOWN, 0, {ClickAction(7, 8, 0, kRight, true)}},
        {WM_RBUTTONUP, 0, {ClickAction(7, 8, 0, kRight, false)}},
        {WM_MBUTTONDOWN, 0, {ClickAction(7, 8, 0, kMiddle, true)}},
        {WM_MBUTTONUP, 0, {ClickAction(7, 8, 0, kMiddle, false)}},
        {WM_XBUTTONDOWN, High(XBUTTON1), {ClickAction(7, 8, 0, kX1, true)}},
        {WM_XBUTTONUP, High(XBUTTON1), {ClickAction(7, 8, 0, kX1, false)}},
        {WM_XBUTTONDOWN, High(XBUTTON2), {ClickAction(7, 8, 0, kX2, true)}},
        {WM_XBUTTONUP, High(XBUTTON2), {ClickAction(7, 8, 0, kX2, false)}},
        {WM_XBUTTONDOWN, High(3), {}},
        {WM_MOUSEWHEEL, High(120), {WheelAction(7, 8, 0, 120, 0)}},
        {WM_MOUSEWHEEL, High(-360), {WheelAction(7, 8, 0, -360, 0)}},
        // A high-resolution wheel's parts of a notch are kept as they come.
        {WM_MOUSEWHEEL, High(-15), {WheelAction(7, 8, 0, -15, 0)}},
        {WM_MOUSEHWHEEL, High(240), {WheelAction(7, 8, 0, 0, 240)}},
        {WM_MOUSEHWHEEL, High(-120), {WheelAction(7, 8, 0, 0, -120)}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(recorder.StartRecord(kTarget));
        SendAt(c.message, 7, 8, 0, c.mouseData);
        EXPECT_EQ(recorder.actions, c.expected) << std::hex << c.message << " " << c.mouseData;
    }
}

// A wheel turned outside the client area or while paused is not the target's; an X button
// pressed there gets its release like any other.
TEST_F(RecorderTest, WheelTurnsCountOnlyOverTheClientAreaWhileRecording) {
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    SendAt(WM_MOUSEWHEEL, -5, 8, 0, High(120));
    SendAt(WM_MOUSEHWHEEL, 7, 400, 0, High(120));
    SendAt(WM_XBUTTONDOWN, 7, 8, 0, High(XBUTTON2));
    os.Advance(Ms(5));
    ASSERT_TRUE(recorder.Pause());
    SendAt(WM_MOUSEWHEEL, 7, 8, 0, High(-120));
    SendAt(WM_XBUTTONUP, 9, 500, 0, High(XBUTTON2));
    EXPECT_EQ(recorder.actions, (std::vector<MouseAction>{ClickAction(7, 8, 0, kX2, true),
                                                          ClickAction(9, 149, 5, kX2, false)}));
}

// A press recorded over the target is released on replay too: released outside the client area
// or while paused, the release is recorded at its point clamped into the client area, once, and
// a paused one as made at the pause. A press that was not recorded gets no such release.
TEST_F(RecorderTest, EveryRecordedPressGetsItsRelease) {
    const struct {
        const char* name;
        Point press;
        bool paused;
        Point release;
        std::vector<MouseAction> expected;
    } cases[] = {
        {"outside, below right",
         {5, 5},
         false,
         {350, 400},
         {ClickAction(5, 5, 10, kRight, true), ClickAction(299, 149, 50, kRight, false)}},
        {"outside, above left",
         {5, 5},
         false,
         {-20, -5},
         {ClickAction(5, 5, 10, kRight, true), ClickAction(0, 0, 50, kRight, false)}},
        {"inside, paused",
         {5, 5},
         true,
         {50, 60},
         {ClickAction(5, 5, 10, kRight, true), ClickAction(50, 60, 20, kRight, false)}},
        {"outside, paused",
         {5, 5},
         true,
         {-5, 500},
         {ClickAction(5, 5, 10, kRight, true), ClickAction(0, 149, 20, kRight, false)}},
        {"pressed outside", {-5, 5}, false, {400, 5}, {}},
        {"pressed outside, paused", {-5, 5}, true, {5, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(recorder.StartRecord(kTarget));
        os.Advance(Ms(10));
        SendAt(WM_RBUTTONDOWN, c.press.x, c.press.y);
        os.Advance(Ms(20));
        if (c.paused) {
            ASSERT_TRUE(recorder.Pause());
        }
        os.Advance(Ms(30));
        SendAt(WM_RBUTTONUP, c.release.x, c.release.y);
        SendAt(WM_RBUTTONUP, c.release.x, c.release.y);
        EXPECT_EQ(recorder.actions, c.expected);
    }
}

TEST_F(RecorderTest, EventsAfterTheTargetClosedCountAsOutside) {
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    SendAt(WM_LBUTTONDOWN, 1, 1);
    os.CloseWindow(kTarget);
    os.Advance(Ms(20));
    SendAt(WM_MOUSEMOVE, 2, 2);
    SendAt(WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(recorder.actions.size(), 1u);
}

TEST_F(RecorderTest, LifecycleKeepsActionsUntilTheNextRecordingAndPassesEveryEventOn) {
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    SendAt(WM_LBUTTONDOWN, 1, 1);
    recorder.Stop();
    EXPECT_EQ(recorder.mode, RecorderMode::Idle);
    EXPECT_EQ(recorder.target, 0u);
    EXPECT_FALSE(os.HookInstalled());
    EXPECT_EQ(recorder.actions.size(), 1u);

    ASSERT_TRUE(recorder.StartRecord(kTarget));
    EXPECT_TRUE(recorder.actions.empty());
    SendAt(WM_MOUSEWHEEL, 1, 1);
    SendAt(WM_LBUTTONDOWN, 500, 1);
    EXPECT_EQ(os.Calls({"CallNextHook"}).size(), 3u);
}

// Synthetic input, as a playback's, never becomes part of a recording, nor picks a target.
TEST_F(RecorderTest, InjectedEventsAreNeitherRecordedNorPicked) {
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    for (std::uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) {
        os.Advance(Ms(20));
        SendAt(message, 5, 5, LLMHF_INJECTED);
    }
    os.Advance(Ms(20));
    SendAt(WM_LBUTTONDOWN, 6, 6);
    EXPECT_EQ(recorder.actions, std::vector<MouseAction>{ClickAction(6, 6, 100, kLeft, true)});

    std::vector<WindowHandle> picked;
    ASSERT_TRUE(recorder.StartPick(kMain, [&](WindowHandle w) { picked.push_back(w); }));
    ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONDOWN, {60, 660}, LLMHF_INJECTED));
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(recorder.mode, RecorderMode::Picking);
}

TEST_F(RecorderTest, RefusedHookLeavesTheModeSetAndRecordsNothing) {
    os.RefuseHook(true);
    EXPECT_FALSE(recorder.StartRecord(kTarget));
    EXPECT_EQ(recorder.mode, RecorderMode::Recording);
    EXPECT_FALSE(os.SendMouseEvent(WM_LBUTTONDOWN, kTargetOrigin));
}

// A pick that cannot hold the pointer, or see the clicks and keys, would wait without ever
// ending: it does not start, and lets go of whatever it had taken.
TEST_F(RecorderTest, APickTheSystemRefusesLeavesNothingWaiting) {
    for (const bool refuseHook : {true, false}) {
        SCOPED_TRACE(refuseHook ? "hooks refused" : "hold refused");
        os.RefuseHook(refuseHook);
        os.RefuseHold(!refuseHook);
        EXPECT_FALSE(recorder.StartPick(kMain, {}));
        EXPECT_EQ(recorder.mode, RecorderMode::Idle);
        EXPECT_FALSE(os.PointerHeld());
        EXPECT_FALSE(os.HookInstalled());
        EXPECT_FALSE(os.KeyboardHookInstalled());
    }
}

// Only a left press or Esc ends a pick, and whatever ends it leaves no pick armed: a click that
// names no other program's window cancels, so that the next click anywhere is never taken.
TEST_F(RecorderTest, TheFirstLeftPressOrEscEndsThePick) {
    constexpr WindowHandle kDesktop = 40;
    fake::Window desktop = fake::TopLevelWindow({1500, 0}, 400, 300);
    desktop.desktop = true;
    os.SetWindow(kDesktop, desktop);
    const struct {
        const char* name;
        std::function<void()> end;
        WindowHandle picked;
    } cases[] = {
        {"press on a child of another program's window",
         [&] {
             os.SendMouseEvent(WM_LBUTTONDOWN, {60, 660});
         },
         kOther},
        {"press on the ignored window",
         [&] {
             os.SendMouseEvent(WM_LBUTTONDOWN, {1010, 10});
         },
         0},
        {"press on the desktop",
         [&] {
             os.SendMouseEvent(WM_LBUTTONDOWN, {1510, 10});
         },
         0},
        {"press where no window is",
         [&] {
             os.SendMouseEvent(WM_LBUTTONDOWN, {1900, 1000});
         },
         0},
        {"Esc", [&] { os.SendKeyEvent(VK_ESCAPE, true); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WindowHandle> ended;
        ASSERT_TRUE(recorder.StartPick(kMain, [&](WindowHandle w) { ended.push_back(w); }));
        EXPECT_TRUE(os.PointerHeld());
        for (std::uint32_t message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MOUSEMOVE}) {
            ASSERT_TRUE(os.SendMouseEvent(message, {60, 660}));
        }
        // Synthetic input, as a playback's, and other keys neither.
        ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONDOWN, {60, 660}, LLMHF_INJECTED));
        ASSERT_TRUE(os.SendKeyEvent(VK_ESCAPE, true, false, LLKHF_INJECTED));
        ASSERT_TRUE(os.SendKeyEvent('A', true));
        EXPECT_TRUE(ended.empty());
        EXPECT_EQ(recorder.mode, RecorderMode::Picking);

        c.end();
        EXPECT_EQ(ended, std::vector<WindowHandle>{c.picked});
        EXPECT_EQ(recorder.mode, RecorderMode::Idle);
        EXPECT_FALSE(os.PointerHeld());
        EXPECT_FALSE(os.HookInstalled());
        EXPECT_FALSE(os.KeyboardHookInstalled());
        EXPECT_TRUE(recorder.onPicked);
    }
}

// Stop, a recording, a new pick and the recorder's end end a pick too, without a word to the
// callback, and never leave the pointer held.
TEST_F(RecorderTest, EveryOtherWayOutOfAPickLetsThePointerGo) {
    int calls = 0;
    const auto count = [&](WindowHandle) { ++calls; };
    ASSERT_TRUE(recorder.StartPick(kMain, count));
    recorder.Stop();
    EXPECT_FALSE(os.PointerHeld());
    EXPECT_EQ(recorder.mode, RecorderMode::Idle);

    ASSERT_TRUE(recorder.StartPick(kMain, count));
    ASSERT_TRUE(recorder.StartRecord(kTarget));
    EXPECT_FALSE(os.PointerHeld());
    SendAt(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(recorder.ActionCount(), 1u);
    recorder.Stop();

    ASSERT_TRUE(recorder.StartPick(kMain, count));
    ASSERT_TRUE(recorder.StartPick(kMain, count));
    EXPECT_EQ(
        os.Calls({"HoldPointer", "ReleasePointer"}),
        (std::vector<std::string>{"HoldPointer", "ReleasePointer", "HoldPointer", "ReleasePointer",
                                  "HoldPointer", "ReleasePointer", "HoldPointer"}));
    {
        Recorder second(os);
        ASSERT_TRUE(second.StartPick(kMain, count));
    }
    EXPECT_FALSE(os.PointerHeld());
    EXPECT_EQ(calls, 0);
}

TEST(RecorderHookProcedure, ReachesNoRecorderAfterItsDestruction) {
    fake::FakeServices os;
    os.SetWindow(kTarget, fake::TopLevelWindow(kTargetOrigin, 300, 150));
    {
        Recorder recorder(os);
        ASSERT_TRUE(recorder.StartRecord(kTarget));
    }
    EXPECT_FALSE(os.HookInstalled());
    MouseHookInfo info;
    info.pt = kTargetOrigin;
    EXPECT_EQ(
        Recorder::MouseProc(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<std::intptr_t>(&info)), 0);
}

} // namespace

namespace {

// A checkpoint records a wait for the 32-pixel square around the pointer's latest point, kept
// inside the client area (300 by 150), with the delay since the last action (here the start:
// a move at once is not recorded, but shows where the pointer is); without a pointer
// over the target or pixels to read, nothing is recorded.
TEST_F(RecorderTest, ACheckpointRecordsTheImageAroundThePointerInsideTheClientArea) {
    const struct {
        std::optional<Point> pointer; // client coordinates
        bool iconic;
        Checkpoint result;
        Point corner;
    } cases[] = {
        {Point{100, 60}, false, Checkpoint::Recorded, {84, 44}},
        {Point{3, 148}, false, Checkpoint::Recorded, {0, 118}},
        {Point{299, 2}, false, Checkpoint::Recorded, {268, 0}},
        {Point{310, 60}, false, Checkpoint::PointerOutside, {}},
        {std::nullopt, false, Checkpoint::PointerOutside, {}},
        {Point{100, 60}, true, Checkpoint::Unreadable, {}},
    };
    for (const auto& c : cases) {
        fake::Window target = fake::TopLevelWindow(kTargetOrigin, 300, 150);
        os.SetWindow(kTarget, target);
        os.Paint(kTarget, {90, 50, 110, 70}, 0x20C040);
        ASSERT_TRUE(recorder.StartRecord(kTarget));
        if (c.pointer) {
            SendAt(WM_MOUSEMOVE, c.pointer->x, c.pointer->y);
        }
        const std::size_t before = recorder.actions.size();
        os.Advance(Ms(250));
        target.iconic = c.iconic;
        os.SetWindow(kTarget, target);
        os.Paint(kTarget, {90, 50, 110, 70}, 0x20C040);
        EXPECT_EQ(recorder.AddCheckpoint(), c.result);
        if (c.result != Checkpoint::Recorded) {
            EXPECT_EQ(recorder.actions.size(), before);
            recorder.Stop();
            continue;
        }
        const MouseAction& wait = recorder.actions.back();
        EXPECT_EQ(wait.type, static_cast<std::int32_t>(ActionType::WaitImage));
        EXPECT_EQ(wait.x, c.corner.x);
        EXPECT_EQ(wait.y, c.corner.y);
        EXPECT_EQ(wait.delayMs, 250);
        EXPECT_EQ(wait.tolerance, kNewImageTolerance);
        EXPECT_EQ(wait.timeoutMs, kNewWaitTimeoutMs);
        ASSERT_TRUE(wait.picture);
        const Pixels& pixels = wait.picture->pixels;
        ASSERT_EQ(pixels.width, 32);
        ASSERT_EQ(pixels.height, 32);
        // The pointer's pixel: painted green where the square holds the painted area, black
        // (unpainted) at the edges.
        const int pointerAt = ((c.pointer->y - wait.y) * 32 + (c.pointer->x - wait.x)) * 3;
        ASSERT_GE(pointerAt, 0);
        ASSERT_LT(pointerAt + 1, static_cast<int>(pixels.rgb.size()));
        EXPECT_EQ(pixels.rgb[pointerAt + 1], c.corner.x == 84 ? 0xC0 : 0) << c.corner.x;
        recorder.Stop();
    }
    EXPECT_EQ(recorder.AddCheckpoint(), Checkpoint::NotRecording);
}

} // namespace
