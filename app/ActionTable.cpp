#include "app/ActionTable.h"

#include "app/KeyNames.h"
#include "app/MainFrame.h"

namespace {

struct ColumnSpec {
    const char* header;
    int width;
    wxAlignment alignment;
};

constexpr ColumnSpec kColumns[] = {
    {"#", 40, wxALIGN_CENTER}, {"Action", 60, wxALIGN_LEFT},  {"X", 50, wxALIGN_CENTER},
    {"Y", 50, wxALIGN_CENTER}, {"Delay", 60, wxALIGN_CENTER},
};

bool IsKey(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Key);
}

wxString ActionName(const MouseAction& action) {
    if (action.type == static_cast<std::int32_t>(ActionType::Move)) {
        return "Move";
    }
    if (IsKey(action)) {
        return action.down ? "Key Down" : "Key Up";
    }
    return action.down ? "Down" : "Up";
}

} // namespace

void ActionTableModel::Show(const std::vector<MouseAction>& actions) {
    shown = actions;
    Reset(static_cast<unsigned>(shown.size()));
}

void ActionTableModel::Apply(const ActionChange& change) {
    ApplyChange(shown, change);
    // Rows in or out renumber every row after them. Rows changed in place could be told one by
    // one, but on GTK every later reset then took 70 ms instead of 15 at 100,000 rows.
    Reset(static_cast<unsigned>(shown.size()));
}

wxString ActionTableModel::CellText(platform::Services& os, const MouseAction& action, unsigned row,
                                    unsigned column) {
    switch (column) {
    case COLUMN_INDEX:
        return wxString::Format("%u", row);
    case COLUMN_ACTION:
        return ActionName(action);
    case COLUMN_X:
        return IsKey(action) ? KeyName(os, action.key) : wxString::Format("%d", action.x);
    case COLUMN_Y:
        return IsKey(action) ? wxString() : wxString::Format("%d", action.y);
    case COLUMN_DELAY:
        return wxString::Format("%d", action.delayMs);
    default:
        return wxString();
    }
}

void ActionTableModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const {
    value = row < shown.size() ? CellText(os, shown[row], row, column) : wxString();
}

bool ActionTableModel::SetValueByRow(const wxVariant&, unsigned, unsigned) {
    return false;
}

ActionTableModel* AttachActionTable(wxDataViewCtrl& table, platform::Services& os) {
    unsigned column = 0;
    for (const ColumnSpec& spec : kColumns) {
        table.AppendTextColumn(spec.header, column++, wxDATAVIEW_CELL_INERT,
                               table.FromDIP(spec.width), spec.alignment, wxDATAVIEW_COL_RESIZABLE);
    }
    auto* model = new ActionTableModel(os);
    table.AssociateModel(model);
    model->DecRef();
    return model;
}

void MainFrame::RefreshTable() {
    actionModel->Show(session.Sequence().actions);
}
