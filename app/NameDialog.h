#pragma once

// The dialog in which a person names a profile or sequence. It stays open until the name passes
// its check or the person cancels; a refused name stays in the field with the reason under it.

#include "app/Dialogs.h"

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class NameDialog final : public wxDialog {
public:
    NameDialog(wxWindow* parent, const wxString& prompt, const wxString& caption,
               const wxString& initialText, NameCheck check);

    wxString Value() const;
    wxTextCtrl& Field() const { return *field; }
    // The reason shown under the field, empty while none is.
    const wxStaticText& ReasonLabel() const { return *reason; }

private:
    void OnOk(wxCommandEvent& event);

    NameCheck check;
    wxTextCtrl* field = nullptr;
    wxStaticText* reason = nullptr;
};
