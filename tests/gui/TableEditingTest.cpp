#include "tests/gui/GuiTestSupport.h"

#include "app/ActionTable.h"
#include "model/SequenceEdits.h"
#include "model/Waits.h"
#include "storage/Storage.h"
#include "tests/core/Actions.h"

#include <fstream>

namespace {

using Message = ScriptedDialogs::Message;

const Message kCannotSave{"The sequence could not be saved.", "Error"};
const Message kBusy{"The sequence cannot be edited while recording or playing.", "Edit"};

class TableEditingTest : public MainFrameTest {
protected:
    // Four rows, told apart by their X: 10, 20, 30, 40.
    void OpenFourRows() {
        ASSERT_TRUE(Storage::CreateProfile("Default"));
        ClickSequence sequence{"Sequence 1",
                               {MoveAction(10, 11, 0), ClickAction(20, 21, 100, 0, true),
                                ClickAction(30, 31, 50, 0, false), MoveAction(40, 41, 70)}};
        ASSERT_TRUE(Storage::SaveSequence("Default", sequence));
        Open();
    }

    // The stored actions, checked against the window's sequence and the table's rows.
    std::vector<MouseAction> Stored(const std::string& name = "Sequence 1") {
        ClickSequence stored;
        EXPECT_TRUE(Storage::LoadSequence("Default", name, stored));
        EXPECT_EQ(stored.actions, probe->Sequence().actions) << "the window's sequence";
        std::vector<std::vector<std::string>> rows;
        for (std::size_t i = 0; i < stored.actions.size(); ++i) {
            std::vector<std::string> row;
            for (unsigned column = COLUMN_INDEX; column <= COLUMN_DELAY; ++column) {
                row.push_back(ActionTableModel::CellText(os, stored.actions[i],
                                                         static_cast<unsigned>(i), column)
                                  .utf8_string());
            }
            rows.push_back(row);
        }
        EXPECT_EQ(TableRows(probe->Table()), rows) << "the table";
        return stored.actions;
    }
    std::vector<int> StoredXs() {
        std::vector<int> xs;
        for (const MouseAction& action : Stored()) {
            xs.push_back(action.x);
        }
        return xs;
    }
    std::string SequenceBytes() { return ReadFile(SequenceFile("Default", "Sequence 1")); }

    const wxDataViewVirtualListModel& Model() {
        return *static_cast<const wxDataViewVirtualListModel*>(probe->Table().GetModel());
    }
    void SelectRows(const RowSet& rows) {
        wxDataViewItemArray items;
        for (std::size_t row : rows) {
            items.push_back(Model().GetItem(static_cast<unsigned>(row)));
        }
        probe->Table().SetSelections(items);
    }
    RowSet SelectedRows() {
        wxDataViewItemArray items;
        probe->Table().GetSelections(items);
        RowSet rows;
        for (const wxDataViewItem& item : items) {
            rows.push_back(Model().GetRow(item));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void Undo() { PressTableKey('Z', true); }
    void Redo() { PressTableKey('Y', true); }
    void DoubleClick(std::size_t row, ActionColumn column) {
        wxDataViewCtrl& table = probe->Table();
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, &table, table.GetColumn(column),
                              Model().GetItem(static_cast<unsigned>(row)));
        table.ProcessWindowEvent(event);
    }
    // A command of the table's context menu.
    void Choose(int command) {
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(&probe->Table());
        probe->Table().ProcessWindowEvent(event);
    }
};

// Thinning works on the whole sequence, whatever is selected, and Ctrl+Z takes it back.
TEST_F(TableEditingTest, ThinMovesAsksForTheIntervalAndCanBeUndone) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    const std::vector<MouseAction> original = {MoveAction(1, 1, 0), MoveAction(2, 2, 10),
                                               MoveAction(3, 3, 10),
                                               ClickAction(3, 3, 10, 0, true)};
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Sequence 1", original}));
    Open();
    dialogs.Answer("50");
    Choose(EDIT_THIN_MOVES);
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].initialText, "50");
    EXPECT_EQ(Stored(), (std::vector<MouseAction>{MoveAction(1, 1, 0), MoveAction(3, 3, 20),
                                                  ClickAction(3, 3, 10, 0, true)}));
    dialogs.Answer("50");
    Choose(EDIT_THIN_MOVES);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Thin moves");
    Undo();
    EXPECT_EQ(Stored(), original);
}

TEST_F(TableEditingTest, DeleteChangeDelayUndoAndRedoSaveEachStep) {
    OpenFourRows();
    const std::vector<MouseAction> original = Stored();

    SelectRows({1});
    PressTableKey(WXK_DELETE);
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 30, 40}));
    EXPECT_EQ(SelectedRows(), RowSet{1});

    dialogs.Answer("250");
    DoubleClick(2, COLUMN_DELAY);
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].initialText, "70");
    std::vector<MouseAction> edited = {original[0], original[2], original[3]};
    edited[2].delayMs = 250;
    EXPECT_EQ(Stored(), edited);
    EXPECT_EQ(SelectedRows(), RowSet{2});

    Undo();
    EXPECT_EQ(Stored(), (std::vector<MouseAction>{original[0], original[2], original[3]}));
    Undo();
    EXPECT_EQ(Stored(), original);
    EXPECT_EQ(SelectedRows(), RowSet{1});
    Undo(); // nothing left to undo
    EXPECT_EQ(Stored(), original);
    Redo();
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 30, 40}));
    Redo();
    EXPECT_EQ(Stored(), edited);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TableEditingTest, DoubleClickEditsXAndYButNotTheOtherColumns) {
    OpenFourRows();
    dialogs.Answer("-5");
    DoubleClick(0, COLUMN_X);
    dialogs.Answer(" 2147483647 ");
    DoubleClick(3, COLUMN_Y);
    DoubleClick(1, COLUMN_INDEX);
    DoubleClick(1, COLUMN_ACTION);
    EXPECT_EQ(dialogs.prompts.size(), 2u);
    const std::vector<MouseAction> stored = Stored();
    EXPECT_EQ(stored[0], MoveAction(-5, 11, 0));
    EXPECT_EQ(stored[3], MoveAction(40, 2147483647, 70));
}

// A key row's X shows its key's name; neither it nor the empty Y is a position to edit.
TEST_F(TableEditingTest, DoubleClickOnAKeyRowEditsOnlyItsDelay) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(Storage::SaveSequence(
        "Default", ClickSequence{"Sequence 1", {MoveAction(10, 11, 0), KeyAction('A', true, 30)}}));
    Open();
    const std::string before = SequenceBytes();
    DoubleClick(1, COLUMN_X);
    DoubleClick(1, COLUMN_Y);
    EXPECT_TRUE(dialogs.prompts.empty());
    EXPECT_EQ(SequenceBytes(), before);

    dialogs.Answer("45");
    DoubleClick(1, COLUMN_DELAY);
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(Stored()[1], KeyAction('A', true, 45));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TableEditingTest, RefusedValuesLeaveTheCellAndTheFile) {
    OpenFourRows();
    const std::string before = SequenceBytes();
    const struct {
        ActionColumn column;
        const char* text;
        ActionField field;
    } cases[] = {
        {COLUMN_DELAY, "86400001", ActionField::Delay},
        {COLUMN_DELAY, "-1", ActionField::Delay},
        {COLUMN_DELAY, "12ms", ActionField::Delay},
        {COLUMN_X, "2147483648", ActionField::X},
        {COLUMN_Y, "1.5", ActionField::Y},
        {COLUMN_Y, "", ActionField::Y},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.messages.clear();
        dialogs.Answer(c.text);
        DoubleClick(1, c.column);
        EXPECT_EQ(dialogs.messages, (std::vector<Message>{{FieldRefusal(c.field), "Edit"}}));
        EXPECT_EQ(SequenceBytes(), before);
    }
    dialogs.messages.clear();
    dialogs.Answer(std::nullopt); // cancelled
    DoubleClick(1, COLUMN_X);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(SequenceBytes(), before);
    Undo(); // the refusals left nothing to undo
    EXPECT_EQ(SequenceBytes(), before);
}

TEST_F(TableEditingTest, ContextMenuCommandsActOnTheSelectedRows) {
    OpenFourRows();
    const std::vector<MouseAction> original = Stored();

    SelectRows({1, 2});
    Choose(EDIT_DUPLICATE);
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 20, 30, 20, 30, 40}));
    EXPECT_EQ(SelectedRows(), (RowSet{3, 4}));

    Choose(EDIT_MOVE_DOWN);
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 20, 30, 40, 20, 30}));
    EXPECT_EQ(SelectedRows(), (RowSet{4, 5}));
    Choose(EDIT_MOVE_DOWN); // already at the end
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 20, 30, 40, 20, 30}));

    SelectRows({1, 3});
    Choose(EDIT_MOVE_UP);
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 10, 40, 30, 20, 30}));
    Choose(EDIT_MOVE_DOWN);
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 20, 30, 40, 20, 30}));
    EXPECT_EQ(SelectedRows(), (RowSet{1, 3}));
    Choose(EDIT_MOVE_UP);
    Choose(EDIT_MOVE_UP); // already at the start
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 10, 40, 30, 20, 30}));
    EXPECT_EQ(SelectedRows(), (RowSet{0, 2}));

    SelectRows({3});
    dialogs.Answer("1500");
    Choose(EDIT_INSERT_WAIT);
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].prompt, "Enter the wait in milliseconds:");
    // A Move to where the row before it left the pointer.
    EXPECT_EQ(Stored()[3], MoveAction(40, 41, 1500));
    EXPECT_EQ(SelectedRows(), RowSet{3});

    SelectRows({0, 2, 4, 5});
    Choose(EDIT_DELETE);
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 40, 30}));

    for (int step = 0; step < 7; ++step) {
        Undo();
    }
    EXPECT_EQ(Stored(), original);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TableEditingTest, DeleteKeyActsOnlyInTheTable) {
    OpenFourRows();
    SelectRows({0});
    EXPECT_TRUE(PressKey(WXK_DELETE)); // the frame's own key, passed on
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 20, 30, 40}));
    PressTableKey(WXK_NUMPAD_DELETE);
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 30, 40}));
}

TEST_F(TableEditingTest, FailedSaveIsReportedAndTheEditUndone) {
    OpenFourRows();
    SelectRows({0});
    PressTableKey(WXK_DELETE);
    const std::string before = SequenceBytes();

    InjectFsyncFault(FsyncFault::Files);
    SelectRows({1});
    PressTableKey(WXK_DELETE);
    dialogs.Answer("5");
    DoubleClick(0, COLUMN_DELAY);
    Undo();
    InjectFsyncFault(FsyncFault::None);
    EXPECT_EQ(dialogs.messages, (std::vector<Message>{kCannotSave, kCannotSave, kCannotSave}));
    EXPECT_EQ(SequenceBytes(), before);
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 30, 40}));

    // The history kept the delete that was saved.
    Undo();
    EXPECT_EQ(StoredXs(), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(TableEditingTest, FileSystemErrorIsReportedAndTheEditUndone) {
    OpenFourRows();
    // The sequences folder becomes a file: the save raises a file-system error.
    const std::filesystem::path sequences = ProfileDir("Default") / "sequences";
    std::filesystem::remove_all(sequences);
    std::ofstream(sequences) << "blocked";
    SelectRows({2});
    Choose(EDIT_DUPLICATE);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_NE(dialogs.messages[0].text, kCannotSave.text);
    EXPECT_EQ(probe->Sequence().actions.size(), 4u);
    EXPECT_EQ(TableRows(probe->Table()).size(), 4u);
    EXPECT_EQ(SelectedRows(), RowSet{2});
}

TEST_F(TableEditingTest, EditingIsRefusedWhileRecordingOrPlaying) {
    OpenFourRows();
    SelectRows({0});
    PressTableKey(WXK_DELETE);
    PickTarget();
    const std::string before = SequenceBytes();

    ClickCommand(CMD_RECORD);
    SelectRows({0});
    PressTableKey(WXK_DELETE);
    EXPECT_EQ(dialogs.messages, std::vector<Message>{kBusy});
    EXPECT_EQ(SequenceBytes(), before);
    os.Advance(fake::Ms(20));
    MouseAt(platform::WM_MOUSEMOVE, 5, 6);
    ClickCommand(CMD_STOP);
    EXPECT_EQ(StoredXs(), std::vector<int>{5});
    dialogs.messages.clear();

    os.FreezeClock(true); // the playback waits on the first action until stopped
    ClickCommand(CMD_PLAY);
    ASSERT_TRUE(probe->GetPlayer().IsPlaying());
    SelectRows({0});
    Choose(EDIT_DUPLICATE);
    dialogs.Answer("9");
    DoubleClick(0, COLUMN_X);
    EXPECT_EQ(dialogs.messages, (std::vector<Message>{kBusy, kBusy}));
    EXPECT_TRUE(dialogs.prompts.empty());
    ClickCommand(CMD_STOP);
    os.FreezeClock(false);
    Choose(EDIT_DUPLICATE);
    EXPECT_EQ(StoredXs(), (std::vector<int>{5, 5}));
}

TEST_F(TableEditingTest, PlaybackStartedUnderTheValueDialogRefusesTheValue) {
    OpenFourRows();
    PickTarget();
    const std::string before = SequenceBytes();
    os.FreezeClock(true);
    dialogs.whileNextOpen = [this] { frame->RouteHotkey(CMD_PLAY); };
    dialogs.Answer("3");
    DoubleClick(0, COLUMN_X);
    EXPECT_TRUE(probe->GetPlayer().IsPlaying());
    EXPECT_EQ(dialogs.messages, std::vector<Message>{kBusy});
    ClickCommand(CMD_STOP);
    EXPECT_EQ(SequenceBytes(), before);
}

TEST_F(TableEditingTest, HistoryIsClearedWhenAnotherSequenceOrProfileIsOpened) {
    OpenFourRows();
    dialogs.Answer("Sequence 2");
    Click(probe->SequenceNew());
    Select(probe->SequenceChoice(), "Sequence 1");
    SelectRows({0});
    PressTableKey(WXK_DELETE);
    Select(probe->SequenceChoice(), "Sequence 2");
    Select(probe->SequenceChoice(), "Sequence 1");
    Undo();
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 30, 40}));

    SelectRows({0});
    PressTableKey(WXK_DELETE);
    dialogs.Answer("Other");
    Click(probe->ProfileNew());
    Select(probe->ProfileChoice(), "Default");
    ASSERT_EQ(probe->SequenceName(), "Sequence 1");
    Undo();
    EXPECT_EQ(StoredXs(), (std::vector<int>{30, 40}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Recording over the rows is one more step of the history: Ctrl+Z brings back the rows as the
// file had them, under the edits made before, and Ctrl+Y the recording.
TEST_F(TableEditingTest, CtrlZTakesBackARecordingOverTheRows) {
    OpenFourRows();
    const std::string original = SequenceBytes();
    SelectRows({0});
    PressTableKey(WXK_DELETE);
    const std::string edited = SequenceBytes();
    PickTarget();
    ClickCommand(CMD_RECORD);
    os.Advance(fake::Ms(20));
    MouseAt(platform::WM_MOUSEMOVE, 5, 6);
    ClickCommand(CMD_RECORD);
    EXPECT_EQ(StoredXs(), std::vector<int>{5});
    EXPECT_EQ(probe->Status().GetLabel(), "Replaced 3 actions: Ctrl+Z brings them back");
    probe->PollStatus();
    EXPECT_EQ(probe->Status().GetLabel(), "Replaced 3 actions: Ctrl+Z brings them back");
    const std::string recorded = SequenceBytes();

    Undo();
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(SequenceBytes(), edited);
    EXPECT_EQ(probe->Status().GetLabel(), "");
    Undo();
    EXPECT_EQ(SequenceBytes(), original);
    Redo();
    Redo();
    EXPECT_EQ(StoredXs(), std::vector<int>{5});
    EXPECT_EQ(SequenceBytes(), recorded);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The first steps stand above the table while the sequence has no actions.
TEST_F(TableEditingTest, TheHintShowsOnlyWhileTheSequenceIsEmpty) {
    OpenFourRows();
    const wxStaticText& hint = probe->TableHint();
    EXPECT_EQ(hint.GetLabel(), "1. [ PICK WINDOW ] 2. [ RECORD ] 3. [ PLAY ]");
    EXPECT_FALSE(hint.IsShown());
    SelectRows({0, 1, 2, 3});
    PressTableKey(WXK_DELETE);
    EXPECT_TRUE(hint.IsShown());
    Undo();
    EXPECT_FALSE(hint.IsShown());
    dialogs.Answer("Sequence 2");
    Click(probe->SequenceNew());
    EXPECT_TRUE(hint.IsShown());
    Select(probe->SequenceChoice(), "Sequence 1");
    EXPECT_FALSE(hint.IsShown());
}

// An edit whose file was replaced but whose folder could not be flushed is on disk: the window
// keeps it, as the file has it, and warns.
TEST_F(TableEditingTest, AnEditSavedWithoutAFlushedFolderIsKeptWithAWarning) {
    OpenFourRows();
    SelectRows({0});
    InjectFsyncFault(FsyncFault::Folders);
    PressTableKey(WXK_DELETE);
    InjectFsyncFault(FsyncFault::None);
    EXPECT_EQ(StoredXs(), (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(dialogs.messages,
              (std::vector<Message>{{"The sequence was saved, but the system could not confirm "
                                     "that it reached the disk. Check the disk before relying "
                                     "on it.",
                                     "Warning"}}));
}

// A sequence shown only in part cannot be edited: the next save would delete the rest.
TEST_F(TableEditingTest, APartlyReadSequenceIsShownButNotEdited) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    const std::string file = R"({"actions": [{"x": 10, "y": 1, "d": 0}, {"y": 2, "d": 0},
        {"x": 30, "y": 3, "d": 0}], "name": "Sequence 1"})";
    std::filesystem::create_directories(SequenceFile("Default", "Sequence 1").parent_path());
    std::ofstream(SequenceFile("Default", "Sequence 1"), std::ios::binary) << file;
    Open();
    const std::string problem = "Only 1 of the actions in 'Sequence 1' could be read.";
    EXPECT_EQ(dialogs.messages, (std::vector<Message>{{problem, "Could not read"}}));
    EXPECT_EQ(TableRows(probe->Table()).size(), 1u);
    dialogs.messages.clear();
    SelectRows({0});
    PressTableKey(WXK_DELETE);
    EXPECT_EQ(
        dialogs.messages,
        (std::vector<Message>{
            {problem + "\nIt cannot be edited, so that nothing of the file is lost.", "Edit"}}));
    EXPECT_EQ(ReadFile(SequenceFile("Default", "Sequence 1")), file);
}

// What the fake target shows: one colour, and another in the top-left corner.
constexpr std::uint32_t kBackground = 0x20C040;
constexpr std::uint32_t kCorner = 0xFF0000;
constexpr int kCornerSide = 8;

std::uint32_t ShownAt(int x, int y) {
    return x < kCornerSide && y < kCornerSide ? kCorner : kBackground;
}

std::uint32_t PixelAt(const Pixels& pixels, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * pixels.width + x) * 3;
    return std::uint32_t{pixels.rgb[at]} << 16 | std::uint32_t{pixels.rgb[at + 1]} << 8 |
           pixels.rgb[at + 2];
}

// A wait reads the target at its row's point, or for a key row at the nearest point before it;
// an image is the square around the point, kept inside the client area. Each is saved as the
// dialog left it, and Ctrl+Z gives back the file's bytes.
TEST_F(TableEditingTest, InsertedWaitsReadWhatTheTargetShowsAtTheRowsPoint) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(
        Storage::SaveSequence("Default", {"Sequence 1",
                                          {MoveAction(5, 6, 0), MoveAction(630, 475, 10),
                                           KeyAction('A', true, 20), MoveAction(320, 240, 30)}}));
    Open();
    PickTarget(); // a client area of 640 x 480
    os.Paint(kTarget, {0, 0, 640, 480}, kBackground);
    os.Paint(kTarget, {0, 0, kCornerSide, kCornerSide}, kCorner);
    const std::string original = SequenceBytes();
    const struct {
        std::size_t row;
        ActionType type;
        WaitPoint at;
    } cases[] = {
        {0, ActionType::WaitColour, {5, 6}},     {1, ActionType::WaitColour, {630, 475}},
        {2, ActionType::WaitColour, {630, 475}}, {0, ActionType::WaitImage, {0, 0}},
        {1, ActionType::WaitImage, {608, 448}},  {3, ActionType::WaitImage, {304, 224}},
    };
    for (const auto& c : cases) {
        const bool colour = c.type == ActionType::WaitColour;
        SCOPED_TRACE(testing::Message() << "row " << c.row << (colour ? " colour" : " image"));
        SelectRows({c.row});
        dialogs.AnswerWait([](WaitSettings& settings) { settings.tolerance = 7; });
        Choose(colour ? EDIT_INSERT_WAIT_COLOUR : EDIT_INSERT_WAIT_IMAGE);
        ASSERT_FALSE(dialogs.waits.empty());
        EXPECT_EQ(dialogs.waits.back().tolerance, colour ? 24 : 16);
        EXPECT_EQ(dialogs.waitCaptions.back(), colour ? "Wait for colour" : "Wait for image");
        const std::vector<MouseAction> stored = Stored();
        ASSERT_EQ(stored.size(), 5u);
        const MouseAction& wait = stored[c.row];
        EXPECT_EQ(wait.type, static_cast<std::int32_t>(c.type));
        EXPECT_EQ(wait.x, c.at.x);
        EXPECT_EQ(wait.y, c.at.y);
        EXPECT_EQ(wait.delayMs, 0);
        EXPECT_EQ(wait.tolerance, 7);
        EXPECT_EQ(wait.timeoutMs, 10000);
        EXPECT_EQ(wait.shift, 0);
        EXPECT_FALSE(wait.continueOnTimeout);
        EXPECT_EQ(TableRows(probe->Table())[c.row][COLUMN_ACTION],
                  colour ? "Wait colour" : "Wait image");
        EXPECT_EQ(SelectedRows(), RowSet{c.row});
        if (colour) {
            EXPECT_EQ(wait.colour, ShownAt(c.at.x, c.at.y));
        } else {
            ASSERT_TRUE(wait.picture);
            const Pixels& pixels = wait.picture->pixels;
            ASSERT_EQ(pixels.width, 32);
            ASSERT_EQ(pixels.height, 32);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    ASSERT_EQ(PixelAt(pixels, x, y), ShownAt(c.at.x + x, c.at.y + y))
                        << x << "," << y;
                }
            }
        }
        Undo();
        EXPECT_EQ(SequenceBytes(), original);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TableEditingTest, AWaitNeedsALiveTargetShowingTheRowsPoint) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    ASSERT_TRUE(Storage::SaveSequence(
        "Default", {"Sequence 1",
                    {KeyAction('A', true, 0), MoveAction(700, 10, 10), MoveAction(10, 10, 10)}}));
    Open();
    const std::string original = SequenceBytes();
    SelectRows({2});
    Choose(EDIT_INSERT_WAIT_COLOUR);
    Choose(EDIT_INSERT_WAIT_IMAGE);
    PickTarget();
    SelectRows({0}); // a key row, with no row before it
    Choose(EDIT_INSERT_WAIT_COLOUR);
    SelectRows({1}); // beyond the client area's 640 pixels
    Choose(EDIT_INSERT_WAIT_IMAGE);
    fake::Window minimised = fake::TopLevelWindow(kTargetOrigin, 640, 480);
    minimised.iconic = true;
    os.SetWindow(kTarget, minimised);
    SelectRows({2});
    Choose(EDIT_INSERT_WAIT_COLOUR);
    EXPECT_EQ(dialogs.messages,
              (std::vector<Message>{
                  {"Pick the target window first: the wait's colour is read from it.", "Edit"},
                  {"Pick the target window first: the wait's image is read from it.", "Edit"},
                  {"Neither this row nor any before it has a point to wait at.", "Edit"},
                  {"The row's point lies outside the target window.", "Edit"},
                  {"The target window's pixels could not be read: it may be minimised or hidden.",
                   "Edit"}}));
    EXPECT_TRUE(dialogs.waits.empty());

    os.SetWindow(kTarget, fake::TopLevelWindow(kTargetOrigin, 640, 480));
    dialogs.AnswerWait(nullptr); // cancelled
    Choose(EDIT_INSERT_WAIT_COLOUR);
    EXPECT_EQ(dialogs.waits.size(), 1u);
    EXPECT_EQ(SequenceBytes(), original);
    Undo();
    EXPECT_EQ(SequenceBytes(), original);
}

// The dialog sets a wait's own settings; its point and delay keep their cells.
TEST_F(TableEditingTest, DoubleClickOnAWaitSetsItInItsDialog) {
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    MouseAction colour = NewColourWait({10, 11}, 0x20C040);
    colour.delayMs = 50;
    const MouseAction image = NewImageWait({0, 0}, Pixels{1, 2, {1, 2, 3, 4, 5, 6}});
    ASSERT_TRUE(
        Storage::SaveSequence("Default", {"Sequence 1", {MoveAction(10, 11, 0), colour, image}}));
    Open();
    const std::string original = SequenceBytes();

    dialogs.AnswerWait([](WaitSettings& settings) {
        settings.colour = 0x112233;
        settings.tolerance = 40;
        settings.timeoutMs = 2500;
        settings.continueOnTimeout = true;
    });
    DoubleClick(1, COLUMN_ACTION);
    ASSERT_EQ(dialogs.waits.size(), 1u);
    EXPECT_EQ(dialogs.waits[0].colour, 0x20C040u);
    EXPECT_EQ(dialogs.waitCaptions[0], "Wait for colour");
    MouseAction edited = Stored()[1];
    EXPECT_EQ(edited.colour, 0x112233u);
    EXPECT_EQ(edited.tolerance, 40);
    EXPECT_EQ(edited.timeoutMs, 2500);
    EXPECT_TRUE(edited.continueOnTimeout);
    EXPECT_EQ(edited, colour); // point and delay as they were
    EXPECT_EQ(ActionTableModel::RowTip(os, edited),
              "Waits up to 2.5 s for #112233 at (10, 11); if not, goes on");
    const std::string colourEdited = SequenceBytes();

    dialogs.AnswerWait([](WaitSettings& settings) { settings.shift = 7; });
    DoubleClick(2, COLUMN_INDEX);
    edited = Stored()[2];
    EXPECT_EQ(edited.shift, 7);
    ASSERT_TRUE(edited.picture);
    EXPECT_EQ(edited.picture->pixels.rgb, image.picture->pixels.rgb);
    const std::string imageEdited = SequenceBytes();

    dialogs.AnswerWait(nullptr); // cancelled
    DoubleClick(2, COLUMN_ACTION);
    dialogs.AnswerWait([](WaitSettings&) {}); // OK with nothing changed: no step to undo
    DoubleClick(2, COLUMN_ACTION);
    EXPECT_EQ(SequenceBytes(), imageEdited);
    dialogs.Answer("12");
    DoubleClick(1, COLUMN_X);
    EXPECT_EQ(dialogs.waits.size(), 4u);
    EXPECT_EQ(Stored()[1].x, 12);

    Undo();
    EXPECT_EQ(SequenceBytes(), imageEdited);
    Undo();
    EXPECT_EQ(SequenceBytes(), colourEdited);
    Undo();
    EXPECT_EQ(SequenceBytes(), original);
    Redo();
    Redo();
    EXPECT_EQ(SequenceBytes(), imageEdited);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TableEditingTest, PlaybackStartedUnderTheWaitDialogRefusesTheWait) {
    OpenFourRows();
    PickTarget();
    const std::string before = SequenceBytes();
    os.FreezeClock(true);
    for (const int command : {EDIT_INSERT_WAIT_COLOUR, EDIT_INSERT_WAIT_IMAGE}) {
        dialogs.whileNextOpen = [this] { frame->RouteHotkey(CMD_PLAY); };
        dialogs.AnswerWait([](WaitSettings&) {});
        SelectRows({1});
        Choose(command);
        EXPECT_TRUE(probe->GetPlayer().IsPlaying());
        ClickCommand(CMD_STOP);
    }
    EXPECT_EQ(dialogs.messages, (std::vector<Message>{kBusy, kBusy}));
    EXPECT_EQ(SequenceBytes(), before);
}

} // namespace
