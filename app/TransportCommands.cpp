#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/NativeWindow.h"
#include "app/TargetName.h"
#include "capture/TargetWindow.h"
#include "storage/Storage.h"

#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <utility>

void MainFrame::OnRecord(wxCommandEvent&) {
    if (targetWindow == 0) {
        dialogs.ShowMessage("Please pick a target window first.", "No Target");
        return;
    }
    if (IsRecordingInProgress()) {
        EndRecording();
        return;
    }
    sequence.Clear();
    recorder.StartRecord(targetWindow);
}

void MainFrame::OnPlay(wxCommandEvent&) {
    if (CanPlay()) {
        player.Start(targetWindow, sequence, {settings.loop, settings.speed, settings.repeat});
    }
}

void MainFrame::OnPause(wxCommandEvent&) {
    if (recorder.mode == RecorderMode::Recording) {
        recorder.Pause();
    } else if (recorder.mode == RecorderMode::Paused) {
        recorder.Resume();
    } else if (player.IsPlaying()) {
        if (player.IsPaused()) {
            player.Resume();
        } else {
            player.Pause();
        }
    }
}

void MainFrame::OnStop(wxCommandEvent&) {
    player.Stop();
    if (IsRecordingInProgress()) {
        EndRecording();
    }
}

void MainFrame::OnRestart(wxCommandEvent&) {
    if (recorder.mode == RecorderMode::Recording) {
        return;
    }
    player.Stop();
    if (CanPlay()) {
        player.Start(targetWindow, sequence, {settings.loop, settings.speed, settings.repeat});
    }
}

void MainFrame::OnLoopToggle(wxCommandEvent& event) {
    // A hotkey arrives with the frame as its object; a click has already flipped the toggle.
    if (event.GetEventObject() == this) {
        loopToggle->SetValue(!loopToggle->GetValue());
    }
    settings.loop = loopToggle->GetValue();
    loopStatusLabel->SetLabel(settings.loop ? "Loop: Active" : "Loop: Inactive");
    Storage::SaveProfileSettings(currentProfile, settings);
    if (player.IsPlaying()) {
        player.SetLoop(settings.loop);
    }
}

void MainFrame::OnPick(wxCommandEvent&) {
    recorder.StartPick(NativeWindowHandle(*this),
                       [this](platform::WindowHandle window) { OnPicked(window); });
}

void MainFrame::OnPicked(platform::WindowHandle window) {
    targetWindow = window;
    std::string name = TargetWindow::GetProcessName(os, window);
    if (name.empty()) {
        name = TargetWindow::GetTitle(os, window);
    }
    targetLabel->SetLabelText("Target: " + wxString::FromUTF8(TargetDisplayName(name)));
    targetLabel->SetToolTip(wxString::FromUTF8(TargetWindow::GetTitle(os, window)));
}

void MainFrame::OnPlaybackEnded(PlaybackEnd end) {
    if (end == PlaybackEnd::InputBlocked) {
        dialogs.ShowMessage("Input to the target window was blocked. If the target runs as "
                            "administrator, start Tapwright++ as administrator too.",
                            "Playback stopped");
    }
}

bool MainFrame::IsRecordingInProgress() const {
    return recorder.mode == RecorderMode::Recording || recorder.mode == RecorderMode::Paused;
}

bool MainFrame::EndRecording() {
    recorder.Stop();
    sequence.actions = std::exchange(recorder.actions, {});
    // A recording that could not be saved stays in memory and in the table.
    bool saved = false;
    try {
        saved = Storage::SaveSequence(currentProfile, sequence);
        if (!saved) {
            dialogs.ShowMessage("The recording could not be saved.", "Error");
        }
    } catch (const std::exception& error) {
        ReportError(error);
    }
    RefreshTable();
    return saved;
}

bool MainFrame::CanPlay() const {
    return targetWindow != 0 && !sequence.actions.empty();
}
