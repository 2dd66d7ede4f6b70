#include "tests/core/PlaybackFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

namespace {

using namespace playback_test;

// The thread asks for a higher priority first, and readies its input path once the target is in
// front, before the first input.
TEST(Player, ActivatesTheTargetOnceAndPlacesTheCursorBeforeEachInput) {
    for (bool iconic : {false, true}) {
        Playback p;
        fake::Window target = fake::TopLevelWindow({100, 200}, 300, 150);
        target.iconic = iconic;
        p.os.SetWindow(kTarget, target);
        p.Run({MoveAction(10, 20, 0), ClickAction(30, 40, 0, 0, true),
               ClickAction(30, 40, 0, 0, false)});

        std::vector<std::string> expected = {"SetThreadPriority 2",
                                             "SetForegroundWindow 10",
                                             "SetActiveWindow 10",
                                             "SetFocus 10",
                                             "PrepareInput",
                                             "SetCursorPos 110,220",
                                             "SendMouseInput 3756,13362 0xc001",
                                             "SetCursorPos 130,240",
                                             "SendMouseInput 0,0 0x2",
                                             "SetCursorPos 130,240",
                                             "SendMouseInput 0,0 0x4"};
        if (iconic) {
            expected.insert(expected.begin() + 1, "ShowWindow 10 9");
        }
        EXPECT_EQ(
            p.os.Calls({"SetThreadPriority", "ShowWindow", "SetForegroundWindow", "SetActiveWindow",
                        "SetFocus", "PrepareInput", "SetCursorPos", "SendMouseInput"}),
            expected);
    }
}

TEST(Player, WaitsOutTheDelayThenHoldsTheInputWhilePaused) {
    // One move with a delay of 100 ms.
    const struct {
        int pauseAt;
        int resumeAt;
        int inputAt;
    } cases[] = {
        {kNever, kNever, 100},
        {40, 70, 100},   // paused and resumed within the delay
        {40, 230, 230},  // the delay runs on, then the input waits for the resume
        {100, 120, 120}, // paused as the delay ends
    };
    for (const auto& c : cases) {
        Playback p;
        p.At(c.pauseAt, Pause);
        p.At(c.resumeAt, Resume);
        EXPECT_EQ(p.Run({MoveAction(10, 20, 100)}), Ms(c.inputAt)) << c.pauseAt;
        EXPECT_EQ(p.InputTimes(), Times({c.inputAt})) << c.pauseAt;
    }
}

TEST(Player, SendsTheFlagsOfEachButtonAndNothingForUnknownButtonsOrTypes) {
    Playback p;
    MouseAction unknownType = ClickAction(5, 5, 0, 0, true);
    unknownType.type = 9;
    p.Run({ClickAction(1, 1, 0, 0, true), ClickAction(1, 1, 0, 0, false),
           ClickAction(2, 2, 0, 1, true), ClickAction(2, 2, 0, 1, false),
           ClickAction(3, 3, 0, 2, true), ClickAction(3, 3, 0, 2, false),
           ClickAction(4, 4, 0, 3, true), ClickAction(4, 4, 0, 3, false),
           ClickAction(4, 4, 0, 4, true), ClickAction(4, 4, 0, 4, false),
           ClickAction(4, 4, 0, 5, true), unknownType});

    EXPECT_EQ(p.os.Calls({"SendMouseInput"}),
              (std::vector<std::string>{
                  "SendMouseInput 0,0 0x2", "SendMouseInput 0,0 0x4", "SendMouseInput 0,0 0x8",
                  "SendMouseInput 0,0 0x10", "SendMouseInput 0,0 0x20", "SendMouseInput 0,0 0x40",
                  // MOUSEEVENTF_XDOWN and XUP, with XBUTTON1 and XBUTTON2
                  "SendMouseInput 0,0 0x80 1", "SendMouseInput 0,0 0x100 1",
                  "SendMouseInput 0,0 0x80 2", "SendMouseInput 0,0 0x100 2"}));
    EXPECT_EQ(p.os.Inputs()[3].cursor.x, 102);
    EXPECT_EQ(p.os.Inputs()[3].dx, 0);
    EXPECT_EQ(p.os.Calls({"SetCursorPos"}).size(), 12u);
    EXPECT_EQ(p.os.Calls({"SetCursorPos"}).back(), "SetCursorPos 105,205");
}

// A wheel turn goes to its point: the cursor is placed there first, and each wheel that turns
// gets its own record, so a point covered by another window gets nothing.
TEST(Player, TurnsTheWheelsAtTheRecordedPoint) {
    Playback p;
    p.os.At(Ms(12), [&p] { p.os.SetWindow(kOther, fake::TopLevelWindow({100, 200}, 50, 50)); });
    p.Run({WheelAction(60, 70, 10, 120, 0), WheelAction(61, 71, 5, -60, 240),
           WheelAction(62, 72, 5, 0, -120), WheelAction(5, 5, 10, 120, 0)});
    EXPECT_EQ(p.os.Calls({"SetCursorPos", "SendMouseInput"}),
              (std::vector<std::string>{"SetCursorPos 160,270", "SendMouseInput 0,0 0x800 120",
                                        "SetCursorPos 161,271", "SendMouseInput 0,0 0x800 -60",
                                        "SendMouseInput 0,0 0x1000 240", "SetCursorPos 162,272",
                                        "SendMouseInput 0,0 0x1000 -120"}));
    EXPECT_EQ(p.InputTimes(), Times({10, 15, 15, 20}));
    EXPECT_EQ(p.endedBy, PlaybackEnd::Covered);
}

TEST(Player, NormalisesMovesOverTheVirtualDesktop) {
    Playback p;
    p.os.SetSystemMetric(SM_XVIRTUALSCREEN, -1280);
    p.os.SetSystemMetric(SM_YVIRTUALSCREEN, -300);
    p.os.SetSystemMetric(SM_CXVIRTUALSCREEN, 3200);
    p.os.SetSystemMetric(SM_CYVIRTUALSCREEN, 1380);
    p.Run({MoveAction(10, 20, 0)});

    ASSERT_EQ(p.os.Inputs().size(), 1u);
    const fake::Input move = p.os.Inputs()[0];
    EXPECT_EQ(move.flags, kMoveFlags);
    EXPECT_EQ(move.dx, 28475); // (110 + 1280) * 65535 / 3199
    EXPECT_EQ(move.dy, 24712); // (220 + 300) * 65535 / 1379
}

TEST(Player, LoopsFromTheFirstActionUntilLoopingIsSwitchedOffOrStopped) {
    // Two moves with delays of 10 and 20 ms: a pass takes 30 ms.
    const struct {
        std::function<void(Player&)> request;
        std::initializer_list<int> inputs;
        int endedAt;
    } cases[] = {
        // The pass under way when looping is switched off still ends.
        {LoopOff, {10, 30, 40, 60, 70, 90}, 90},
        // A stop cuts the last delay short and its input is not sent.
        {RequestStop, {10, 30, 40, 60, 70}, 75},
    };
    for (const auto& c : cases) {
        Playback p;
        p.At(75, c.request);
        EXPECT_EQ(p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20)}, {true}), Ms(c.endedAt));
        EXPECT_EQ(p.InputTimes(), Times(c.inputs));
    }
}

TEST(Player, StopEndsAtOnceAndReleasesTheButtonsItPressed) {
    // A left press at 10 ms, then a move after a delay of 5 s that a stop cuts short.
    const struct {
        int pauseAt;
        int stopAt;
    } cases[] = {
        {kNever, 1000},
        {kNever, 1043},
        {kNever, 5010}, // as the wait's last stretch, spun, reaches the move's due time
        {20, 5120},     // paused: the button is let go at once, and the stop ends the wait
    };
    for (const auto& c : cases) {
        Playback p;
        p.At(c.pauseAt, Pause);
        p.At(c.stopAt, RequestStop);
        EXPECT_EQ(p.Run({ClickAction(1, 1, 10, 0, true), MoveAction(2, 2, 5000)}), Ms(c.stopAt));
        EXPECT_EQ(p.endedBy, PlaybackEnd::Stopped);
        EXPECT_EQ(p.InputTimes(), Times({10, c.pauseAt == kNever ? c.stopAt : c.pauseAt}))
            << c.stopAt;
        EXPECT_EQ(p.InputFlags(),
                  (std::vector<std::uint32_t>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
        EXPECT_FALSE(p.player.IsPlaying());
        EXPECT_FALSE(p.player.IsPaused());
    }
}

// A stop (the user's hand on the mouse, say) that arrives just after the last action went out
// of the last pass ends nothing: the playback completed.
TEST(Player, AStopAfterTheLastInputOfTheLastPassLeavesThePlaybackCompleted) {
    const struct {
        bool loop;
        PlaybackEnd end;
    } cases[] = {{false, PlaybackEnd::Completed}, {true, PlaybackEnd::Stopped}};
    for (const auto& c : cases) {
        Playback p;
        int sent = 0;
        p.os.AfterMouseInput([&] {
            if (++sent == 2) {
                p.player.RequestStop();
            }
        });
        p.Run({ClickAction(1, 1, 10, 0, true), ClickAction(1, 1, 10, 0, false)}, {c.loop});
        EXPECT_EQ(p.endedBy, c.end) << c.loop;
        EXPECT_EQ(sent, 2);
    }
}

TEST(Player, ReleasesButtonsStillHeldWhenTheSequenceEnds) {
    Playback p;
    p.Run({ClickAction(1, 1, 0, 0, true), ClickAction(1, 1, 5, 2, true),
           ClickAction(1, 1, 5, 4, true), ClickAction(1, 1, 5, 0, false)});
    EXPECT_EQ(p.os.Calls({"SendMouseInput"}),
              (std::vector<std::string>{"SendMouseInput 0,0 0x2", "SendMouseInput 0,0 0x20",
                                        "SendMouseInput 0,0 0x80 2", "SendMouseInput 0,0 0x4",
                                        "SendMouseInput 0,0 0x40", "SendMouseInput 0,0 0x100 2"}));
}

// With clicks only, no move goes out, and the rest keeps its recorded times.
TEST(Player, ClicksOnlyLeavesOutTheMovesButNotTheirTime) {
    Playback p;
    PlaybackOptions options;
    options.clicksOnly = true;
    p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 10), ClickAction(3, 3, 10, 0, true),
           MoveAction(4, 4, 10), ClickAction(5, 5, 10, 0, false), WheelAction(6, 6, 10, 120, 0),
           MoveAction(7, 7, 10)},
          options);
    EXPECT_EQ(p.os.Calls({"SetCursorPos", "SendMouseInput"}),
              (std::vector<std::string>{"SetCursorPos 103,203", "SendMouseInput 0,0 0x2",
                                        "SetCursorPos 105,205", "SendMouseInput 0,0 0x4",
                                        "SetCursorPos 106,206", "SendMouseInput 0,0 0x800 120"}));
    EXPECT_EQ(p.InputTimes(), Times({30, 50, 60}));
    EXPECT_EQ(p.endedAt, Ms(70));
}

// The pause between passes is real time, whatever the speed; it comes only between passes.
TEST(Player, PausesBetweenRepeatsInRealTime) {
    const struct {
        double speed;
        std::vector<Ms> inputs;
    } cases[] = {
        {1, Times({10, 30, 140, 160, 270, 290})},
        {2, Times({5, 15, 120, 130, 235, 245})},
    };
    for (const auto& c : cases) {
        Playback p;
        PlaybackOptions options;
        options.speed = c.speed;
        options.repeat = 3;
        options.repeatGapMs = 100;
        p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20)}, options);
        EXPECT_EQ(p.InputTimes(), c.inputs) << c.speed;
        EXPECT_EQ(p.endedAt, c.inputs.back());
    }
}

// Each delay varies within the asked share of itself, differently for each action and each
// pass; the same seed plays the same rhythm again.
TEST(Player, VariesEachDelayWithinTheAskedShare) {
    const auto intervals = [](std::int32_t percent, std::uint32_t seed) {
        Playback p;
        PlaybackOptions options;
        options.repeat = 20;
        options.jitterPercent = percent;
        options.seed = seed;
        p.Run({MoveAction(1, 1, 100), MoveAction(2, 2, 0), MoveAction(3, 3, 200)}, options);
        std::vector<std::int64_t> gaps;
        Ms last{0};
        for (const Ms at : p.InputTimes()) {
            gaps.push_back((at - last).count());
            last = at;
        }
        return gaps;
    };
    const std::vector<std::int64_t> gaps = intervals(50, 7);
    ASSERT_EQ(gaps.size(), 60u);
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const std::int64_t recorded = i % 3 == 0 ? 100 : i % 3 == 1 ? 0 : 200;
        EXPECT_GE(gaps[i], recorded / 2) << i;
        EXPECT_LE(gaps[i], recorded * 3 / 2) << i;
        seen.insert(gaps[i]);
    }
    EXPECT_GT(seen.size(), 20u);
    EXPECT_EQ(intervals(50, 7), gaps);
    EXPECT_EQ(intervals(0, 7), intervals(0, 8));
    for (const std::int64_t gap : intervals(10, 3)) {
        EXPECT_TRUE(gap == 0 || (gap >= 90 && gap <= 220)) << gap;
    }
}

// Keys go to the focused target without moving the cursor, on the same timeline as the mouse;
// a key code outside the virtual-key range is passed over.
TEST(Player, SendsKeysOnTheTimelineAndReleasesTheKeysStillHeld) {
    Playback p;
    p.Run({KeyAction(VK_LSHIFT, true, 10), KeyAction('A', true, 5), KeyAction('A', false, 5),
           ClickAction(1, 1, 5, 0, true), KeyAction(0, true, 5), KeyAction(256, true, 5),
           KeyAction(VK_RCONTROL, true, 5), KeyAction('B', true, 5)});
    EXPECT_EQ(p.os.KeyInputs(),
              (std::vector<std::string>{"10ms 0xa0 down", "15ms 0x41 down", "20ms 0x41 up",
                                        "40ms 0xa3 down", "45ms 0x42 down", "45ms 0x42 up",
                                        "45ms 0xa0 up", "45ms 0xa3 up"}));
    EXPECT_EQ(p.os.Calls({"SetCursorPos"}), std::vector<std::string>{"SetCursorPos 101,201"});
    EXPECT_EQ(p.InputFlags(),
              (std::vector<std::uint32_t>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
    EXPECT_EQ(p.endedBy, PlaybackEnd::Completed);
}

TEST(Player, AStopOrARefusedKeyEndsThePlaybackAndReleasesThePressedKeys) {
    {
        Playback p;
        p.At(100, RequestStop);
        p.Run({KeyAction('A', true, 10), KeyAction('A', false, 5000)});
        EXPECT_EQ(p.endedBy, PlaybackEnd::Stopped);
        EXPECT_EQ(p.os.KeyInputs(), (std::vector<std::string>{"10ms 0x41 down", "100ms 0x41 up"}));
    }
    {
        Playback p;
        p.os.At(Ms(15), [&p] { p.os.RefuseInput(true); });
        EXPECT_EQ(p.Run({KeyAction('A', true, 10), KeyAction('B', true, 10)}), Ms(20));
        EXPECT_EQ(p.endedBy, PlaybackEnd::InputBlocked);
        EXPECT_EQ(p.os.Calls({"SendKeyInput"}),
                  (std::vector<std::string>{"SendKeyInput 0x41 down", "SendKeyInput 0x42 down",
                                            "SendKeyInput 0x41 up"}));
    }
}

TEST(Player, EndsWhenTheTargetClosesAndSendsNothingToUntranslatedPoints) {
    // A press due at 20 ms, placed at 0; then a move due at 1020, placed at 20, 270 and 520.
    const struct {
        int closeAt;
        int endedAt;
    } cases[] = {
        {15, 20},   // the press goes to where it was placed; the move cannot be placed
        {300, 520}, // closed during the long delay: seen when the move is placed again
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.At(Ms(c.closeAt), [&p] { p.os.CloseWindow(kTarget); });
        EXPECT_EQ(p.Run({ClickAction(2, 2, 20, 0, true), MoveAction(3, 3, 1000)}), Ms(c.endedAt));
        EXPECT_EQ(p.endedBy, PlaybackEnd::TargetClosed);
        EXPECT_EQ(p.os.Calls({"SetCursorPos"}), std::vector<std::string>{"SetCursorPos 102,202"});
        EXPECT_EQ(p.InputFlags(),
                  (std::vector<std::uint32_t>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
    }
}

TEST(Player, PlacesAheadOfTheDueTimeAndAgainDuringLongWaits) {
    // The target moves 100 px right at `moveAt`; a move is due at 1000 ms.
    const struct {
        int moveAt;
        int cursorX;
    } cases[] = {
        {400, 203}, // placed again at 500, after the target moved
        {600, 103}, // the last placement at 500 stands: the due time sends only input
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.At(Ms(c.moveAt), [&p] {
            p.os.SetWindow(kTarget, fake::TopLevelWindow({200, 200}, 300, 150));
        });
        EXPECT_EQ(p.Run({MoveAction(3, 3, 1000)}), Ms(1000));
        ASSERT_EQ(p.os.Inputs().size(), 1u);
        EXPECT_EQ(p.os.Inputs()[0].cursor.x, c.cursorX) << c.moveAt;
        EXPECT_EQ(p.InputTimes(), Times({1000}));
        EXPECT_EQ(p.os.Calls({"ClientToScreen"}).size(), 3u);
    }
}

// Nothing is sent before the target is the foreground window: input sent elsewhere would land
// in whatever window has the focus. After 250 ms the target is activated again; after 1 s the
// playback gives up.
TEST(Player, StartsTheTimelineOnceTheTargetIsInTheForeground) {
    // A move with a delay of 10 ms. The window manager makes the target the foreground window
    // at once, at `activeAt`, or never.
    constexpr int kAtOnce = -2;
    const struct {
        int activeAt;
        int inputAt; // kNever: no input
        std::size_t activations;
        PlaybackEnd end;
    } cases[] = {
        {kAtOnce, 10, 1, PlaybackEnd::Completed},
        {30, 40, 1, PlaybackEnd::Completed},
        {600, 610, 2, PlaybackEnd::Completed},
        {kNever, kNever, 2, PlaybackEnd::NotInFront},
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.HoldBackActivation(c.activeAt != kAtOnce);
        if (c.activeAt >= 0) {
            p.os.At(Ms(c.activeAt), [&p] { p.os.MakeForeground(kTarget); });
        }
        p.Run({MoveAction(1, 1, 10)});
        EXPECT_EQ(p.InputTimes(), c.inputAt == kNever ? Times({}) : Times({c.inputAt}))
            << c.activeAt;
        EXPECT_EQ(p.os.Calls({"SetForegroundWindow"}).size(), c.activations) << c.activeAt;
        EXPECT_EQ(p.endedBy, c.end) << c.activeAt;
    }
}

// The timeline starts once the playback is ready to send: the target in front and the input path
// prepared, since a thread's first input call may be slow. A window manager may also hold back
// clicks on the target while it finishes activating it: the first input goes out no sooner than
// the system's settle time after the target came to the front. The timeline keeps its gaps.
TEST(Player, StartsTheTimelineOnceReadyAndTheActivationSettled) {
    // Two moves, the second 20 ms after the first. The target comes to the front at once, or at
    // `activeAt`.
    constexpr int kAtOnce = -2;
    const struct {
        int settle;
        int prepare;
        int firstDelay;
        double speed;
        int activeAt;
        std::initializer_list<int> inputs;
    } cases[] = {
        {0, 0, 0, 1, kAtOnce, {0, 20}},
        {0, 40, 0, 1, kAtOnce, {40, 60}},
        {50, 0, 0, 1, kAtOnce, {50, 70}},
        {50, 0, 10, 1, kAtOnce, {50, 70}},
        {50, 0, 80, 1, kAtOnce, {80, 100}},
        {50, 0, 40, 2, kAtOnce, {50, 60}}, // the delays are scaled, the settle time is not
        {50, 40, 0, 1, kAtOnce, {50, 70}}, // the settle time counts from the activation
        {50, 0, 10, 1, 30, {80, 100}},
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.SetActivationSettleTime(Ms(c.settle));
        p.os.SetPrepareInputTime(Ms(c.prepare));
        p.os.HoldBackActivation(c.activeAt != kAtOnce);
        p.At(c.activeAt == kAtOnce ? kNever : c.activeAt,
             [&p](Player&) { p.os.MakeForeground(kTarget); });
        p.Run({MoveAction(1, 1, c.firstDelay), MoveAction(2, 2, 20)}, {false, c.speed, 1});
        EXPECT_EQ(p.InputTimes(), Times(c.inputs))
            << c.settle << " " << c.prepare << " " << c.firstDelay;
    }
}

// A sleep may wake late, so a wait sleeps until shortly before the due time and yields the
// processor for the rest: the last millisecond of a long wait, a 64th of a short one, so that
// spinning takes little of the time however dense the actions are.
TEST(Player, SpinsTheLastStretchOfEachWaitAndSendsOnTime) {
    const struct {
        int delayMs;
        int count;
        double leadUs;
    } cases[] = {
        {1000, 3, 1000},
        {32, 50, 500},
        {10, 6000, 156.25}, // a minute of dense moves spins less than a second
        {0, 10, 0},
    };
    for (const auto& c : cases) {
        Playback p;
        p.Run(std::vector<MouseAction>(static_cast<std::size_t>(c.count),
                                       MoveAction(1, 1, c.delayMs)));
        // The fake's yields move the clock in steps, the last of which may pass the due time.
        using Us = std::chrono::duration<double, std::micro>;
        const Us spun = p.os.Yielded() / c.count;
        EXPECT_GE(spun, Us(c.leadUs)) << c.delayMs;
        EXPECT_LT(spun, Us(c.leadUs) + fake::FakeServices::kYieldStep) << c.delayMs;
        std::vector<Ms> due;
        for (int i = 1; i <= c.count; ++i) {
            due.push_back(Ms(i * c.delayMs));
        }
        EXPECT_EQ(p.InputTimes(), due) << c.delayMs;
    }
}

// A key goes out only while the target is in front: another window that took the focus
// meanwhile gets none of it.
TEST(Player, AKeyWaitsForTheTargetInFrontOrEndsThePlayback) {
    const struct {
        int backAt; // when the target is made the foreground window again; kNever: never
        std::vector<std::string> keys;
        PlaybackEnd end;
    } cases[] = {
        {100,
         {"10ms 0x41 down", "100ms 0x42 down", "100ms 0x41 up", "100ms 0x42 up"},
         PlaybackEnd::Completed},
        {kNever, {"10ms 0x41 down", "1020ms 0x41 up"}, PlaybackEnd::NotInFront},
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.At(Ms(15), [&p] {
            p.os.HoldBackActivation(true);
            p.os.MakeForeground(kOther);
        });
        if (c.backAt != kNever) {
            p.os.At(Ms(c.backAt), [&p] { p.os.MakeForeground(kTarget); });
        }
        p.Run({KeyAction('A', true, 10), KeyAction('B', true, 10)});
        EXPECT_EQ(p.os.KeyInputs(), c.keys) << c.backAt;
        EXPECT_EQ(p.endedBy, c.end) << c.backAt;
    }
}

// A press whose point another window covers would click that window instead.
TEST(Player, APressOnACoveredPointEndsThePlayback) {
    Playback p;
    fake::Window cover = fake::TopLevelWindow({100, 200}, 50, 50);
    p.os.At(Ms(15), [&p, cover] { p.os.SetWindow(kOther, cover); });
    p.Run({ClickAction(60, 1, 10, 0, true), ClickAction(60, 1, 10, 0, false),
           ClickAction(5, 5, 10, 0, true)});
    EXPECT_EQ(p.endedBy, PlaybackEnd::Covered);
    EXPECT_EQ(p.InputFlags(),
              (std::vector<std::uint32_t>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
}

// Pausing lets go of what the playback holds; resuming presses it again where it was pressed,
// before the next action. A key keeps its place on the keyboard throughout.
TEST(Player, PauseReleasesWhatIsHeldAndResumePressesItAgain) {
    Playback p;
    p.At(15, Pause);
    p.At(500, Resume);
    p.Run({KeyAction(VK_RMENU, true, 5, 0xE038), ClickAction(7, 8, 5, 0, true),
           MoveAction(30, 40, 10), ClickAction(30, 40, 10, 0, false)});
    EXPECT_EQ(p.os.KeyInputs(),
              (std::vector<std::string>{"5ms 0xa5 sc 0xe038 down", "15ms 0xa5 sc 0xe038 up",
                                        "500ms 0xa5 sc 0xe038 down", "510ms 0xa5 sc 0xe038 up"}));
    EXPECT_EQ(p.InputFlags(), (std::vector<std::uint32_t>{
                                  MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                                  MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
                                  MOUSEEVENTF_LEFTUP}));
    EXPECT_EQ(p.os.Calls({"SetCursorPos"}),
              (std::vector<std::string>{"SetCursorPos 107,208", "SetCursorPos 107,208",
                                        "SetCursorPos 130,240", "SetCursorPos 130,240"}));
}

TEST(Player, EndsWhenTheSystemRefusesTheInputAndReleasesWhatItPressed) {
    Playback p;
    p.os.At(Ms(15), [&p] { p.os.RefuseInput(true); });
    EXPECT_EQ(p.Run({ClickAction(1, 1, 10, 0, true), MoveAction(2, 2, 10)}, {true}), Ms(20));
    EXPECT_EQ(p.endedBy, PlaybackEnd::InputBlocked);
    EXPECT_EQ(p.InputTimes(), Times({10}));
    EXPECT_EQ(
        p.os.Calls({"SendMouseInput"}),
        (std::vector<std::string>{"SendMouseInput 0,0 0x2", "SendMouseInput 3483,12268 0xc001",
                                  "SendMouseInput 0,0 0x4"}));
}

TEST(Player, StartRefusesNoWindowAClosedWindowAndAnEmptySequence) {
    const struct {
        WindowHandle window;
        std::size_t actions;
    } cases[] = {{0, 1}, {kTarget + 1, 1}, {kTarget, 0}};
    for (const auto& c : cases) {
        Playback p;
        const ClickSequence sequence{"Sequence 1", std::vector<MouseAction>(c.actions)};
        EXPECT_FALSE(p.player.Start(c.window, sequence, {true})) << c.window;
        EXPECT_FALSE(p.player.IsPlaying());
    }
}

TEST(Player, StartRefusesASpeedNotAboveZero) {
    for (double speed : {0.0, -1.0, std::nan("")}) {
        Playback p;
        const ClickSequence sequence{"Sequence 1", {MoveAction(1, 1, 10)}};
        EXPECT_FALSE(p.player.Start(kTarget, sequence, {false, speed, 1})) << speed;
        EXPECT_FALSE(p.player.IsPlaying());
    }
}

TEST(Player, DividesEveryDelayByTheSpeed) {
    // Delays of 40, 20 and 100 ms; a pause holds the first input until the resume.
    const struct {
        double speed;
        int pauseAt;
        int resumeAt;
        std::initializer_list<int> inputs;
    } cases[] = {
        {1, kNever, kNever, {40, 60, 160}},
        {2, kNever, kNever, {20, 30, 80}},
        {10, kNever, kNever, {4, 6, 16}},
        {0.25, kNever, kNever, {160, 240, 640}},
        {0.5, kNever, kNever, {80, 120, 320}},
        // The timeline goes on from the resume at the speed.
        {2, 20, 70, {70, 80, 130}},
        {4, 5, 30, {30, 35, 60}},
    };
    for (const auto& c : cases) {
        Playback p;
        p.At(c.pauseAt, Pause);
        p.At(c.resumeAt, Resume);
        p.Run({MoveAction(1, 1, 40), MoveAction(2, 2, 20), MoveAction(3, 3, 100)},
              {false, c.speed, 1});
        EXPECT_EQ(p.InputTimes(), Times(c.inputs)) << c.speed << " " << c.resumeAt;
    }
}

TEST(Player, ManyShortDelaysAtHighSpeedsDoNotDrift) {
    // Most scaled delays are a fraction of a millisecond off any whole number; rounding each
    // one to a millisecond would end the playback hundreds of milliseconds early or late.
    const struct {
        int delayMs;
        double speed;
        int endsAt;
    } cases[] = {{15, 10, 1500}, {1, 4, 250}, {3, 2, 1500}, {7, 0.25, 28000}};
    for (const auto& c : cases) {
        Playback p;
        const std::vector<MouseAction> actions(1000, MoveAction(1, 1, c.delayMs));
        EXPECT_EQ(p.Run(actions, {false, c.speed, 1}), Ms(c.endsAt)) << c.speed;
        ASSERT_EQ(p.os.Inputs().size(), 1000u);
        EXPECT_EQ(p.InputTimes()[499], Ms(c.endsAt / 2)) << c.speed;
    }
}

TEST(Player, PlaysTheRepeatCountOrLoopsUntilLoopingEnds) {
    // Two moves with delays of 10 and 20 ms: a pass takes 30 ms.
    const struct {
        bool loop;
        std::int32_t repeat;
        int loopOffAt;
        int endedAt;
        PlaybackPosition last; // once the playback ended
    } cases[] = {
        {false, 1, kNever, 30, {1, 2, 2}},
        {false, 3, kNever, 90, {3, 2, 2}},
        // Looping on plays more passes than asked for, until it is switched off: the pass under
        // way then ends, or the passes still asked for are played.
        {true, 2, 75, 90, {3, 2, 2}},
        {true, 4, 35, 120, {4, 2, 2}},
        {true, 1, 5, 30, {1, 2, 2}},
    };
    for (const auto& c : cases) {
        Playback p;
        p.At(c.loopOffAt, LoopOff);
        EXPECT_EQ(p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20)}, {c.loop, 1, c.repeat}),
                  Ms(c.endedAt))
            << c.repeat << " " << c.loopOffAt;
        EXPECT_EQ(p.endedBy, PlaybackEnd::Completed);
        EXPECT_EQ(p.os.Inputs().size(), static_cast<std::size_t>(c.endedAt / 15));
        const PlaybackPosition last = p.player.Position();
        EXPECT_EQ(std::tie(last.pass, last.action, last.actions),
                  std::tie(c.last.pass, c.last.action, c.last.actions));
    }
}

TEST(Player, PositionNamesThePassAndTheActionUnderWay) {
    // Three moves with delays of 10, 20 and 30 ms at 2x: inputs at 5, 15, 30, then 35, 45, 60.
    const struct {
        int at;
        PlaybackPosition position;
    } cases[] = {{1, {1, 1, 3}},  {7, {1, 2, 3}},  {20, {1, 3, 3}},
                 {31, {2, 1, 3}}, {50, {2, 3, 3}}, {70, {3, 2, 3}}};
    Playback p;
    std::vector<PlaybackPosition> seen(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        p.At(cases[i].at, [&seen, i](Player& player) { seen[i] = player.Position(); });
    }
    p.At(85, RequestStop);
    p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20), MoveAction(3, 3, 30)}, {true, 2, 1});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PlaybackPosition& expected = cases[i].position;
        EXPECT_EQ(std::tie(seen[i].pass, seen[i].action, seen[i].actions),
                  std::tie(expected.pass, expected.action, expected.actions))
            << "at " << cases[i].at;
    }
}

TEST(Player, AStartAfterAStopBeginsAgainAtTheFirstPass) {
    Playback p;
    p.At(100, RequestStop);
    p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20)}, {false, 1, 9999});
    EXPECT_EQ(p.player.Position().pass, 4);
    p.ended = std::promise<void>();
    p.os.FreezeClock(true);
    ASSERT_TRUE(
        p.player.Start(kTarget, ClickSequence{"Sequence 1", {MoveAction(1, 1, 10)}}, {true}));
    const PlaybackPosition position = p.player.Position();
    EXPECT_EQ(std::tie(position.pass, position.action, position.actions), std::make_tuple(1, 1, 1));
    EXPECT_TRUE(p.player.IsLooping());
    p.player.Stop();
}

TEST(Player, StopFromTheGuiThreadDoesNotWaitOutTheDelay) {
    Playback p;
    p.os.FreezeClock(true);
    const ClickSequence sequence{"Sequence 1", {MoveAction(1, 1, 5000)}};
    ASSERT_TRUE(p.player.Start(kTarget, sequence, {}));
    EXPECT_TRUE(p.player.IsPlaying());
    EXPECT_FALSE(p.player.Start(kTarget, sequence, {}));
    EXPECT_TRUE(p.player.Pause());
    EXPECT_FALSE(p.player.Pause());
    EXPECT_TRUE(p.player.IsPaused());
    EXPECT_TRUE(p.player.Resume());
    EXPECT_FALSE(p.player.Resume());
    EXPECT_TRUE(p.player.Pause());

    p.player.Stop();
    EXPECT_FALSE(p.player.IsPlaying());
    EXPECT_FALSE(p.player.IsPaused());
    EXPECT_TRUE(p.os.Inputs().empty());
    EXPECT_EQ(p.os.Elapsed(), Ms(0));
}

TEST(Player, AFinishedPlaybackLeavesIdleFlagsAndCanStartAgain) {
    Playback p;
    EXPECT_FALSE(p.player.Pause());
    const std::vector<MouseAction> actions = {MoveAction(1, 1, 10)};
    p.Run(actions);
    EXPECT_FALSE(p.player.IsPlaying());
    EXPECT_FALSE(p.player.IsPaused());
    EXPECT_EQ(p.Run(actions), Ms(20));
    EXPECT_EQ(p.InputTimes(), Times({10, 20}));
}

TEST(Player, HandsTheFinishNotificationToTheGuiPoster) {
    fake::FakeServices os;
    os.SetWindow(kTarget, fake::TopLevelWindow({0, 0}, 10, 10));
    std::promise<std::function<void()>> posted;
    Player player(os, [&posted](std::function<void()> call) { posted.set_value(std::move(call)); });
    std::optional<PlaybackEnd> finished;
    player.SetOnFinished([&finished](PlaybackEnd end) { finished = end; });
    ASSERT_TRUE(player.Start(kTarget, ClickSequence{"Sequence 1", {MoveAction(1, 1, 0)}}, {}));
    std::function<void()> call = posted.get_future().get();
    player.Stop();
    EXPECT_FALSE(finished);
    call();
    EXPECT_EQ(finished, PlaybackEnd::Completed);
}

} // namespace
