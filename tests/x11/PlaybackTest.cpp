// The real Player on the X11 backend: a playback lands its clicks at the recorded client
// points of another program's window after that window was moved.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "playback/Player.h"

namespace {

using namespace x11test;
using namespace platform;

MouseAction Move(int x, int y, int delayMs) {
    return {static_cast<int>(ActionType::Move),  x,   y, delayMs,
            static_cast<int>(MouseButton::Left), true};
}

MouseAction Click(int x, int y, MouseButton button, bool down, int delayMs) {
    return {static_cast<int>(ActionType::Click), x, y, delayMs, static_cast<int>(button), down};
}

TEST(Playback, ClicksLandAtTheRecordedClientPointsAfterTheWindowMoved) {
    TargetProcess target({100, 100, 500, 400}, "Playback target");
    ClickSequence sequence;
    sequence.name = "moved";
    sequence.actions = {
        Move(15, 25, 0),
        Click(15, 25, MouseButton::Left, true, 20),
        Click(15, 25, MouseButton::Left, false, 20),
        Move(250, 180, 20),
        Click(250, 180, MouseButton::Right, true, 20),
        Click(250, 180, MouseButton::Right, false, 20),
        Click(399, 299, MouseButton::Middle, true, 20),
        Click(399, 299, MouseButton::Middle, false, 20),
    };

    XMoveWindow(TestDisplay(), target.Id(), 650, 520);
    XSync(TestDisplay(), False);
    ASSERT_TRUE(PumpUntil([&] {
        Point corner{0, 0};
        return System().ClientToScreen(target.Id(), corner) && corner.x == 650 && corner.y == 520;
    }));

    Player player(System());
    ASSERT_TRUE(player.Start(target.Id(), sequence, {}));
    ASSERT_TRUE(PumpUntil([&] { return !player.IsPlaying(); }, 5000ms));
    player.Stop();

    const std::vector<std::pair<unsigned, Point>> expected = {
        {1, {15, 25}}, {3, {250, 180}}, {2, {399, 299}}};
    for (const char* what : {"press", "release"}) {
        SCOPED_TRACE(what);
        PumpUntil([&] { return target.Events(what).size() >= expected.size(); }, 1000ms);
        const auto events = target.Events(what);
        ASSERT_EQ(events.size(), expected.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].button, expected[i].first);
            EXPECT_EQ(events[i].client.x, expected[i].second.x);
            EXPECT_EQ(events[i].client.y, expected[i].second.y);
        }
    }
}

} // namespace
