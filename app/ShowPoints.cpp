#include "app/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/dataview.h>
#include <wx/sizer.h>

void MainFrame::AddShowPointsBox(wxWindow* parent, wxSizer* row) {
    showPointsBox = new wxCheckBox(parent, wxID_ANY, _("Show points"));
    showPointsBox->SetToolTip(_("Draw the selected rows over the target window, or the whole "
                                "sequence when no row is selected. Clicks go through the marks."));
    row->Add(showPointsBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    showPointsBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowPoints(); });
    actionTable->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& event) {
        ShowPoints();
        event.Skip();
    });
}

void MainFrame::ShowPoints() {
    if (showPointsBox == nullptr) {
        return;
    }
    // The marks would hide what a recording or a pick aims at, and move under a playback.
    const bool shown = showPointsBox->GetValue() && !session.IsRecording() &&
                       !session.IsPlaying() && !session.IsPicking();
    if (!points.Update(shown, session.Target(), session.Sequence().actions,
                       shown ? SelectedRows() : RowSet{})) {
        showPointsBox->SetValue(false);
        dialogs.ShowMessage(_("The points cannot be shown over the target window: the system "
                              "refused the window that draws them."),
                            _("Show points"));
    }
}
