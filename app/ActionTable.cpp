#include "app/ActionTable.h"

#include "app/KeyNames.h"
#include "app/MainFrame.h"
#include "app/WaitPreview.h"
#include "session/StatusText.h"

#include <wx/settings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// The widest texts a column's cells show, besides its header; a key row's X is measured over the
// names of the keys most recorded, and the Action column over the names of sample actions. Longer
// numbers, a wheel turned both ways and the long names of rare keys (which a row's tooltip also
// gives) are left to resizing: the five columns must fit the 500-pixel window without scrolling
// sideways.
struct ColumnSpec {
    const char* header;
    std::vector<const char*> widest;
    wxAlignment alignment;
};

const ColumnSpec kColumns[] = {
    // TRANSLATORS: the header of the column of row numbers.
    {wxTRANSLATE("#"), {"99999"}, wxALIGN_CENTER},
    {wxTRANSLATE("Action"), {}, wxALIGN_LEFT},
    // TRANSLATORS: the header of the column of x coordinates.
    {wxTRANSLATE("X"), {"-9999"}, wxALIGN_CENTER},
    // TRANSLATORS: the header of the column of y coordinates.
    {wxTRANSLATE("Y"), {"-9999"}, wxALIGN_CENTER},
    // TRANSLATORS: the header of the column of delays in milliseconds.
    {wxTRANSLATE("Delay"), {"9999999"}, wxALIGN_CENTER},
};

// A light yellow that reads as "here" on light and dark themes alike, with black text.
const wxColour kCurrentRowColour(255, 236, 140);

// Room for the cell's margins and the column's separator, in pixels at 100 %; a header's text
// sits in a button, with more room around it.
constexpr int kCellPadding = 12;
constexpr int kHeaderPadding = 20;
// A wait's swatch or thumbnail in its Action cell, and the gap after it, at 100 %.
constexpr int kWaitIconSide = 16;
constexpr int kWaitIconGap = 4;

// TRANSLATORS: the mouse buttons, in a row's tooltip "Button: Left".
constexpr const char* kButtonNames[kMouseButtons] = {wxTRANSLATE("Left"), wxTRANSLATE("Right"),
                                                     wxTRANSLATE("Middle"), wxTRANSLATE("X1"),
                                                     wxTRANSLATE("X2")};

bool IsKey(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Key);
}

// A wheel's turn in notches, with its direction: "Wheel ↑ 1", "Wheel → 0.5".
wxString WheelText(const MouseAction& action) {
    // TRANSLATORS: a turn of the mouse wheel; arrows and notches follow: "Wheel ↑ 1".
    wxString text = _("Wheel");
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
        return _("Move");
    }
    if (IsKey(action)) {
        return action.down ? _("Key Down") : _("Key Up");
    }
    if (action.type == static_cast<std::int32_t>(ActionType::Wheel)) {
        return WheelText(action);
    }
    if (action.IsWait()) {
        return action.type == static_cast<std::int32_t>(ActionType::WaitColour) ? _("Wait colour")
                                                                                : _("Wait image");
    }
    // The side buttons are named; the others are as they always were.
    if (action.button == static_cast<std::int32_t>(MouseButton::X1) ||
        action.button == static_cast<std::int32_t>(MouseButton::X2)) {
        // TRANSLATORS: a side button of the mouse, X1 or X2, pressed or released.
        return wxString::Format(action.down ? _("X%d Down") : _("X%d Up"), action.button - 2);
    }
    // TRANSLATORS: a mouse button pressed or released.
    return action.down ? _("Down") : _("Up");
}

// Actions whose names are the widest in most languages.
std::vector<MouseAction> SampleActions() {
    std::vector<MouseAction> samples(6);
    samples[0].type = samples[1].type = static_cast<std::int32_t>(ActionType::Key);
    samples[1].down = false;
    samples[2].type = samples[3].type = static_cast<std::int32_t>(ActionType::Click);
    samples[2].button = static_cast<std::int32_t>(MouseButton::X1);
    samples[2].down = true;
    samples[3].button = static_cast<std::int32_t>(MouseButton::X2);
    samples[3].down = false;
    samples[4].type = static_cast<std::int32_t>(ActionType::Wheel);
    samples[4].wheel = kWheelNotch;
    samples[5].type = static_cast<std::int32_t>(ActionType::Move);
    return samples;
}

int HeaderWidth(const wxDataViewCtrl& table, unsigned column) {
    return table.GetTextExtent(wxGetTranslation(kColumns[column].header)).x +
           table.FromDIP(kHeaderPadding);
}

int ColumnWidth(const wxDataViewCtrl& table, platform::Services& os, unsigned column) {
    int widest = HeaderWidth(table, column) - table.FromDIP(kCellPadding);
    const auto measure = [&](const wxString& text) {
        widest = std::max(widest, table.GetTextExtent(text).x);
    };
    for (const char* text : kColumns[column].widest) {
        measure(wxString::FromUTF8(text));
    }
    if (column == COLUMN_ACTION) {
        for (const MouseAction& action : SampleActions()) {
            measure(ActionName(action));
        }
        const int icon = table.FromDIP(kWaitIconSide + kWaitIconGap);
        for (const wxString& name : {_("Wait colour"), _("Wait image")}) {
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
    const wxString timeout = wxString::FromUTF8(SecondsText(wait.timeoutMs));
    if (wait.type != static_cast<std::int32_t>(ActionType::WaitColour)) {
        // TRANSLATORS: a time such as "10 s", then a point in the target.
        return wxString::Format(wait.continueOnTimeout
                                    ? _("Waits up to %s for this image at (%d, %d); if not, "
                                        "goes on")
                                    : _("Waits up to %s for this image at (%d, %d); if not, "
                                        "ends the playback"),
                                timeout, wait.x, wait.y);
    }
    const wxString colour = wxString::Format("#%06X", wait.colour & 0xFFFFFFu);
    // TRANSLATORS: a time such as "10 s", a colour such as "#20C040", then a point in the
    // target.
    return wxString::Format(wait.continueOnTimeout
                                ? _("Waits up to %s for %s at (%d, %d); if not, goes on")
                                : _("Waits up to %s for %s at (%d, %d); if not, ends the "
                                    "playback"),
                            timeout, colour, wait.x, wait.y);
}

} // namespace

wxString ActionTableModel::RowTip(platform::Services& os, const MouseAction& action) {
    if (IsKey(action)) {
        return wxString::Format(_("Key: %s"), KeyName(os, action.key));
    }
    if (action.IsWait()) {
        return WaitTip(action);
    }
    if (action.type != static_cast<std::int32_t>(ActionType::Click)) {
        return wxString();
    }
    if (action.button >= 0 && action.button < kMouseButtons) {
        return wxString::Format(_("Button: %s"), wxGetTranslation(kButtonNames[action.button]));
    }
    return wxString::Format(_("Button: %d"), action.button);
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
    std::array<int, std::size(kColumns)> widths{};
    unsigned column = 0;
    for (const ColumnSpec& spec : kColumns) {
        const int width = widths[column] = ColumnWidth(table, os, column);
        if (column == COLUMN_ACTION) {
            table.AppendIconTextColumn(wxGetTranslation(spec.header), column, wxDATAVIEW_CELL_INERT,
                                       width, spec.alignment, wxDATAVIEW_COL_RESIZABLE);
        } else {
            table.AppendTextColumn(wxGetTranslation(spec.header), column, wxDATAVIEW_CELL_INERT,
                                   width, spec.alignment, wxDATAVIEW_COL_RESIZABLE);
        }
        ++column;
    }
    // The last column takes what the others leave of the row, so that no part of a row lies
    // outside every column, as GTK's own table does. Where a translation's names leave too
    // little room, the Action column gives way down to its header, so that the numbers stay in
    // view; a row's tooltip names its action in full.
    const int actionWidth = widths[COLUMN_ACTION];
    const int leastActionWidth = HeaderWidth(table, COLUMN_ACTION);
    const int lastWidth = widths[COLUMN_DELAY];
    // The least width that shows every column, with the vertical scroll bar and the border: a
    // translation that needs more widens the frame rather than hiding the delays. The least
    // height is fixed now, while no column is cut: GTK's best height grows by a horizontal
    // scroll bar where one is.
    const int least = std::accumulate(widths.begin(), widths.end(), 0) - actionWidth +
                      leastActionWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &table) +
                      table.GetSize().x - table.GetClientSize().x;
    table.SetMinSize(wxSize(least, table.GetBestSize().y));
    table.Bind(wxEVT_SIZE, [&table, actionWidth, leastActionWidth, lastWidth](wxSizeEvent& event) {
        event.Skip();
        int numbers = 0;
        for (unsigned i = 0; i < COLUMN_DELAY; ++i) {
            numbers += i == COLUMN_ACTION ? 0 : table.GetColumn(i)->GetWidth();
        }
        const int room = table.GetClientSize().x - numbers;
        const int action = std::max(leastActionWidth, std::min(actionWidth, room - lastWidth));
        const int last = std::max(lastWidth, room - action);
        for (const auto& [column, width] :
             {std::pair{COLUMN_ACTION, action}, {COLUMN_DELAY, last}}) {
            if (table.GetColumn(column)->GetWidth() != width) {
                table.GetColumn(column)->SetWidth(width);
            }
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
