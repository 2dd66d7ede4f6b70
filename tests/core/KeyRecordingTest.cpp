#include "capture/Recorder.h"

#include "tests/core/Actions.h"
#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using fake::Ms;
using namespace platform;

constexpr WindowHandle kTarget = 10;
constexpr WindowHandle kTargetChild = 11;
constexpr WindowHandle kOther = 30;
constexpr Point kTargetOrigin{100, 200};
constexpr std::uint32_t VK_F10 = VK_F1 + 9;
constexpr std::uint32_t VK_F11 = VK_F1 + 10;

// Stop is Ctrl+Shift+F10, Pause is F11 alone; the other slots are unassigned.
KeyRecording Keys() {
    ProfileSettings settings;
    settings.recordKeys = true;
    for (int command = CMD_RECORD; command <= CMD_LOOP; ++command) {
        settings.Hotkey(command) = {};
    }
    settings.hotkeyStop = {MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, VK_F10};
    settings.hotkeyPause = {0, VK_F11};
    return KeyRecordingOf(settings);
}

class KeyRecordingTest : public ::testing::Test {
protected:
    KeyRecordingTest() {
        os.SetWindow(kTarget, fake::TopLevelWindow(kTargetOrigin, 300, 150));
        fake::Window child = fake::TopLevelWindow({110, 210}, 50, 20);
        child.root = kTarget;
        os.SetWindow(kTargetChild, child);
        os.SetWindow(kOther, fake::TopLevelWindow({0, 600}, 400, 300));
        os.HoldBackActivation(true);
        os.MakeForeground(kTarget);
    }

    // Presses or releases a key `after` the previous event.
    void Key(std::uint32_t vk, bool down, int after = 0, std::uint32_t flags = 0) {
        os.Advance(Ms(after));
        ASSERT_TRUE(os.SendKeyEvent(vk, down, false, flags));
    }
    void Type(std::uint32_t vk, int after = 0) {
        Key(vk, true, after);
        Key(vk, false);
    }

    fake::FakeServices os;
    Recorder recorder{os};
};

TEST_F(KeyRecordingTest, RecordsKeysOnlyWhileTheTargetIsInTheForegroundWithTheMouseDelays) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    Key('A', true, 50);
    os.Advance(Ms(5));
    ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONDOWN, {kTargetOrigin.x + 3, kTargetOrigin.y + 4}));
    Key('A', false, 10);
    // Typed into another window, and released there after a press in the target.
    Key('B', true, 20);
    os.MakeForeground(kOther);
    Key('B', false, 5);
    Type('C', 5);
    os.MakeForeground(kTargetChild);
    Key(VK_RETURN, true, 30);
    ASSERT_TRUE(os.SendKeyEvent(VK_LMENU, true, true));
    ASSERT_TRUE(os.SendKeyEvent(VK_LMENU, false, true));

    const std::vector<MouseAction> expected = {
        KeyAction('A', true, 50),     ClickAction(3, 4, 5, 0, true), KeyAction('A', false, 10),
        KeyAction('B', true, 20),     KeyAction('B', false, 5),      KeyAction(VK_RETURN, true, 35),
        KeyAction(VK_LMENU, true, 0), KeyAction(VK_LMENU, false, 0),
    };
    EXPECT_EQ(recorder.actions, expected);
}

// The hotkey's own key, its repeats and its release stay out, and so do the modifiers held for
// it, even those recorded before the hotkey's key came; their delays pass to what follows. A
// modifier already held for another key stays with that combination, its release included.
TEST_F(KeyRecordingTest, LeavesOutTheHotkeysWithTheirModifiers) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    // Ctrl+C is no hotkey, and the Ctrl held through it is then held for one too.
    Key(VK_LCONTROL, true, 10);
    Type('C', 10);
    Key(VK_RSHIFT, true, 10);
    ASSERT_TRUE(os.SendMouseEvent(WM_MOUSEMOVE, {kTargetOrigin.x + 1, kTargetOrigin.y + 1}));
    Key(VK_F10, true, 10); // Ctrl+Shift+F10: Stop
    Key(VK_F10, true, 10);
    Key(VK_F10, false, 10);
    Key(VK_RSHIFT, false, 10);
    Key(VK_LCONTROL, false, 10);
    Type(VK_F10, 10); // F10 alone is no hotkey
    Key(VK_LSHIFT, true, 10);
    Type(VK_F11, 10); // Shift+F11 is no hotkey
    Key(VK_LSHIFT, false, 10);
    Key(VK_F11, true, 10); // F11: Pause, with a repeat
    Key(VK_F11, true, 10);
    Key(VK_F11, false, 10);
    Type('D', 10);

    const std::vector<MouseAction> expected = {
        KeyAction(VK_LCONTROL, true, 10),  KeyAction('C', true, 10),
        KeyAction('C', false, 0),          MoveAction(1, 1, 10),
        KeyAction(VK_LCONTROL, false, 50), KeyAction(VK_F10, true, 10),
        KeyAction(VK_F10, false, 0),       KeyAction(VK_LSHIFT, true, 10),
        KeyAction(VK_F11, true, 10),       KeyAction(VK_F11, false, 0),
        KeyAction(VK_LSHIFT, false, 10),   KeyAction('D', true, 40),
        KeyAction('D', false, 0),
    };
    EXPECT_EQ(recorder.actions, expected);
}

// A press taken back as the last action owes its delay to the next one.
TEST_F(KeyRecordingTest, AModifierTakenBackLastPassesItsDelayOn) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    Type('A', 10);
    Key(VK_CONTROL, true, 20);
    Key(VK_SHIFT, true, 30);
    Key(VK_F10, true, 40);
    Key(VK_F10, false);
    Type('B', 50);
    const std::vector<MouseAction> expected = {KeyAction('A', true, 10), KeyAction('A', false, 0),
                                               KeyAction('B', true, 140), KeyAction('B', false, 0)};
    EXPECT_EQ(recorder.actions, expected);
}

// Ctrl+click is a combination too: the Ctrl held through it stays when a hotkey follows.
TEST_F(KeyRecordingTest, AModifierHeldThroughAClickStaysWhenAHotkeyFollows) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    Key(VK_LCONTROL, true, 10);
    os.Advance(Ms(10));
    ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONDOWN, {kTargetOrigin.x + 3, kTargetOrigin.y + 4}));
    ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONUP, {kTargetOrigin.x + 3, kTargetOrigin.y + 4}));
    Key(VK_LSHIFT, true, 10);
    Key(VK_F10, true, 10); // Ctrl+Shift+F10: Stop
    Key(VK_F10, false);
    Key(VK_LSHIFT, false);
    Key(VK_LCONTROL, false, 10);

    const std::vector<MouseAction> expected = {
        KeyAction(VK_LCONTROL, true, 10), ClickAction(3, 4, 10, 0, true),
        ClickAction(3, 4, 0, 0, false), KeyAction(VK_LCONTROL, false, 30)};
    EXPECT_EQ(recorder.actions, expected);
}

// With stamps between milliseconds too, the delays that taken-back presses pass on and the next
// action's own add up to the whole milliseconds since the action before them.
TEST_F(KeyRecordingTest, TakenBackPressesPassOnDelaysThatKeepTheSum) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    for (std::uint32_t vk : {VK_LCONTROL, VK_LSHIFT, VK_F10, std::uint32_t{'B'}}) {
        os.Advance(std::chrono::microseconds(10600));
        ASSERT_TRUE(os.SendKeyEvent(vk, true));
    }
    EXPECT_EQ(recorder.actions, std::vector<MouseAction>{KeyAction('B', true, 42)});
}

// Keys pressed before the recording began or while it was paused have no recorded press, and
// so no recorded release either; a key pressed while recording is released at the pause when
// released while paused. With key recording off there is no keyboard hook at all.
TEST_F(KeyRecordingTest, ReleasesWithoutRecordedPressesAndKeysWhenOffStayOut) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, KeyRecording{}));
    EXPECT_FALSE(os.KeyboardHookInstalled());
    EXPECT_FALSE(os.SendKeyEvent('A', true));

    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    EXPECT_TRUE(os.KeyboardHookInstalled());
    Key('A', false, 10);
    Key('B', true, 10);
    ASSERT_TRUE(recorder.Pause());
    Key('B', false, 10);
    Key('E', true, 10);
    ASSERT_TRUE(recorder.Resume());
    Key('E', false, 10);
    Type('F', 10);
    recorder.Stop();
    EXPECT_FALSE(os.KeyboardHookInstalled());
    EXPECT_FALSE(os.HookInstalled());

    const std::vector<MouseAction> expected = {KeyAction('B', true, 20), KeyAction('B', false, 0),
                                               KeyAction('F', true, 20), KeyAction('F', false, 0)};
    EXPECT_EQ(recorder.actions, expected);
}

// A key held down when the Pause hotkey is pressed, as in a game, and let go while paused: the
// replay lets it go where the recording paused.
TEST_F(KeyRecordingTest, AKeyReleasedWhilePausedIsReleasedAtThePause) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    Key('W', true, 10);
    Key(VK_F11, true, 30); // Pause
    ASSERT_TRUE(recorder.Pause());
    Key(VK_F11, false, 5);
    Key('W', false, 500);
    os.Advance(Ms(100));
    ASSERT_TRUE(recorder.Resume());
    Type('C', 20);

    const std::vector<MouseAction> expected = {KeyAction('W', true, 10), KeyAction('W', false, 30),
                                               KeyAction('C', true, 20), KeyAction('C', false, 0)};
    EXPECT_EQ(recorder.actions, expected);
}

// Synthetic keys, as a playback's, never become part of a recording.
TEST_F(KeyRecordingTest, InjectedKeysAreNotRecorded) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    Key('A', true, 10, LLKHF_INJECTED);
    Key('A', false, 10, LLKHF_INJECTED);
    Type('B', 10);
    const std::vector<MouseAction> expected = {KeyAction('B', true, 30), KeyAction('B', false, 0)};
    EXPECT_EQ(recorder.actions, expected);
}

TEST_F(KeyRecordingTest, KeysFollowWhenTheyWereSeenAndTheKeyboardHookCanBeRefused) {
    ASSERT_TRUE(recorder.StartRecord(kTarget, Keys()));
    os.Advance(Ms(500));
    ASSERT_TRUE(os.DeliverKeyEvent('A', true, Ms(100)));
    ASSERT_TRUE(os.DeliverMouseEvent(WM_LBUTTONDOWN, kTargetOrigin, Ms(130)));
    ASSERT_TRUE(os.DeliverKeyEvent('A', false, Ms(180)));
    const std::vector<MouseAction> expected = {
        KeyAction('A', true, 100), ClickAction(0, 0, 30, 0, true), KeyAction('A', false, 50)};
    EXPECT_EQ(recorder.actions, expected);

    os.RefuseHook(true);
    EXPECT_FALSE(recorder.StartRecord(kTarget, Keys()));
}

} // namespace
