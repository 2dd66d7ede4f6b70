#include "app/ActionTable.h"
#include "app/MainFrame.h"
#include "app/NativeWindow.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>

namespace {

const wxColour kCommandText(255, 255, 255);
// The frame's size at 100 %; every fixed size and border below is in the same device-independent
// pixels.
const wxSize kFrameSize(500, 860);

// The three small buttons beside or under a selector: new, rename, delete.
void AddNameButtons(wxWindow* parent, wxSizer* row, wxButton*& newButton, wxButton*& renameButton,
                    wxButton*& deleteButton) {
    const wxSize size = parent->FromDIP(wxSize(28, 28));
    newButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\u2795"), wxDefaultPosition, size);
    renameButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\u270E"), wxDefaultPosition, size);
    deleteButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\U0001F5D1"), wxDefaultPosition, size);
    row->Add(newButton, 0, wxRIGHT, parent->FromDIP(2));
    row->Add(renameButton, 0, wxRIGHT, parent->FromDIP(2));
    row->Add(deleteButton, 0, 0, 0);
}

} // namespace

wxRect DisplayWorkArea(const wxWindow& window) {
    return wxDisplay(&window).GetClientArea();
}

void MainFrame::InitUI() {
    UseCompactControls();
    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          wxEmptyString, wxFONTENCODING_DEFAULT));
    const wxFont commandFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                             wxEmptyString, wxFONTENCODING_DEFAULT);
    const auto dip = [panel](int pixels) { return panel->FromDIP(pixels); };

    auto* topSizer = new wxBoxSizer(wxHORIZONTAL);
    // The left column scrolls, and shows a scroll bar, only where the frame is shorter than its
    // rows (FitToDisplay).
    leftPane = new wxScrolledWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxVSCROLL | wxTAB_TRAVERSAL);
    leftPane->SetScrollRate(0, dip(10));
    leftPane->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    leftPane->SetFont(panel->GetFont());
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);

    // The boxes' controls are their children: GTK scrolls them only so.
    auto* profileBox = new wxStaticBoxSizer(wxVERTICAL, leftPane, "Profile");
    profileChoice = new wxChoice(profileBox->GetStaticBox(), wxID_ANY);
    profileBox->Add(profileChoice, 0, wxALL | wxEXPAND, dip(4));
    auto* profileButtons = new wxBoxSizer(wxHORIZONTAL);
    AddNameButtons(profileBox->GetStaticBox(), profileButtons, profileNewButton,
                   profileRenameButton, profileDeleteButton);
    profileNewButton->SetToolTip("New Profile");
    profileRenameButton->SetToolTip("Rename Profile");
    profileDeleteButton->SetToolTip("Delete Profile");
    profileBox->Add(profileButtons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, dip(4));
    leftColumn->Add(profileBox, 0, wxALL | wxEXPAND, dip(5));

    auto* controlsBox = new wxStaticBoxSizer(wxVERTICAL, leftPane, "CONTROLS");
    wxWindow* const controls = controlsBox->GetStaticBox();
    // One command row: the coloured command button, its greyed hotkey field, Set and Clear.
    auto addCommandRow = [&](wxAnyButton* button, const wxColour& colour, wxTextCtrl*& field,
                             int command) {
        button->SetBackgroundColour(colour);
        button->SetForegroundColour(kCommandText);
        button->SetFont(commandFont);
        field = new wxTextCtrl(controls, wxID_ANY, "(none)", wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_CENTRE);
        field->Enable(false);
        auto* setClearRow = new wxBoxSizer(wxHORIZONTAL);
        setClearRow->Add(new wxButton(controls, HOTKEY_SET_ID_BASE + command, "Set",
                                      wxDefaultPosition, wxSize(dip(40), -1)),
                         1, wxRIGHT, dip(2));
        setClearRow->Add(new wxButton(controls, HOTKEY_CLEAR_ID_BASE + command, "Clear",
                                      wxDefaultPosition, wxSize(dip(40), -1)),
                         1, wxLEFT, dip(2));
        controlsBox->Add(button, 0, wxEXPAND | wxTOP, dip(6));
        controlsBox->Add(field, 0, wxEXPAND | wxTOP | wxBOTTOM, dip(2));
        controlsBox->Add(setClearRow, 0, wxEXPAND | wxBOTTOM, dip(4));
    };
    struct PushRow {
        const char* label;
        wxColour colour;
        wxTextCtrl* MainFrame::*field;
        int command;
    };
    const PushRow pushRows[] = {
        {"[ RECORD ]", wxColour(255, 0, 127), &MainFrame::recordHotkeyField, CMD_RECORD},
        {"[ PLAY ]", wxColour(30, 200, 30), &MainFrame::playHotkeyField, CMD_PLAY},
        {"[ PAUSE ]", wxColour(255, 128, 0), &MainFrame::pauseHotkeyField, CMD_PAUSE},
        {"[ STOP ]", wxColour(250, 30, 30), &MainFrame::stopHotkeyField, CMD_STOP},
        {"[ RESTART ]", wxColour(30, 144, 255), &MainFrame::restartHotkeyField, CMD_RESTART},
    };
    for (const PushRow& row : pushRows) {
        addCommandRow(new wxButton(controls, row.command, row.label), row.colour, this->*row.field,
                      row.command);
    }
    loopToggle = new wxToggleButton(controls, CMD_LOOP, "[ LOOP ]");
    addCommandRow(loopToggle, wxColour(138, 43, 226), loopHotkeyField, CMD_LOOP);

    loopStatusLabel = new wxStaticText(controls, wxID_ANY, "Loop: Inactive");
    controlsBox->Add(loopStatusLabel, 0, wxEXPAND | wxTOP, dip(2));
    targetLabel = new wxStaticText(controls, wxID_ANY, "Target: (none)", wxDefaultPosition,
                                   wxDefaultSize, wxST_ELLIPSIZE_END);
    controlsBox->Add(targetLabel, 0, wxEXPAND | wxTOP, dip(15));
    auto* pickButton = new wxButton(controls, wxID_ANY, "[ PICK WINDOW ]");
    pickButton->Bind(wxEVT_BUTTON, AfterRecording(&MainFrame::OnPick));
    controlsBox->Add(pickButton, 0, wxEXPAND | wxTOP, dip(5));
    leftColumn->Add(controlsBox, 1, wxALL | wxEXPAND, dip(5));
    leftPane->SetSizer(leftColumn);
    // GTK lays the rows out before the frame has its size; at their full height, no box is
    // squeezed below its borders.
    leftPane->FitInside();

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* sequenceBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Sequence");
    auto* sequenceRow = new wxBoxSizer(wxHORIZONTAL);
    sequenceChoice = new wxChoice(panel, wxID_ANY);
    sequenceRow->Add(sequenceChoice, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, dip(4));
    AddNameButtons(panel, sequenceRow, sequenceNewButton, sequenceRenameButton,
                   sequenceDeleteButton);
    sequenceBox->Add(sequenceRow, 0, wxALL | wxEXPAND, dip(4));
    rightColumn->Add(sequenceBox, 0, wxALL | wxEXPAND, dip(5));

    // Above the table, not over it: on GTK the table's rows would cover it.
    tableHint = new wxStaticText(panel, wxID_ANY, "1. [ PICK WINDOW ] 2. [ RECORD ] 3. [ PLAY ]");
    rightColumn->Add(tableHint, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, dip(5));
    actionTable = new wxDataViewCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxDV_ROW_LINES | wxDV_MULTIPLE);
    actionModel = AttachActionTable(*actionTable, os);
    rightColumn->Add(actionTable, 1, wxALL | wxEXPAND, dip(5));
    AddPlaybackRow(panel, rightColumn);

    topSizer->Add(leftPane, 0, wxEXPAND, 0);
    topSizer->Add(rightColumn, 1, wxEXPAND, 0);
    panel->SetSizer(topSizer);
}

void MainFrame::FitToDisplay() {
    // The height of the work area is all a frame may take; only then does the left column
    // scroll.
    const wxRect area = workArea(*this);
    wxSize size = FromDIP(kFrameSize);
    size.y = std::min(size.y, area.height);
    fittedHeight = size.y;
    SetSize(size);
    if (GetRect().GetBottom() > area.GetBottom()) {
        Move(GetPosition().x, std::max(area.y, area.GetBottom() + 1 - size.y));
    }

    // A scrolling column is widened by its scroll bar, which would otherwise cover the right
    // edge of its rows.
    const wxSize rows = leftPane->GetSizer()->GetMinSize();
    const bool scrolls = rows.y > GetClientSize().y;
    leftPane->ShowScrollbars(wxSHOW_SB_NEVER, scrolls ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER);
    leftPane->SetMinSize(
        wxSize(scrolls ? rows.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, leftPane) : -1, -1));
    Layout();
    leftPane->GetParent()->Layout();
    leftPane->FitInside();
}
