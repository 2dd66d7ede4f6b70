#include "TestWindow.h"

#include <gtest/gtest.h>

using namespace win32test;

namespace {

TEST(SyntheticInput, ClicksLandAtTheClientPointOfEachButton) {
    platform::Services& services = platform::System();
    TestWindow window(L"Input target", 120, 140, 320, 240);
    const struct {
        DWORD downFlag, upFlag;
        UINT downMessage, upMessage;
        POINT client;
    } cases[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, WM_LBUTTONDOWN, WM_LBUTTONUP, {10, 20}},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONUP, {200, 150}},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, WM_MBUTTONDOWN, WM_MBUTTONUP, {319, 239}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downMessage);
        const POINT screen = window.ToScreen(c.client);
        ASSERT_TRUE(services.SetCursorPos({screen.x, screen.y}));
        EXPECT_TRUE(services.SendMouseInput(0, 0, c.downFlag));
        EXPECT_TRUE(services.SendMouseInput(0, 0, c.upFlag));
        ASSERT_TRUE(PumpUntil([&] { return window.Saw(c.upMessage); }));

        for (const auto& r : window.Log()) {
            if (r.message == c.downMessage || r.message == c.upMessage) {
                EXPECT_EQ(r.client.x, c.client.x);
                EXPECT_EQ(r.client.y, c.client.y);
            }
        }
    }
}

} // namespace
