#include "app/KeyNames.h"
#include "app/MainFrame.h"
#include "app/TrayIcon.h"
#include "cli/Version.h"
#include "storage/Storage.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <utility>

void MainFrame::CreateTray() {
    tray = std::make_unique<TrayIcon>(TrayActions{
        [this](int command) { return TrayHotkeyText(command); },
        [this](int command) { RouteHotkey(command); },
        [this] { return !outOfSight; },
        [this](bool show) { ShowWindow(show); },
        [this] { return minimiseToTray; },
        [this](bool on) { SetMinimiseToTray(on); },
        [this] { Close(); },
        [this] { return os.Now(); },
    });
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        event.Skip();
        // Hidden only where the tray's icon can bring the window back.
        if (event.IsIconized() && minimiseToTray && TrayHosted()) {
            CallAfter([this] { ShowWindow(false); });
        }
    });
}

bool MainFrame::TrayHosted() const {
    return tray && tray->IsIconInstalled() && wxTaskBarIcon::IsAvailable();
}

wxString MainFrame::TrayHotkeyText(int command) {
    const HotkeySpec& spec = session.Settings().Hotkey(command);
    if (spec.vk == 0 || session.GetHotkeys().Refused(command)) {
        return {};
    }
    return CombinationText(os, spec);
}

void MainFrame::ShowWindow(bool show) {
    outOfSight = !show;
    if (!show) {
        Hide();
        return;
    }
    Show();
    if (IsIconized()) {
        Iconize(false);
    }
    Raise();
}

void MainFrame::SetMinimiseToTray(bool on) {
    minimiseToTray = on;
    bool saved = false;
    // A folder that cannot be used is told by its own message.
    if (Attempt([&] { saved = Storage::SaveMinimiseToTray(on); }) && !saved) {
        dialogs.ShowMessage(_("The choice to minimise to the tray could not be saved. It applies "
                              "until Tapwright++ ends."),
                            _("Error"));
    }
}

void MainFrame::OnHideWhilePlaying(wxCommandEvent&) {
    TellSettingsSave(session.SetHideWhilePlaying(hideWhilePlayingBox->GetValue()));
}

void MainFrame::ShowTray() {
    // Out of sight for a playback when asked, once, and back once it ends; a window already
    // in the tray stays there.
    if (session.IsPlaying()) {
        if (!hiddenForPlayback && session.Settings().hideWhilePlaying && !outOfSight) {
            hiddenForPlayback = true;
            ShowWindow(false);
        }
    } else if (std::exchange(hiddenForPlayback, false)) {
        ShowWindow(true);
    }
    if (!tray) {
        return;
    }
    TrayState state = TrayState::Idle;
    if (session.IsPaused()) {
        state = TrayState::Paused;
    } else if (session.IsRecording()) {
        state = TrayState::Recording;
    } else if (session.IsPlaying()) {
        state = TrayState::Playing;
    }
    const wxString status = statusLabel->GetLabel();
    tray->Show(state, status.empty() ? wxString(Version::kProgramName) : status);
}

void MainFrame::NotifyPlaybackEnd(PlaybackEnd end, const wxString& reason) {
    wxString message = reason;
    if (message.empty()) {
        message = end == PlaybackEnd::Completed ? _("The playback has finished.")
                  : end == PlaybackEnd::TargetClosed
                      ? _("The playback stopped because the target window was closed.")
                      : _("The playback was stopped.");
    }
    dialogs.Notify(message, Version::kProgramName);
}
