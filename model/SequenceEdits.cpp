#include "model/SequenceEdits.h"

#include "model/Translation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>

namespace {

RowSet Normalised(RowSet rows, std::size_t count) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::lower_bound(rows.begin(), rows.end(), count), rows.end());
    return rows;
}

void EraseRows(std::vector<MouseAction>& actions, const std::vector<ActionRow>& rows) {
    if (rows.empty()) {
        return;
    }
    std::size_t kept = rows.front().index;
    std::size_t next = 0;
    for (std::size_t i = kept; i < actions.size(); ++i) {
        if (next < rows.size() && rows[next].index == i) {
            ++next;
        } else {
            actions[kept++] = actions[i];
        }
    }
    actions.resize(kept);
}

// Grows the actions and moves every row back to its final place, from the end forwards.
void InsertRows(std::vector<MouseAction>& actions, const std::vector<ActionRow>& rows) {
    std::size_t source = actions.size();
    actions.resize(actions.size() + rows.size());
    std::size_t pending = rows.size();
    for (std::size_t target = actions.size(); pending > 0 && target-- > 0;) {
        if (rows[pending - 1].index == target) {
            actions[target] = rows[--pending].action;
        } else {
            actions[target] = actions[--source];
        }
    }
}

std::vector<ActionRow> RowsOf(const std::vector<MouseAction>& actions, const RowSet& rows) {
    std::vector<ActionRow> result;
    result.reserve(rows.size());
    for (std::size_t row : rows) {
        result.push_back({row, actions[row]});
    }
    return result;
}

// The runs of adjacent rows, as first and last row.
std::vector<std::pair<std::size_t, std::size_t>> Runs(const RowSet& rows) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row) {
            runs.back().second = row;
        } else {
            runs.push_back({row, row});
        }
    }
    return runs;
}

// Moves each run one place by rotating it together with its neighbour: the one before it when
// going up, the one after it when going down. Runs are apart, so their spans never overlap.
SequenceEdit MoveRuns(const std::vector<MouseAction>& actions, const RowSet& rows, bool up) {
    SequenceEdit edit;
    for (const auto& [first, last] : Runs(rows)) {
        const auto begin = actions.begin() + static_cast<std::ptrdiff_t>(up ? first - 1 : first);
        const auto end = actions.begin() + static_cast<std::ptrdiff_t>(up ? last + 1 : last + 2);
        std::vector<MouseAction> moved(begin, end);
        std::rotate(moved.begin(), up ? moved.begin() + 1 : moved.end() - 1, moved.end());
        std::size_t index = static_cast<std::size_t>(begin - actions.begin());
        for (std::size_t i = 0; i < moved.size(); ++i, ++index) {
            edit.change.removed.push_back({index, actions[index]});
            edit.change.inserted.push_back({index, moved[i]});
        }
    }
    for (std::size_t row : rows) {
        edit.selection.push_back(up ? row - 1 : row + 1);
    }
    return edit;
}

bool IsKeyAction(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Key);
}

std::int32_t MouseAction::*FieldMember(ActionField field) {
    switch (field) {
    case ActionField::X:
        return &MouseAction::x;
    case ActionField::Y:
        return &MouseAction::y;
    case ActionField::Delay:
        break;
    }
    return &MouseAction::delayMs;
}

} // namespace

bool ActionChange::KeepsRows() const {
    return removed.size() == inserted.size() &&
           std::equal(removed.begin(), removed.end(), inserted.begin(),
                      [](const ActionRow& a, const ActionRow& b) { return a.index == b.index; });
}

void ApplyChange(std::vector<MouseAction>& actions, const ActionChange& change) {
    if (change.KeepsRows()) {
        for (const ActionRow& row : change.inserted) {
            actions[row.index] = row.action;
        }
        return;
    }
    EraseRows(actions, change.removed);
    InsertRows(actions, change.inserted);
}

std::optional<std::int32_t> ParseWholeNumber(const std::string& text, std::int64_t lowest,
                                             std::int64_t highest) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    const auto end =
        std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), space).base();
    const bool negative = begin != end && *begin == '-';
    if (negative) {
        ++begin;
    }
    if (begin == end) {
        return std::nullopt;
    }
    // One past the largest magnitude of a 32-bit value fits easily.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (auto c = begin; c != end; ++c) {
        if (*c < '0' || *c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (*c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseFieldValue(ActionField field, const std::string& text) {
    if (field == ActionField::Delay) {
        return ParseWholeNumber(text, 0, kMaxDelayMs);
    }
    return ParseWholeNumber(text, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
}

std::string FieldRefusal(ActionField field) {
    switch (field) {
    case ActionField::X:
        return Tr("X must be a whole number from -2147483648 to 2147483647.");
    case ActionField::Y:
        return Tr("Y must be a whole number from -2147483648 to 2147483647.");
    case ActionField::Delay:
        break;
    }
    return Tr("Delay must be a whole number of milliseconds from 0 to 86400000.");
}

std::int32_t FieldValue(const MouseAction& action, ActionField field) {
    return action.*FieldMember(field);
}

std::optional<SequenceEdit> DeleteRows(const std::vector<MouseAction>& actions, RowSet rows) {
    rows = Normalised(std::move(rows), actions.size());
    if (rows.empty()) {
        return std::nullopt;
    }
    SequenceEdit edit;
    edit.change.removed = RowsOf(actions, rows);
    // The row that takes the place of the first one deleted, so that deleting can go on.
    const std::size_t left = actions.size() - rows.size();
    if (left > 0) {
        edit.selection.push_back(std::min(rows.front(), left - 1));
    }
    return edit;
}

bool FieldEditable(const MouseAction& action, ActionField field) {
    return field == ActionField::Delay || !IsKeyAction(action);
}

std::optional<SequenceEdit> SetField(const std::vector<MouseAction>& actions, std::size_t row,
                                     ActionField field, std::int32_t value) {
    if (row >= actions.size() || !FieldEditable(actions[row], field) ||
        FieldValue(actions[row], field) == value) {
        return std::nullopt;
    }
    MouseAction changed = actions[row];
    changed.*FieldMember(field) = value;
    return SequenceEdit{ActionChange{{{row, actions[row]}}, {{row, changed}}}, {row}};
}

std::optional<SequenceEdit> DuplicateRows(const std::vector<MouseAction>& actions, RowSet rows) {
    rows = Normalised(std::move(rows), actions.size());
    if (rows.empty()) {
        return std::nullopt;
    }
    SequenceEdit edit;
    std::size_t next = rows.back() + 1;
    for (std::size_t row : rows) {
        edit.change.inserted.push_back({next, actions[row]});
        edit.selection.push_back(next++);
    }
    return edit;
}

std::optional<SequenceEdit> InsertWaitBefore(const std::vector<MouseAction>& actions,
                                             std::size_t row, std::int32_t delayMs) {
    if (row >= actions.size()) {
        return std::nullopt;
    }
    // The player puts the pointer at the position of every row but a key row.
    const auto placesPointer = [](const MouseAction& action) { return !IsKeyAction(action); };
    const auto at = actions.begin() + static_cast<std::ptrdiff_t>(row);
    const auto before = std::find_if(std::make_reverse_iterator(at), actions.rend(), placesPointer);
    const auto after = std::find_if(at, actions.end(), placesPointer);
    MouseAction wait;
    wait.type = static_cast<std::int32_t>(ActionType::Move);
    if (before != actions.rend()) {
        wait.x = before->x;
        wait.y = before->y;
    } else if (after != actions.end()) {
        wait.x = after->x;
        wait.y = after->y;
    }
    wait.delayMs = delayMs;
    return SequenceEdit{ActionChange{{}, {{row, wait}}}, {row}};
}

std::optional<SequenceEdit> InsertAction(const std::vector<MouseAction>& actions, std::size_t row,
                                         const MouseAction& action) {
    if (row > actions.size()) {
        return std::nullopt;
    }
    return SequenceEdit{ActionChange{{}, {{row, action}}}, {row}};
}

std::optional<SequenceEdit> SetWait(const std::vector<MouseAction>& actions, std::size_t row,
                                    const WaitSettings& settings) {
    if (row >= actions.size() || !actions[row].IsWait() || SettingsOf(actions[row]) == settings) {
        return std::nullopt;
    }
    MouseAction changed = actions[row];
    ApplySettings(changed, settings);
    return SequenceEdit{ActionChange{{{row, actions[row]}}, {{row, changed}}}, {row}};
}

namespace {

bool IsMove(const MouseAction& action) {
    return action.type == static_cast<std::int32_t>(ActionType::Move);
}

// Which Moves are the last before the next mouse row that is not a Move, or before the end.
std::vector<bool> LastMovesBeforeOthers(const std::vector<MouseAction>& actions) {
    std::vector<bool> last(actions.size(), false);
    bool awaited = true;
    for (std::size_t i = actions.size(); i-- > 0;) {
        if (IsMove(actions[i])) {
            last[i] = awaited;
            awaited = false;
        } else if (!IsKeyAction(actions[i])) {
            awaited = true;
        }
    }
    return last;
}

} // namespace

std::optional<SequenceEdit> ThinMoves(const std::vector<MouseAction>& actions,
                                      std::int32_t intervalMs) {
    const std::vector<bool> mustKeep = LastMovesBeforeOthers(actions);
    ActionChange change;
    std::int64_t now = 0;
    std::optional<std::int64_t> lastKept;
    std::int64_t owed = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const MouseAction& action = actions[i];
        now += action.delayMs;
        if (IsMove(action) && !mustKeep[i] && lastKept && now - *lastKept < intervalMs) {
            change.removed.push_back({i, action});
            owed += action.delayMs;
            continue;
        }
        if (IsMove(action)) {
            lastKept = now;
        }
        if (owed != 0) {
            MouseAction later = action;
            later.delayMs = static_cast<std::int32_t>(std::min<std::int64_t>(
                owed + action.delayMs, std::numeric_limits<std::int32_t>::max()));
            change.removed.push_back({i, action});
            change.inserted.push_back({kept, later});
            owed = 0;
        }
        ++kept;
    }
    if (change.removed.empty()) {
        return std::nullopt;
    }
    return SequenceEdit{std::move(change), {}};
}

std::optional<SequenceEdit> MoveRowsUp(const std::vector<MouseAction>& actions, RowSet rows) {
    rows = Normalised(std::move(rows), actions.size());
    if (rows.empty() || rows.front() == 0) {
        return std::nullopt;
    }
    return MoveRuns(actions, rows, true);
}

std::optional<SequenceEdit> MoveRowsDown(const std::vector<MouseAction>& actions, RowSet rows) {
    rows = Normalised(std::move(rows), actions.size());
    if (rows.empty() || rows.back() + 1 == actions.size()) {
        return std::nullopt;
    }
    return MoveRuns(actions, rows, false);
}
