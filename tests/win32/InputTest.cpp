#include "TestWindow.h"
#include "platform/win32/Win32Services.h"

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

// Input the system does not insert must read as a failure. Under Wine nothing blocks a valid
// mouse record (neither another desktop nor BlockInput does), but Wine refuses hardware records:
// they stand in here for input to a target of higher integrity, which Windows blocks.
TEST(SyntheticInput, FewerInsertedRecordsThanAskedAreAFailure) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    INPUT refused{};
    refused.type = INPUT_HARDWARE;
    const INPUT both[] = {move, refused};

    EXPECT_TRUE(platform::win32::InsertInput(&move, 1));
    EXPECT_FALSE(platform::win32::InsertInput(&refused, 1));
    EXPECT_FALSE(platform::win32::InsertInput(both, 2));
}

} // namespace
