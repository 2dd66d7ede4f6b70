// Synthetic input through the seam: clicks land where the cursor was put, absolute moves come
// back from their normalised form to the exact pixel, and the screen metrics are the root's.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace {

using namespace x11test;
using namespace platform;

TEST(SyntheticInput, ClickLandsAtTheClientPoint) {
    TestWindow window({300, 200, 700, 500}, "Click target");
    Point point{37, 81};
    ASSERT_TRUE(System().ClientToScreen(window.Id(), point));
    ASSERT_TRUE(System().SetCursorPos(point));
    ASSERT_TRUE(System().SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(System().SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP));
    ASSERT_TRUE(System().SendMouseInput(0, 0, MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP));

    const std::vector<XEvent> events = window.Take({ButtonPress, ButtonRelease}, 4);
    const std::pair<int, unsigned> expected[] = {
        {ButtonPress, 1}, {ButtonRelease, 1}, {ButtonPress, 3}, {ButtonRelease, 3}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].first);
        EXPECT_EQ(events[i].xbutton.button, expected[i].second);
        EXPECT_EQ(events[i].xbutton.x, 37);
        EXPECT_EQ(events[i].xbutton.y, 81);
    }
}

// The normalisation a sender applies: truncating, over the virtual desktop.
std::int32_t Normalise(int value, int size) {
    return static_cast<std::int32_t>(std::int64_t{value} * 65535 / (size - 1));
}

TEST(SyntheticInput, AbsoluteMovesReachTheExactPixel) {
    const int width = System().GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = System().GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ASSERT_GT(width, 1);
    ASSERT_GT(height, 1);
    const Point points[] = {{0, 0},         {width - 1, height - 1},
                            {1, 1},         {width / 2, height / 3},
                            {width - 2, 7}, {333, 517}};
    for (std::uint32_t desk : {0u, MOUSEEVENTF_VIRTUALDESK}) {
        for (const Point& point : points) {
            SCOPED_TRACE(testing::Message() << point.x << "," << point.y << " desk " << desk);
            ASSERT_TRUE(System().SendMouseInput(Normalise(point.x, width),
                                                Normalise(point.y, height),
                                                MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | desk));
            Point at;
            PumpUntil(
                [&] {
                    at = PointerPosition();
                    return at.x == point.x && at.y == point.y;
                },
                1000ms);
            EXPECT_EQ(at.x, point.x);
            EXPECT_EQ(at.y, point.y);
        }
    }
}

TEST(SyntheticInput, MetricsAreTheRootWindow) {
    Display* display = TestDisplay();
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const std::pair<int, int> metrics[] = {{SM_CXSCREEN, width},
                                           {SM_CYSCREEN, height},
                                           {SM_XVIRTUALSCREEN, 0},
                                           {SM_YVIRTUALSCREEN, 0},
                                           {SM_CXVIRTUALSCREEN, width},
                                           {SM_CYVIRTUALSCREEN, height},
                                           {4711, 0}};
    for (const auto& [index, value] : metrics) {
        EXPECT_EQ(System().GetSystemMetrics(index), value) << index;
    }
}

} // namespace
