#include "TestWindow.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace win32test;

namespace {

constexpr int kPlay = 2;
constexpr int kStop = 4;

class Hotkeys : public ::testing::Test {
protected:
    void TearDown() override {
        services.UnregisterHotKey(receiver.Seam(), kPlay);
        services.UnregisterHotKey(receiver.Seam(), kStop);
        services.UnregisterHotKey(other.Seam(), kPlay);
    }

    platform::Services& services = platform::System();
    TestWindow receiver{L"Hotkey receiver", 100, 100, 200, 100};
    TestWindow other{L"Focused elsewhere", 400, 300, 200, 100};
};

TEST_F(Hotkeys, AnInjectedKeyReachesTheBoundWindowWhileAnotherHasTheFocus) {
    ASSERT_TRUE(services.RegisterHotKey(receiver.Seam(), kPlay, MOD_NOREPEAT, VK_F9));
    ::SetForegroundWindow(other.Handle());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.Handle(); }));

    TapKey(VK_F9);
    ASSERT_TRUE(PumpUntil([&] { return receiver.Saw(WM_HOTKEY); }));
    EXPECT_EQ(receiver.Log().back().wParam, static_cast<WPARAM>(kPlay));
    EXPECT_FALSE(other.Saw(WM_HOTKEY));
}

TEST_F(Hotkeys, ATakenCombinationIsRefusedUntilReleased) {
    ASSERT_TRUE(services.RegisterHotKey(receiver.Seam(), kPlay, MOD_NOREPEAT, VK_F9));
    EXPECT_FALSE(services.RegisterHotKey(receiver.Seam(), kStop, MOD_NOREPEAT, VK_F9));
    EXPECT_FALSE(services.RegisterHotKey(other.Seam(), kPlay, MOD_NOREPEAT, VK_F9));
    EXPECT_TRUE(services.RegisterHotKey(receiver.Seam(), kStop, MOD_CONTROL | MOD_NOREPEAT, VK_F9));

    EXPECT_TRUE(services.UnregisterHotKey(receiver.Seam(), kPlay));
    EXPECT_TRUE(services.RegisterHotKey(other.Seam(), kPlay, MOD_NOREPEAT, VK_F9));
}

TEST_F(Hotkeys, AnUnregisteredKeyNoLongerFires) {
    ASSERT_TRUE(services.RegisterHotKey(receiver.Seam(), kPlay, MOD_NOREPEAT, VK_F9));
    ASSERT_TRUE(services.UnregisterHotKey(receiver.Seam(), kPlay));
    EXPECT_FALSE(services.UnregisterHotKey(receiver.Seam(), kPlay));

    TapKey(VK_F9);
    Pump(std::chrono::milliseconds(300));
    EXPECT_FALSE(receiver.Saw(WM_HOTKEY));
}

// Without a main window the program's hotkeys are bound to the hotkey window, whose hotkeys go
// to the receiver; a window's own hotkeys still reach that window.
TEST_F(Hotkeys, TheHotkeyWindowHandsItsHotkeysToTheReceiver) {
    const platform::WindowHandle window = services.HotkeyWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(services.HotkeyWindow(), window);
    std::vector<std::pair<platform::WindowHandle, int>> received;
    services.SetHotkeyReceiver(
        [&](platform::WindowHandle from, int id) { received.emplace_back(from, id); });
    ASSERT_TRUE(services.RegisterHotKey(window, kStop, MOD_NOREPEAT, VK_F10));
    ASSERT_TRUE(services.RegisterHotKey(receiver.Seam(), kPlay, MOD_NOREPEAT, VK_F9));
    ::SetForegroundWindow(other.Handle());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.Handle(); }));

    TapKey(VK_F10);
    TapKey(VK_F9);
    ASSERT_TRUE(PumpUntil([&] { return !received.empty() && receiver.Saw(WM_HOTKEY); }));
    EXPECT_EQ(received, (std::vector<std::pair<platform::WindowHandle, int>>{{window, kStop}}));
    EXPECT_EQ(receiver.Log().back().wParam, static_cast<WPARAM>(kPlay));
    EXPECT_TRUE(services.UnregisterHotKey(window, kStop));
    services.SetHotkeyReceiver({});
}

} // namespace
