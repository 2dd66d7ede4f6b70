#include "playback/MouseInput.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(MouseInput, ButtonFlags) {
    const struct {
        std::int32_t button;
        bool down;
        std::uint32_t flags;
        std::int32_t data = 0;
    } cases[] = {
        {0, true, MOUSEEVENTF_LEFTDOWN},
        {0, false, MOUSEEVENTF_LEFTUP},
        {1, true, MOUSEEVENTF_RIGHTDOWN},
        {1, false, MOUSEEVENTF_RIGHTUP},
        {2, true, MOUSEEVENTF_MIDDLEDOWN},
        {2, false, MOUSEEVENTF_MIDDLEUP},
        {3, true, MOUSEEVENTF_XDOWN, XBUTTON1},
        {3, false, MOUSEEVENTF_XUP, XBUTTON1},
        {4, true, MOUSEEVENTF_XDOWN, XBUTTON2},
        {4, false, MOUSEEVENTF_XUP, XBUTTON2},
        {5, true, 0},
        {-1, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MouseInput::ButtonFlags(c.button, c.down), c.flags) << c.button << c.down;
        EXPECT_EQ(MouseInput::ButtonData(c.button), c.data) << c.button;
    }
}

TEST(MouseInput, NormalisesOverTheVirtualDesktopAndTruncatesTowardZero) {
    const struct {
        std::int32_t position;
        std::int32_t origin;
        std::int32_t extent;
        std::int32_t normalised;
    } cases[] = {
        {0, 0, 1920, 0},
        {1919, 0, 1920, 65535},
        {960, 0, 1920, 32784},
        {-1, 0, 1920, -34}, // left of the primary screen's origin
        {-1280, -1280, 3200, 0},
        {1919, -1280, 3200, 65535},
        {5, 0, 1, 0},
        {5, 0, 0, 0},
        {2000000000, 0, 2000000001, 65535}, // no 32-bit overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MouseInput::Normalise(c.position, c.origin, c.extent), c.normalised)
            << c.position << " " << c.origin << " " << c.extent;
    }
}

} // namespace
