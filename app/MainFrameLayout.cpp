#include "app/ActionTable.h"
#include "app/MainFrame.h"
#include "app/NativeWindow.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

const wxColour kCommandText(255, 255, 255);

// The three small buttons beside or under a selector: new, rename, delete.
void AddNameButtons(wxWindow* parent, wxSizer* row, wxButton*& newButton, wxButton*& renameButton,
                    wxButton*& deleteButton) {
    const wxSize size(28, 28);
    newButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\u2795"), wxDefaultPosition, size);
    renameButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\u270E"), wxDefaultPosition, size);
    deleteButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\U0001F5D1"), wxDefaultPosition, size);
    row->Add(newButton, 0, wxRIGHT, 2);
    row->Add(renameButton, 0, wxRIGHT, 2);
    row->Add(deleteButton, 0, 0, 0);
}

} // namespace

void MainFrame::InitUI() {
    UseCompactControls();
    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          wxEmptyString, wxFONTENCODING_DEFAULT));
    const wxFont commandFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                             wxEmptyString, wxFONTENCODING_DEFAULT);

    auto* topSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);

    auto* profileBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Profile");
    profileChoice = new wxChoice(panel, wxID_ANY);
    profileBox->Add(profileChoice, 0, wxALL | wxEXPAND, 4);
    auto* profileButtons = new wxBoxSizer(wxHORIZONTAL);
    AddNameButtons(panel, profileButtons, profileNewButton, profileRenameButton,
                   profileDeleteButton);
    profileNewButton->SetToolTip("New Profile");
    profileRenameButton->SetToolTip("Rename Profile");
    profileDeleteButton->SetToolTip("Delete Profile");
    profileBox->Add(profileButtons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    leftColumn->Add(profileBox, 0, wxALL | wxEXPAND, 5);

    auto* controlsBox = new wxStaticBoxSizer(wxVERTICAL, panel, "CONTROLS");
    // One command row: the coloured command button, its greyed hotkey field, Set and Clear.
    auto addCommandRow = [&](wxAnyButton* button, const wxColour& colour, wxTextCtrl*& field,
                             int command) {
        button->SetBackgroundColour(colour);
        button->SetForegroundColour(kCommandText);
        button->SetFont(commandFont);
        field = new wxTextCtrl(panel, wxID_ANY, "(none)", wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_CENTRE);
        field->Enable(false);
        auto* setClearRow = new wxBoxSizer(wxHORIZONTAL);
        setClearRow->Add(new wxButton(panel, HOTKEY_SET_ID_BASE + command, "Set", wxDefaultPosition,
                                      wxSize(40, -1)),
                         1, wxRIGHT, 2);
        setClearRow->Add(new wxButton(panel, HOTKEY_CLEAR_ID_BASE + command, "Clear",
                                      wxDefaultPosition, wxSize(40, -1)),
                         1, wxLEFT, 2);
        controlsBox->Add(button, 0, wxEXPAND | wxTOP, 6);
        controlsBox->Add(field, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
        controlsBox->Add(setClearRow, 0, wxEXPAND | wxBOTTOM, 4);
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
        addCommandRow(new wxButton(panel, row.command, row.label), row.colour, this->*row.field,
                      row.command);
    }
    loopToggle = new wxToggleButton(panel, CMD_LOOP, "[ LOOP ]");
    addCommandRow(loopToggle, wxColour(138, 43, 226), loopHotkeyField, CMD_LOOP);

    loopStatusLabel = new wxStaticText(panel, wxID_ANY, "Loop: Inactive");
    controlsBox->Add(loopStatusLabel, 0, wxEXPAND | wxTOP, 2);
    targetLabel = new wxStaticText(panel, wxID_ANY, "Target: (none)", wxDefaultPosition,
                                   wxDefaultSize, wxST_ELLIPSIZE_END);
    controlsBox->Add(targetLabel, 0, wxEXPAND | wxTOP, 15);
    auto* pickButton = new wxButton(panel, wxID_ANY, "[ PICK WINDOW ]");
    pickButton->Bind(wxEVT_BUTTON, AfterRecording(&MainFrame::OnPick));
    controlsBox->Add(pickButton, 0, wxEXPAND | wxTOP, 5);
    leftColumn->Add(controlsBox, 1, wxALL | wxEXPAND, 5);

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* sequenceBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Sequence");
    auto* sequenceRow = new wxBoxSizer(wxHORIZONTAL);
    sequenceChoice = new wxChoice(panel, wxID_ANY);
    sequenceRow->Add(sequenceChoice, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    AddNameButtons(panel, sequenceRow, sequenceNewButton, sequenceRenameButton,
                   sequenceDeleteButton);
    sequenceBox->Add(sequenceRow, 0, wxALL | wxEXPAND, 4);
    rightColumn->Add(sequenceBox, 0, wxALL | wxEXPAND, 5);

    actionTable = new wxDataViewCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxDV_ROW_LINES | wxDV_SINGLE);
    actionModel = AttachActionTable(*actionTable);
    rightColumn->Add(actionTable, 1, wxALL | wxEXPAND, 5);

    topSizer->Add(leftColumn, 0, wxEXPAND, 0);
    topSizer->Add(rightColumn, 1, wxEXPAND, 0);
    panel->SetSizer(topSizer);
}
