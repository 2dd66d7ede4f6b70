// The recorder and the player over the real Win32 services.
#include "TestWindow.h"

#include "capture/Recorder.h"
#include "playback/Player.h"

#include <gtest/gtest.h>

using namespace win32test;

namespace {

void ClickAt(TestWindow& window, POINT client, DWORD down, DWORD up) {
    platform::Services& services = platform::System();
    const POINT screen = window.ToScreen(client);
    services.SetCursorPos({screen.x, screen.y});
    services.SendMouseInput(0, 0, down);
    services.SendMouseInput(0, 0, up);
}

TEST(RecorderOverWin32, PicksTheTopLevelWindowUnderALeftClick) {
    TestWindow target(L"Pick me", 300, 200, 200, 150);
    TestWindow ignored(L"Main window", 50, 50, 200, 150);
    Recorder recorder(platform::System());
    platform::WindowHandle picked = 0;
    ASSERT_TRUE(recorder.StartPick(ignored.Seam(), [&](platform::WindowHandle w) { picked = w; }));

    ClickAt(ignored, {20, 20}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return ignored.Saw(WM_LBUTTONUP); }));
    EXPECT_EQ(picked, 0u);

    ClickAt(target, {100, 70}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return picked != 0; }));
    EXPECT_EQ(picked, target.Seam());
    EXPECT_EQ(recorder.hook, 0u);
}

TEST(RecorderOverWin32, RecordsClicksInClientCoordinates) {
    TestWindow target(L"Record me", 150, 120, 300, 200);
    Recorder recorder(platform::System());
    ASSERT_TRUE(recorder.StartRecord(target.Seam()));

    ClickAt(target, {40, 30}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ClickAt(target, {299, 199}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpUntil([&] { return target.Saw(WM_RBUTTONUP); }));
    recorder.Stop();

    std::vector<std::string> clicks;
    for (const MouseAction& action : recorder.actions) {
        if (action.type == static_cast<std::int32_t>(ActionType::Click)) {
            const std::string text = action.ToString();
            clicks.push_back(text.substr(0, text.find(" dt="))); // delays vary with the load
        }
    }
    const std::vector<std::string> expected = {"Click LDown (40,30)", "Click LUp (40,30)",
                                               "Click RDown (299,199)", "Click RUp (299,199)"};
    EXPECT_EQ(clicks, expected);
}

TEST(PlayerOverWin32, ClicksLandAtTheRecordedClientPointsAfterAMove) {
    TestWindow target(L"Play into me", 100, 100, 300, 200);
    ::SetWindowPos(target.Handle(), nullptr, 420, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump(std::chrono::milliseconds(100));

    ClickSequence sequence;
    sequence.name = "Sequence 1";
    MouseAction down;
    down.type = static_cast<std::int32_t>(ActionType::Click);
    down.x = 120;
    down.y = 80;
    down.delayMs = 20;
    MouseAction up = down;
    up.down = false;
    sequence.actions = {down, up};

    Player player(platform::System());
    ASSERT_TRUE(player.Start(target.Seam(), sequence, false));
    ASSERT_TRUE(PumpUntil([&] { return target.Saw(WM_LBUTTONUP); }));
    player.Stop();

    for (const Received& r : target.Log()) {
        if (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP) {
            EXPECT_EQ(r.client.x, 120);
            EXPECT_EQ(r.client.y, 80);
        }
    }
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace
