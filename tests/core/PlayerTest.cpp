#include "playback/Player.h"

#include "tests/core/Actions.h"
#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using fake::Ms;
using namespace platform;

constexpr WindowHandle kTarget = 10;
constexpr std::uint32_t kMoveFlags =
    MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
constexpr int kNever = -1;

// A player on a fake with one target window whose client area starts at (100, 200).
struct Playback {
    Playback() {
        os.SetWindow(kTarget, fake::TopLevelWindow({100, 200}, 300, 150));
        player.SetOnFinished([this](PlaybackEnd end) {
            endedAt = os.Elapsed();
            endedBy = end;
            ended.set_value();
        });
    }

    // Plays the actions to their end; the virtual time at which the playback thread finished.
    Ms Run(std::vector<MouseAction> actions, bool loop = false) {
        return Run(std::move(actions), PlaybackOptions{loop, 1.0, 1});
    }
    Ms Run(std::vector<MouseAction> actions, const PlaybackOptions& options) {
        ended = std::promise<void>();
        std::future<void> done = ended.get_future();
        if (!player.Start(kTarget, ClickSequence{"Sequence 1", std::move(actions)}, options)) {
            ADD_FAILURE() << "the playback did not start";
            return Ms(kNever);
        }
        done.wait();
        player.Stop();
        return endedAt;
    }

    // Makes a request of the player at a virtual time, unless that time is kNever.
    void At(int ms, std::function<void(Player&)> request) {
        if (ms != kNever) {
            os.At(Ms(ms), [this, request] { request(player); });
        }
    }

    std::vector<Ms> InputTimes() const {
        std::vector<Ms> times;
        for (const fake::Input& input : os.Inputs()) {
            times.push_back(input.at);
        }
        return times;
    }
    std::vector<std::uint32_t> InputFlags() const {
        std::vector<std::uint32_t> flags;
        for (const fake::Input& input : os.Inputs()) {
            flags.push_back(input.flags);
        }
        return flags;
    }

    fake::FakeServices os;
    Player player{os};
    std::promise<void> ended;
    Ms endedAt{kNever};
    std::optional<PlaybackEnd> endedBy;
};

const auto Pause = [](Player& player) { player.Pause(); };
const auto Resume = [](Player& player) { player.Resume(); };
const auto RequestStop = [](Player& player) { player.RequestStop(); };
const auto LoopOff = [](Player& player) { player.SetLoop(false); };

std::vector<Ms> Times(std::initializer_list<int> ms) {
    std::vector<Ms> times;
    for (int t : ms) {
        times.push_back(Ms(t));
    }
    return times;
}

TEST(Player, ActivatesTheTargetOnceAndPlacesTheCursorBeforeEachInput) {
    for (bool iconic : {false, true}) {
        Playback p;
        fake::Window target = fake::TopLevelWindow({100, 200}, 300, 150);
        target.iconic = iconic;
        p.os.SetWindow(kTarget, target);
        p.Run({MoveAction(10, 20, 0), ClickAction(30, 40, 0, 0, true),
               ClickAction(30, 40, 0, 0, false)});

        std::vector<std::string> expected = {"SetForegroundWindow 10",
                                             "SetActiveWindow 10",
                                             "SetFocus 10",
                                             "SetCursorPos 110,220",
                                             "SendMouseInput 3756,13362 0xc001",
                                             "SetCursorPos 130,240",
                                             "SendMouseInput 0,0 0x2",
                                             "SetCursorPos 130,240",
                                             "SendMouseInput 0,0 0x4"};
        if (iconic) {
            expected.insert(expected.begin(), "ShowWindow 10 9");
        }
        EXPECT_EQ(p.os.Calls({"ShowWindow", "SetForegroundWindow", "SetActiveWindow", "SetFocus",
                              "SetCursorPos", "SendMouseInput"}),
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
    unknownType.type = 5;
    p.Run({ClickAction(1, 1, 0, 0, true), ClickAction(1, 1, 0, 0, false),
           ClickAction(2, 2, 0, 1, true), ClickAction(2, 2, 0, 1, false),
           ClickAction(3, 3, 0, 2, true), ClickAction(3, 3, 0, 2, false),
           ClickAction(4, 4, 0, 3, true), unknownType});

    const std::vector<std::uint32_t> expected = {MOUSEEVENTF_LEFTDOWN,   MOUSEEVENTF_LEFTUP,
                                                 MOUSEEVENTF_RIGHTDOWN,  MOUSEEVENTF_RIGHTUP,
                                                 MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
    EXPECT_EQ(p.InputFlags(), expected);
    EXPECT_EQ(p.os.Inputs()[3].cursor.x, 102);
    EXPECT_EQ(p.os.Inputs()[3].dx, 0);
    EXPECT_EQ(p.os.Calls({"SetCursorPos"}).size(), 8u);
    EXPECT_EQ(p.os.Calls({"SetCursorPos"}).back(), "SetCursorPos 105,205");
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
        EXPECT_EQ(p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20)}, true), Ms(c.endedAt));
        EXPECT_EQ(p.InputTimes(), Times(c.inputs));
    }
}

TEST(Player, PlaysTheRepeatedPassesAtTheGivenSpeed) {
    // Two moves with delays of 10 and 20 ms.
    const struct {
        PlaybackOptions options;
        std::initializer_list<int> inputs;
    } cases[] = {
        {{false, 1.0, 2}, {10, 30, 40, 60}},
        {{false, 2.0, 3}, {5, 15, 20, 30, 35, 45}},
        {{false, 0.25, 1}, {40, 120}},
    };
    for (const auto& c : cases) {
        Playback p;
        EXPECT_EQ(p.Run({MoveAction(1, 1, 10), MoveAction(2, 2, 20)}, c.options),
                  Times(c.inputs).back());
        EXPECT_EQ(p.InputTimes(), Times(c.inputs));
        EXPECT_EQ(p.endedBy, PlaybackEnd::Completed);
    }
    Playback p;
    EXPECT_FALSE(p.player.Start(kTarget, {"S", {MoveAction(1, 1, 10)}}, {false, 0.0, 1}));
}

TEST(Player, StopEndsAtOnceAndReleasesTheButtonsItPressed) {
    // A left press at 10 ms, then a move after a delay of 5 s that a stop cuts short.
    const struct {
        int pauseAt;
        int stopAt;
    } cases[] = {
        {kNever, 1000},
        {kNever, 1043},
        {20, 5120}, // paused: the delay ran out at 5010 and the input waits for a resume
    };
    for (const auto& c : cases) {
        Playback p;
        p.At(c.pauseAt, Pause);
        p.At(c.stopAt, RequestStop);
        EXPECT_EQ(p.Run({ClickAction(1, 1, 10, 0, true), MoveAction(2, 2, 5000)}), Ms(c.stopAt));
        EXPECT_EQ(p.endedBy, PlaybackEnd::Stopped);
        EXPECT_EQ(p.InputTimes(), Times({10, c.stopAt})) << c.stopAt;
        EXPECT_EQ(p.InputFlags(),
                  (std::vector<std::uint32_t>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
        EXPECT_FALSE(p.player.IsPlaying());
        EXPECT_FALSE(p.player.IsPaused());
    }
}

TEST(Player, ReleasesButtonsStillHeldWhenTheSequenceEnds) {
    Playback p;
    p.Run({ClickAction(1, 1, 0, 0, true), ClickAction(1, 1, 5, 2, true),
           ClickAction(1, 1, 5, 0, false)});
    EXPECT_EQ(p.InputFlags(),
              (std::vector<std::uint32_t>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_MIDDLEDOWN,
                                          MOUSEEVENTF_LEFTUP, MOUSEEVENTF_MIDDLEUP}));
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

TEST(Player, StartsTheTimelineOnceTheTargetIsInTheForeground) {
    // A move with a delay of 10 ms. The window manager makes the target the foreground window
    // at once, at `activeAt`, or never (then the timeline starts after 250 ms).
    constexpr int kAtOnce = -2;
    const struct {
        int activeAt;
        int inputAt;
    } cases[] = {{kAtOnce, 10}, {30, 40}, {kNever, 260}};
    for (const auto& c : cases) {
        Playback p;
        p.os.HoldBackActivation(c.activeAt != kAtOnce);
        if (c.activeAt >= 0) {
            p.os.At(Ms(c.activeAt), [&p] { p.os.MakeForeground(kTarget); });
        }
        p.Run({MoveAction(1, 1, 10)});
        EXPECT_EQ(p.InputTimes(), Times({c.inputAt})) << c.activeAt;
    }
}

TEST(Player, EndsWhenTheSystemRefusesTheInputAndReleasesWhatItPressed) {
    Playback p;
    p.os.At(Ms(15), [&p] { p.os.RefuseInput(true); });
    EXPECT_EQ(p.Run({ClickAction(1, 1, 10, 0, true), MoveAction(2, 2, 10)}, true), Ms(20));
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
        EXPECT_FALSE(p.player.Start(c.window, sequence, true)) << c.window;
        EXPECT_FALSE(p.player.IsPlaying());
    }
}

TEST(Player, StopFromTheGuiThreadDoesNotWaitOutTheDelay) {
    Playback p;
    p.os.FreezeClock(true);
    const ClickSequence sequence{"Sequence 1", {MoveAction(1, 1, 5000)}};
    ASSERT_TRUE(p.player.Start(kTarget, sequence, false));
    EXPECT_TRUE(p.player.IsPlaying());
    EXPECT_FALSE(p.player.Start(kTarget, sequence, false));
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
    ASSERT_TRUE(player.Start(kTarget, ClickSequence{"Sequence 1", {MoveAction(1, 1, 0)}}, false));
    std::function<void()> call = posted.get_future().get();
    player.Stop();
    EXPECT_FALSE(finished);
    call();
    EXPECT_EQ(finished, PlaybackEnd::Completed);
}

} // namespace
