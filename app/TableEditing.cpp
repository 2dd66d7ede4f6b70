#include "app/ActionTable.h"
#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/TableView.h"
#include "model/Translation.h"

#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

struct RowCommand {
    int id;
    const char* label; // UTF-8
};

// TRANSLATORS: the menu of the selected rows of the table of actions.
constexpr RowCommand kRowCommands[] = {
    {EDIT_DELETE, wxTRANSLATE("Delete")},
    {EDIT_DUPLICATE, wxTRANSLATE("Duplicate")},
    {EDIT_INSERT_WAIT, wxTRANSLATE("Insert wait before")},
    {EDIT_INSERT_WAIT_COLOUR, wxTRANSLATE(u8"Insert wait for colour\u2026")},
    {EDIT_INSERT_WAIT_IMAGE, wxTRANSLATE(u8"Insert wait for image\u2026")},
    {EDIT_MOVE_UP, wxTRANSLATE("Move up")},
    {EDIT_MOVE_DOWN, wxTRANSLATE("Move down")},
};

std::optional<ActionField> EditableField(const wxDataViewColumn* column) {
    if (column == nullptr) {
        return std::nullopt;
    }
    switch (column->GetModelColumn()) {
    case COLUMN_X:
        return ActionField::X;
    case COLUMN_Y:
        return ActionField::Y;
    case COLUMN_DELAY:
        return ActionField::Delay;
    default:
        return std::nullopt;
    }
}

wxString FieldPrompt(ActionField field) {
    switch (field) {
    case ActionField::X:
        return _("Enter new X:");
    case ActionField::Y:
        return _("Enter new Y:");
    case ActionField::Delay:
        break;
    }
    return _("Enter new delay (ms):");
}

bool Within(const wxObject* object, const wxWindow& ancestor) {
    for (auto* window = wxDynamicCast(object, wxWindow); window != nullptr;
         window = window->GetParent()) {
        if (window == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void MainFrame::BindTableEditing() {
    actionTable->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &MainFrame::OnCellActivated, this);
    actionTable->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &MainFrame::OnTableContextMenu, this);
    actionTable->GetMainWindow()->Bind(wxEVT_MOTION, &MainFrame::OnTablePointer, this);
    Bind(wxEVT_MENU, &MainFrame::OnRowCommand, this, EDIT_DELETE, EDIT_THIN_MOVES);
}

bool MainFrame::OnEditKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_CONTROL && (key == 'Z' || key == 'Y')) {
        StepHistory(key == 'Z');
        return true;
    }
    // Delete belongs to the table only where it has the focus.
    if (event.GetModifiers() == wxMOD_NONE && (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) &&
        Within(event.GetEventObject(), *actionTable)) {
        EditSelectedRows(EDIT_DELETE);
        return true;
    }
    return false;
}

void MainFrame::OnRowCommand(wxCommandEvent& event) {
    if (event.GetId() == EDIT_THIN_MOVES) {
        ThinMovesAsked();
    } else {
        EditSelectedRows(event.GetId());
    }
}

void MainFrame::ThinMovesAsked() {
    if (!EditingAllowed()) {
        return;
    }
    const std::optional<std::int32_t> interval = AskFieldValue(
        ActionField::Delay, _("Keep at most one move every how many milliseconds?"), "50");
    if (!interval) {
        return;
    }
    std::optional<SequenceEdit> edit = ThinMoves(session.Sequence().actions, *interval);
    if (!edit) {
        dialogs.ShowMessage(_("No move is closer than that to the one kept before it: nothing to "
                              "thin out."),
                            _("Thin moves"));
        return;
    }
    CommitEdit(std::move(edit));
}

void MainFrame::OnTableContextMenu(wxDataViewEvent& event) {
    // A right click beside the selection acts on the clicked row alone.
    if (event.GetItem().IsOk() && !actionTable->IsSelected(event.GetItem())) {
        actionTable->UnselectAll();
        actionTable->Select(event.GetItem());
    }
    wxMenu menu;
    const bool any = actionTable->HasSelection();
    for (const RowCommand& command : kRowCommands) {
        menu.Append(command.id, wxString::FromUTF8(Tr(command.label)))->Enable(any);
    }
    menu.AppendSeparator();
    menu.Append(EDIT_THIN_MOVES, wxString::FromUTF8(Tr(u8"Thin moves\u2026")))
        ->Enable(!session.Sequence().actions.empty());
    actionTable->PopupMenu(&menu);
}

void MainFrame::OnCellActivated(wxDataViewEvent& event) {
    const wxDataViewColumn* column = event.GetDataViewColumn();
    if (column == nullptr) {
        // An activation from the keyboard names no column, and not every toolkit names it for
        // a double-click: the cell under the pointer is meant.
        wxDataViewItem item;
        wxDataViewColumn* hit = nullptr;
        actionTable->HitTest(actionTable->ScreenToClient(wxGetMousePosition()), item, hit);
        column = hit;
    }
    if (!event.GetItem().IsOk()) {
        return;
    }
    const std::size_t row = actionModel->GetRow(event.GetItem());
    const std::vector<MouseAction>& actions = session.Sequence().actions;
    const std::optional<ActionField> field = EditableField(column);
    // A wait's own settings are behind its other cells.
    if (!field && row < actions.size() && actions[row].IsWait()) {
        EditWaitAsked(row);
        return;
    }
    if (!field || !EditingAllowed() || row >= actions.size() ||
        !FieldEditable(actions[row], *field)) {
        return;
    }
    const wxString current = wxString::Format("%d", FieldValue(actions[row], *field));
    const std::optional<std::int32_t> value = AskFieldValue(*field, FieldPrompt(*field), current);
    if (value) {
        CommitEdit(SetField(session.Sequence().actions, row, *field, *value));
    }
}

void MainFrame::EditSelectedRows(int command) {
    const RowSet rows = SelectedRows();
    if (rows.empty() || !EditingAllowed()) {
        return;
    }
    const std::vector<MouseAction>& actions = session.Sequence().actions;
    switch (command) {
    case EDIT_DELETE:
        CommitEdit(DeleteRows(actions, rows));
        break;
    case EDIT_DUPLICATE:
        CommitEdit(DuplicateRows(actions, rows));
        break;
    case EDIT_INSERT_WAIT:
        if (const std::optional<std::int32_t> delay =
                AskFieldValue(ActionField::Delay, _("Enter the wait in milliseconds:"), "1000")) {
            CommitEdit(InsertWaitBefore(session.Sequence().actions, rows.front(), *delay));
        }
        break;
    case EDIT_INSERT_WAIT_COLOUR:
        InsertWaitAsked(ActionType::WaitColour, rows.front());
        break;
    case EDIT_INSERT_WAIT_IMAGE:
        InsertWaitAsked(ActionType::WaitImage, rows.front());
        break;
    case EDIT_MOVE_UP:
        CommitEdit(MoveRowsUp(actions, rows));
        break;
    case EDIT_MOVE_DOWN:
        CommitEdit(MoveRowsDown(actions, rows));
        break;
    default:
        break;
    }
}

std::optional<std::int32_t> MainFrame::AskFieldValue(ActionField field, const wxString& prompt,
                                                     const wxString& initialText) {
    const std::optional<wxString> text = dialogs.AskText(this, prompt, _("Edit"), initialText);
    // Hotkeys still work while the dialog is open: a playback may have started.
    if (!text || !EditingAllowed()) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> value = ParseFieldValue(field, text->utf8_string());
    if (!value) {
        dialogs.ShowMessage(wxString::FromUTF8(FieldRefusal(field)), _("Edit"));
    }
    return value;
}

bool MainFrame::EditingAllowed() {
    if (session.CanEdit()) {
        return true;
    }
    const std::string& problem = session.SequenceProblem();
    // TRANSLATORS: %s tells what of the sequence's file could not be read.
    dialogs.ShowMessage(problem.empty()
                            ? _("The sequence cannot be edited while recording or playing.")
                            : wxString::Format(_("%s\nIt cannot be edited, so that nothing of the "
                                                 "file is lost."),
                                               wxString::FromUTF8(problem)),
                        _("Edit"));
    return false;
}

void MainFrame::CommitEdit(std::optional<SequenceEdit> edit) {
    if (edit) {
        ShowStep([&] { return session.Edit(std::move(*edit), SelectedRows()); });
    }
}

void MainFrame::StepHistory(bool undo) {
    const bool possible = undo ? session.CanUndo() : session.CanRedo();
    if (possible && EditingAllowed()) {
        ShowStep([&] { return undo ? session.Undo() : session.Redo(); });
    }
}

void MainFrame::ShowStep(const std::function<std::optional<EditHistory::Step>()>& step) {
    // Not through Attempt: a snapshot would copy the whole sequence for every edit, and the
    // session has already taken back an edit it could not save.
    std::optional<EditHistory::Step> done;
    try {
        done = step();
    } catch (const std::exception& error) {
        ReportError(error);
        return;
    }
    if (!done) {
        dialogs.ShowMessage(_("The sequence could not be saved."), _("Error"));
        return;
    }
    // The reset of the rows scrolls the table back to its start.
    const wxDataViewItem top = actionTable->GetTopItem();
    const std::optional<unsigned> topRow =
        top.IsOk() ? std::optional(actionModel->GetRow(top)) : std::nullopt;
    actionModel->Apply(done->change);
    SelectRows(done->selection);
    KeepView(topRow, done->selection);
    ShowTableHint();
    ShowStatus();
    WarnIfNotDurable();
}

RowSet MainFrame::SelectedRows() const {
    wxDataViewItemArray items;
    actionTable->GetSelections(items);
    RowSet rows;
    for (const wxDataViewItem& item : items) {
        rows.push_back(actionModel->GetRow(item));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainFrame::SelectRows(const RowSet& rows) {
    wxDataViewItemArray items;
    for (std::size_t row : rows) {
        items.push_back(actionModel->GetItem(static_cast<unsigned>(row)));
    }
    actionTable->SetSelections(items);
    ShowPoints();
}

void MainFrame::KeepView(std::optional<unsigned> topRow, const RowSet& selected) {
    if (topRow && *topRow < actionModel->GetCount()) {
        ScrollRowToTop(*actionTable, *topRow);
    } else if (!selected.empty()) {
        actionTable->EnsureVisible(actionModel->GetItem(static_cast<unsigned>(selected.front())));
    }
}

void MainFrame::OnTablePointer(wxMouseEvent& event) {
    event.Skip();
    wxDataViewItem item;
    wxDataViewColumn* column = nullptr;
    actionTable->HitTest(RowsToTable(*actionTable, event.GetPosition()), item, column);
    const std::vector<MouseAction>& actions = session.Sequence().actions;
    const std::size_t row = item.IsOk() ? actionModel->GetRow(item) : actions.size();
    const wxString tip = row < actions.size() ? ActionTableModel::RowTip(os, actions[row]) : "";
    wxWindow& rows = *actionTable->GetMainWindow();
    if (tip.empty()) {
        rows.UnsetToolTip();
    } else if (rows.GetToolTipText() != tip) {
        rows.SetToolTip(tip);
    }
}

void MainFrame::ShowTableHint() {
    const bool empty = session.Sequence().actions.empty();
    if (tableHint->IsShown() != empty) {
        tableHint->Show(empty);
        tableHint->GetParent()->Layout();
    }
}
