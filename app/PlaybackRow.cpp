#include "app/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <iterator>

namespace {

// How often the status line looks at a recording or playback under way.
constexpr int kStatusPollMs = 100;

wxString SpeedLabel(double speed) {
    return wxString::FromCDouble(speed) + wxString::FromUTF8(u8"\u00D7");
}

} // namespace

void MainFrame::AddPlaybackRow(wxWindow* parent, wxSizer* column) {
    const auto dip = [parent](int pixels) { return parent->FromDIP(pixels); };
    // GTK's spin control, with its two buttons beside the number, leaves no room for all three
    // on one line: they wrap there, and the status line stays below them.
    auto* row = new wxWrapSizer(wxHORIZONTAL);
    recordKeysBox = new wxCheckBox(parent, wxID_ANY, "Record keys");
    row->Add(recordKeysBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    // A label and its control wrap together.
    auto* speedPair = new wxBoxSizer(wxHORIZONTAL);
    speedPair->Add(new wxStaticText(parent, wxID_ANY, "Speed"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(3));
    speedChoice = new wxChoice(parent, wxID_ANY);
    for (double speed : kPlaybackSpeeds) {
        speedChoice->Append(SpeedLabel(speed));
    }
    speedPair->Add(speedChoice, 0, wxALIGN_CENTER_VERTICAL, 0);
    row->Add(speedPair, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));

    auto* repeatPair = new wxBoxSizer(wxHORIZONTAL);
    repeatPair->Add(new wxStaticText(parent, wxID_ANY, "Repeat"), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(3));
    repeatSpin = new wxSpinCtrl(parent, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 1, kMaxRepeat, 1);
    repeatPair->Add(repeatSpin, 0, wxALIGN_CENTER_VERTICAL, 0);
    row->Add(repeatPair, 0, wxALIGN_CENTER_VERTICAL, 0);
    column->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, dip(5));

    // Its text changes several times a second: a fixed size spares the layout.
    statusLabel = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    statusLabel->SetMinSize(wxSize(-1, statusLabel->GetCharHeight()));
    column->Add(statusLabel, 0, wxALL | wxEXPAND, dip(5));

    recordKeysBox->Bind(wxEVT_CHECKBOX, Guarded(&MainFrame::OnRecordKeys));
    speedChoice->Bind(wxEVT_CHOICE, Guarded(&MainFrame::OnSpeed));
    repeatSpin->Bind(wxEVT_SPINCTRL, Guarded(&MainFrame::OnRepeat));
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

void MainFrame::UpdatePlaybackControls() {
    const ProfileSettings& settings = session.Settings();
    recordKeysBox->SetValue(settings.recordKeys);
    const auto speed = std::find(std::begin(kPlaybackSpeeds), std::end(kPlaybackSpeeds),
                                 NearestPlaybackSpeed(settings.speed));
    speedChoice->SetSelection(static_cast<int>(speed - std::begin(kPlaybackSpeeds)));
    repeatSpin->SetValue(settings.repeat);
}

void MainFrame::ShowStatus() {
    const wxString text = wxString::FromUTF8(session.StatusText());
    if (statusLabel->GetLabel() != text) {
        statusLabel->SetLabel(text);
    }
    if (text.empty()) {
        statusTimer.Stop();
    } else if (!statusTimer.IsRunning()) {
        statusTimer.Start(kStatusPollMs);
    }
}
