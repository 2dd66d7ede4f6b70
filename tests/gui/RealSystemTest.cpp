// The window on the real X11 services: its hotkeys are grabbed on the X server, and a key
// pressed there reaches the command handler through the event loop. The action table, shown,
// takes a double-click and the Delete key from the server.

#include "tests/gui/GuiTestSupport.h"

#include "app/ActionTable.h"
#include "storage/Storage.h"
#include "tests/core/Actions.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <wx/evtloop.h>

// Xlib's Status macro would rename the probe's accessor of the status line.
#undef Status

#include <chrono>
#include <functional>

namespace {

// Presses and releases a key on the X server as a keyboard would, with Control held when told.
void PressOnServer(KeySym key, bool control = false) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode code = XKeysymToKeycode(display, key);
    const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    if (control) {
        XTestFakeKeyEvent(display, controlCode, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (control) {
        XTestFakeKeyEvent(display, controlCode, False, CurrentTime);
    }
    XCloseDisplay(display);
}

void MoveOnServer(const wxPoint& point) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
    XCloseDisplay(display);
}

// Clicks the first button at a point of the root window, twice when told.
void ClickOnServer(const wxPoint& point, int clicks) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
    for (int click = 0; click < clicks; ++click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XCloseDisplay(display);
}

TEST_F(MainFrameTest, HotkeyPressedOnTheServerReachesThePlayHandler) {
    Open(&platform::System());
    const auto& seen = WatchCommands();
    PressOnServer(XK_F9);
    ASSERT_TRUE(RunEventsUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front().id, CMD_PLAY);
    EXPECT_EQ(seen.front().object, frame);
}

TEST_F(MainFrameTest, CapturedLoopHotkeyFlipsTheToggleFromTheServer) {
    Open(&platform::System());
    ClickCommand(HOTKEY_SET_ID_BASE + CMD_LOOP);
    PressKey(WXK_F7, true);
    EXPECT_EQ(probe->HotkeyField(CMD_LOOP).GetValue(), "Ctrl + F7");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode f7 = XKeysymToKeycode(display, XK_F7);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, f7, True, CurrentTime);
    XTestFakeKeyEvent(display, f7, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XCloseDisplay(display);
    ASSERT_TRUE(RunEventsUntil([&] { return probe->LoopToggle().GetValue(); }));
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Loop: Active");
}

// The shown table of a stored sequence, with the screen point of its cells.
class ShownTableTest : public MainFrameTest {
protected:
    void OpenShown(const std::vector<MouseAction>& actions) {
        ASSERT_TRUE(Storage::CreateProfile("Default"));
        ASSERT_TRUE(Storage::SaveSequence("Default", ClickSequence{"Sequence 1", actions}));
        Open();
        frame->Show();
        ASSERT_TRUE(RunEventsUntil(
            [&] { return probe->Table().IsShownOnScreen() && !CellRect(0, COLUMN_X).IsEmpty(); }));
    }
    const wxDataViewVirtualListModel& Model() const {
        return *static_cast<const wxDataViewVirtualListModel*>(probe->Table().GetModel());
    }
    wxRect CellRect(unsigned row, ActionColumn column) const {
        wxDataViewCtrl& table = probe->Table();
        return table.GetItemRect(Model().GetItem(row), table.GetColumn(column));
    }
    wxPoint CellOnScreen(unsigned row, ActionColumn column) const {
        const wxRect cell = CellRect(row, column);
        return probe->Table().ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    }
    std::optional<unsigned> TopRow() const {
        const wxDataViewItem top = probe->Table().GetTopItem();
        return top.IsOk() ? std::optional(Model().GetRow(top)) : std::nullopt;
    }
    RowSet SelectedRows() const {
        wxDataViewItemArray items;
        probe->Table().GetSelections(items);
        RowSet rows;
        for (const wxDataViewItem& item : items) {
            rows.push_back(Model().GetRow(item));
        }
        return rows;
    }
};

// Deleting a row, and taking the deletion back and making it again, leave the view where it was:
// the same first row shown, the edited row selected.
TEST_F(ShownTableTest, EditsUndoAndRedoKeepTheSelectionAndTheFirstRowShown) {
    std::vector<MouseAction> actions;
    for (int i = 0; i < 300; ++i) {
        actions.push_back(MoveAction(i, i, 10));
    }
    OpenShown(actions);
    probe->Table().EnsureVisible(Model().GetItem(200));
    ASSERT_TRUE(RunEventsUntil([&] { return TopRow().value_or(0) > 100; }));
    const unsigned top = *TopRow();
    const unsigned edited = top + 2;
    probe->Table().Select(Model().GetItem(edited));

    PressTableKey(WXK_DELETE);
    ASSERT_EQ(probe->Sequence().actions.size(), 299u);
    EXPECT_TRUE(RunEventsUntil([&] { return TopRow() == top; })) << TopRow().value_or(0);
    EXPECT_EQ(SelectedRows(), RowSet{edited});
    PressTableKey('Z', true);
    ASSERT_EQ(probe->Sequence().actions.size(), 300u);
    EXPECT_TRUE(RunEventsUntil([&] { return TopRow() == top; })) << TopRow().value_or(0);
    EXPECT_EQ(SelectedRows(), RowSet{edited});
    PressTableKey('Y', true);
    ASSERT_EQ(probe->Sequence().actions.size(), 299u);
    EXPECT_TRUE(RunEventsUntil([&] { return TopRow() == top; })) << TopRow().value_or(0);
    EXPECT_EQ(SelectedRows(), RowSet{edited});
}

// The pointer over a row shows its button or its key in the tooltip; over a move, none.
TEST_F(ShownTableTest, ThePointerOverARowGetsItsButtonOrKeyAsTooltip) {
    OpenShown({MoveAction(1, 2, 0), ClickAction(1, 2, 0, 1, true), KeyAction('Q', false, 0)});
    wxWindow& rows = *probe->Table().GetMainWindow();
    const struct {
        unsigned row;
        const char* tip;
    } cases[] = {{1, "Button: Right"}, {2, "Key: Q"}, {0, ""}, {1, "Button: Right"}};
    for (const auto& c : cases) {
        MoveOnServer(CellOnScreen(c.row, COLUMN_ACTION));
        EXPECT_TRUE(RunEventsUntil([&] { return rows.GetToolTipText() == c.tip; }))
            << c.row << ": " << rows.GetToolTipText();
    }
}

// A key row's X is its key's name, not a position: a double-click there asks for nothing.
TEST_F(ShownTableTest, ADoubleClickOnAKeyRowsXAsksForNothing) {
    OpenShown({KeyAction('Q', true, 30)});
    const std::string before = ReadFile(SequenceFile("Default", "Sequence 1.json"));
    ClickOnServer(CellOnScreen(0, COLUMN_X), 2);
    // The delay is the key row's one value to edit: once asked for it, the clicks before it
    // have been handled.
    dialogs.Answer(std::nullopt);
    ClickOnServer(CellOnScreen(0, COLUMN_DELAY), 2);
    ASSERT_TRUE(RunEventsUntil([&] { return !dialogs.prompts.empty(); }));
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].initialText, "30");
    EXPECT_EQ(ReadFile(SequenceFile("Default", "Sequence 1.json")), before);
}

// Whether another client could take the pointer now, as it can once no grab holds it.
bool PointerFree() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XCloseDisplay(display); // ends a grab it got
    return status == GrabSuccess;
}

// A pick on the real server holds the pointer and says so; Esc pressed on the server, or a
// click on the window itself, ends it with the target as it was and lets the pointer go.
TEST_F(MainFrameTest, APickOnTheServerEndsWithEscOrAClickOnTheWindow) {
    Open(&platform::System());
    frame->Show();
    ASSERT_TRUE(RunEventsUntil([&] { return frame->IsShownOnScreen(); }));
    wxWindow* pick = wxWindow::FindWindowByLabel("[ PICK WINDOW ]", frame);
    ASSERT_NE(pick, nullptr);
    wxStaticText& status = probe->Status();
    const wxString waiting =
        wxString::FromUTF8(u8"Click the window to record into\u2026 (Esc cancels)");
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Esc", [] { PressOnServer(XK_Escape); }},
        {"own window",
         [&] { ClickOnServer(probe->TargetLabel().GetScreenRect().GetPosition(), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunEventsUntil([&] { return PointerFree(); }));
        Click(*pick);
        EXPECT_EQ(status.GetLabel(), waiting);
        EXPECT_FALSE(PointerFree());
        c.cancel();
        ASSERT_TRUE(RunEventsUntil([&] { return status.GetLabel().empty(); }));
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
        EXPECT_EQ(probe->Target(), 0u);
        EXPECT_EQ(probe->TargetLabel().GetLabel(), "Target: (none)");
        EXPECT_TRUE(RunEventsUntil([&] { return PointerFree(); }));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainFrameTest, TableTakesADoubleClickOnACellAndDeleteFromTheServer) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(Storage::SaveSequence(
        "Default", ClickSequence{"Sequence 1", {MoveAction(1, 2, 30), MoveAction(3, 4, 40)}}));
    Open();
    frame->Show();
    wxDataViewCtrl& table = probe->Table();
    const auto* model = static_cast<const wxDataViewVirtualListModel*>(table.GetModel());
    const wxDataViewItem second = model->GetItem(1);
    wxRect cell;
    ASSERT_TRUE(RunEventsUntil([&] {
        cell = table.GetItemRect(second, table.GetColumn(COLUMN_DELAY));
        return table.IsShownOnScreen() && !cell.IsEmpty();
    }));

    dialogs.Answer("250");
    ClickOnServer(table.ClientToScreen(cell.GetPosition() + cell.GetSize() / 2), 2);
    ASSERT_TRUE(RunEventsUntil([&] { return !dialogs.prompts.empty(); }));
    EXPECT_EQ(dialogs.prompts[0].initialText, "40");
    ClickSequence stored;
    ASSERT_TRUE(Storage::LoadSequence("Default", "Sequence 1", stored));
    EXPECT_EQ(stored.actions,
              (std::vector<MouseAction>{MoveAction(1, 2, 30), MoveAction(3, 4, 250)}));

    PressOnServer(XK_Delete);
    ASSERT_TRUE(RunEventsUntil([&] { return probe->Sequence().actions.size() == 1; }));
    ASSERT_TRUE(Storage::LoadSequence("Default", "Sequence 1", stored));
    EXPECT_EQ(stored.actions, std::vector<MouseAction>{MoveAction(1, 2, 30)});
}

} // namespace
