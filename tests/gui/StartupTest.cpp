#include "tests/gui/GuiTestSupport.h"

#include "storage/Storage.h"

#include <wx/button.h>
#include <wx/statbox.h>

#include <fstream>

namespace {

TEST_F(MainFrameTest, FirstRunOpensTheFixedWindowOnTheDefaultProfile) {
    Open();
    EXPECT_EQ(frame->GetTitle(), "Tapwright++");
    EXPECT_EQ(frame->GetSize(), wxSize(500, 860));
    EXPECT_EQ(frame->GetWindowStyleFlag(), 0x20401C00);
    EXPECT_EQ(probe->Profile(), "Default");
    EXPECT_EQ(probe->SequenceName(), "Sequence 1");

    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), kDefaultProfileJson);
    EXPECT_EQ(ReadFile(SequenceFile("Default", "Sequence 1")), kEmptyFirstSequenceJson);
    EXPECT_FALSE(std::filesystem::exists(Roaming() / "TapwrightWx" / "config.json"));

    EXPECT_EQ(Entries(probe->ProfileChoice()), std::vector<std::string>{"Default"});
    EXPECT_EQ(Selection(probe->ProfileChoice()), "Default");
    EXPECT_EQ(Entries(probe->SequenceChoice()), std::vector<std::string>{"Sequence 1"});
    EXPECT_EQ(Selection(probe->SequenceChoice()), "Sequence 1");
    EXPECT_TRUE(TableRows(probe->Table()).empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainFrameTest, TheFrameCarriesTheProgramIconInEverySize) {
    Open();
    const wxIconBundle& icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 7u);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const wxIcon icon = icons.GetIconOfExactSize(size);
        ASSERT_TRUE(icon.IsOk()) << size;
        EXPECT_EQ(icon.GetWidth(), size);
    }
}

TEST_F(MainFrameTest, CommandControlsCarryTheirLabelsAndIdentifiers) {
    Open();
    const struct {
        int id;
        const char* label;
    } commands[] = {{CMD_RECORD, "[ RECORD ]"},   {CMD_PLAY, "[ PLAY ]"},
                    {CMD_PAUSE, "[ PAUSE ]"},     {CMD_STOP, "[ STOP ]"},
                    {CMD_RESTART, "[ RESTART ]"}, {CMD_LOOP, "[ LOOP ]"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.label);
        wxWindow* button = frame->FindWindow(command.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), command.label);
        EXPECT_EQ(button->GetForegroundColour(), wxColour(255, 255, 255));
        EXPECT_EQ(button->GetFont().GetPointSize(), 10);
        EXPECT_EQ(button->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        ASSERT_NE(frame->FindWindow(HOTKEY_SET_ID_BASE + command.id), nullptr);
        EXPECT_EQ(frame->FindWindow(HOTKEY_SET_ID_BASE + command.id)->GetLabel(), "Set");
        ASSERT_NE(frame->FindWindow(HOTKEY_CLEAR_ID_BASE + command.id), nullptr);
        EXPECT_EQ(frame->FindWindow(HOTKEY_CLEAR_ID_BASE + command.id)->GetLabel(), "Clear");
        EXPECT_FALSE(probe->HotkeyField(command.id).IsEnabled());
    }
    EXPECT_EQ(dynamic_cast<wxToggleButton*>(frame->FindWindow(CMD_LOOP)), &probe->LoopToggle());
    EXPECT_EQ(frame->FindWindow(HOTKEY_SET_ID_BASE), nullptr);
    EXPECT_EQ(frame->FindWindow(HOTKEY_CLEAR_ID_BASE), nullptr);
    EXPECT_EQ(frame->FindWindow(CMD_RECORD)->GetBackgroundColour(), wxColour(255, 0, 127));
    EXPECT_EQ(probe->LoopToggle().GetBackgroundColour(), wxColour(138, 43, 226));
}

TEST_F(MainFrameTest, ControlsStartWithTheirTexts) {
    Open();
    const char* const fieldTexts[] = {"(none)", "F9",     "(none)", "F10",
                                      "(none)", "(none)", "(none)"};
    for (int slot = CMD_RECORD; slot <= CMD_CHECKPOINT; ++slot) {
        EXPECT_EQ(probe->HotkeyField(slot).GetValue(), fieldTexts[slot - CMD_RECORD]);
    }
    EXPECT_FALSE(probe->LoopToggle().GetValue());
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Inactive");
    EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: (none)");
    EXPECT_NE(wxWindow::FindWindowByLabel("[ PICK WINDOW ]", frame), nullptr);

    EXPECT_EQ(probe->ProfileNew().GetLabel(), wxString::FromUTF8(u8"\u2795"));
    EXPECT_EQ(probe->ProfileRename().GetLabel(), wxString::FromUTF8(u8"\u270E"));
    EXPECT_EQ(probe->ProfileDelete().GetLabel(), wxString::FromUTF8(u8"\U0001F5D1"));
    EXPECT_EQ(probe->ProfileNew().GetToolTipText(), "New Profile");
    EXPECT_EQ(probe->ProfileRename().GetToolTipText(), "Rename Profile");
    EXPECT_EQ(probe->ProfileDelete().GetToolTipText(), "Delete Profile");
    EXPECT_EQ(probe->SequenceNew().GetLabel(), wxString::FromUTF8(u8"\u2795"));
    EXPECT_EQ(probe->SequenceDelete().GetSize(), wxSize(28, 28));
    EXPECT_EQ(probe->SequenceNew().GetToolTipText(), "New Sequence");
}

// Every control says what it does when the pointer rests on it.
void ExpectTooltips(wxWindow& parent) {
    for (wxWindow* child : parent.GetChildren()) {
        if (dynamic_cast<wxStaticBox*>(child) == nullptr &&
            dynamic_cast<wxControl*>(child) != nullptr) {
            EXPECT_FALSE(child->GetToolTipText().empty())
                << child->GetClassInfo()->GetClassName() << " '" << child->GetLabel() << "'";
        }
        if (dynamic_cast<wxDataViewCtrl*>(child) == nullptr) {
            ExpectTooltips(*child);
        }
    }
}

TEST_F(MainFrameTest, EveryControlHasATooltip) {
    Open();
    ExpectTooltips(*frame);
}

TEST_F(MainFrameTest, RoutedHotkeyReachesTheCommandHandlerWithTheFrameAsObject) {
    Open();
    const auto& seen = WatchCommands();
    for (int id = CMD_RECORD; id <= CMD_LOOP; ++id) {
        frame->RouteHotkey(id);
    }
    ASSERT_EQ(seen.size(), 6u);
    for (int id = CMD_RECORD; id <= CMD_LOOP; ++id) {
        EXPECT_EQ(seen[id - 1].id, id);
        EXPECT_EQ(seen[id - 1].object, frame);
    }
    // Record's, Play's and Restart's handlers answered with their messages, Loop's flipped the
    // toggle.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(probe->LoopToggle().GetValue());
}

TEST_F(MainFrameTest, SystemHotkeyIsRoutedThroughTheReceiver) {
    Open();
    ASSERT_EQ(os.HotKeys().size(), 2u); // F9 and F10
    const auto& seen = WatchCommands();
    EXPECT_TRUE(os.PressHotKey(0, 0x78));
    EXPECT_TRUE(os.PressHotKey(0, 0x79));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, CMD_PLAY);
    EXPECT_EQ(seen[1].id, CMD_STOP);
}

TEST_F(MainFrameTest, ConfigurationNamingAMissingProfileRecreatesIt) {
    ASSERT_TRUE(Storage::SaveGlobalConfig("Gone", "Lost"));
    Open();
    EXPECT_EQ(probe->Profile(), "Gone");
    EXPECT_EQ(probe->SequenceName(), "Lost");
    EXPECT_EQ(ReadFile(ProfileDir("Gone") / "profile.json"), kDefaultProfileJson);
    EXPECT_EQ(Selection(probe->ProfileChoice()), "Gone");
    EXPECT_TRUE(TableRows(probe->Table()).empty());
}

TEST_F(MainFrameTest, UnusableStorageFolderIsReportedAndTheWindowStillOpens) {
    // A file where the application-data directory belongs makes every storage call fail.
    std::ofstream(Roaming() / "TapwrightWx") << "not a directory";
    Open();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.front().caption, "Error");
    EXPECT_EQ(probe->Profile(), "Default");
    EXPECT_EQ(probe->SequenceName(), "Sequence 1");
    EXPECT_EQ(probe->HotkeyField(CMD_PLAY).GetValue(), "F9");

    // The window keeps working: a change that cannot be saved is undone and reported.
    const std::size_t reported = dialogs.messages.size();
    ToggleLoop();
    EXPECT_EQ(dialogs.messages.size(), reported + 1);
    EXPECT_FALSE(probe->LoopToggle().GetValue());
    EXPECT_FALSE(probe->Settings().loop);
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Inactive");
}

} // namespace
