#include "app/MainFrame.h"
#include "model/Translation.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cursor.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// How often the status line looks at a recording or playback under way.
constexpr int kStatusPollMs = 100;

wxString SpeedLabel(double speed) {
    return wxString::FromCDouble(speed) + wxString::FromUTF8(u8"\u00D7");
}

// A control between its label and its unit, which wrap together and share its tooltip.
wxSizer* LabelledField(wxWindow* parent, const wxString& label, wxWindow* control,
                       const wxString& tip, const wxString& unit = {}) {
    const int gap = parent->FromDIP(3);
    auto* pair = new wxBoxSizer(wxHORIZONTAL);
    auto* labelText = new wxStaticText(parent, wxID_ANY, label);
    pair->Add(labelText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pair->Add(control, 0, wxALIGN_CENTER_VERTICAL, 0);
    std::vector<wxWindow*> tipped = {labelText, control};
    if (!unit.empty()) {
        auto* unitText = new wxStaticText(parent, wxID_ANY, unit);
        pair->Add(unitText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
        tipped.push_back(unitText);
    }
    for (wxWindow* window : tipped) {
        window->SetToolTip(tip);
    }
    return pair;
}

} // namespace

void MainFrame::AddPlaybackRow(wxWindow* parent, wxSizer* column) {
    const auto dip = [parent](int pixels) { return parent->FromDIP(pixels); };
    // GTK's spin control, with its two buttons beside the number, leaves no room for all three
    // on one line: they wrap there, and the status line stays below them.
    auto* row = new wxWrapSizer(wxHORIZONTAL);
    recordKeysBox = new wxCheckBox(parent, wxID_ANY, _("Record keys"));
    recordKeysBox->SetToolTip(_("Also record the keys typed into the target window."));
    row->Add(recordKeysBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    AddShowPointsBox(parent, row);
    speedChoice = new wxChoice(parent, wxID_ANY);
    for (double speed : kPlaybackSpeeds) {
        speedChoice->Append(SpeedLabel(speed));
    }
    row->Add(LabelledField(parent, _("Speed"), speedChoice,
                           _("How fast to play: at 2x every delay is half as long.")),
             0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));

    repeatSpin = new wxSpinCtrl(parent, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 1, kMaxRepeat, 1);
    row->Add(
        LabelledField(parent, _("Repeat"), repeatSpin,
                      _("How many times to play the sequence; [ LOOP ] plays it until stopped.")),
        0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    // Beside Repeat, whose line has room for it where the pacing line has none.
    hideWhilePlayingBox = new wxCheckBox(parent, wxID_ANY, _("Hide while playing"));
    hideWhilePlayingBox->SetToolTip(_("Hide the window while a playback runs; it comes back at "
                                      "the end, and the tray icon shows what runs meanwhile."));
    row->Add(hideWhilePlayingBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    column->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, dip(5));

    // How a playback is paced: its own line, so that the line above keeps its look.
    auto* pacing = new wxWrapSizer(wxHORIZONTAL);
    clicksOnlyBox = new wxCheckBox(parent, wxID_ANY, _("Clicks only"));
    clicksOnlyBox->SetToolTip(_("Leave out the moves: the pointer jumps to each click and wheel "
                                "turn, on its recorded time."));
    pacing->Add(clicksOnlyBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    stopOnUserInputBox = new wxCheckBox(parent, wxID_ANY, _("Stop when I move the mouse"));
    stopOnUserInputBox->SetToolTip(_("Stop the playback as soon as you move the mouse yourself; "
                                     "the moves of the playback do not count."));
    pacing->Add(stopOnUserInputBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    repeatGapSpin = new wxSpinCtrl(parent, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, 0, kMaxRepeatGapMs, 0);
    pacing->Add(LabelledField(parent, _("Pause between repeats"), repeatGapSpin,
                              _("How long to wait after each pass before the next one starts."),
                              // TRANSLATORS: milliseconds.
                              _("ms")),
                0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    jitterSpin = new wxSpinCtrl(parent, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, kMaxJitterPercent, 0);
    pacing->Add(LabelledField(parent, wxString::FromUTF8(Tr(u8"Vary delays by \u00B1")), jitterSpin,
                              _("Make each delay up to this much shorter or longer, at random, so "
                                "that no two passes keep the same rhythm. The file keeps the "
                                "recorded delays."),
                              "%"),
                0, wxALIGN_CENTER_VERTICAL, 0);
    column->Add(pacing, 0, wxLEFT | wxRIGHT | wxEXPAND, dip(5));

    // Its text changes several times a second: a fixed size spares the layout.
    statusLabel = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    statusLabel->SetMinSize(wxSize(-1, statusLabel->GetCharHeight()));
    statusLabel->SetToolTip(_("What Tapwright++ is doing now."));
    column->Add(statusLabel, 0, wxALL | wxEXPAND, dip(5));

    recordKeysBox->Bind(wxEVT_CHECKBOX, Guarded(&MainFrame::OnRecordKeys));
    speedChoice->Bind(wxEVT_CHOICE, Guarded(&MainFrame::OnSpeed));
    repeatSpin->Bind(wxEVT_SPINCTRL, Guarded(&MainFrame::OnRepeat));
    clicksOnlyBox->Bind(wxEVT_CHECKBOX, Guarded(&MainFrame::OnClicksOnly));
    stopOnUserInputBox->Bind(wxEVT_CHECKBOX, Guarded(&MainFrame::OnStopOnUserInput));
    hideWhilePlayingBox->Bind(wxEVT_CHECKBOX, Guarded(&MainFrame::OnHideWhilePlaying));
    repeatGapSpin->Bind(wxEVT_SPINCTRL, Guarded(&MainFrame::OnRepeatGap));
    jitterSpin->Bind(wxEVT_SPINCTRL, Guarded(&MainFrame::OnJitter));
    // A timer with an owner sends its ticks to the owner, not to itself.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnStatusPoll(); }, statusTimer.GetId());
}

void MainFrame::OnStatusPoll() {
    session.WatchHooks();
    ShowStatus();
}

void MainFrame::OnRecordKeys(wxCommandEvent&) {
    TellSettingsSave(session.SetRecordKeys(recordKeysBox->GetValue()));
}

void MainFrame::OnSpeed(wxCommandEvent&) {
    const int selection = speedChoice->GetSelection();
    if (selection >= 0 && selection < static_cast<int>(std::size(kPlaybackSpeeds))) {
        TellSettingsSave(session.SetSpeed(kPlaybackSpeeds[selection]));
    }
}

void MainFrame::OnRepeat(wxSpinEvent&) {
    TellSettingsSave(session.SetRepeat(repeatSpin->GetValue()));
}

void MainFrame::OnClicksOnly(wxCommandEvent&) {
    TellSettingsSave(session.SetClicksOnly(clicksOnlyBox->GetValue()));
}

void MainFrame::OnStopOnUserInput(wxCommandEvent&) {
    TellSettingsSave(session.SetStopOnUserInput(stopOnUserInputBox->GetValue()));
}

void MainFrame::OnRepeatGap(wxSpinEvent&) {
    TellSettingsSave(session.SetRepeatGap(repeatGapSpin->GetValue()));
}

void MainFrame::OnJitter(wxSpinEvent&) {
    TellSettingsSave(session.SetJitter(jitterSpin->GetValue()));
}

void MainFrame::UpdatePlaybackControls() {
    const ProfileSettings& settings = session.Settings();
    recordKeysBox->SetValue(settings.recordKeys);
    const auto speed = std::find(std::begin(kPlaybackSpeeds), std::end(kPlaybackSpeeds),
                                 NearestPlaybackSpeed(settings.speed));
    speedChoice->SetSelection(static_cast<int>(speed - std::begin(kPlaybackSpeeds)));
    repeatSpin->SetValue(settings.repeat);
    clicksOnlyBox->SetValue(settings.clicksOnly);
    repeatGapSpin->SetValue(settings.repeatGapMs);
    jitterSpin->SetValue(settings.jitterPercent);
    stopOnUserInputBox->SetValue(settings.stopOnUserInput);
    hideWhilePlayingBox->SetValue(settings.hideWhilePlaying);
}

void MainFrame::ShowStatus() {
    wxString text = wxString::FromUTF8(session.StatusText());
    if (session.ShowsRecordingCount()) {
        text += L" \u00B7 " + CheckpointHint();
    }
    if (statusLabel->GetLabel() != text) {
        statusLabel->SetLabel(text);
    }
    ShowRunningState();
    ShowTray();
    // A notice left after a recording stays as it is: only what runs changes by itself.
    if (!session.IsRecording() && !session.IsPlaying()) {
        statusTimer.Stop();
    } else if (!statusTimer.IsRunning()) {
        statusTimer.Start(kStatusPollMs);
    }
    if (crosshairShown != session.IsPicking()) {
        crosshairShown = session.IsPicking();
        wxSetCursor(crosshairShown ? wxCursor(wxCURSOR_CROSS) : wxNullCursor);
    }
}
