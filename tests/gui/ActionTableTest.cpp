#include "tests/gui/GuiTestSupport.h"

#include "app/ActionTable.h"
#include "app/KeyNames.h"
#include "model/Waits.h"
#include "storage/Storage.h"
#include "tests/core/Actions.h"

#include <algorithm>

namespace {

MouseAction Action(ActionType type, int x, int y, int delayMs, MouseButton button, bool down) {
    MouseAction action;
    action.type = static_cast<std::int32_t>(type);
    action.x = x;
    action.y = y;
    action.delayMs = delayMs;
    action.button = static_cast<std::int32_t>(button);
    action.down = down;
    return action;
}

MouseAction Wheel(int wheel, int hwheel) {
    MouseAction action = Action(ActionType::Wheel, 60, 70, 40, MouseButton::Left, true);
    action.wheel = wheel;
    action.hwheel = hwheel;
    return action;
}

class ActionTableTest : public MainFrameTest {
protected:
    void StoreFirstSequence(std::vector<MouseAction> actions) {
        ASSERT_TRUE(Storage::CreateProfile("Default"));
        ClickSequence sequence{"Sequence 1", std::move(actions)};
        ASSERT_TRUE(Storage::SaveSequence("Default", sequence));
    }
};

TEST_F(ActionTableTest, HeaderHasTheFiveColumns) {
    Open();
    const wxDataViewCtrl& table = probe->Table();
    const struct {
        const char* title;
        int width;
        wxAlignment alignment;
    } columns[] = {{"#", 40, wxALIGN_CENTER},
                   {"Action", 90, wxALIGN_LEFT},
                   {"X", 50, wxALIGN_CENTER},
                   {"Y", 50, wxALIGN_CENTER},
                   {"Delay", 60, wxALIGN_CENTER}};
    ASSERT_EQ(table.GetColumnCount(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(columns[i].title);
        wxDataViewColumn* column = table.GetColumn(i);
        EXPECT_EQ(column->GetTitle(), columns[i].title);
        // The toolkit keeps only the horizontal part of a column's alignment.
        const int horizontal = wxALIGN_CENTER_HORIZONTAL | wxALIGN_RIGHT;
        EXPECT_EQ(column->GetAlignment() & horizontal, columns[i].alignment & horizontal);
        EXPECT_TRUE(column->IsResizeable());
        EXPECT_FALSE(column->IsSortable());
        EXPECT_EQ(column->GetRenderer()->GetMode(), wxDATAVIEW_CELL_INERT);
    }
}

// Every column holds its widest texts in the table's own font, with room for the cell's margins,
// at whatever size the toolkit draws.
TEST_F(ActionTableTest, ColumnsAreWideEnoughForTheirWidestTexts) {
    Open();
    const wxDataViewCtrl& table = probe->Table();
    const struct {
        ActionColumn column;
        std::vector<wxString> texts;
    } columns[] = {
        {COLUMN_INDEX, {"#", "99999"}},
        {COLUMN_ACTION, {"Action", "Key Down", "X2 Down", wxString::FromUTF8(u8"Wheel \u2193 2")}},
        {COLUMN_X,
         {"X", "-1920", KeyName(os, platform::VK_RETURN), KeyName(os, platform::VK_NEXT)}},
        {COLUMN_Y, {"Y", "-1080"}},
        {COLUMN_DELAY, {"Delay", "3600000"}},
    };
    // GTK's cell renderer and the column's own margins take about this much.
    const int margins = table.FromDIP(8);
    for (const auto& c : columns) {
        const int width = table.GetColumn(c.column)->GetWidth();
        for (const wxString& text : c.texts) {
            EXPECT_GE(width, table.GetTextExtent(text).x + margins) << text;
        }
    }
    // A wait's name follows its swatch or thumbnail.
    const int icon = table.FromDIP(16 + 4);
    for (const wxString name : {"Wait colour", "Wait image"}) {
        EXPECT_GE(table.GetColumn(COLUMN_ACTION)->GetWidth(),
                  table.GetTextExtent(name).x + icon + margins)
            << name;
    }
    // The long names of rare keys are left to resizing and the row's tooltip: together the
    // columns fit the table, without scrolling sideways.
    int total = 0;
    for (unsigned column = 0; column < table.GetColumnCount(); ++column) {
        total += table.GetColumn(column)->GetWidth();
    }
    EXPECT_LE(total, table.GetClientSize().x);
}

TEST_F(ActionTableTest, RowsShowEachActionsCells) {
    StoreFirstSequence({
        Action(ActionType::Move, -12, 5, 0, MouseButton::Left, true),
        Action(ActionType::Click, 120, 45, 1500, MouseButton::Right, true),
        Action(ActionType::Click, 7, -3, 0, MouseButton::Middle, false),
        Action(ActionType::Click, 1, 2, -5, static_cast<MouseButton>(7), true),
        Action(ActionType::Click, 3, 4, 5, MouseButton::X1, true),
        Action(ActionType::Click, 3, 4, 5, MouseButton::X2, false),
        Wheel(120, 0),
        Wheel(-60, 0),
        Wheel(0, 240),
        Wheel(15, -360),
    });
    Open();
    const std::vector<std::vector<std::string>> rows = {
        {"0", "Move", "-12", "5", "0"},
        {"1", "Down", "120", "45", "1500"},
        {"2", "Up", "7", "-3", "0"},
        {"3", "Down", "1", "2", "-5"},
        {"4", "X1 Down", "3", "4", "5"},
        {"5", "X2 Up", "3", "4", "5"},
        {"6", "Wheel \u2191 1", "60", "70", "40"},
        {"7", "Wheel \u2193 0.5", "60", "70", "40"},
        {"8", "Wheel \u2192 2", "60", "70", "40"},
        {"9", "Wheel \u2191 0.13 \u2190 3", "60", "70", "40"},
    };
    EXPECT_EQ(TableRows(probe->Table()), rows);
    // Showing the sequence again gives the same rows, not twice as many.
    Select(probe->SequenceChoice(), "Sequence 1");
    EXPECT_EQ(TableRows(probe->Table()), rows);
}

// A key action has no point: the key's name, as the hotkey fields name keys, stands under X.
TEST_F(ActionTableTest, KeyRowsShowTheKeysName) {
    MouseAction press = Action(ActionType::Key, 0, 0, 40, MouseButton::Left, true);
    press.key = 'Q';
    MouseAction release = press;
    release.down = false;
    release.delayMs = 7;
    MouseAction enter = press;
    enter.key = platform::VK_RETURN;
    MouseAction unnamed = press;
    unnamed.key = 0xE8;
    StoreFirstSequence({press, release, enter, unnamed});
    Open();
    const std::vector<std::vector<std::string>> rows = {
        {"0", "Key Down", "Q", "", "40"},
        {"1", "Key Up", "Q", "", "7"},
        {"2", "Key Down", "Enter", "", "40"},
        {"3", "Key Down", "VK_232", "", "40"},
    };
    EXPECT_EQ(TableRows(probe->Table()), rows);
}

TEST(ActionTableModel, ARowsTipNamesItsButtonOrKey) {
    fake::FakeServices os;
    const struct {
        MouseAction action;
        const char* tip;
    } cases[] = {
        {ClickAction(1, 2, 0, 0, true), "Button: Left"},
        {ClickAction(1, 2, 0, 1, false), "Button: Right"},
        {ClickAction(1, 2, 0, 2, true), "Button: Middle"},
        {ClickAction(1, 2, 0, 3, true), "Button: X1"},
        {ClickAction(1, 2, 0, 4, false), "Button: X2"},
        {ClickAction(1, 2, 0, 7, true), "Button: 7"},
        {KeyAction('Q', true, 0), "Key: Q"},
        {KeyAction(platform::VK_RETURN, false, 0), "Key: Enter"},
        {KeyAction(platform::VK_F1, true, 0), "Key: F1"},
        {MoveAction(1, 2, 0), ""},
        {WheelAction(1, 2, 0, 120, 0), ""},
        {NewColourWait({330, 220}, 0x20C040),
         "Waits up to 10 s for #20C040 at (330, 220); if not, ends the playback"},
        {NewImageWait({-4, 7}, Pixels{}), "Waits up to 10 s for this image at (-4, 7); if not, "
                                          "ends the playback"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActionTableModel::RowTip(os, c.action), c.tip) << c.action.ToString();
    }
}

// A wait's Action cell shows its colour, or its picture reduced, beside its name.
TEST_F(ActionTableTest, WaitRowsShowWhatTheyWaitFor) {
    Pixels patch{32, 32, std::vector<std::uint8_t>(32 * 32 * 3, 0)};
    for (std::size_t i = 0; i < patch.rgb.size(); i += 3) {
        patch.rgb[i + 2] = 255; // blue
    }
    StoreFirstSequence(
        {MoveAction(1, 2, 0), NewColourWait({1, 2}, 0x20C040), NewImageWait({3, 4}, patch)});
    Open();
    const auto* model = static_cast<const wxDataViewVirtualListModel*>(probe->Table().GetModel());
    const struct {
        unsigned row;
        const char* text;
        wxColour centre; // of the icon; invalid for none
    } rows[] = {
        {0, "Move", wxNullColour},
        {1, "Wait colour", wxColour(0x20, 0xC0, 0x40)},
        {2, "Wait image", wxColour(0, 0, 255)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        wxVariant value;
        model->GetValueByRow(value, r.row, COLUMN_ACTION);
        wxDataViewIconText cell;
        cell << value;
        EXPECT_EQ(cell.GetText(), r.text);
        const wxBitmap icon = cell.GetBitmapBundle().GetBitmap(wxDefaultSize);
        ASSERT_EQ(icon.IsOk(), r.centre.IsOk());
        if (icon.IsOk()) {
            EXPECT_EQ(icon.GetSize(), probe->Table().FromDIP(wxSize(16, 16)));
            const wxImage image = icon.ConvertToImage();
            EXPECT_EQ(wxColour(image.GetRed(8, 8), image.GetGreen(8, 8), image.GetBlue(8, 8)),
                      r.centre);
        }
    }
    EXPECT_EQ(TableRows(probe->Table())[2],
              (std::vector<std::string>{"2", "Wait image", "3", "4", "0"}));
}

TEST_F(ActionTableTest, LongRecordingIsShownWhole) {
    std::vector<MouseAction> actions(100000);
    actions.back().x = 99;
    StoreFirstSequence(actions);
    Open();
    const auto* model = static_cast<const wxDataViewVirtualListModel*>(probe->Table().GetModel());
    ASSERT_EQ(model->GetCount(), 100000u);
    wxVariant value;
    model->GetValueByRow(value, 99999, 0);
    EXPECT_EQ(value.GetString(), "99999");
    model->GetValueByRow(value, 99999, 2);
    EXPECT_EQ(value.GetString(), "99");
}

} // namespace
