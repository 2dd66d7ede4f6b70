#include "app/Selectors.h"

#include <wx/choice.h>

void FillSelector(wxChoice& choice, const wxArrayString& entries, const std::string& current) {
    choice.Set(entries);
    const wxString wanted = wxString::FromUTF8(current);
    int index = choice.FindString(wanted, true);
    if (index == wxNOT_FOUND) {
        index = choice.FindString(wanted, false);
    }
    choice.SetSelection(index);
}

std::string SelectedName(const wxChoice& choice) {
    const int index = choice.GetSelection();
    return index == wxNOT_FOUND ? std::string() : choice.GetString(index).utf8_string();
}
