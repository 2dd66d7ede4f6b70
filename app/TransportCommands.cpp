#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/NativeWindow.h"
#include "app/TargetName.h"
#include "capture/TargetWindow.h"

#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

const char* const kNoTargetTip = "No target window yet: press [ PICK WINDOW ].";

wxString Quoted(const std::string& text) {
    return "'" + wxString::FromUTF8(text) + "'";
}

} // namespace

void MainFrame::OnRecord(wxCommandEvent&) {
    if (session.IsRecording()) {
        EndRecording();
        return;
    }
    ResolveHeldRecording();
    Session::RecordStart start = session.StartRecording();
    if (start == Session::RecordStart::ConfirmReplace &&
        dialogs.Confirm(wxString::FromUTF8(session.SequenceProblem()) +
                            "\nRecord over it? The file is kept beside it as " +
                            Quoted(session.SequenceName() + ".json.unreadable") + ".",
                        "Record")) {
        start = session.StartRecording(true);
    }
    switch (start) {
    case Session::RecordStart::Started:
        ShowTarget();
        break;
    case Session::RecordStart::Busy:
        dialogs.ShowMessage("A playback is running: stop it before recording.", "Record");
        break;
    case Session::RecordStart::NoTarget:
        ShowTarget();
        dialogs.ShowMessage("Please pick a target window first.", "No Target");
        break;
    case Session::RecordStart::HookRefused:
        dialogs.ShowMessage("The system refused to let Tapwright++ watch the mouse and keyboard, "
                            "so nothing can be recorded.",
                            "Error");
        break;
    case Session::RecordStart::ConfirmReplace:
        break;
    }
    ShowStatus();
}

void MainFrame::OnPlay(wxCommandEvent&) {
    if (session.IsRecording()) {
        dialogs.ShowMessage("A recording is running: stop it before playing.", "Play");
        return;
    }
    if (NothingToPlay()) {
        return;
    }
    const Session::TargetLookup lookup = session.FindRememberedTarget();
    switch (lookup.result) {
    case Session::TargetLookup::NotFound:
        dialogs.ShowMessage("Please pick a target window first.", "No Target");
        return;
    case Session::TargetLookup::OtherTitle:
        if (!dialogs.Confirm("No window titled " + Quoted(session.Sequence().target->title) +
                                 " was found. Play into the window of " +
                                 Quoted(session.Sequence().target->exe) + " titled " +
                                 Quoted(TargetWindow::GetTitle(os, lookup.window)) + "?",
                             "Play")) {
            return;
        }
        session.SetTarget(lookup.window);
        ShowTarget();
        break;
    case Session::TargetLookup::Found:
        ShowTarget();
        break;
    case Session::TargetLookup::NotNeeded:
        break;
    }
    TellPlayStart(session.Play());
    ShowStatus();
}

void MainFrame::OnPause(wxCommandEvent&) {
    session.TogglePause();
    ShowStatus();
}

void MainFrame::OnStop(wxCommandEvent&) {
    session.Stop();
    if (session.IsRecording()) {
        EndRecording();
    }
    ShowStatus();
}

// An empty sequence plays nothing: say so, rather than leave the press unanswered.
bool MainFrame::NothingToPlay() {
    if (!session.Sequence().actions.empty()) {
        return false;
    }
    dialogs.ShowMessage("Nothing to play: " + Quoted(session.SequenceName()) +
                            " has no actions yet. Press [ RECORD ] first.",
                        "Play");
    return true;
}

void MainFrame::OnRestart(wxCommandEvent&) {
    if (!session.IsRecording() && NothingToPlay()) {
        return;
    }
    TellPlayStart(session.Restart());
    ShowStatus();
}

void MainFrame::TellPlayStart(Session::PlayStart start) {
    if (start == Session::PlayStart::TargetElevated) {
        dialogs.ShowMessage("The target runs as administrator, so Windows would drop the clicks "
                            "and keys sent to it. Start Tapwright++ as administrator too, or "
                            "start the target without.",
                            "Play");
    }
}

void MainFrame::OnLoopToggle(wxCommandEvent& event) {
    // A hotkey arrives with the frame as its object; a click has already flipped the toggle.
    if (event.GetEventObject() == this) {
        loopToggle->SetValue(!loopToggle->GetValue());
    }
    const bool saved = session.SetLoop(loopToggle->GetValue());
    ShowLoop();
    TellSettingsSave(saved);
}

void MainFrame::OnCheckpoint(wxCommandEvent&) {
    session.AddCheckpoint();
    ShowStatus();
}

void MainFrame::OnPick(wxCommandEvent&) {
    switch (session.StartPick(NativeWindowHandle(*this),
                              [this](platform::WindowHandle) { OnPickEnded(); })) {
    case Session::PickStart::Started:
        break;
    case Session::PickStart::Busy:
        dialogs.ShowMessage("A playback is running: stop it before picking a window.",
                            "Pick Window");
        break;
    case Session::PickStart::Refused:
        dialogs.ShowMessage("Tapwright++ could not take the mouse to pick a window; another "
                            "program may be holding it. Try again.",
                            "Error");
        break;
    }
    ShowStatus();
}

void MainFrame::OnPickEnded() {
    ShowTarget();
    ShowStatus();
}

void MainFrame::ShowTarget() {
    const platform::WindowHandle target = session.Target();
    if (target == 0) {
        targetLabel->SetLabelText("Target: (none)");
        targetLabel->SetToolTip(kNoTargetTip);
        return;
    }
    std::string name = TargetWindow::GetProcessName(os, target);
    if (name.empty()) {
        name = TargetWindow::GetTitle(os, target);
    }
    targetLabel->SetLabelText("Target: " + wxString::FromUTF8(TargetDisplayName(name)));
    targetLabel->SetToolTip(wxString::FromUTF8(TargetWindow::GetTitle(os, target)));
}

void MainFrame::OnPlaybackEnded(PlaybackEnd end) {
    // Seen before the window comes back from hiding for the playback.
    const bool hidden = outOfSight;
    ShowStatus();
    const wxString reason = PlaybackStopReason(end);
    if (hidden) {
        NotifyPlaybackEnd(end, reason);
    } else if (!reason.empty()) {
        dialogs.ShowMessage(reason, "Playback stopped");
    }
}

wxString MainFrame::PlaybackStopReason(PlaybackEnd end) {
    switch (end) {
    case PlaybackEnd::InputBlocked:
        return "Input to the target window was blocked. If the target runs as administrator, "
               "start Tapwright++ as administrator too.";
    case PlaybackEnd::NotInFront:
        return "The target could not be brought to the front, so nothing more was sent: it "
               "would have reached another window.";
    case PlaybackEnd::Covered:
        return "Another window covers the point of the next click, so nothing more was sent.";
    case PlaybackEnd::WaitTimedOut:
        return session.MissedWaitText();
    case PlaybackEnd::UserMoved:
        return "Playback stopped because you moved the mouse.";
    case PlaybackEnd::Completed:
    case PlaybackEnd::Stopped:
    case PlaybackEnd::TargetClosed:
        break;
    }
    return {};
}

void MainFrame::EndRecording() {
    // A failed save raised by the file system is told by its own message.
    Session::RecordEnd end = Session::RecordEnd::SaveFailed;
    try {
        end = session.EndRecording();
        if (end == Session::RecordEnd::SaveFailed) {
            dialogs.ShowMessage("The recording could not be saved.", "Error");
        }
    } catch (const std::exception& error) {
        ReportError(error);
    }
    if (end == Session::RecordEnd::Empty) {
        dialogs.ShowMessage("Nothing was recorded: " + Quoted(session.SequenceName()) +
                                " is kept as it was.",
                            "Record");
    }
    RefreshTable();
    ShowStatus();
    WarnIfNotDurable();
}

void MainFrame::ResolveHeldRecording() {
    while (session.HoldsUnsavedRecording()) {
        if (!dialogs.Confirm("The recording of " + Quoted(session.SequenceName()) +
                                 " has not been saved. Try to save it again? No drops it.",
                             "Record")) {
            session.DropHeldRecording();
            RefreshTable();
            return;
        }
        bool saved = false;
        try {
            saved = session.SaveHeldRecording();
        } catch (const std::exception& error) {
            ReportError(error);
        }
        if (!saved) {
            dialogs.ShowMessage("The recording could not be saved.", "Error");
        }
    }
    RefreshTable();
}
