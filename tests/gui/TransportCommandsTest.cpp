#include "tests/gui/GuiTestSupport.h"

#include "app/NativeWindow.h"
#include "app/TargetName.h"
#include "storage/Storage.h"

#include <wx/app.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;

class TransportTest : public MainFrameTest {
protected:
    // Records a move, then a left click, 20 ms apart, over the picked target.
    void RecordThreeActions() {
        os.Advance(fake::Ms(20));
        MouseAt(WM_MOUSEMOVE, 5, 6);
        os.Advance(fake::Ms(20));
        MouseAt(WM_LBUTTONDOWN, 7, 8);
        os.Advance(fake::Ms(20));
        MouseAt(WM_LBUTTONUP, 7, 8);
    }

    ClickSequence Stored(const std::string& name = "Sequence 1") {
        ClickSequence stored;
        EXPECT_TRUE(Storage::LoadSequence(probe->Profile(), name, stored));
        return stored;
    }

    void WaitForPlaybackEnd() {
        for (int i = 0; i < 500 && probe->GetPlayer().IsPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(probe->GetPlayer().IsPlaying());
    }

    // Delivers the calls the playback thread queued for the window, such as its end.
    void DeliverQueuedCalls() {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST_F(TransportTest, RecordWithoutTargetShowsTheNoTargetMessage) {
    Open();
    ClickCommand(CMD_RECORD);
    frame->RouteHotkey(CMD_RECORD);
    const ScriptedDialogs::Message expected{"Please pick a target window first.", "No Target"};
    EXPECT_EQ(dialogs.messages, (std::vector<ScriptedDialogs::Message>{expected, expected}));
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
    EXPECT_FALSE(os.HookInstalled());
}

TEST_F(TransportTest, PickLabelsTheTargetWithItsShortName) {
    Open();
    PickTarget("VeryLongApplicationName.exe", "Main - Very Long Application");
    EXPECT_EQ(probe->Target(), kTarget);
    EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: VeryLongApplicationN...");
    EXPECT_EQ(probe->TargetLabel().GetToolTipText(), "Main - Very Long Application");
    EXPECT_FALSE(os.HookInstalled());
}

TEST_F(TransportTest, PickWithoutProcessNameFallsBackToTheTitle) {
    Open();
    PickTarget("", "Report.exe - Viewer");
    EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: Report.exe - Viewer");
}

// While a pick waits the status says so; Esc, or a click on the program's own window, ends it
// and keeps the target, and a pick the system refuses is told.
TEST_F(TransportTest, APickSaysItWaitsAndEndsOnEscOrAClickOnTheOwnWindow) {
    Open();
    PickTarget();
    os.SetWindow(NativeWindowHandle(*frame), fake::TopLevelWindow({1200, 0}, 300, 300));
    wxWindow* pick = wxWindow::FindWindowByLabel("[ PICK WINDOW ]", frame);
    ASSERT_NE(pick, nullptr);
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Esc", [&] { os.SendKeyEvent(platform::VK_ESCAPE, true); }},
        {"own window",
         [&] {
             os.SendMouseEvent(WM_LBUTTONDOWN, {1210, 10});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(*pick);
        EXPECT_EQ(probe->Status().GetLabel(),
                  wxString::FromUTF8(u8"Click the window to record into\u2026 (Esc cancels)"));
        EXPECT_TRUE(os.PointerHeld());
        c.cancel();
        EXPECT_EQ(probe->Status().GetLabel(), "");
        EXPECT_FALSE(os.PointerHeld());
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
        EXPECT_EQ(probe->Target(), kTarget);
        EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: notepad");
    }

    os.RefuseHold(true);
    Click(*pick);
    EXPECT_EQ(dialogs.messages,
              (std::vector<ScriptedDialogs::Message>{
                  {"Tapwright++ could not take the mouse to pick a window; another program may be "
                   "holding it. Try again.",
                   "Error"}}));
    EXPECT_EQ(probe->Status().GetLabel(), "");
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
}

TEST(TargetDisplayName, ShortensProcessNames) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"notepad.exe", "notepad"},
        {"NOTEPAD.EXE", "NOTEPAD"},
        {"Setup.Exe", "Setup.Exe"},
        {".exe", ".exe"},
        {"VeryLongApplicationName.exe", "VeryLongApplicationN..."},
        {"Exactly20BytesLong!!", "Exactly20BytesLong!!"},
        // 22 bytes of two-byte characters: the cut at 20 falls between two of them.
        {u8"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         u8"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9..."},
        // One byte more: byte 20 is the second half of a character, which is left out whole.
        {u8"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         u8"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TargetDisplayName(c.name), c.shown) << c.name;
    }
}

TEST_F(TransportTest, RecordTwiceSavesTheRecordingAndFillsTheTable) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Recording);
    RecordThreeActions();
    EXPECT_TRUE(TableRows(probe->Table()).empty()); // the table does not grow live
    ClickCommand(CMD_RECORD);

    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
    EXPECT_FALSE(os.HookInstalled());
    const std::vector<std::vector<std::string>> rows = {
        {"0", "Move", "5", "6", "20"}, {"1", "Down", "7", "8", "20"}, {"2", "Up", "7", "8", "20"}};
    EXPECT_EQ(TableRows(probe->Table()), rows);
    EXPECT_EQ(Stored().actions.size(), 3u);
    EXPECT_EQ(Stored().name, "Sequence 1");
}

// With the profile's key recording on, the keys typed into the target are recorded, but not
// the keys of its hotkeys; with it off, no keyboard hook is installed.
TEST_F(TransportTest, KeysAreRecordedOnlyWhenTheProfileAsksAndNeverTheHotkeys) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    EXPECT_FALSE(os.KeyboardHookInstalled());
    ClickCommand(CMD_RECORD);

    probe->GetSession().SetRecordKeys(true);
    os.MakeForeground(kTarget);
    ClickCommand(CMD_RECORD);
    os.Advance(fake::Ms(20));
    ASSERT_TRUE(os.SendKeyEvent('A', true));
    os.Advance(fake::Ms(20));
    ASSERT_TRUE(os.SendKeyEvent('A', false));
    os.Advance(fake::Ms(20));
    const std::uint32_t play = probe->Settings().hotkeyPlay.vk;
    ASSERT_TRUE(os.SendKeyEvent(play, true));
    ASSERT_TRUE(os.SendKeyEvent(play, false));
    os.Advance(fake::Ms(20));
    MouseAt(WM_LBUTTONDOWN, 7, 8);
    ClickCommand(CMD_RECORD);

    EXPECT_FALSE(os.KeyboardHookInstalled());
    const std::vector<std::vector<std::string>> rows = {{"0", "Key Down", "A", "", "20"},
                                                        {"1", "Key Up", "A", "", "20"},
                                                        {"2", "Down", "7", "8", "40"}};
    EXPECT_EQ(TableRows(probe->Table()), rows);
    EXPECT_EQ(Stored().actions.size(), 3u);
}

TEST_F(TransportTest, StopAndRecordEndAPausedRecordingAndSaveIt) {
    for (const int endingCommand : {CMD_STOP, CMD_RECORD}) {
        SCOPED_TRACE(endingCommand);
        Open();
        PickTarget();
        ClickCommand(CMD_RECORD);
        RecordThreeActions();
        ClickCommand(CMD_PAUSE);
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Paused);
        ClickCommand(endingCommand);
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
        EXPECT_EQ(TableRows(probe->Table()).size(), 3u);
        EXPECT_EQ(Stored().actions.size(), 3u);
        Close();
        std::filesystem::remove_all(Roaming() / "TapwrightWx");
    }
}

TEST_F(TransportTest, PauseTogglesARecording) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    ClickCommand(CMD_PAUSE);
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Paused);
    ClickCommand(CMD_PAUSE);
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Recording);
}

// Play and Restart on an empty sequence say why nothing plays, with or without a target.
TEST_F(TransportTest, PlayAndRestartNeedATargetAndActions) {
    Open();
    ClickCommand(CMD_PLAY);
    ClickCommand(CMD_RESTART);
    PickTarget();
    ClickCommand(CMD_PLAY);
    EXPECT_FALSE(probe->GetPlayer().IsPlaying());
    EXPECT_TRUE(os.Inputs().empty());
    const ScriptedDialogs::Message empty{
        "Nothing to play: 'Sequence 1' has no actions yet. Press [ RECORD ] first.", "Play"};
    EXPECT_EQ(dialogs.messages, (std::vector<ScriptedDialogs::Message>{empty, empty, empty}));
}

TEST_F(TransportTest, PlayReplaysTheRecordingIntoTheTarget) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    os.ClearJournal();
    ClickCommand(CMD_PLAY);
    WaitForPlaybackEnd();
    EXPECT_EQ(os.Inputs().size(), 3u);
}

// A recording remembers its target; after a restart Play finds that window again without a pick.
TEST_F(TransportTest, AfterARestartF9PlaysIntoTheRememberedWindowWithoutAPick) {
    Open();
    PickTarget("editor.exe", "notes.txt - Editor");
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    ASSERT_TRUE(Stored().target);
    EXPECT_EQ(Stored().target->exe, "editor.exe");
    EXPECT_EQ(Stored().target->title, "notes.txt - Editor");
    Close();

    // Another window of the editor opens; the title decides.
    fake::Window other = fake::TopLevelWindow({0, 0}, 100, 100);
    other.processName = "editor.exe";
    other.title = "todo.txt - Editor";
    os.SetWindow(kTarget + 1, other);
    Open();
    EXPECT_EQ(probe->Target(), 0u);
    os.ClearJournal();
    ASSERT_TRUE(os.PressHotKey(0, platform::VK_F1 + 8));
    EXPECT_EQ(probe->Target(), kTarget);
    EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: editor");
    EXPECT_EQ(probe->TargetLabel().GetToolTipText(), "notes.txt - Editor");
    WaitForPlaybackEnd();
    EXPECT_EQ(os.Inputs().size(), 3u);
    EXPECT_EQ(os.Calls({"SetForegroundWindow"}),
              std::vector<std::string>{"SetForegroundWindow " + std::to_string(kTarget)});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TransportTest, PlayShowsTheNoTargetMessageWhenTheRememberedWindowIsNotFoundOrAmbiguous) {
    Open();
    PickTarget("editor.exe", "notes.txt - Editor");
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    Close();

    const ScriptedDialogs::Message noTarget{"Please pick a target window first.", "No Target"};
    fake::Window window = fake::TopLevelWindow({0, 0}, 100, 100);
    window.processName = "editor.exe";
    const struct {
        const char* first;
        const char* second; // nullptr: no such window
    } cases[] = {{nullptr, nullptr}, {"a.txt - Editor", "b.txt - Editor"}};
    for (const auto& c : cases) {
        os.CloseWindow(kTarget);
        os.CloseWindow(kTarget + 1);
        os.CloseWindow(kTarget + 2);
        for (const auto& [handle, title] :
             {std::pair{kTarget + 1, c.first}, std::pair{kTarget + 2, c.second}}) {
            if (title) {
                window.title = title;
                os.SetWindow(handle, window);
            }
        }
        Open();
        dialogs.messages.clear();
        ClickCommand(CMD_PLAY);
        EXPECT_EQ(dialogs.messages, std::vector<ScriptedDialogs::Message>{noTarget});
        EXPECT_EQ(probe->Target(), 0u);
        EXPECT_FALSE(probe->GetPlayer().IsPlaying());
        EXPECT_TRUE(os.Inputs().empty());
        Close();
    }
}

TEST_F(TransportTest, PlaybackWhoseInputIsBlockedStopsWithAMessage) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    ClickCommand(CMD_PLAY);
    WaitForPlaybackEnd();
    DeliverQueuedCalls();
    EXPECT_TRUE(dialogs.messages.empty()); // a playback that ended by itself says nothing

    ToggleLoop(); // a looping playback ends as well
    os.RefuseInput(true);
    ClickCommand(CMD_PLAY);
    WaitForPlaybackEnd();
    DeliverQueuedCalls();
    const ScriptedDialogs::Message expected{
        "Input to the target window was blocked. If the target runs as administrator, start "
        "Tapwright++ as administrator too.",
        "Playback stopped"};
    EXPECT_EQ(dialogs.messages, std::vector<ScriptedDialogs::Message>{expected});
}

// Windows would drop every click sent to a target running as administrator, without an error.
TEST_F(TransportTest, PlayAndRestartRefuseATargetRunningAsAdministratorWithAMessage) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    fake::Window elevated = fake::TopLevelWindow(kTargetOrigin, 640, 480);
    elevated.elevated = true;
    os.SetWindow(kTarget, elevated);

    ClickCommand(CMD_PLAY);
    frame->RouteHotkey(CMD_RESTART);
    const ScriptedDialogs::Message expected{
        "The target runs as administrator, so Windows would drop the clicks and keys sent to "
        "it. Start Tapwright++ as administrator too, or start the target without.",
        "Play"};
    EXPECT_EQ(dialogs.messages, (std::vector<ScriptedDialogs::Message>{expected, expected}));
    EXPECT_FALSE(probe->GetPlayer().IsPlaying());
    EXPECT_TRUE(os.Inputs().empty());
}

// The poll of the status line is what finds a hook that the system dropped while recording.
TEST_F(TransportTest, TheStatusPollBringsBackAHookTheSystemDroppedAndSaysSo) {
    os.TellLastInput(true);
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    os.DropHooks();
    os.Advance(fake::Ms(1500));
    MouseAt(WM_MOUSEMOVE, 9, 9);
    probe->PollStatus();
    EXPECT_EQ(probe->Status().GetLabel(),
              "Recording: the system had dropped the input hook; it is back.");
    os.Advance(fake::Ms(20));
    MouseAt(WM_MOUSEMOVE, 10, 10);
    ClickCommand(CMD_STOP);
    // The move while the hook was away is lost; the one after it is back is not.
    ASSERT_EQ(Stored().actions.size(), 4u);
    EXPECT_EQ(Stored().actions.back().x, 10);
}

TEST_F(TransportTest, PausePausesAndResumesAPlayback) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    os.FreezeClock(true);
    frame->RouteHotkey(CMD_PLAY);
    ASSERT_TRUE(probe->GetPlayer().IsPlaying());
    ClickCommand(CMD_PAUSE);
    EXPECT_TRUE(probe->GetPlayer().IsPaused());
    ClickCommand(CMD_PAUSE);
    EXPECT_FALSE(probe->GetPlayer().IsPaused());
    ClickCommand(CMD_STOP);
    EXPECT_FALSE(probe->GetPlayer().IsPlaying());
}

TEST_F(TransportTest, LoopToggleShowsAndSavesTheFlag) {
    Open();
    ToggleLoop();
    EXPECT_TRUE(probe->Settings().loop);
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Active");
    EXPECT_NE(ReadFile(ProfileDir("Default") / "profile.json").find("\"loop\": true"),
              std::string::npos);
    ToggleLoop();
    EXPECT_FALSE(probe->Settings().loop);
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Inactive");
    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), kDefaultProfileJson);
}

TEST_F(TransportTest, LoopHotkeyFlipsTheToggle) {
    Open();
    frame->RouteHotkey(CMD_LOOP);
    EXPECT_TRUE(probe->LoopToggle().GetValue());
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Active");
    ProfileSettings saved;
    ASSERT_TRUE(Storage::LoadProfileSettings("Default", saved));
    EXPECT_TRUE(saved.loop);
    frame->RouteHotkey(CMD_LOOP);
    EXPECT_FALSE(probe->LoopToggle().GetValue());
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Inactive");
}

TEST_F(TransportTest, WhileADialogIsOpenTheRecordHotkeyDoesNothingAndTheOthersWork) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    os.FreezeClock(true);
    const struct {
        const char* dialog;
        std::function<void()> open;
    } openDialogs[] = {
        {"name dialog",
         [this] {
             dialogs.Answer(std::nullopt);
             Click(probe->SequenceNew());
         }},
        {"confirmation",
         [this] {
             dialogs.Confirmation(false);
             Click(probe->ProfileDelete());
         }},
        {"message box",
         [this] {
             dialogs.Answer("");
             Click(probe->ProfileNew());
         }},
    };
    for (const auto& dialog : openDialogs) {
        SCOPED_TRACE(dialog.dialog);
        frame->RouteHotkey(CMD_PLAY);
        ASSERT_TRUE(probe->GetPlayer().IsPlaying());
        dialogs.whileNextOpen = [this] {
            frame->RouteHotkey(CMD_RECORD);
            EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
            frame->RouteHotkey(CMD_PAUSE);
            EXPECT_TRUE(probe->GetPlayer().IsPaused());
            frame->RouteHotkey(CMD_LOOP);
            EXPECT_TRUE(probe->LoopToggle().GetValue());
            frame->RouteHotkey(CMD_STOP);
            EXPECT_FALSE(probe->GetPlayer().IsPlaying());
            frame->RouteHotkey(CMD_LOOP);
        };
        dialog.open();
        EXPECT_FALSE(dialogs.whileNextOpen);
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
        EXPECT_FALSE(os.HookInstalled());
    }
    // With the dialogs closed, Record works again.
    frame->RouteHotkey(CMD_RECORD);
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Recording);
}

TEST_F(TransportTest, RecordingThatCannotBeSavedIsReportedAndKeptInTheTable) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    // The sequences folder becomes a file: the save raises a file-system error.
    const std::filesystem::path sequences = ProfileDir("Default") / "sequences";
    std::filesystem::remove_all(sequences);
    std::ofstream(sequences) << "blocked";
    ClickCommand(CMD_STOP);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
    EXPECT_EQ(TableRows(probe->Table()).size(), 3u);
    EXPECT_EQ(probe->Sequence().actions.size(), 3u);
}

// The only window of the remembered program, titled otherwise, is played into only when the
// user agrees: it may be another document of that program.
TEST_F(TransportTest, PlayAsksBeforeTakingTheRememberedProgramsWindowOfAnotherTitle) {
    Open();
    PickTarget("editor.exe", "notes.txt - Editor");
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    Close();
    os.CloseWindow(kTarget);
    fake::Window other = fake::TopLevelWindow({0, 0}, 100, 100);
    other.processName = "editor.exe";
    other.title = "todo.txt - Editor";
    os.SetWindow(kTarget + 1, other);

    for (const bool yes : {false, true}) {
        Open();
        os.ClearJournal();
        dialogs.Confirmation(yes);
        ClickCommand(CMD_PLAY);
        EXPECT_EQ(dialogs.questions.back(),
                  "No window titled 'notes.txt - Editor' was found. Play into the window of "
                  "'editor.exe' titled 'todo.txt - Editor'?");
        EXPECT_EQ(dialogs.questionCaptions.back(), "Play");
        EXPECT_EQ(probe->Target(), yes ? kTarget + 1 : 0u);
        WaitForPlaybackEnd();
        EXPECT_EQ(os.Inputs().size(), yes ? 3u : 0u);
        Close();
    }
}

// Record during a playback would record the playback itself, and Play during a recording would
// play into it.
TEST_F(TransportTest, RecordAndPlayRefuseEachOtherWithAMessage) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    const std::string stored = ReadFile(SequenceFile("Default", "Sequence 1"));
    os.FreezeClock(true);
    ClickCommand(CMD_PLAY);
    frame->RouteHotkey(CMD_RECORD);
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
    ClickCommand(CMD_STOP);
    os.FreezeClock(false);
    WaitForPlaybackEnd();

    ClickCommand(CMD_RECORD);
    ClickCommand(CMD_PLAY);
    EXPECT_FALSE(probe->GetPlayer().IsPlaying());
    ClickCommand(CMD_RECORD);
    EXPECT_EQ(dialogs.messages,
              (std::vector<ScriptedDialogs::Message>{
                  {"A playback is running: stop it before recording.", "Record"},
                  {"A recording is running: stop it before playing.", "Play"},
                  {"Nothing was recorded: 'Sequence 1' is kept as it was.", "Record"}}));
    EXPECT_EQ(ReadFile(SequenceFile("Default", "Sequence 1")), stored);
}

TEST_F(TransportTest, ClosingTheWindowWhileRecordingSavesTheRecording) {
    Open();
    PickTarget();
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    probe.reset();
    frame->Close(true);
    ForgetClosedWindow();
    EXPECT_EQ(StoredActionCount(), 3u);
}

// A target that closed and opened again is not recorded into by its old handle.
TEST_F(TransportTest, RecordWithAClosedTargetSaysSoAndKeepsTheSequence) {
    Open();
    PickTarget("editor.exe", "notes.txt - Editor");
    ClickCommand(CMD_RECORD);
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    const std::string stored = ReadFile(SequenceFile("Default", "Sequence 1"));
    os.CloseWindow(kTarget);
    dialogs.messages.clear();
    ClickCommand(CMD_RECORD);
    EXPECT_EQ(dialogs.messages, (std::vector<ScriptedDialogs::Message>{
                                    {"Please pick a target window first.", "No Target"}}));
    EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: (none)");
    EXPECT_FALSE(os.HookInstalled());
    EXPECT_EQ(ReadFile(SequenceFile("Default", "Sequence 1")), stored);
}

} // namespace

namespace {

// The checkpoint hotkey records a wait for the image around the pointer; a playback into a target
// that no longer shows it ends at the time-out with a message naming the row and the point.
TEST_F(TransportTest, TheCheckpointHotkeyRecordsAWaitThatEndsAPlaybackWhenTheImageIsGone) {
    constexpr std::uint32_t kF8 = platform::VK_F1 + 7;
    Open();
    PickTarget();
    ASSERT_TRUE(probe->GetSession().SetHotkey(CMD_CHECKPOINT, {0, kF8}));
    os.Paint(kTarget, {0, 0, 60, 60}, 0x20C040);
    ClickCommand(CMD_RECORD);
    EXPECT_EQ(probe->Status().GetLabel(),
              wxString::FromUTF8("Recording: 0 actions \u00B7 Checkpoint: F8"));
    RecordThreeActions();
    ASSERT_TRUE(os.PressHotKey(0, kF8));
    EXPECT_EQ(probe->Status().GetLabel(), "Checkpoint recorded: a wait for the image at (0, 0)");
    ClickCommand(CMD_RECORD);
    ASSERT_EQ(TableRows(probe->Table()).size(), 4u);
    EXPECT_EQ(TableRows(probe->Table())[3],
              (std::vector<std::string>{"3", "Wait image", "0", "0", "0"}));

    os.Paint(kTarget, {0, 0, 60, 60}, 0xFFFFFF);
    ClickCommand(CMD_PLAY);
    WaitForPlaybackEnd();
    DeliverQueuedCalls();
    const ScriptedDialogs::Message expected{
        "Row 4: the target did not show the expected image at (0, 0) within 10 s.",
        "Playback stopped"};
    EXPECT_EQ(dialogs.messages, std::vector<ScriptedDialogs::Message>{expected});
    ASSERT_TRUE(os.PressHotKey(0, kF8));
    EXPECT_EQ(probe->Status().GetLabel(), "Checkpoints are recorded while recording");
    EXPECT_EQ(TableRows(probe->Table()).size(), 4u);
}

} // namespace
