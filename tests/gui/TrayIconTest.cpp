#include "tests/gui/GuiTestSupport.h"

#include "storage/Storage.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;
using Message = ScriptedDialogs::Message;

class TrayIconTest : public MainFrameTest {
protected:
    // The menu's items as a right-click on the icon shows them; "" for a separator, and a
    // check item's label after "[x] " or "[ ] ".
    std::vector<std::string> MenuItems() {
        const std::unique_ptr<wxMenu> menu(probe->Tray().CreatePopupMenu());
        std::vector<std::string> items;
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            std::string label = item->GetItemLabelText().utf8_string();
            if (item->IsCheckable()) {
                label = (item->IsChecked() ? "[x] " : "[ ] ") + label;
            }
            items.push_back(item->IsSeparator() ? "" : label);
        }
        return items;
    }

    // Picks the item of the menu, as a click on it does.
    void Choose(const std::string& label) {
        const std::unique_ptr<wxMenu> menu(probe->Tray().CreatePopupMenu());
        const int id = menu->FindItem(wxString::FromUTF8(label));
        ASSERT_NE(id, wxNOT_FOUND) << label;
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(menu.get());
        probe->Tray().ProcessEvent(event);
    }

    void RecordThreeActions() {
        os.Advance(fake::Ms(20));
        MouseAt(WM_MOUSEMOVE, 5, 6);
        os.Advance(fake::Ms(20));
        MouseAt(WM_LBUTTONDOWN, 7, 8);
        os.Advance(fake::Ms(20));
        MouseAt(WM_LBUTTONUP, 7, 8);
    }

    void RecordThroughTheMenu() {
        PickTarget();
        Choose("Record");
        RecordThreeActions();
        Choose("Stop (F10)");
    }

    // Waits for the playback thread, then delivers what it queued for the window.
    void AwaitPlaybackEnd() {
        for (int i = 0; i < 500 && probe->GetPlayer().IsPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(probe->GetPlayer().IsPlaying());
        for (int i = 0; i < 20; ++i) {
            wxTheApp->ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Plays from the menu with the window hidden for the playback, until its end; the clock
    // holds the playback until the window is seen hidden.
    void PlayHidden() {
        os.FreezeClock(true);
        Choose("Play (F9)");
        EXPECT_TRUE(probe->OutOfSight());
        EXPECT_FALSE(frame->IsShown());
        EXPECT_EQ(MenuItems()[5], "Show Tapwright++");
        os.FreezeClock(false);
        AwaitPlaybackEnd();
    }

    std::string Config() { return ReadFile(Roaming() / "TapwrightWx" / "config.json"); }
};

TEST_F(TrayIconTest, TheMenuNamesTheCommandsWithTheirHotkeys) {
    Open();
    EXPECT_EQ(MenuItems(),
              (std::vector<std::string>{"Play (F9)", "Pause", "Stop (F10)", "Record", "", "Hide",
                                        "[ ] Minimise to the tray", "", "Quit"}));
    // A hotkey set in the window shows in the menu; one the system refused does not.
    Click(*frame->FindWindow(HOTKEY_SET_ID_BASE + CMD_RECORD));
    PressKey('R', true);
    os.RefuseHotKey(platform::MOD_CONTROL, 'P');
    Click(*frame->FindWindow(HOTKEY_SET_ID_BASE + CMD_PAUSE));
    PressKey('P', true);
    const std::vector<std::string> items = MenuItems();
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 4),
              (std::vector<std::string>{"Play (F9)", "Pause", "Stop (F10)", "Record (Ctrl + R)"}));
}

// The menu's commands are the buttons' own: the session's rules hold, and the icon's colour and
// tooltip follow what runs.
TEST_F(TrayIconTest, TheMenuRecordsPlaysPausesAndStopsAndTheIconFollows) {
    Open();
    EXPECT_EQ(probe->Tray().State(), TrayState::Idle);
    EXPECT_EQ(probe->Tray().Tooltip(), "Tapwright++");
    Choose("Record");
    EXPECT_EQ(dialogs.messages,
              (std::vector<Message>{{"Please pick a target window first.", "No Target"}}));
    PickTarget();
    Choose("Record");
    EXPECT_EQ(probe->Tray().State(), TrayState::Recording);
    RecordThreeActions();
    probe->PollStatus();
    // The count reaches the tooltip once a second after the last change there.
    EXPECT_NE(probe->Tray().Tooltip(), probe->Status().GetLabel());
    os.Advance(fake::Ms(1000));
    probe->PollStatus();
    EXPECT_EQ(probe->Tray().Tooltip(), probe->Status().GetLabel());
    Choose("Play (F9)");
    EXPECT_EQ(dialogs.messages.back(),
              (Message{"A recording is running: stop it before playing.", "Play"}));
    Choose("Stop (F10)");
    EXPECT_EQ(probe->Sequence().actions.size(), 3u);
    EXPECT_EQ(probe->Tray().State(), TrayState::Idle);

    os.FreezeClock(true);
    os.ClearJournal();
    Choose("Play (F9)");
    ASSERT_TRUE(probe->GetPlayer().IsPlaying());
    EXPECT_EQ(probe->Tray().State(), TrayState::Playing);
    Choose("Pause");
    EXPECT_TRUE(probe->GetPlayer().IsPaused());
    EXPECT_EQ(probe->Tray().State(), TrayState::Paused);
    EXPECT_EQ(probe->Tray().Tooltip(), "Paused");
    Choose("Pause");
    EXPECT_EQ(probe->Tray().State(), TrayState::Playing);
    Choose("Stop (F10)");
    EXPECT_FALSE(probe->GetPlayer().IsPlaying());
    EXPECT_EQ(probe->Tray().State(), TrayState::Idle);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(TrayIconTest, EachStateHasItsOwnColour) {
    const TrayState states[] = {TrayState::Idle, TrayState::Recording, TrayState::Playing,
                                TrayState::Paused};
    std::vector<wxColour> centres;
    for (const TrayState state : states) {
        wxBitmap bitmap;
        bitmap.CopyFromIcon(TrayStateIcon(state));
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(0, 0), 0); // the corners show the tray through
        const int middle = image.GetWidth() / 2;
        EXPECT_EQ(image.GetAlpha(middle, middle), 255);
        const wxColour centre(image.GetRed(middle, middle), image.GetGreen(middle, middle),
                              image.GetBlue(middle, middle));
        for (const wxColour& other : centres) {
            EXPECT_NE(centre, other);
        }
        centres.push_back(centre);
    }
}

// Hidden from the menu, shown again from it; the window has no tray host here, so minimising
// leaves it where the person can reach it, while the choice is still remembered.
TEST_F(TrayIconTest, TheMenuHidesAndShowsTheWindowAndRemembersMinimisingOnlyWhileOn) {
    Open();
    ASSERT_TRUE(Storage::SaveGlobalConfig("Default", "Sequence 1"));
    const std::string before = Config();
    Choose("Hide");
    EXPECT_TRUE(probe->OutOfSight());
    EXPECT_FALSE(frame->IsShown());
    Choose("Show Tapwright++");
    EXPECT_FALSE(probe->OutOfSight());
    EXPECT_TRUE(frame->IsShown());

    Choose("Minimise to the tray");
    EXPECT_EQ(MenuItems()[6], "[x] Minimise to the tray");
    EXPECT_NE(Config().find("\"minimiseToTray\": true"), std::string::npos);
    ASSERT_FALSE(wxTaskBarIcon::IsAvailable());
    frame->Iconize(true);
    wxIconizeEvent minimised(frame->GetId(), true);
    frame->ProcessWindowEvent(minimised);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(probe->OutOfSight());
    EXPECT_TRUE(frame->IsShown());
    Close();

    Open();
    EXPECT_EQ(MenuItems()[6], "[x] Minimise to the tray");
    Choose("Minimise to the tray");
    EXPECT_EQ(MenuItems()[6], "[ ] Minimise to the tray");
    EXPECT_EQ(Config(), before);
}

TEST_F(TrayIconTest, QuitClosesTheWindowAndSavesARecording) {
    Open();
    PickTarget();
    Choose("Record");
    RecordThreeActions();
    probe->Tray().Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        probe.reset();
        event.Skip();
    });
    Choose("Quit");
    ForgetClosedWindow();
    EXPECT_EQ(StoredActionCount(), 3u);
}

// The window hides for a playback only with the box ticked, which profile.json keeps only while
// ticked; its end, or why it stopped, is told by a notification while the window is away.
TEST_F(TrayIconTest, HideWhilePlayingHidesTheWindowAndNotifiesOfTheEnd) {
    Open();
    frame->Show();
    RecordThroughTheMenu();
    const std::string before = ReadFile(ProfileDir("Default") / "profile.json");
    Choose("Play (F9)");
    AwaitPlaybackEnd();
    EXPECT_TRUE(dialogs.notifications.empty());

    Tick(probe->HideWhilePlayingBox());
    EXPECT_NE(ReadFile(ProfileDir("Default") / "profile.json").find("\"hideWhilePlaying\": true"),
              std::string::npos);
    PlayHidden();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(probe->OutOfSight());

    os.RefuseInput(true);
    PlayHidden();
    EXPECT_EQ(dialogs.notifications,
              (std::vector<Message>{{"The playback has finished.", "Tapwright++"},
                                    {"Input to the target window was blocked. If the target runs "
                                     "as administrator, start Tapwright++ as administrator too.",
                                     "Tapwright++"}}));
    EXPECT_TRUE(dialogs.messages.empty());

    Tick(probe->HideWhilePlayingBox());
    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), before);
}

// A window the person put in the tray stays there after a playback.
TEST_F(TrayIconTest, AWindowInTheTrayStaysThereAfterAPlayback) {
    Open();
    RecordThroughTheMenu();
    Tick(probe->HideWhilePlayingBox());
    Choose("Hide");
    Choose("Play (F9)");
    AwaitPlaybackEnd();
    EXPECT_TRUE(probe->OutOfSight());
    EXPECT_EQ(dialogs.notifications,
              (std::vector<Message>{{"The playback has finished.", "Tapwright++"}}));
}

} // namespace
