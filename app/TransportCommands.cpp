#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/NativeWindow.h"
#include "app/TargetName.h"
#include "capture/TargetWindow.h"

#include <wx/stattext.h>
#include <wx/tglbtn.h>

void MainFrame::OnRecord(wxCommandEvent&) {
    if (session.target == 0) {
        dialogs.ShowMessage("Please pick a target window first.", "No Target");
        return;
    }
    if (session.IsRecording()) {
        EndRecording();
        return;
    }
    session.StartRecording();
    ShowStatus();
}

void MainFrame::OnPlay(wxCommandEvent&) {
    switch (session.FindRememberedTarget()) {
    case Session::TargetLookup::NotFound:
        dialogs.ShowMessage("Please pick a target window first.", "No Target");
        return;
    case Session::TargetLookup::Found:
        ShowTarget();
        break;
    case Session::TargetLookup::NotNeeded:
        break;
    }
    session.Play();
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

void MainFrame::OnRestart(wxCommandEvent&) {
    session.Restart();
    ShowStatus();
}

void MainFrame::OnLoopToggle(wxCommandEvent& event) {
    // A hotkey arrives with the frame as its object; a click has already flipped the toggle.
    if (event.GetEventObject() == this) {
        loopToggle->SetValue(!loopToggle->GetValue());
    }
    const bool loop = loopToggle->GetValue();
    loopStatusLabel->SetLabel(loop ? "Loop: Active" : "Loop: Inactive");
    session.SetLoop(loop);
}

void MainFrame::OnPick(wxCommandEvent&) {
    session.recorder.StartPick(NativeWindowHandle(*this),
                               [this](platform::WindowHandle window) { OnPicked(window); });
}

void MainFrame::OnPicked(platform::WindowHandle window) {
    session.target = window;
    ShowTarget();
}

void MainFrame::ShowTarget() {
    std::string name = TargetWindow::GetProcessName(os, session.target);
    if (name.empty()) {
        name = TargetWindow::GetTitle(os, session.target);
    }
    targetLabel->SetLabelText("Target: " + wxString::FromUTF8(TargetDisplayName(name)));
    targetLabel->SetToolTip(wxString::FromUTF8(TargetWindow::GetTitle(os, session.target)));
}

void MainFrame::OnPlaybackEnded(PlaybackEnd end) {
    ShowStatus();
    if (end == PlaybackEnd::InputBlocked) {
        dialogs.ShowMessage("Input to the target window was blocked. If the target runs as "
                            "administrator, start Tapwright++ as administrator too.",
                            "Playback stopped");
    }
}

bool MainFrame::EndRecording() {
    // A recording that could not be saved stays in memory and in the table.
    bool saved = false;
    try {
        saved = session.EndRecording();
        if (!saved) {
            dialogs.ShowMessage("The recording could not be saved.", "Error");
        }
    } catch (const std::exception& error) {
        ReportError(error);
    }
    RefreshTable();
    ShowStatus();
    return saved;
}
