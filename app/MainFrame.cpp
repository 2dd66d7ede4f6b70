#include "app/MainFrame.h"

#include "app/ActionTable.h"
#include "app/Dialogs.h"
#include "app/NativeWindow.h"
#include "app/ProgramIcons.h"
#include "app/Selectors.h"
#include "app/TrayIcon.h"
#include "cli/Version.h"
#include "storage/Storage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/tglbtn.h>

#include <utility>

struct MainFrame::Snapshot {
    Session::Current session;
    std::vector<std::string> profiles;
    std::vector<std::string> sequences;
};

MainFrame::MainFrame(platform::Services& os, Dialogs& dialogs, WorkArea workArea)
    : wxFrame(nullptr, wxID_ANY, Version::kProgramName, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      os(os), dialogs(dialogs), workArea(std::move(workArea)),
      session(os, [this](std::function<void()> call) { CallAfter(std::move(call)); }),
      statusTimer(this) {
    SetIcons(ProgramIcons());
    session.SetOnPlaybackFinished([this](PlaybackEnd end) { OnPlaybackEnded(end); });
    InitUI();
    CreateTray();
    BindEvents();
    os.SetHotkeyReceiver([this](platform::WindowHandle, int id) { RouteHotkey(id); });
    LoadStartupState();
    session.InstallHotkeys(NativeWindowHandle(*this));
    // Only now is it known which hotkeys the system refused.
    UpdateHotkeyDisplay();
    ShowTarget();
    ShowStatus();
    // Sized once the selectors hold their names, which decide the left column's width.
    FitToDisplay();
}

MainFrame::~MainFrame() {
    // The receiver points at this frame; the hotkeys themselves stay registered.
    os.SetHotkeyReceiver({});
}

void MainFrame::LoadStartupState() {
    Attempt([this] {
        session.LoadStartup();
        minimiseToTray = Storage::LoadMinimiseToTray();
    });
    Attempt([this] {
        RefreshProfiles();
        RefreshSequences();
    });
    RefreshTable();
    UpdateHotkeyDisplay();
    UpdatePlaybackControls();
    ShowLoadProblems();
}

void MainFrame::BindEvents() {
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    profileChoice->Bind(wxEVT_CHOICE, AfterRecording(&MainFrame::OnProfileChange));
    sequenceChoice->Bind(wxEVT_CHOICE, AfterRecording(&MainFrame::OnSeqChange));
    loopToggle->Bind(wxEVT_TOGGLEBUTTON, Guarded(&MainFrame::OnLoopToggle));
    profileNewButton->Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnProfileNew));
    profileRenameButton->Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnProfileRename));
    profileDeleteButton->Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnProfileDelete));
    sequenceNewButton->Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnSeqNew));
    sequenceRenameButton->Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnSeqRename));
    sequenceDeleteButton->Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnSeqDelete));
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnPlay), CMD_PLAY);
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnStop), CMD_STOP);
    // Record and Pause are toggles: a click sends a toggle event, a hotkey a button event.
    for (const auto& type : {wxEVT_BUTTON, wxEVT_TOGGLEBUTTON}) {
        Bind(type, Guarded(&MainFrame::OnRecord), CMD_RECORD);
        Bind(type, Guarded(&MainFrame::OnPause), CMD_PAUSE);
    }
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnRestart), CMD_RESTART);
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnLoopToggle), CMD_LOOP);
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnCheckpoint), CMD_CHECKPOINT);
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnSetHotkey), HOTKEY_SET_ID_BASE,
         HOTKEY_SET_ID_BASE + CMD_CHECKPOINT);
    Bind(wxEVT_BUTTON, Guarded(&MainFrame::OnClearHotkey), HOTKEY_CLEAR_ID_BASE,
         HOTKEY_CLEAR_ID_BASE + CMD_CHECKPOINT);
    // Editing keys outside the Attempt of the hotkey editor, whose snapshot would copy the
    // whole sequence for every key.
    Bind(wxEVT_CHAR_HOOK, [this, capture = Guarded(&MainFrame::OnCharHook)](wxKeyEvent& event) {
        if (capturingSlot > 0 || !OnEditKey(event)) {
            capture(event);
        }
    });
    // A field left waiting while the person works elsewhere would keep the hotkeys off.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive() && capturingSlot > 0) {
            EndHotkeyCapture();
        }
    });
    BindTableEditing();
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        // The toolkit rescales the controls and places the frame on its new display first.
        event.Skip();
        CallAfter([this] { FitToDisplay(); });
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // A window manager adds its decorations once the frame is shown, and GTK then grows the
        // frame around its client area.
        event.Skip();
        if (GetSize().y > fittedHeight) {
            CallAfter([this] { FitToDisplay(); });
        }
    });
}

void MainFrame::RouteHotkey(int id) {
    if (id == CMD_RECORD && dialogs.AnyOpen()) {
        return;
    }
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

#ifdef __WXMSW__
WXLRESULT MainFrame::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) {
    if (message == platform::WM_HOTKEY) {
        RouteHotkey(static_cast<int>(wParam));
        return 0;
    }
    return wxFrame::MSWWindowProc(message, wParam, lParam);
}
#endif

std::function<void(wxCommandEvent&)>
MainFrame::AfterRecording(void (MainFrame::*handler)(wxCommandEvent&)) {
    return [this, handler](wxCommandEvent& event) {
        EndRecordingBeforeChange();
        Attempt([&] { (this->*handler)(event); });
    };
}

void MainFrame::EndRecordingBeforeChange() {
    if (session.IsRecording()) {
        EndRecording();
    }
    // A recording whose save failed is held in memory; going on would drop it.
    ResolveHeldRecording();
}

void MainFrame::OnClose(wxCloseEvent& event) {
    // The end of the system's session cannot wait for answers: the recording is saved once.
    if (event.CanVeto()) {
        EndRecordingBeforeChange();
    } else if (session.IsRecording()) {
        Attempt([this] { session.EndRecording(); });
    }
    session.Stop();
    event.Skip();
}

bool MainFrame::Attempt(const std::function<void()>& step) {
    const Snapshot before = TakeSnapshot();
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        Restore(before);
        ReportError(error);
        return false;
    }
}

MainFrame::Snapshot MainFrame::TakeSnapshot() const {
    return Snapshot{session.Snapshot(), SelectorNames(*profileChoice),
                    SelectorNames(*sequenceChoice)};
}

void MainFrame::Restore(const Snapshot& snapshot) {
    session.Restore(snapshot.session);
    // The user's selection may be what failed, so the current names are selected again.
    FillSelector(*profileChoice, snapshot.profiles, session.Profile());
    FillSelector(*sequenceChoice, snapshot.sequences, session.SequenceName());
    RefreshTable();
    UpdateHotkeyDisplay();
    UpdatePlaybackControls();
}

void MainFrame::TellSettingsSave(bool saved) {
    if (!saved) {
        dialogs.ShowMessage(_("The profile's settings could not be saved. The change applies "
                              "until Tapwright++ ends."),
                            _("Error"));
    }
}

void MainFrame::WarnIfNotDurable() {
    if (session.TakeSaveWarning()) {
        dialogs.ShowMessage(_("The sequence was saved, but the system could not confirm that it "
                              "reached the disk. Check the disk before relying on it."),
                            _("Warning"));
    }
}

void MainFrame::ShowLoadProblems() {
    for (const std::string* problem : {&session.SettingsProblem(), &session.SequenceProblem()}) {
        if (!problem->empty()) {
            dialogs.ShowMessage(wxString::FromUTF8(*problem), _("Could not read"));
        }
    }
}

void MainFrame::ReportError(const std::exception& error) {
    // File-system messages carry paths, which are UTF-8 here and may not be elsewhere.
    wxString message = wxString::FromUTF8(error.what());
    if (message.empty()) {
        message = wxString(error.what());
    }
    dialogs.ShowMessage(message, _("Error"));
}
