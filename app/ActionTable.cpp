#include "app/ActionTable.h"

#include "app/KeyNames.h"
#include "app/MainFrame.h"
#include "app/WaitPreview.h"
#include "session/StatusText.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest texts a column's cells show, besides its header; a key row's X is measured over the
// names of the keys most recorded. Longer numbers, a wheel turned both ways and the long names
// of rare keys (which a row's tooltip also gives) are left to resizing: the five columns must
// fit the 500-pixel window without scrolling sideways.
struct ColumnSpec {
    const char* header;
    std::vector<const char*> widest;
    wxAlignment alignment;
};

const ColumnSpec kColumns[] = {
    {"#", {"99999"}, wxALIGN_CENTER},
    {"Action", {"Key Down", "X1 Down", "X2 Down", u8"Wheel \u2191 1"}, wxALIGN_LEFT},
    {"X", {"-9999"}, wxALIGN_CENTER},
    {"Y", {"-9999"}, wxALIGN_CENTER},
    {"Delay", {"9999999"}, wxALIGN_CENTER},
};

// A light yellow that reads as "here" on light and dark themes alike, with black text.
const wxColour kCurrentRowColour(255, 236, 140);

// Room for the cell's margins and the column's separator, in pixels at 100 %.
constexpr int kCellPadding = 12;
// A wait's swatch or thumbnail in its Action cell, and the gap after it, at 100 %.
constexpr int kWaitIconSide = 16;
constexpr int kWaitIconGap = 4;

constexpr const char* kButtonNames[kMouseButtons] = {"Left", "Right", "Middle", "X1", "X2"};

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
    if (action.IsWait()) {
        return action.type == static_cast<std::int32_t>(ActionType::WaitColour) ? "Wait colour"
                                                                                : "Wait image";
    }
    // The side buttons are named; the others are as they always were.
    const wxString state = action.down ? "Down" : "Up";
    if (action.button == static_cast<std::int32_t>(MouseButton::X1) ||
        action.button == static_cast<std::int32_t>(MouseButton::X2)) {
        return wxString::Format("X%d ", action.button - 2) + state;
    }
    return state;
}

int ColumnWidth(const wxDataViewCtrl& table, platform::Services& os, unsigned column) {
    int widest = table.GetTextExtent(kColumns[column].header).x;
    const auto measure = [&](const wxString& text) {
        widest = std::max(widest, table.GetTextExtent(text).x);
    };
    for (const char* text : kColumns[column].widest) {
        measure(wxString::FromUTF8(text));
    }
    if (column == COLUMN_ACTION) {
        const int icon = table.FromDIP(kWaitIconSide + kWaitIconGap);
        for (const char* name : {"Wait colour", "Wait image"}) {
            widest = std::max(widest, table.GetTextExtent(name).x + icon);
        }
    }
    if (column == COLUMN_X) {
        for (const std::uint32_t vk :
             {platform::VK_RETURN, platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_NEXT}) {
            measure(KeyName(os, vk));
        }
    }
    return widest + table.FromDIP(kCellPadding);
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

namespace {

// "Waits up to 10 s for #20C040 at (330, 220); if not, ends the playback".
wxString WaitTip(const MouseAction& wait) {
    const wxString awaited = wait.type == static_cast<std::int32_t>(ActionType::WaitColour)
                                 ? wxString::Format("#%06X", wait.colour & 0xFFFFFFu)
                                 : wxString("this image");
    return wxString::Format("Waits up to %s for %s at (%d, %d); if not, %s",
                            SecondsText(wait.timeoutMs), awaited, wait.x, wait.y,
                            wait.continueOnTimeout ? "goes on" : "ends the playback");
}

} // namespace

wxString ActionTableModel::RowTip(platform::Services& os, const MouseAction& action) {
    if (IsKey(action)) {
        return "Key: " + KeyName(os, action.key);
    }
    if (action.IsWait()) {
        return WaitTip(action);
    }
    if (action.type != static_cast<std::int32_t>(ActionType::Click)) {
        return wxString();
    }
    if (action.button >= 0 && action.button < kMouseButtons) {
        return wxString("Button: ") + kButtonNames[action.button];
    }
    return wxString::Format("Button: %d", action.button);
}

void ActionTableModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const {
    const wxString text = row < shown.size() ? CellText(os, shown[row], row, column) : wxString();
    if (column != COLUMN_ACTION) {
        value = text;
        return;
    }
    const wxBitmap icon =
        row < shown.size() && shown[row].IsWait() ? WaitPreview(shown[row], iconSide) : wxBitmap();
    value << wxDataViewIconText(text, icon);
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
        const int width = ColumnWidth(table, os, column);
        if (column == COLUMN_ACTION) {
            table.AppendIconTextColumn(spec.header, column, wxDATAVIEW_CELL_INERT, width,
                                       spec.alignment, wxDATAVIEW_COL_RESIZABLE);
        } else {
            table.AppendTextColumn(spec.header, column, wxDATAVIEW_CELL_INERT, width,
                                   spec.alignment, wxDATAVIEW_COL_RESIZABLE);
        }
        ++column;
    }
    // The last column takes what the others leave of the row, so that no part of a row lies
    // outside every column, as GTK's own table does.
    const int lastWidth = ColumnWidth(table, os, COLUMN_DELAY);
    table.Bind(wxEVT_SIZE, [&table, lastWidth](wxSizeEvent& event) {
        event.Skip();
        int others = 0;
        for (unsigned i = 0; i < COLUMN_DELAY; ++i) {
            others += table.GetColumn(i)->GetWidth();
        }
        wxDataViewColumn* last = table.GetColumn(COLUMN_DELAY);
        const int width = std::max(lastWidth, table.GetClientSize().x - others);
        if (last->GetWidth() != width) {
            last->SetWidth(width);
        }
    });
    auto* model = new ActionTableModel(os, table.FromDIP(kWaitIconSide));
    table.AssociateModel(model);
    model->DecRef();
    return model;
}

void MainFrame::RefreshTable() {
    actionModel->Show(session.Sequence().actions);
    ShowTableHint();
    ShowPoints();
}
