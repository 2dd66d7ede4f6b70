#include "app/NameDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

NameDialog::NameDialog(wxWindow* parent, const wxString& prompt, const wxString& caption,
                       const wxString& initialText, NameCheck check)
    : wxDialog(parent, wxID_ANY, caption), check(std::move(check)) {
    field = new wxTextCtrl(this, wxID_ANY, initialText);
    reason = new wxStaticText(this, wxID_ANY, wxString());
    reason->SetForegroundColour(*wxRED);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, prompt), wxSizerFlags().Border());
    column->Add(field, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    column->Add(reason, wxSizerFlags().Expand().Border());
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    // A field wide enough for a long name, and room for most reasons on one line.
    column->SetMinSize(FromDIP(wxSize(400, -1)));
    SetSizerAndFit(column);
    CentreOnParent();
    field->SetFocus();
    field->SelectAll();
    Bind(wxEVT_BUTTON, &NameDialog::OnOk, this, wxID_OK);
}

wxString NameDialog::Value() const {
    return field->GetValue();
}

void NameDialog::OnOk(wxCommandEvent&) {
    const wxString refusal = check(Value());
    if (refusal.empty()) {
        EndDialog(wxID_OK);
        return;
    }
    reason->SetLabelText(refusal);
    reason->Wrap(field->GetSize().GetWidth());
    GetSizer()->SetSizeHints(this);
    field->SetFocus();
}
