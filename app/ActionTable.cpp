#include "app/ActionTable.h"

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

wxString ActionName(const MouseAction& action) {
    if (action.type == static_cast<std::int32_t>(ActionType::Move)) {
        return "Move";
    }
    return action.down ? "Down" : "Up";
}

} // namespace

void ActionTableModel::Show(const std::vector<MouseAction>& actions) {
    shown = actions;
    Reset(static_cast<unsigned>(shown.size()));
}

wxString ActionTableModel::CellText(const MouseAction& action, unsigned row, unsigned column) {
    switch (column) {
    case COLUMN_INDEX:
        return wxString::Format("%u", row);
    case COLUMN_ACTION:
        return ActionName(action);
    case COLUMN_X:
        return wxString::Format("%d", action.x);
    case COLUMN_Y:
        return wxString::Format("%d", action.y);
    case COLUMN_DELAY:
        return wxString::Format("%d", action.delayMs);
    default:
        return wxString();
    }
}

void ActionTableModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const {
    value = row < shown.size() ? CellText(shown[row], row, column) : wxString();
}

bool ActionTableModel::SetValueByRow(const wxVariant&, unsigned, unsigned) {
    return false;
}

ActionTableModel* AttachActionTable(wxDataViewCtrl& table) {
    unsigned column = 0;
    for (const ColumnSpec& spec : kColumns) {
        table.AppendTextColumn(spec.header, column++, wxDATAVIEW_CELL_INERT,
                               table.FromDIP(spec.width), spec.alignment, wxDATAVIEW_COL_RESIZABLE);
    }
    auto* model = new ActionTableModel;
    table.AssociateModel(model);
    model->DecRef();
    return model;
}

void MainFrame::RefreshTable() {
    actionModel->Show(session.sequence.actions);
}
