#pragma once

// Edits of a sequence's actions. An edit is kept as the rows it takes out and the rows it puts
// in, so that taking it back is applying its inverse, and neither copies the whole sequence.

#include "model/Models.h"
#include "model/Waits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Row indices, ascending and without repeats.
using RowSet = std::vector<std::size_t>;

struct ActionRow {
    std::size_t index = 0;
    MouseAction action;
};

struct ActionChange {
    // Indices in the actions before the change, ascending.
    std::vector<ActionRow> removed;
    // Indices in the actions after the change, ascending.
    std::vector<ActionRow> inserted;

    ActionChange Inverse() const { return ActionChange{inserted, removed}; }
    // Whether every row stays where it is and only its content changes.
    bool KeepsRows() const;
};

// Takes the removed rows out, then puts the inserted rows in; costs the rows after the first
// one touched, or only the touched rows when the change keeps the rows in place.
void ApplyChange(std::vector<MouseAction>& actions, const ActionChange& change);

// A change and the rows to select once it is made.
struct SequenceEdit {
    ActionChange change;
    RowSet selection;
};

enum class ActionField { X, Y, Delay };

constexpr std::int32_t kMaxDelayMs = 86400000;

// The value a person typed for a field: a whole number in decimal, with an optional minus sign
// and spaces around it, within the field's range (X and Y any 32-bit value, Delay 0 to
// kMaxDelayMs); nothing for anything else.
std::optional<std::int32_t> ParseFieldValue(ActionField field, const std::string& text);
// The same for any range: a whole number from `lowest` to `highest`.
std::optional<std::int32_t> ParseWholeNumber(const std::string& text, std::int64_t lowest,
                                             std::int64_t highest);
// Why ParseFieldValue refused a text.
std::string FieldRefusal(ActionField field);
std::int32_t FieldValue(const MouseAction& action, ActionField field);
// A key row has a delay but no position: its key goes wherever the pointer is.
bool FieldEditable(const MouseAction& action, ActionField field);

// The edits; nothing when there is nothing to change. Rows outside the actions are ignored, and
// so is a field that is not editable.
std::optional<SequenceEdit> DeleteRows(const std::vector<MouseAction>& actions, RowSet rows);
std::optional<SequenceEdit> SetField(const std::vector<MouseAction>& actions, std::size_t row,
                                     ActionField field, std::int32_t value);
// The copies follow the last of the rows, in their order.
std::optional<SequenceEdit> DuplicateRows(const std::vector<MouseAction>& actions, RowSet rows);
// A Move that waits `delayMs` where the pointer is then: at the position of the nearest mouse
// row (any row but a key row) before `row`. With none before it, where the pointer starts is not
// known, so it goes to the first mouse row from `row` on, where it would go next anyway; with no
// mouse row at all, to 0,0.
std::optional<SequenceEdit> InsertWaitBefore(const std::vector<MouseAction>& actions,
                                             std::size_t row, std::int32_t delayMs);
// Puts `action` before `row` (after the last row when `row` is the count), selected.
std::optional<SequenceEdit> InsertAction(const std::vector<MouseAction>& actions, std::size_t row,
                                         const MouseAction& action);
// Gives the wait at `row` these settings; nothing for a row that is not a wait.
std::optional<SequenceEdit> SetWait(const std::vector<MouseAction>& actions, std::size_t row,
                                    const WaitSettings& settings);
// Each run of adjacent rows moves past the row before (after) it; nothing when the rows already
// start (end) the sequence.
std::optional<SequenceEdit> MoveRowsUp(const std::vector<MouseAction>& actions, RowSet rows);
std::optional<SequenceEdit> MoveRowsDown(const std::vector<MouseAction>& actions, RowSet rows);
// Keeps at most one Move per `intervalMs` of the sequence's time, and always the last Move before
// each press, release and wheel turn, and at the end, so that every one of them starts where it
// did. A dropped Move's delay passes to the row after it: every other row keeps its time. Nothing
// when no Move goes.
std::optional<SequenceEdit> ThinMoves(const std::vector<MouseAction>& actions,
                                      std::int32_t intervalMs);
