#include "model/SequenceEdits.h"
#include "model/EditHistory.h"
#include "tests/core/Actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace {

MouseAction Move(int x, int y, int delayMs) {
    return MoveAction(x, y, delayMs);
}

MouseAction Click(int x, int y, int delayMs, bool down) {
    return ClickAction(x, y, delayMs, static_cast<std::int32_t>(MouseButton::Right), down);
}

// Five distinct rows, told apart by their X: 0, 10, 20, 30, 40.
std::vector<MouseAction> FiveRows() {
    return {Move(0, 1, 5), Click(10, 11, 15, true), Click(20, 21, 25, false), Move(30, 31, 35),
            Move(40, 41, 45)};
}

std::vector<int> Xs(const std::vector<MouseAction>& actions) {
    std::vector<int> xs;
    for (const MouseAction& action : actions) {
        xs.push_back(action.x);
    }
    return xs;
}

TEST(ParseFieldValue, AcceptsWholeNumbersInTheFieldsRange) {
    const struct {
        ActionField field;
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {ActionField::X, "0", 0},
        {ActionField::X, "-17", -17},
        {ActionField::X, " 42 ", 42},
        {ActionField::X, "2147483647", 2147483647},
        {ActionField::X, "-2147483648", -2147483647 - 1},
        {ActionField::X, "2147483648", std::nullopt},
        {ActionField::Y, "-2147483649", std::nullopt},
        {ActionField::Y, "99999999999999999999999", std::nullopt},
        {ActionField::Y, "007", 7},
        {ActionField::Y, "", std::nullopt},
        {ActionField::Y, "  ", std::nullopt},
        {ActionField::Y, "-", std::nullopt},
        {ActionField::Y, "+5", std::nullopt},
        {ActionField::Y, "12px", std::nullopt},
        {ActionField::Y, "1 2", std::nullopt},
        {ActionField::Y, "1.5", std::nullopt},
        {ActionField::Y, "0x10", std::nullopt},
        {ActionField::Y, "1e3", std::nullopt},
        {ActionField::Y, "--1", std::nullopt},
        {ActionField::Delay, "0", 0},
        {ActionField::Delay, "86400000", 86400000},
        {ActionField::Delay, "86400001", std::nullopt},
        {ActionField::Delay, "-1", std::nullopt},
        {ActionField::Delay, "-0", 0},
        {ActionField::Delay, "2147483648", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFieldValue(c.field, c.text), c.value);
    }
}

TEST(ParseFieldValue, RefusalsNameTheFieldAndItsRange) {
    EXPECT_EQ(FieldRefusal(ActionField::X),
              "X must be a whole number from -2147483648 to 2147483647.");
    EXPECT_EQ(FieldRefusal(ActionField::Y),
              "Y must be a whole number from -2147483648 to 2147483647.");
    EXPECT_EQ(FieldRefusal(ActionField::Delay),
              "Delay must be a whole number of milliseconds from 0 to 86400000.");
}

// Every edit: the rows after it, the selection after it, and that its inverse gives back the
// rows before.
TEST(SequenceEdits, EachEditAndItsInverse) {
    const std::vector<MouseAction> before = FiveRows();
    const struct {
        const char* name;
        std::optional<SequenceEdit> edit;
        std::vector<int> xs;
        RowSet selection;
    } cases[] = {
        {"delete one", DeleteRows(before, {2}), {0, 10, 30, 40}, {2}},
        {"delete scattered, unsorted, repeated", DeleteRows(before, {4, 0, 2, 4}), {10, 30}, {0}},
        {"delete the last", DeleteRows(before, {4}), {0, 10, 20, 30}, {3}},
        {"delete all", DeleteRows(before, {0, 1, 2, 3, 4}), {}, {}},
        {"delete ignores rows past the end", DeleteRows(before, {1, 9}), {0, 20, 30, 40}, {1}},
        {"set x", SetField(before, 1, ActionField::X, -7), {0, -7, 20, 30, 40}, {1}},
        {"duplicate one", DuplicateRows(before, {1}), {0, 10, 10, 20, 30, 40}, {2}},
        {"duplicate a run after its end",
         DuplicateRows(before, {1, 2}),
         {0, 10, 20, 10, 20, 30, 40},
         {3, 4}},
        {"duplicate scattered after the last",
         DuplicateRows(before, {3, 0}),
         {0, 10, 20, 30, 0, 30, 40},
         {4, 5}},
        {"wait before a row", InsertWaitBefore(before, 3, 500), {0, 10, 20, 20, 30, 40}, {3}},
        {"wait before the first", InsertWaitBefore(before, 0, 500), {0, 0, 10, 20, 30, 40}, {0}},
        {"move one up", MoveRowsUp(before, {2}), {0, 20, 10, 30, 40}, {1}},
        {"move two runs up", MoveRowsUp(before, {1, 3, 4}), {10, 0, 30, 40, 20}, {0, 2, 3}},
        {"move one down", MoveRowsDown(before, {2}), {0, 10, 30, 20, 40}, {3}},
        {"move two runs down", MoveRowsDown(before, {0, 1, 3}), {20, 0, 10, 40, 30}, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.edit.has_value());
        std::vector<MouseAction> actions = before;
        ApplyChange(actions, c.edit->change);
        EXPECT_EQ(Xs(actions), c.xs);
        EXPECT_EQ(c.edit->selection, c.selection);
        ApplyChange(actions, c.edit->change.Inverse());
        EXPECT_EQ(actions, before);
    }
}

// Moves every 10 ms thinned to one per 30 ms: the last Move before a press, a release, a wheel
// turn and the end stays, keys do not count as mouse rows, and every kept row keeps its time.
TEST(SequenceEdits, ThinningKeepsOneMovePerIntervalAndTheMovesThatLeadSomewhere) {
    const std::vector<MouseAction> before = {Move(1, 0, 10),
                                             Move(2, 0, 10),
                                             Move(3, 0, 10),
                                             Move(4, 0, 10),
                                             Move(5, 0, 10),
                                             Click(5, 0, 10, true),
                                             Move(6, 0, 10),
                                             Move(7, 0, 10),
                                             KeyAction(65, true, 10),
                                             Click(7, 0, 10, false),
                                             Move(8, 0, 10),
                                             Move(9, 0, 10),
                                             WheelAction(9, 0, 10, 120, 0),
                                             Move(10, 0, 10),
                                             Move(11, 0, 10),
                                             Move(12, 0, 10),
                                             KeyAction(65, false, 10)};
    const std::optional<SequenceEdit> edit = ThinMoves(before, 30);
    ASSERT_TRUE(edit);
    std::vector<MouseAction> actions = before;
    ApplyChange(actions, edit->change);
    EXPECT_EQ(actions, (std::vector<MouseAction>{
                           Move(1, 0, 10), Move(4, 0, 30), Move(5, 0, 10), Click(5, 0, 10, true),
                           Move(7, 0, 20), KeyAction(65, true, 10), Click(7, 0, 10, false),
                           Move(8, 0, 10), Move(9, 0, 10), WheelAction(9, 0, 10, 120, 0),
                           Move(11, 0, 20), Move(12, 0, 10), KeyAction(65, false, 10)}));
    ApplyChange(actions, edit->change.Inverse());
    EXPECT_EQ(actions, before);

    EXPECT_FALSE(ThinMoves(before, 10));
    EXPECT_FALSE(ThinMoves({Click(1, 1, 5, true), Click(1, 1, 5, false)}, 1000));
}

TEST(SequenceEdits, CopiedRowsKeepEveryField) {
    const std::vector<MouseAction> before = FiveRows();
    std::vector<MouseAction> actions = before;
    ApplyChange(actions, DuplicateRows(before, {2})->change);
    EXPECT_EQ(actions[3], before[2]);

    actions = before;
    ApplyChange(actions, MoveRowsDown(before, {1})->change);
    EXPECT_EQ(actions[2], before[1]);

    actions = before;
    ApplyChange(actions, SetField(before, 2, ActionField::Delay, 900)->change);
    MouseAction expected = before[2];
    expected.delayMs = 900;
    EXPECT_EQ(actions[2], expected);
    ApplyChange(actions, SetField(actions, 2, ActionField::Y, 3)->change);
    expected.y = 3;
    EXPECT_EQ(actions[2], expected);
}

TEST(SequenceEdits, WaitIsAMoveToThePreviousPosition) {
    const std::vector<MouseAction> before = FiveRows();
    std::vector<MouseAction> actions = before;
    ApplyChange(actions, InsertWaitBefore(before, 2, 86400000)->change);
    EXPECT_EQ(actions[2], Move(10, 11, 86400000));
    EXPECT_EQ(actions[3], before[2]);

    actions = before;
    ApplyChange(actions, InsertWaitBefore(before, 0, 0)->change);
    EXPECT_EQ(actions[0], Move(0, 1, 0));
}

// A key row's position means nothing: the pointer stays where the mouse rows left it.
TEST(SequenceEdits, WaitAmongKeyRowsStaysWhereTheMouseRowsPutThePointer) {
    // A file may carry a position in a key row.
    MouseAction key = KeyAction('A', true, 5);
    key.x = 99;
    key.y = 98;
    const struct {
        const char* name;
        std::vector<MouseAction> actions;
        std::size_t row;
        int x;
        int y;
    } cases[] = {
        {"the nearest mouse row before", {Click(7, 8, 5, true), Move(1, 2, 5), key, key}, 3, 1, 2},
        {"none before: the first one after", {key, key, Move(3, 4, 5), Move(5, 6, 5)}, 1, 3, 4},
        {"before a key row at the start", {key, Click(3, 4, 5, false)}, 0, 3, 4},
        {"no mouse row at all", {key, key}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MouseAction> actions = c.actions;
        ApplyChange(actions, InsertWaitBefore(c.actions, c.row, 700)->change);
        EXPECT_EQ(actions[c.row], Move(c.x, c.y, 700));
    }
}

// The key goes wherever the pointer is; only its delay is the row's own.
TEST(SequenceEdits, AKeyRowTakesADelayButNoPosition) {
    const std::vector<MouseAction> rows = {Move(1, 2, 5), KeyAction('A', true, 5)};
    const struct {
        ActionField field;
        bool editable;
    } cases[] = {{ActionField::X, false}, {ActionField::Y, false}, {ActionField::Delay, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.field));
        EXPECT_EQ(FieldEditable(rows[1], c.field), c.editable);
        EXPECT_EQ(SetField(rows, 1, c.field, 40).has_value(), c.editable);
        EXPECT_TRUE(FieldEditable(rows[0], c.field));
    }
}

TEST(SequenceEdits, NothingToDo) {
    const std::vector<MouseAction> rows = FiveRows();
    const struct {
        const char* name;
        std::optional<SequenceEdit> edit;
    } cases[] = {
        {"delete nothing", DeleteRows(rows, {})},
        {"delete past the end", DeleteRows(rows, {5})},
        {"set past the end", SetField(rows, 5, ActionField::X, 1)},
        {"set to the same value", SetField(rows, 1, ActionField::Delay, 15)},
        {"duplicate nothing", DuplicateRows(rows, {})},
        {"wait past the end", InsertWaitBefore(rows, 5, 1)},
        {"wait in an empty sequence", InsertWaitBefore({}, 0, 1)},
        {"move the first up", MoveRowsUp(rows, {0, 2})},
        {"move the last down", MoveRowsDown(rows, {2, 4})},
        {"move nothing", MoveRowsUp(rows, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.edit.has_value());
    }
}

TEST(ApplyChange, LongSequenceKeepsItsOtherRows) {
    std::vector<MouseAction> before(100000);
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i].x = static_cast<std::int32_t>(i);
    }
    std::vector<MouseAction> actions = before;
    const SequenceEdit deleted = *DeleteRows(actions, {3, 50000, 99999});
    ApplyChange(actions, deleted.change);
    ASSERT_EQ(actions.size(), 99997u);
    EXPECT_EQ(actions[3].x, 4);
    EXPECT_EQ(actions[49998].x, 49999);
    EXPECT_EQ(actions[49999].x, 50001);
    EXPECT_EQ(actions.back().x, 99998);
    ApplyChange(actions, deleted.change.Inverse());
    EXPECT_EQ(actions, before);
}

class EditHistoryTest : public testing::Test {
protected:
    EditHistory::Save Saving() {
        return [this] {
            saved.push_back(Xs(actions));
            return saves;
        };
    }
    std::optional<EditHistory::Step> Perform(std::optional<SequenceEdit> edit, RowSet selected) {
        return history.Perform(sequence, *edit, std::move(selected), Saving());
    }

    ClickSequence sequence{"Sequence 1", FiveRows()};
    std::vector<MouseAction>& actions = sequence.actions;
    EditHistory history;
    bool saves = true;
    // What each save found in the actions.
    std::vector<std::vector<int>> saved;
};

TEST_F(EditHistoryTest, UndoAndRedoWalkTheEditsAndSaveEachStep) {
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(Perform(DeleteRows(actions, {1}), {1}));
    ASSERT_TRUE(Perform(MoveRowsUp(actions, {2}), {2}));
    EXPECT_EQ(Xs(actions), (std::vector<int>{0, 30, 20, 40}));

    std::optional<EditHistory::Step> step = history.Undo(sequence, Saving());
    ASSERT_TRUE(step);
    EXPECT_EQ(Xs(actions), (std::vector<int>{0, 20, 30, 40}));
    EXPECT_EQ(step->selection, RowSet{2});
    step = history.Undo(sequence, Saving());
    ASSERT_TRUE(step);
    EXPECT_EQ(Xs(actions), Xs(FiveRows()));
    EXPECT_EQ(step->selection, RowSet{1});
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo(sequence, Saving()));

    step = history.Redo(sequence, Saving());
    ASSERT_TRUE(step);
    EXPECT_EQ(Xs(actions), (std::vector<int>{0, 20, 30, 40}));
    EXPECT_EQ(step->selection, RowSet{1});
    // The step applied is what the table must show: the same rows.
    std::vector<MouseAction> shown = FiveRows();
    ApplyChange(shown, step->change);
    EXPECT_EQ(shown, actions);

    const std::vector<std::vector<int>> expectedSaves = {
        {0, 20, 30, 40}, {0, 30, 20, 40}, {0, 20, 30, 40}, {0, 10, 20, 30, 40}, {0, 20, 30, 40}};
    EXPECT_EQ(saved, expectedSaves);
}

TEST_F(EditHistoryTest, ANewEditDropsWhatWasUndone) {
    ASSERT_TRUE(Perform(DeleteRows(actions, {0}), {0}));
    ASSERT_TRUE(history.Undo(sequence, Saving()));
    ASSERT_TRUE(Perform(SetField(actions, 4, ActionField::X, 7), {4}));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo(sequence, Saving()));
    ASSERT_TRUE(history.Undo(sequence, Saving()));
    EXPECT_EQ(Xs(actions), Xs(FiveRows()));
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(EditHistoryTest, ClearForgetsBothWays) {
    ASSERT_TRUE(Perform(DeleteRows(actions, {0}), {0}));
    ASSERT_TRUE(Perform(DeleteRows(actions, {0}), {0}));
    ASSERT_TRUE(history.Undo(sequence, Saving()));
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Undo(sequence, Saving()));
    EXPECT_EQ(Xs(actions), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(EditHistoryTest, FailedSaveTakesTheStepBack) {
    ASSERT_TRUE(Perform(DeleteRows(actions, {0}), {0}));
    saves = false;
    EXPECT_FALSE(Perform(DeleteRows(actions, {0}), {0}));
    EXPECT_EQ(Xs(actions), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_FALSE(history.Undo(sequence, Saving()));
    EXPECT_EQ(Xs(actions), (std::vector<int>{10, 20, 30, 40}));
    // The failed steps left the history as it was: the first delete is still undone next.
    saves = true;
    ASSERT_TRUE(history.Undo(sequence, Saving()));
    EXPECT_EQ(Xs(actions), Xs(FiveRows()));
    saves = false;
    EXPECT_FALSE(history.Redo(sequence, Saving()));
    EXPECT_EQ(Xs(actions), Xs(FiveRows()));
    EXPECT_TRUE(history.CanRedo());
    // Each failed step did reach the save with the edited rows.
    EXPECT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[1], (std::vector<int>{20, 30, 40}));
}

TEST_F(EditHistoryTest, SaveErrorPassesOnWithTheStepTakenBack) {
    const EditHistory::Save failing = []() -> bool {
        throw std::filesystem::filesystem_error("save", std::make_error_code(std::errc::io_error));
    };
    EXPECT_THROW(history.Perform(sequence, *DeleteRows(actions, {0, 1}), {0}, failing),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(Xs(actions), Xs(FiveRows()));
    EXPECT_FALSE(history.CanUndo());

    ASSERT_TRUE(Perform(MoveRowsDown(actions, {0}), {0}));
    EXPECT_THROW(history.Undo(sequence, failing), std::filesystem::filesystem_error);
    EXPECT_EQ(Xs(actions), (std::vector<int>{10, 0, 20, 30, 40}));
    EXPECT_TRUE(history.CanUndo());
}

} // namespace
