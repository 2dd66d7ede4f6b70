#pragma once

// The dialog that sets a wait: the colour (for a colour wait), the tolerance, the time-out and
// what a time-out does, and the shift (for an image wait), beside a preview of what it waits
// for. OK with a value out of its range leaves it open, the reason shown under the fields.

#include "model/Waits.h"

#include <wx/dialog.h>

class wxChoice;
class wxColourPickerCtrl;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class WaitDialog final : public wxDialog {
public:
    WaitDialog(wxWindow* parent, const MouseAction& wait, const wxString& caption);

    // The settings as confirmed with OK.
    const WaitSettings& Settings() const { return settings; }

    // The controls, for tests; the colour picker only for a colour wait, the shift's field only
    // for an image wait (null otherwise).
    wxColourPickerCtrl* ColourPicker() const { return colourPicker; }
    wxTextCtrl& ToleranceField() const { return *toleranceField; }
    wxTextCtrl& TimeoutField() const { return *timeoutField; }
    wxTextCtrl* ShiftField() const { return shiftField; }
    wxChoice& OutcomeChoice() const { return *outcomeChoice; }
    const wxStaticBitmap& Preview() const { return *preview; }
    // The reason shown under the fields, empty while none is.
    const wxStaticText& ReasonLabel() const { return *reason; }

private:
    wxTextCtrl* AddField(wxSizer& grid, const wxString& label, std::int32_t value,
                         const wxString& tip);
    void ShowPreview();
    void OnOk(wxCommandEvent& event);
    // Why the fields cannot be taken, "" when they can; `settings` then holds them.
    wxString Read();

    MouseAction wait;
    WaitSettings settings;
    wxColourPickerCtrl* colourPicker = nullptr;
    wxTextCtrl* toleranceField = nullptr;
    wxTextCtrl* timeoutField = nullptr;
    wxTextCtrl* shiftField = nullptr;
    wxChoice* outcomeChoice = nullptr;
    wxStaticBitmap* preview = nullptr;
    wxStaticText* reason = nullptr;
};
