#include "app/ActionTable.h"

#include "app/KeyNames.h"
#include "app/MainFrame.h"

#include <cmath>

namespace {

struct ColumnSpec {
    const char* header;
    int width;
    wxAlignment alignment;
};

constexpr ColumnSpec kColumns[] = {
    {"#", 40, wxALIGN_CENTER}, {"Action", 90, wxALIGN_LEFT},  {"X", 50, wxALIGN_CENTER},
    {"Y", 50, wxALIGN_CENTER}, {"Delay", 60, wxALIGN_CENTER},
};

// A light yellow that reads as "here" on light and dark themes alike, with black text.
const wxColour kCurrentRowColour(255, 236, 140);

bool IsKey(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Key);
}

// A wheel's turn in notches, with its direction: "Wheel ↑ 1", "Wheel → 0.5".
wxString WheelText(const MouseAction& action) {
    wxString text = "Wheel";
    const auto add = [&text](std::int32_t delta, const char* positive, const char* negative) {
        if (delta != 0) {
            const double notches = std::abs(static_cast<double>(delta)) / kWheelNotch;
            text += wxString::FromUTF8(delta > 0 ? positive : negative) +
                    wxString::FromCDouble(std::round(notches * 100) / 100);
        }
    };
    add(action.wheel, u8" \u2191 ", u8" \u2193 ");
    add(action.hwheel, u8" \u2192 ", u8" \u2190 ");
    return text;
}

wxString ActionName(const MouseAction& action) {
    if (action.type == static_cast<std::int32_t>(ActionType::Move)) {
        return "Move";
    }
    if (IsKey(action)) {
        return action.down ? "Key Down" : "Key Up";
    }
    if (action.type == static_cast<std::int32_t>(ActionType::Wheel)) {
        return WheelText(action);
    }
    // The side buttons are named; the others are as they always were.
    const wxString state = action.down ? "Down" : "Up";
    if (action.button == static_cast<std::int32_t>(MouseButton::X1) ||
        action.button == static_cast<std::int32_t>(MouseButton::X2)) {
        return wxString::Format("X%d ", action.button - 2) + state;
    }
    return state;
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

void ActionTableModel::SetCurrentRow(int row) {
    if (row == currentRow) {
        return;
    }
    const int before = currentRow;
    currentRow = row;
    for (const int changed : {before, row}) {
        if (changed >= 0 && static_cast<std::size_t>(changed) < shown.size()) {
            RowChanged(static_cast<unsigned>(changed));
        }
    }
}

bool ActionTableModel::GetAttrByRow(unsigned row, unsigned, wxDataViewItemAttr& attr) const {
    if (static_cast<int>(row) != currentRow) {
        return false;
    }
    attr.SetBold(true);
    attr.SetBackgroundColour(kCurrentRowColour);
    attr.SetColour(*wxBLACK);
    return true;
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
