#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/NativeWindow.h"
#include "app/TargetName.h"
#include "capture/TargetWindow.h"

#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

wxString FromUTF8(const std::string& text) {
    return wxString::FromUTF8(text);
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
        // TRANSLATORS: what of the sequence's file could not be read, then the name the file
        // is kept under.
        dialogs.Confirm(wxString::Format(_("%s\nRecord over it? The file is kept beside it as "
                                           "'%s'."),
                                         FromUTF8(session.SequenceProblem()),
                                         FromUTF8(session.SequenceName() + ".json.unreadable")),
                        _("Record"))) {
        start = session.StartRecording(true);
    }
    switch (start) {
    case Session::RecordStart::Started:
        ShowTarget();
        break;
    case Session::RecordStart::Busy:
        dialogs.ShowMessage(_("A playback is running: stop it before recording."), _("Record"));
        break;
    case Session::RecordStart::NoTarget:
        ShowTarget();
        dialogs.ShowMessage(_("Please pick a target window first."), _("No Target"));
        break;
    case Session::RecordStart::HookRefused:
        dialogs.ShowMessage(_("The system refused to let Tapwright++ watch the mouse and "
                              "keyboard, so nothing can be recorded."),
                            _("Error"));
        break;
    case Session::RecordStart::ConfirmReplace:
        break;
    }
    ShowStatus();
}

void MainFrame::OnPlay(wxCommandEvent&) {
    if (session.IsRecording()) {
        dialogs.ShowMessage(_("A recording is running: stop it before playing."), _("Play"));
        return;
    }
    if (NothingToPlay()) {
        return;
    }
    const Session::TargetLookup lookup = session.FindRememberedTarget();
    switch (lookup.result) {
    case Session::TargetLookup::NotFound:
        dialogs.ShowMessage(_("Please pick a target window first."), _("No Target"));
        return;
    case Session::TargetLookup::OtherTitle:
        // TRANSLATORS: the recorded title, the program's executable, then the title found.
        if (!dialogs.Confirm(
                wxString::Format(_("No window titled '%s' was found. Play into the window of '%s' "
                                   "titled '%s'?"),
                                 FromUTF8(session.Sequence().target->title),
                                 FromUTF8(session.Sequence().target->exe),
                                 FromUTF8(TargetWindow::GetTitle(os, lookup.window))),
                _("Play"))) {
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
    dialogs.ShowMessage(wxString::Format(_("Nothing to play: '%s' has no actions yet. Press "
                                           "[ RECORD ] first."),
                                         FromUTF8(session.SequenceName())),
                        _("Play"));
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
        dialogs.ShowMessage(_("The target runs as administrator, so Windows would drop the "
                              "clicks and keys sent to it. Start Tapwright++ as administrator "
                              "too, or start the target without."),
                            _("Play"));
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
        dialogs.ShowMessage(_("A playback is running: stop it before picking a window."),
                            _("Pick Window"));
        break;
    case Session::PickStart::Refused:
        dialogs.ShowMessage(_("Tapwright++ could not take the mouse to pick a window; another "
                              "program may be holding it. Try again."),
                            _("Error"));
        break;
    }
    ShowStatus();
}

void MainFrame::OnPickEnded() {
    ShowTarget();
    ShowStatus();
}

void MainFrame::ShowTarget() {
    ShowPoints();
    const platform::WindowHandle target = session.Target();
    if (target == 0) {
        targetLabel->SetLabelText(_("Target: (none)"));
        targetLabel->SetToolTip(_("No target window yet: press [ PICK WINDOW ]."));
        return;
    }
    std::string name = TargetWindow::GetProcessName(os, target);
    if (name.empty()) {
        name = TargetWindow::GetTitle(os, target);
    }
    // TRANSLATORS: %s is the name of the picked window's program.
    targetLabel->SetLabelText(wxString::Format(_("Target: %s"), FromUTF8(TargetDisplayName(name))));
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
        dialogs.ShowMessage(reason, _("Playback stopped"));
    }
}

wxString MainFrame::PlaybackStopReason(PlaybackEnd end) {
    switch (end) {
    case PlaybackEnd::InputBlocked:
        return _("Input to the target window was blocked. If the target runs as administrator, "
                 "start Tapwright++ as administrator too.");
    case PlaybackEnd::NotInFront:
        return _("The target could not be brought to the front, so nothing more was sent: it "
                 "would have reached another window.");
    case PlaybackEnd::Covered:
        return _("Another window covers the point of the next click, so nothing more was sent.");
    case PlaybackEnd::WaitTimedOut:
        return FromUTF8(session.MissedWaitText());
    case PlaybackEnd::UserMoved:
        return _("Playback stopped because you moved the mouse.");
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
            dialogs.ShowMessage(_("The recording could not be saved."), _("Error"));
        }
    } catch (const std::exception& error) {
        ReportError(error);
    }
    if (end == Session::RecordEnd::Empty) {
        dialogs.ShowMessage(wxString::Format(_("Nothing was recorded: '%s' is kept as it was."),
                                             FromUTF8(session.SequenceName())),
                            _("Record"));
    }
    RefreshTable();
    ShowStatus();
    WarnIfNotDurable();
}

void MainFrame::ResolveHeldRecording() {
    while (session.HoldsUnsavedRecording()) {
        if (!dialogs.Confirm(wxString::Format(_("The recording of '%s' has not been saved. Try "
                                                "to save it again? No drops it."),
                                              FromUTF8(session.SequenceName())),
                             _("Record"))) {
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
            dialogs.ShowMessage(_("The recording could not be saved."), _("Error"));
        }
    }
    RefreshTable();
}
