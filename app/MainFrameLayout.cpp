#include "app/ActionTable.h"
#include "app/CommandColours.h"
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
#include <wx/translation.h>

#include <algorithm>

namespace {

const wxColour kCommandText(255, 255, 255);
// The frame's size at 100 %; every fixed size and border below is in the same device-independent
// pixels.
const wxSize kFrameSize(500, 860);
// A hotkey field beside its Set and Clear: its least width, and the room its margins and border
// take on either toolkit.
constexpr int kLeastFieldWidth = 64;
constexpr int kFieldMargins = 24;

// What each command button does, by command.
const char* const kCommandTips[] = {
    wxTRANSLATE("Start recording clicks and moves over the target window. Press again to stop and "
                "save."),
    wxTRANSLATE("Play the sequence into the target window."),
    wxTRANSLATE("Pause the recording or the playback; press again to go on."),
    wxTRANSLATE("Stop the playback, or stop and save the recording."),
    wxTRANSLATE("Play the sequence again from its first action."),
    wxTRANSLATE("Play the sequence over and over until it is stopped."),
    wxTRANSLATE("While recording, record a wait for the image around the pointer: the playback "
                "holds there until the target shows it again."),
};

// The tooltips of the three buttons that make, rename and delete a profile or a sequence.
struct NameButtonTips {
    wxString make;
    wxString rename;
    wxString remove;
};

// The three small buttons beside or under a selector: new, rename, delete.
void AddNameButtons(wxWindow* parent, wxSizer* row, const NameButtonTips& tips,
                    wxButton*& newButton, wxButton*& renameButton, wxButton*& deleteButton) {
    const wxSize size = parent->FromDIP(wxSize(28, 28));
    newButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\u2795"), wxDefaultPosition, size);
    renameButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\u270E"), wxDefaultPosition, size);
    deleteButton =
        new wxButton(parent, wxID_ANY, wxString::FromUTF8(u8"\U0001F5D1"), wxDefaultPosition, size);
    newButton->SetToolTip(tips.make);
    renameButton->SetToolTip(tips.rename);
    deleteButton->SetToolTip(tips.remove);
    row->Add(newButton, 0, wxRIGHT, parent->FromDIP(2));
    row->Add(renameButton, 0, wxRIGHT, parent->FromDIP(2));
    row->Add(deleteButton, 0, 0, 0);
}

// At least `least` wide, and wide enough for the label with `edges` beside it in the button's
// font: a translation may be longer than the English label that the sizes were chosen for.
void FitLabel(wxAnyButton& button, int least, int edges) {
    const int label = button.GetTextExtent(button.GetLabel()).x + edges;
    button.SetMinSize(wxSize(std::max(least, label), -1));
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
    DisableOverlayScrollBars(*leftPane);
    leftPane->SetFont(panel->GetFont());
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);

    // The boxes' controls are their children: GTK scrolls them only so.
    auto* profileBox = new wxStaticBoxSizer(wxVERTICAL, leftPane, _("Profile"));
    profileChoice = new wxChoice(profileBox->GetStaticBox(), wxID_ANY);
    profileBox->Add(profileChoice, 0, wxALL | wxEXPAND, dip(4));
    auto* profileButtons = new wxBoxSizer(wxHORIZONTAL);
    profileChoice->SetToolTip(
        _("The profile in use, with its sequences, hotkeys and playback settings."));
    AddNameButtons(profileBox->GetStaticBox(), profileButtons,
                   {_("New Profile"), _("Rename Profile"), _("Delete Profile")}, profileNewButton,
                   profileRenameButton, profileDeleteButton);
    profileBox->Add(profileButtons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, dip(4));
    leftColumn->Add(profileBox, 0, wxALL | wxEXPAND, dip(5));

    auto* controlsBox = new wxStaticBoxSizer(wxVERTICAL, leftPane, _("CONTROLS"));
    wxWindow* const controls = controlsBox->GetStaticBox();
    // One hotkey row under its header: the greyed hotkey field, Set and Clear.
    auto addHotkeyRow = [&](wxWindow* header, int command, const wxString& name,
                            wxTextCtrl*& field) {
        header->SetToolTip(wxGetTranslation(kCommandTips[command - CMD_RECORD]));
        field = new wxTextCtrl(controls, wxID_ANY, _("(none)"), wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_CENTRE);
        field->Enable(false);
        // TRANSLATORS: %s is a command, such as "[ PLAY ]" or "Checkpoint".
        field->SetToolTip(wxString::Format(_("The hotkey that runs %s from any program."), name));
        auto* setButton = new wxButton(controls, HOTKEY_SET_ID_BASE + command, _("Set"),
                                       wxDefaultPosition, wxSize(dip(40), -1));
        FitLabel(*setButton, dip(40), dip(8));
        // TRANSLATORS: %s is a command, such as "[ PLAY ]" or "Checkpoint".
        setButton->SetToolTip(
            wxString::Format(_("Press Set, then the keys that are to run %s."), name));
        auto* clearButton = new wxButton(controls, HOTKEY_CLEAR_ID_BASE + command, _("Clear"),
                                         wxDefaultPosition, wxSize(dip(40), -1));
        FitLabel(*clearButton, dip(40), dip(8));
        // TRANSLATORS: %s is a command, such as "[ PLAY ]" or "Checkpoint".
        clearButton->SetToolTip(wxString::Format(_("Remove the hotkey of %s."), name));
        auto* setClearRow = new wxBoxSizer(wxHORIZONTAL);
        setClearRow->Add(setButton, 1, wxRIGHT, dip(2));
        setClearRow->Add(clearButton, 1, wxLEFT, dip(2));
        auto* hotkeyRow = new wxBoxSizer(wxVERTICAL);
        hotkeyRow->Add(field);
        hotkeyRow->Add(setClearRow);
        hotkeyRows.push_back(hotkeyRow);
        controlsBox->Add(header, 0, wxEXPAND | wxTOP, dip(6));
        controlsBox->Add(hotkeyRow, 0, wxEXPAND);
    };
    // A command row: the coloured command button over its hotkey row.
    auto addCommandRow = [&](wxAnyButton* button, wxTextCtrl*& field) {
        const int command = button->GetId();
        button->SetBackgroundColour(CommandColour(command));
        button->SetForegroundColour(kCommandText);
        button->SetFont(commandFont);
        // Its label in the bold font, which it was not made with, and no wider: a longer
        // translation must not squeeze the table.
        FitLabel(*button, 0, dip(12));
        addHotkeyRow(button, command, button->GetLabel(), field);
    };
    // Record and Pause show their state as the loop toggle does: pressed while on.
    // TRANSLATORS: the command buttons keep their brackets and capitals: "[ AUFNEHMEN ]".
    recordToggle = new wxToggleButton(controls, CMD_RECORD, _("[ RECORD ]"));
    addCommandRow(recordToggle, recordHotkeyField);
    playButton = new wxButton(controls, CMD_PLAY, _("[ PLAY ]"));
    addCommandRow(playButton, playHotkeyField);
    pauseToggle = new wxToggleButton(controls, CMD_PAUSE, _("[ PAUSE ]"));
    addCommandRow(pauseToggle, pauseHotkeyField);
    addCommandRow(new wxButton(controls, CMD_STOP, _("[ STOP ]")), stopHotkeyField);
    restartButton = new wxButton(controls, CMD_RESTART, _("[ RESTART ]"));
    addCommandRow(restartButton, restartHotkeyField);
    loopToggle = new wxToggleButton(controls, CMD_LOOP, _("[ LOOP ]"));
    addCommandRow(loopToggle, loopHotkeyField);
    // TRANSLATORS: the command that records a wait for the image around the pointer.
    const wxString checkpoint = _("Checkpoint");
    addHotkeyRow(new wxStaticText(controls, wxID_ANY, checkpoint), CMD_CHECKPOINT, checkpoint,
                 checkpointHotkeyField);

    loopStatusLabel = new wxStaticText(controls, wxID_ANY, _("Loop: Inactive"));
    loopStatusLabel->SetToolTip(_("Whether [ LOOP ] is on."));
    controlsBox->Add(loopStatusLabel, 0, wxEXPAND | wxTOP, dip(2));
    targetLabel = new wxStaticText(controls, wxID_ANY, _("Target: (none)"), wxDefaultPosition,
                                   wxDefaultSize, wxST_ELLIPSIZE_END);
    controlsBox->Add(targetLabel, 0, wxEXPAND | wxTOP, dip(15));
    pickButton = new wxButton(controls, wxID_ANY, _("[ PICK WINDOW ]"));
    pickButton->SetToolTip(_("Press, then click the window to record into and play into."));
    pickButton->Bind(wxEVT_BUTTON, AfterRecording(&MainFrame::OnPick));
    controlsBox->Add(pickButton, 0, wxEXPAND | wxTOP, dip(5));
    leftColumn->Add(controlsBox, 1, wxALL | wxEXPAND, dip(5));
    LayOutHotkeyRows(false);
    leftPane->SetSizer(leftColumn);
    // GTK lays the rows out before the frame has its size; at their full height, no box is
    // squeezed below its borders.
    leftPane->FitInside();

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* sequenceBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Sequence"));
    auto* sequenceRow = new wxBoxSizer(wxHORIZONTAL);
    sequenceChoice = new wxChoice(panel, wxID_ANY);
    sequenceRow->Add(sequenceChoice, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, dip(4));
    sequenceChoice->SetToolTip(_("The sequence that [ RECORD ] fills and [ PLAY ] plays."));
    AddNameButtons(panel, sequenceRow,
                   {_("New Sequence"), _("Rename Sequence"), _("Delete Sequence")},
                   sequenceNewButton, sequenceRenameButton, sequenceDeleteButton);
    sequenceBox->Add(sequenceRow, 0, wxALL | wxEXPAND, dip(4));
    rightColumn->Add(sequenceBox, 0, wxALL | wxEXPAND, dip(5));

    // Above the table, not over it: on GTK the table's rows would cover it.
    tableHint = new wxStaticText(panel, wxID_ANY,
                                 // TRANSLATORS: the three steps, named by their buttons. Where
                                 // it is much wider than the English, break it into two lines
                                 // with \n.
                                 _("1. [ PICK WINDOW ] 2. [ RECORD ] 3. [ PLAY ]"));
    tableHint->SetToolTip(
        _("Pick the window to work in, record over it, then play the recording back into it."));
    rightColumn->Add(tableHint, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, dip(5));
    actionTable = new wxDataViewCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxDV_ROW_LINES | wxDV_MULTIPLE);
    actionModel = AttachActionTable(*actionTable, os);
    actionTable->SetToolTip(_("The recorded actions. Double-click an X, Y or Delay to change it; "
                              "right-click the selected rows for more."));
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

    // Where the column is taller than the frame, each hotkey row takes one line if the column
    // then fits. One-line rows widen the column at the table's expense, so where the column
    // scrolls anyway it keeps its narrow form, with a scroll bar that widens it rather than
    // covering its right edge.
    LayOutHotkeyRows(false);
    wxSize rows = leftPane->GetSizer()->GetMinSize();
    if (rows.y > GetClientSize().y) {
        LayOutHotkeyRows(true);
        const wxSize oneLine = leftPane->GetSizer()->GetMinSize();
        if (oneLine.y <= GetClientSize().y) {
            rows = oneLine;
        } else {
            LayOutHotkeyRows(false);
        }
    }
    const bool scrolls = rows.y > GetClientSize().y;
    leftPane->ShowScrollbars(wxSHOW_SB_NEVER, scrolls ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER);
    leftPane->SetMinSize(wxSize(
        rows.x + (scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, leftPane) : 0), -1));
    // A translation longer than the English texts that the width was chosen for widens the
    // frame, within the work area, rather than cutting texts off at its right edge.
    const int needed =
        leftPane->GetParent()->GetSizer()->GetMinSize().x + GetSize().x - GetClientSize().x;
    if (needed > GetSize().x) {
        SetSize(std::min(needed, area.width), GetSize().y);
    }
    Layout();
    leftPane->GetParent()->Layout();
    leftPane->FitInside();
}

void MainFrame::LayOutHotkeyRows(bool oneLine) {
    const int gap = leftPane->FromDIP(oneLine ? 4 : 2);
    for (wxBoxSizer* row : hotkeyRows) {
        row->SetOrientation(oneLine ? wxHORIZONTAL : wxVERTICAL);
        wxSizerItem* field = row->GetItem(std::size_t{0});
        wxSizerItem* setClear = row->GetItem(std::size_t{1});
        field->SetProportion(oneLine ? 1 : 0);
        // Beside Set and Clear the field takes what they leave, so that the column does not
        // widen at the table's expense, but never so little that its "(none)" is cut off.
        auto* text = static_cast<wxTextCtrl*>(field->GetWindow());
        const int least =
            std::max(leftPane->FromDIP(kLeastFieldWidth),
                     text->GetTextExtent(_("(none)")).x + leftPane->FromDIP(kFieldMargins));
        text->SetMinSize(wxSize(oneLine ? least : -1, -1));
        field->SetFlag(oneLine ? wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM
                               : wxEXPAND | wxTOP | wxBOTTOM);
        field->SetBorder(gap);
        setClear->SetFlag(oneLine ? wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM
                                  : wxEXPAND | wxBOTTOM);
        setClear->SetBorder(leftPane->FromDIP(oneLine ? 2 : 4));
    }
    leftPane->InvalidateBestSize();
}
