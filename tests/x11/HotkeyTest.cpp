// System-wide hotkeys: grabbed combinations pressed with XTEST reach the receiver on the GUI
// loop while another window has the focus, whatever the lock keys; taken combinations are
// refused without leaving grabs behind.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "hotkeys/Hotkeys.h"
#include "platform/x11/Keys.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace x11test;
using namespace platform;

constexpr WindowHandle kWindow = 0x1234;
constexpr std::uint32_t VK_F8 = 0x77;
constexpr std::uint32_t VK_F9 = 0x78;
constexpr std::uint32_t VK_F13 = 0x7C;

class GlobalHotkeys : public testing::Test {
protected:
    void SetUp() override {
        System().SetHotkeyReceiver([this](WindowHandle window, int id) {
            fired.push_back({window, id});
        });
        focus.Focus();
    }
    void TearDown() override {
        for (int id : {1, 2, 3}) {
            System().UnregisterHotKey(kWindow, id);
        }
        System().SetHotkeyReceiver({});
    }

    void Press(std::initializer_list<KeySym> keys) {
        for (KeySym key : keys) {
            FakeKey(key, true);
        }
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
            FakeKey(*key, false);
        }
    }

    // The count once `expected` have fired (or a while has passed), and anything late too.
    std::size_t FiredAfter(std::size_t expected) {
        PumpUntil([&] { return fired.size() >= expected; }, 2000ms);
        PumpFor(100ms);
        return fired.size();
    }

    TestWindow focus{{50, 50, 250, 150}, "Has the focus"};
    std::vector<std::pair<WindowHandle, int>> fired;
};

TEST_F(GlobalHotkeys, GrabbedKeyReachesTheReceiverNotTheFocusedWindow) {
    ASSERT_TRUE(System().RegisterHotKey(kWindow, 2, MOD_NOREPEAT, VK_F9));
    Press({XK_F9});
    ASSERT_EQ(FiredAfter(1), 1u);
    EXPECT_EQ(fired[0].first, kWindow);
    EXPECT_EQ(fired[0].second, 2);
    EXPECT_TRUE(focus.Take({KeyPress}, 0).empty());

    // Another key still reaches the focused window.
    Press({XK_F7});
    EXPECT_EQ(focus.Take({KeyPress}, 1).size(), 1u);
    EXPECT_EQ(FiredAfter(1), 1u);
}

TEST_F(GlobalHotkeys, ModifiersMustMatchAndLockKeysDoNotMatter) {
    ASSERT_TRUE(System().RegisterHotKey(kWindow, 1, MOD_CONTROL | MOD_SHIFT, 'R'));
    Press({XK_r});
    Press({XK_Control_L, XK_r});
    EXPECT_EQ(FiredAfter(0), 0u);

    struct Case {
        const char* name;
        KeySym lock; // toggled on before the press and off after it
    };
    const Case cases[] = {
        {"no lock", NoSymbol}, {"CapsLock", XK_Caps_Lock}, {"NumLock", XK_Num_Lock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        if (c.lock != NoSymbol) {
            Press({c.lock});
        }
        Press({XK_Control_L, XK_Shift_L, XK_r});
        if (c.lock != NoSymbol) {
            Press({c.lock});
        }
        EXPECT_EQ(FiredAfter(1), 1u);
    }
}

// Held past the server's auto-repeat delay, a key repeats.
TEST_F(GlobalHotkeys, NoRepeatFiresOncePerHold) {
    ASSERT_TRUE(System().RegisterHotKey(kWindow, 1, MOD_NOREPEAT, VK_F9));
    ASSERT_TRUE(System().RegisterHotKey(kWindow, 2, 0, VK_F8));
    for (KeySym key : {XK_F9, XK_F8}) {
        FakeKey(key, true);
        PumpFor(900ms);
        FakeKey(key, false);
    }
    FiredAfter(0);
    const auto count = [&](int id) {
        return std::count_if(fired.begin(), fired.end(), [&](auto& f) { return f.second == id; });
    };
    EXPECT_EQ(count(1), 1);
    EXPECT_GT(count(2), 1);

    // A new press after the release fires again.
    fired.clear();
    Press({XK_F9});
    EXPECT_EQ(FiredAfter(1), 1u);
}

TEST_F(GlobalHotkeys, TakenCombinationIsRefusedWithoutLeftoverGrabs) {
    // Another client holds Ctrl+F8, but only without lock keys.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const KeyCode f8 = XKeysymToKeycode(other, XK_F8);
    XGrabKey(other, f8, ControlMask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    EXPECT_FALSE(System().RegisterHotKey(kWindow, 1, MOD_CONTROL, VK_F8));
    // With CapsLock on the other client's grab does not apply; no grab of ours may either.
    Press({XK_Caps_Lock});
    Press({XK_Control_L, XK_F8});
    Press({XK_Caps_Lock});
    EXPECT_EQ(FiredAfter(0), 0u);

    XCloseDisplay(other);
    EXPECT_TRUE(System().RegisterHotKey(kWindow, 1, MOD_CONTROL, VK_F8));
    Press({XK_Control_L, XK_F8});
    EXPECT_EQ(FiredAfter(1), 1u);
}

TEST_F(GlobalHotkeys, OneCombinationHasOneOwner) {
    ASSERT_TRUE(System().RegisterHotKey(kWindow, 1, 0, VK_F9));
    EXPECT_FALSE(System().RegisterHotKey(kWindow, 2, MOD_NOREPEAT, VK_F9));
    EXPECT_TRUE(System().RegisterHotKey(kWindow, 2, MOD_SHIFT, VK_F9));

    EXPECT_TRUE(System().UnregisterHotKey(kWindow, 1));
    EXPECT_FALSE(System().UnregisterHotKey(kWindow, 1));
    Press({XK_F9});
    EXPECT_EQ(FiredAfter(0), 0u);
    EXPECT_EQ(focus.Take({KeyPress}, 1).size(), 1u);

    EXPECT_TRUE(System().RegisterHotKey(kWindow, 3, 0, VK_F9));
    Press({XK_F9});
    ASSERT_EQ(FiredAfter(1), 1u);
    EXPECT_EQ(fired[0].second, 3);
}

TEST_F(GlobalHotkeys, EveryCapturableKeyCanBeRegistered) {
    std::vector<std::uint32_t> keys = {VK_BACK, VK_TAB, VK_RETURN, VK_SPACE, VK_DELETE,
                                       VK_LEFT, VK_UP,  VK_RIGHT,  VK_DOWN,  VK_ESCAPE};
    for (std::uint32_t vk = 'A'; vk <= 'Z'; ++vk) {
        keys.push_back(vk);
    }
    for (std::uint32_t vk = '0'; vk <= '9'; ++vk) {
        keys.push_back(vk);
    }
    for (std::uint32_t vk = VK_F1; vk <= VK_F24; ++vk) {
        keys.push_back(vk);
    }
    for (std::uint32_t vk : keys) {
        SCOPED_TRACE(vk);
        // Ctrl+Alt+Shift keeps the test clear of anything the desktop may have grabbed.
        EXPECT_TRUE(System().RegisterHotKey(kWindow, 1, MOD_CONTROL | MOD_ALT | MOD_SHIFT, vk));
        EXPECT_TRUE(System().UnregisterHotKey(kWindow, 1));
    }
    EXPECT_FALSE(System().RegisterHotKey(kWindow, 1, 0, 0));
    EXPECT_FALSE(System().RegisterHotKey(kWindow, 1, 0, 0xE0));
}

TEST_F(GlobalHotkeys, F13IsTheKeyNamedF13) {
    ASSERT_TRUE(System().RegisterHotKey(kWindow, 1, 0, VK_F13));
    Display* display = TestDisplay();
    const KeyCode code = x11::KeycodeOfVirtualKey(display, VK_F13);
    ASSERT_NE(code, 0);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    EXPECT_EQ(FiredAfter(1), 1u);
}

// The registrar knows which of its keys another client holds.
TEST_F(GlobalHotkeys, RegistrarRemembersAKeyAnotherClientHolds) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabKey(other, XKeysymToKeycode(other, XK_F9), 0, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    ::Hotkeys registrar(System());
    ASSERT_TRUE(registrar.Install(kWindow));
    registrar.Apply(ProfileSettings{});
    EXPECT_TRUE(registrar.Refused(CMD_PLAY));
    EXPECT_FALSE(registrar.Refused(CMD_STOP));

    XCloseDisplay(other);
    registrar.Apply(ProfileSettings{});
    EXPECT_FALSE(registrar.Refused(CMD_PLAY));
    registrar.Uninstall();
}

// The registrar of the six commands, on the real backend.
TEST_F(GlobalHotkeys, RegistrarBindsTheCommandsToTheWindow) {
    ::Hotkeys registrar(System());
    ASSERT_TRUE(registrar.Install(kWindow));
    ProfileSettings settings;
    registrar.Apply(settings);
    Press({XK_F9});
    Press({XK_F10});
    ASSERT_EQ(FiredAfter(2), 2u);
    EXPECT_EQ(fired[0], std::make_pair(kWindow, CMD_PLAY));
    EXPECT_EQ(fired[1], std::make_pair(kWindow, CMD_STOP));

    // Ctrl+R records; pause repeats play's F9, and the lower identifier keeps it.
    settings.hotkeyRecord = {MOD_CONTROL, 'R'};
    settings.hotkeyPause = {0, VK_F9};
    registrar.Apply(settings);
    fired.clear();
    Press({XK_Control_L, XK_r});
    Press({XK_F9});
    ASSERT_EQ(FiredAfter(2), 2u);
    EXPECT_EQ(fired[0].second, CMD_RECORD);
    EXPECT_EQ(fired[1].second, CMD_PLAY);

    registrar.Uninstall();
    fired.clear();
    Press({XK_F9});
    EXPECT_EQ(FiredAfter(0), 0u);
}

} // namespace
