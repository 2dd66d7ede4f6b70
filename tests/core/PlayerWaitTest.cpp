#include "tests/core/PlaybackFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace playback_test;

constexpr std::uint32_t kGreen = 0x20C040;
constexpr int kPressFlags = MOUSEEVENTF_LEFTDOWN;
constexpr int kReleaseFlags = MOUSEEVENTF_LEFTUP;

MouseAction ColourWait(std::int32_t delay, std::int32_t timeoutMs, std::int32_t tolerance = 0,
                       bool continueOnTimeout = false) {
    MouseAction wait = MoveAction(50, 60, delay);
    wait.type = static_cast<std::int32_t>(ActionType::WaitColour);
    wait.colour = kGreen;
    wait.tolerance = tolerance;
    wait.timeoutMs = timeoutMs;
    wait.continueOnTimeout = continueOnTimeout;
    return wait;
}

// A 4 by 4 picture: green with a white centre.
Pixels Target() {
    Pixels pixels{4, 4, {}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool centre = (x == 1 || x == 2) && (y == 1 || y == 2);
            pixels.rgb.insert(pixels.rgb.end(), {static_cast<std::uint8_t>(centre ? 255 : 0x20),
                                                 static_cast<std::uint8_t>(centre ? 255 : 0xC0),
                                                 static_cast<std::uint8_t>(centre ? 255 : 0x40)});
        }
    }
    return pixels;
}

MouseAction PictureWait(std::int32_t shift, std::int32_t timeoutMs) {
    MouseAction wait = MoveAction(50, 60, 100);
    wait.type = static_cast<std::int32_t>(ActionType::WaitImage);
    wait.picture = std::make_shared<const WaitPicture>(WaitPicture{Target(), ""});
    wait.shift = shift;
    wait.timeoutMs = timeoutMs;
    return wait;
}

// Paints the picture with its top-left corner at (x, y) of the target's client area.
void PaintTarget(fake::FakeServices& os, std::int32_t x, std::int32_t y) {
    os.Paint(kTarget, {x, y, x + 4, y + 4}, kGreen);
    os.Paint(kTarget, {x + 1, y + 1, x + 3, y + 3}, 0xFFFFFF);
}

// The wait looks every 20 ms from its due time (100) and the click after it comes its recorded
// 200 ms after the look that saw the colour; a colour off by more than the tolerance is never
// seen, and the playback ends at the time-out with nothing sent after it.
TEST(PlayerWait, TheNextActionComesItsDelayAfterTheTargetShowsTheColour) {
    const struct {
        int paintAt;
        std::uint32_t colour;
        std::int32_t tolerance;
        int clickAt;
    } cases[] = {
        {0, kGreen, 0, 300},
        {1234, kGreen, 0, 1440},
        {1234, kGreen + 0x0A0A0A, 10, 1440},
        {1234, kGreen + 0x000B00, 10, kNever},
        {6000, kGreen, 0, kNever},
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.At(Ms(c.paintAt), [&] { p.os.Paint(kTarget, {50, 60, 51, 61}, c.colour); });
        const Ms ended = p.Run({ColourWait(100, 5000, c.tolerance), MoveAction(1, 2, 200)});
        if (c.clickAt == kNever) {
            EXPECT_EQ(p.endedBy, PlaybackEnd::WaitTimedOut) << c.paintAt;
            EXPECT_EQ(ended, Ms(5100)) << c.paintAt;
            EXPECT_TRUE(p.os.Inputs().empty());
        } else {
            EXPECT_EQ(p.endedBy, PlaybackEnd::Completed) << c.paintAt;
            EXPECT_EQ(p.InputTimes(), Times({c.clickAt})) << c.paintAt;
        }
        EXPECT_EQ(p.os.Calls({"SetCursorPos"}).size(), p.os.Inputs().size())
            << "a wait moves nothing";
    }
}

// The time-out is real time at any speed. "Continue" goes on from the time-out; the default
// ends the playback and lets go of the button it holds.
TEST(PlayerWait, ATimeOutEndsThePlaybackOrGoesOnAndIsNotScaledBySpeed) {
    const struct {
        double speed;
        bool continueOnTimeout;
        int endedAt;
        std::vector<std::uint32_t> flags;
    } cases[] = {
        {1, false, 1100, {kPressFlags, kReleaseFlags}},
        {2, false, 1050, {kPressFlags, kReleaseFlags}},
        {1, true, 1300, {kPressFlags, kMoveFlags, kReleaseFlags}},
    };
    for (const auto& c : cases) {
        Playback p;
        PlaybackOptions options;
        options.speed = c.speed;
        const Ms ended =
            p.Run({ClickAction(5, 5, 0, 0, true), ColourWait(100, 1000, 0, c.continueOnTimeout),
                   MoveAction(1, 2, 200)},
                  options);
        EXPECT_EQ(p.endedBy,
                  c.continueOnTimeout ? PlaybackEnd::Completed : PlaybackEnd::WaitTimedOut);
        EXPECT_EQ(ended, Ms(c.endedAt)) << c.speed;
        EXPECT_EQ(p.InputFlags(), c.flags) << c.speed;
    }
}

// Pause acts at once during a wait: the held button is let go and pressed again on resume, and
// the time spent paused does not count against the time-out. Stop ends the wait at once.
TEST(PlayerWait, PauseAndStopActOnAWaitAtOnce) {
    Playback paused;
    paused.At(500, Pause);
    paused.At(2500, Resume);
    paused.Run({ClickAction(5, 5, 0, 0, true), ColourWait(100, 1000)});
    EXPECT_EQ(paused.endedBy, PlaybackEnd::WaitTimedOut);
    EXPECT_EQ(paused.endedAt, Ms(3100));
    EXPECT_EQ(paused.InputTimes(), Times({0, 500, 2500, 3100}));

    Playback stopped;
    std::optional<std::int32_t> waited;
    stopped.os.At(Ms(433), [&] { waited = stopped.player.WaitedMs(); });
    stopped.At(500, RequestStop);
    stopped.Run({ColourWait(100, 10000), MoveAction(1, 2, 0)});
    EXPECT_EQ(stopped.endedBy, PlaybackEnd::Stopped);
    EXPECT_EQ(stopped.endedAt, Ms(500));
    EXPECT_TRUE(stopped.os.Inputs().empty());
    EXPECT_EQ(waited, 320) << "as of the last look, at 420";
    EXPECT_FALSE(stopped.player.WaitedMs());
}

// The picture is found where it was recorded, or shifted by up to the allowed shift.
TEST(PlayerWait, APictureIsFoundWhereItWasOrShiftedWithinItsShift) {
    const struct {
        std::int32_t dx;
        std::int32_t dy;
        std::int32_t shift;
        bool found;
    } cases[] = {
        {0, 0, 0, true}, {1, 0, 0, false}, {3, -2, 3, true}, {-4, 0, 3, false}, {-4, 4, 4, true},
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.At(Ms(300), [&] { PaintTarget(p.os, 50 + c.dx, 60 + c.dy); });
        p.Run({PictureWait(c.shift, 1000), MoveAction(1, 2, 0)});
        EXPECT_EQ(p.endedBy, c.found ? PlaybackEnd::Completed : PlaybackEnd::WaitTimedOut)
            << c.dx << "," << c.dy;
        EXPECT_EQ(p.InputTimes(), c.found ? Times({300}) : Times({})) << c.dx << "," << c.dy;
    }
}

// A thread woken far past a due time (a stalled system) moves the rest of the timeline by its
// lateness instead of sending the overdue actions at once; a small lateness is caught up.
TEST(PlayerWait, AStallMovesTheTimelineInsteadOfBursting) {
    const struct {
        int stall;
        std::vector<Ms> times;
    } cases[] = {
        {2000, Times({100, 200, 2250, 2350, 2450})},
        {130, Times({100, 200, 380, 400, 500})},
    };
    for (const auto& c : cases) {
        Playback p;
        p.os.At(Ms(250), [&] { p.os.Advance(Ms(c.stall)); });
        p.Run({MoveAction(1, 1, 100), MoveAction(2, 2, 100), MoveAction(3, 3, 100),
               MoveAction(4, 4, 100), MoveAction(5, 5, 100)});
        EXPECT_EQ(p.InputTimes(), c.times) << c.stall;
    }
}

} // namespace
