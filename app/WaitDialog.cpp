#include "app/WaitDialog.h"

#include "app/WaitPreview.h"
#include "model/SequenceEdits.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The preview's side: a new picture's 32 pixels, each drawn three times as large.
constexpr int kPreviewSide = 3 * kWaitPatchSide + 2;

struct Limit {
    std::int32_t WaitSettings::*member;
    std::int32_t lowest;
    std::int32_t highest;
    const char* refusal;
};

const Limit kTolerance{&WaitSettings::tolerance, 0, kMaxWaitTolerance,
                       wxTRANSLATE("Tolerance must be a whole number from 0 to 255.")};
const Limit kTimeout{&WaitSettings::timeoutMs, kMinWaitTimeoutMs, kMaxWaitTimeoutMs,
                     wxTRANSLATE("Time-out must be a whole number of milliseconds from 100 to "
                                 "3600000.")};
const Limit kShift{&WaitSettings::shift, 0, kMaxWaitShift,
                   wxTRANSLATE("Shift must be a whole number of pixels from 0 to 32.")};

wxColour ColourOf(std::uint32_t rgb) {
    return wxColour(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                    static_cast<unsigned char>(rgb));
}

// As the file keeps it, 0xRRGGBB; the toolkit packs its colours the other way round.
std::uint32_t RgbOf(const wxColour& colour) {
    return std::uint32_t{colour.Red()} << 16 | std::uint32_t{colour.Green()} << 8 | colour.Blue();
}

} // namespace

WaitDialog::WaitDialog(wxWindow* parent, const MouseAction& wait, const wxString& caption)
    : wxDialog(parent, wxID_ANY, caption), wait(wait), settings(SettingsOf(wait)) {
    const bool colour = wait.type == static_cast<std::int32_t>(ActionType::WaitColour);
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 6)));
    grid->AddGrowableCol(1);
    if (colour) {
        grid->Add(new wxStaticText(this, wxID_ANY, _("Colour:")), wxSizerFlags().CentreVertical());
        colourPicker = new wxColourPickerCtrl(this, wxID_ANY, ColourOf(settings.colour));
        colourPicker->SetToolTip(_("The colour to wait for at the point"));
        colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) {
            this->wait.colour = RgbOf(colourPicker->GetColour());
            ShowPreview();
        });
        grid->Add(colourPicker);
    }
    toleranceField = AddField(*grid, _("Tolerance:"), settings.tolerance,
                              _("How far each of red, green and blue may be off, 0 to 255"));
    timeoutField = AddField(*grid, _("Time-out (ms):"), settings.timeoutMs,
                            _("How long to wait at most, 100 to 3600000 milliseconds"));
    if (!colour) {
        // TRANSLATORS: how far an awaited image may have moved, in pixels.
        shiftField = AddField(*grid, _("Shift (px):"), settings.shift,
                              _("How far the image may have moved either way, 0 to 32 pixels"));
    }
    grid->Add(new wxStaticText(this, wxID_ANY, _("On time-out:")), wxSizerFlags().CentreVertical());
    const wxString outcomes[] = {_("End the playback"), _("Go on with the next action")};
    outcomeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 WXSIZEOF(outcomes), outcomes);
    outcomeChoice->SetSelection(settings.continueOnTimeout ? 1 : 0);
    outcomeChoice->SetToolTip(_("What the playback does when the wait sees nothing in time"));
    grid->Add(outcomeChoice, wxSizerFlags().Expand());

    preview = new wxStaticBitmap(this, wxID_ANY, wxBitmap());
    preview->SetToolTip(colour ? _("The colour waited for") : _("The image waited for"));
    ShowPreview();
    reason = new wxStaticText(this, wxID_ANY, wxString());
    reason->SetForegroundColour(*wxRED);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(preview, wxSizerFlags().Border(wxRIGHT));
    row->Add(grid, wxSizerFlags(1));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, wxSizerFlags().Expand().Border());
    column->Add(reason, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    SetSizerAndFit(column);
    CentreOnParent();
    toleranceField->SetFocus();
    Bind(wxEVT_BUTTON, &WaitDialog::OnOk, this, wxID_OK);
}

wxTextCtrl* WaitDialog::AddField(wxSizer& grid, const wxString& label, std::int32_t value,
                                 const wxString& tip) {
    grid.Add(new wxStaticText(this, wxID_ANY, label), wxSizerFlags().CentreVertical());
    auto* field = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", value));
    field->SetToolTip(tip);
    grid.Add(field, wxSizerFlags().Expand());
    return field;
}

void WaitDialog::ShowPreview() {
    preview->SetBitmap(WaitPreview(wait, FromDIP(kPreviewSide)));
}

wxString WaitDialog::Read() {
    WaitSettings read = settings;
    const std::pair<wxTextCtrl*, const Limit*> fields[] = {
        {toleranceField, &kTolerance}, {timeoutField, &kTimeout}, {shiftField, &kShift}};
    for (const auto& [field, limit] : fields) {
        if (field == nullptr) {
            continue;
        }
        const std::optional<std::int32_t> value =
            ParseWholeNumber(field->GetValue().utf8_string(), limit->lowest, limit->highest);
        if (!value) {
            field->SetFocus();
            return wxGetTranslation(limit->refusal);
        }
        read.*(limit->member) = *value;
    }
    if (colourPicker != nullptr) {
        read.colour = RgbOf(colourPicker->GetColour());
    }
    read.continueOnTimeout = outcomeChoice->GetSelection() == 1;
    settings = read;
    return wxString();
}

void WaitDialog::OnOk(wxCommandEvent&) {
    const wxString refusal = Read();
    if (refusal.empty()) {
        EndDialog(wxID_OK);
        return;
    }
    reason->SetLabelText(refusal);
    reason->Wrap(GetClientSize().GetWidth() - 2 * FromDIP(10));
    GetSizer()->SetSizeHints(this);
}
