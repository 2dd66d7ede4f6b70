#include "tests/gui/GuiTestSupport.h"

#include "storage/Storage.h"

namespace {

class HotkeyEditorTest : public MainFrameTest {
protected:
    void Set(int slot) { ClickCommand(HOTKEY_SET_ID_BASE + slot); }
    void Clear(int slot) { ClickCommand(HOTKEY_CLEAR_ID_BASE + slot); }
    wxString Field(int slot) { return probe->HotkeyField(slot).GetValue(); }
    HotkeySpec Saved(int slot, const std::string& profile = "Default") {
        ProfileSettings saved;
        EXPECT_TRUE(Storage::LoadProfileSettings(profile, saved));
        return saved.Hotkey(slot);
    }
    bool Registered(int id, std::uint32_t mods, std::uint32_t vk) {
        for (const fake::HotkeyRegistration& r : os.HotKeys()) {
            if (r.id == id && r.mods == (mods | platform::MOD_NOREPEAT) && r.vk == vk) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(HotkeyEditorTest, SetThenEscapeLeavesTheHotkeyAlone) {
    Open();
    const std::filesystem::path file = ProfileDir("Default") / "profile.json";
    const auto written = std::filesystem::last_write_time(file);
    Set(CMD_PLAY);
    EXPECT_EQ(Field(CMD_PLAY), "Press Key...");
    EXPECT_EQ(probe->CapturingSlot(), CMD_PLAY);
    EXPECT_FALSE(PressKey(WXK_ESCAPE));
    EXPECT_EQ(Field(CMD_PLAY), "F9");
    EXPECT_EQ(probe->CapturingSlot(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    EXPECT_EQ(ReadFile(file), kDefaultProfileJson);
}

// While a field waits, no hotkey is registered, so F10 can be taken for Pause; they come back
// with the change when the wait ends, and when the window loses the focus.
TEST_F(HotkeyEditorTest, HotkeysAreSuspendedWhileAFieldWaitsForAKey) {
    Open();
    Set(CMD_PAUSE);
    EXPECT_TRUE(os.HotKeys().empty());
    EXPECT_FALSE(PressKey(WXK_F10));
    EXPECT_EQ(dialogs.messages, (std::vector<ScriptedDialogs::Message>{
                                    {"F10 is already the hotkey of [ STOP ]", "Hotkey"}}));
    EXPECT_TRUE(Registered(CMD_PLAY, 0, 0x78));
    EXPECT_TRUE(Registered(CMD_STOP, 0, 0x79));

    Set(CMD_STOP);
    Clear(CMD_PLAY);
    EXPECT_EQ(os.HotKeys().size(), 1u);
    Set(CMD_PAUSE);
    wxActivateEvent away(wxEVT_ACTIVATE, false);
    frame->ProcessWindowEvent(away);
    EXPECT_EQ(probe->CapturingSlot(), 0);
    EXPECT_TRUE(Registered(CMD_STOP, 0, 0x79));
}

// A key that types a character, taken alone, is asked about first.
TEST_F(HotkeyEditorTest, ABareCharacterKeyIsTakenOnlyWhenConfirmed) {
    Open();
    for (const bool yes : {false, true}) {
        dialogs.Confirmation(yes);
        Set(CMD_PAUSE);
        EXPECT_FALSE(PressKey('P'));
        EXPECT_EQ(Saved(CMD_PAUSE).vk, yes ? 'P' : 0u);
        EXPECT_EQ(Registered(CMD_PAUSE, 0, 'P'), yes);
    }
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>(
                  2, "'P' alone will stop P from typing in every program. Use it anyway?"));
    EXPECT_EQ(dialogs.questionCaptions, std::vector<std::string>(2, "Hotkey"));
    Set(CMD_LOOP);
    EXPECT_FALSE(PressKey(WXK_F7));
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(HotkeyEditorTest, ShiftAloneWaitsAndShiftAIsCaptured) {
    Open();
    Set(CMD_RECORD);
    EXPECT_TRUE(PressKey(WXK_SHIFT, false, false, true));
    EXPECT_EQ(Field(CMD_RECORD), "Press Key...");
    EXPECT_FALSE(PressKey('A', false, false, true));
    EXPECT_EQ(Field(CMD_RECORD), "Shift + A");
    EXPECT_EQ(probe->CapturingSlot(), 0);
    EXPECT_EQ(Saved(CMD_RECORD).mods, platform::MOD_SHIFT);
    EXPECT_EQ(Saved(CMD_RECORD).vk, 'A');
    EXPECT_TRUE(Registered(CMD_RECORD, platform::MOD_SHIFT, 'A'));
}

TEST_F(HotkeyEditorTest, CapturedKeysAreShownByTheirNames) {
    os.SetKeyName(platform::VK_TAB, "Tab");
    const struct {
        int keyCode;
        bool ctrl, alt, shift;
        std::uint32_t vk;
        const char* shown;
    } cases[] = {
        {WXK_F13, false, false, false, 0x7C, "F13"},
        {WXK_F24, false, false, false, 0x87, "F24"},
        {WXK_F5, true, true, true, 0x74, "Ctrl + Alt + Shift + F5"},
        {'7', true, false, false, '7', "Ctrl + 7"},
        {WXK_RETURN, false, false, false, platform::VK_RETURN, "Enter"},
        {WXK_SPACE, false, true, false, platform::VK_SPACE, "Alt + Space"},
        {WXK_TAB, false, false, false, platform::VK_TAB, "Tab"},
        {WXK_LEFT, false, false, false, platform::VK_LEFT, "VK_37"},
        {WXK_DELETE, false, false, false, platform::VK_DELETE, "VK_46"},
        {WXK_BACK, false, false, false, platform::VK_BACK, "VK_8"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Set(CMD_STOP);
        EXPECT_FALSE(PressKey(c.keyCode, c.ctrl, c.alt, c.shift));
        EXPECT_EQ(Field(CMD_STOP), c.shown);
        EXPECT_EQ(Saved(CMD_STOP).vk, c.vk);
    }
}

TEST_F(HotkeyEditorTest, KeysOutsideTheTableAreNeverCaptured) {
    Open();
    Set(CMD_PAUSE);
    const int uncaptured[] = {WXK_NUMPAD0, WXK_HOME, WXK_END,     WXK_PAGEUP, WXK_PAGEDOWN,
                              WXK_INSERT,  ',',      WXK_CONTROL, WXK_ALT,    WXK_WINDOWS_LEFT};
    for (const int keyCode : uncaptured) {
        EXPECT_TRUE(PressKey(keyCode)) << keyCode;
        EXPECT_EQ(Field(CMD_PAUSE), "Press Key...");
    }
    EXPECT_EQ(Saved(CMD_PAUSE).vk, 0u);
}

TEST_F(HotkeyEditorTest, KeysGoTheirNormalWayWithoutACapture) {
    Open();
    EXPECT_TRUE(PressKey('A'));
    EXPECT_TRUE(PressKey(WXK_ESCAPE));
    EXPECT_EQ(Saved(CMD_RECORD).vk, 0u);
}

TEST_F(HotkeyEditorTest, SetMovesTheCaptureAndClearEndsIt) {
    Open();
    Set(CMD_PLAY);
    Set(CMD_PLAY);
    EXPECT_EQ(Field(CMD_PLAY), "Press Key...");
    Set(CMD_LOOP);
    EXPECT_EQ(Field(CMD_PLAY), "F9");
    EXPECT_EQ(Field(CMD_LOOP), "Press Key...");

    Clear(CMD_STOP);
    EXPECT_EQ(probe->CapturingSlot(), 0);
    EXPECT_EQ(Field(CMD_LOOP), "(none)");
    EXPECT_EQ(Field(CMD_STOP), "(none)");
    EXPECT_EQ(Saved(CMD_STOP).vk, 0u);
    EXPECT_FALSE(Registered(CMD_STOP, 0, 0x79));
    EXPECT_TRUE(Registered(CMD_PLAY, 0, 0x78));
}

TEST_F(HotkeyEditorTest, ClearOfAnEmptySlotStillSaves) {
    Open();
    std::filesystem::remove(ProfileDir("Default") / "profile.json");
    Clear(CMD_RESTART);
    EXPECT_EQ(Field(CMD_RESTART), "(none)");
    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), kDefaultProfileJson);
}

TEST_F(HotkeyEditorTest, StoredHotkeysShowTheirNames) {
    ProfileSettings stored;
    stored.hotkeyRecord = {platform::MOD_WIN | platform::MOD_CONTROL, platform::VK_ESCAPE};
    stored.hotkeyPause = {platform::MOD_ALT, 0};
    stored.hotkeyRestart = {0, 0xFF};
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(Storage::SaveProfileSettings("Default", stored));
    Open();
    EXPECT_EQ(Field(CMD_RECORD), "Ctrl + Esc");
    EXPECT_EQ(Field(CMD_PAUSE), "(none)");
    EXPECT_EQ(Field(CMD_RESTART), "VK_255");
}

TEST_F(HotkeyEditorTest, CaptureSurvivesAProfileSwitchAndLandsInTheNewProfile) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(Storage::CreateProfile("Other"));
    Open();
    Set(CMD_RESTART);
    Select(probe->ProfileChoice(), "Other");
    EXPECT_EQ(probe->Profile(), "Other");
    EXPECT_EQ(Field(CMD_RESTART), "Press Key...");
    EXPECT_FALSE(PressKey('R', true));
    EXPECT_EQ(Field(CMD_RESTART), "Ctrl + R");
    EXPECT_EQ(Saved(CMD_RESTART, "Other").vk, 'R');
    EXPECT_EQ(Saved(CMD_RESTART, "Default").vk, 0u);
}

// A key another program holds shows it, from the start and after a capture, until a key the
// system takes replaces it; the refused key is still stored.
TEST_F(HotkeyEditorTest, KeysTheSystemRefusesAreShownInUse) {
    os.RefuseHotKey(0, 0x79);
    os.RefuseHotKey(platform::MOD_CONTROL, 'R');
    Open();
    EXPECT_EQ(Field(CMD_STOP), wxString::FromUTF8("F10 — in use"));
    EXPECT_EQ(Field(CMD_PLAY), "F9");

    Set(CMD_RECORD);
    EXPECT_FALSE(PressKey('R', true));
    EXPECT_EQ(Field(CMD_RECORD), wxString::FromUTF8("Ctrl + R — in use"));
    EXPECT_EQ(Saved(CMD_RECORD).vk, 'R');
    Set(CMD_STOP);
    EXPECT_FALSE(PressKey(WXK_F11));
    EXPECT_EQ(Field(CMD_STOP), "F11");
    EXPECT_TRUE(Registered(CMD_STOP, 0, 0x7A));
}

// Switching to a profile that has the same keys on other commands registers all of them.
TEST_F(HotkeyEditorTest, AProfileWithTheKeysSwappedGetsThemAll) {
    ProfileSettings swapped;
    swapped.hotkeyPlay = {0, 0x79};
    swapped.hotkeyStop = {0, 0x78};
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(Storage::CreateProfile("Swapped"));
    ASSERT_TRUE(Storage::SaveProfileSettings("Swapped", swapped));
    Open();
    Select(probe->ProfileChoice(), "Swapped");
    EXPECT_TRUE(Registered(CMD_PLAY, 0, 0x79));
    EXPECT_TRUE(Registered(CMD_STOP, 0, 0x78));
    EXPECT_EQ(Field(CMD_PLAY), "F10");
    EXPECT_EQ(Field(CMD_STOP), "F9");
}

// One combination serves one command: a key another command of the profile has is refused, and
// nothing is stored.
TEST_F(HotkeyEditorTest, AKeyOfAnotherCommandIsRefused) {
    Open();
    Set(CMD_LOOP);
    EXPECT_FALSE(PressKey(WXK_F8));
    const struct {
        int slot;
        int keyCode;
        bool ctrl;
        const char* message; // null when the key is taken
        const char* shown;
    } cases[] = {
        {CMD_RECORD, WXK_F9, false, "F9 is already the hotkey of [ PLAY ]", "(none)"},
        {CMD_PAUSE, WXK_F8, false, "F8 is already the hotkey of [ LOOP ]", "(none)"},
        {CMD_STOP, WXK_F10, false, nullptr, "F10"},
        {CMD_RECORD, WXK_F9, true, nullptr, "Ctrl + F9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        dialogs.messages.clear();
        Set(c.slot);
        EXPECT_FALSE(PressKey(c.keyCode, c.ctrl));
        EXPECT_EQ(probe->CapturingSlot(), 0);
        EXPECT_EQ(Field(c.slot), c.shown);
        if (c.message != nullptr) {
            const ScriptedDialogs::Message refusal{c.message, "Hotkey"};
            EXPECT_EQ(dialogs.messages, std::vector<ScriptedDialogs::Message>{refusal});
            EXPECT_EQ(Saved(c.slot).vk, 0u);
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

TEST_F(HotkeyEditorTest, CapturedLoopHotkeyFlipsTheToggleFromTheSystem) {
    Open();
    Set(CMD_LOOP);
    PressKey(WXK_F8);
    EXPECT_TRUE(os.PressHotKey(0, 0x77));
    EXPECT_TRUE(probe->LoopToggle().GetValue());
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Active");
}

} // namespace
