#include "model/PointMarks.h"

#include <algorithm>

namespace {

char ButtonLetter(std::int32_t button) {
    switch (static_cast<MouseButton>(button)) {
    case MouseButton::Left:
        return 'L';
    case MouseButton::Right:
        return 'R';
    case MouseButton::Middle:
        return 'M';
    default:
        return 'X';
    }
}

std::int32_t Sign(std::int32_t value) {
    return (value > 0) - (value < 0);
}

// The mark of a row that has one of its own (not a move); false for none.
bool SingleMark(const MouseAction& action, std::size_t row, Mark& mark) {
    mark = Mark{};
    mark.row = row;
    mark.at = {action.x, action.y};
    switch (static_cast<ActionType>(action.type)) {
    case ActionType::Click:
        mark.kind = MarkKind::Press;
        mark.button = ButtonLetter(action.button);
        return action.down;
    case ActionType::Wheel:
        mark.kind = MarkKind::Wheel;
        mark.dx = Sign(action.hwheel);
        mark.dy = -Sign(action.wheel);
        return mark.dx != 0 || mark.dy != 0;
    case ActionType::WaitColour:
        mark.kind = MarkKind::Wait;
        mark.width = mark.height = 1;
        return true;
    case ActionType::WaitImage:
        mark.kind = MarkKind::Wait;
        mark.width = action.picture ? action.picture->pixels.width : 1;
        mark.height = action.picture ? action.picture->pixels.height : 1;
        return true;
    default:
        return false;
    }
}

std::vector<Mark> AllMarks(const std::vector<MouseAction>& actions, const RowSet& rows) {
    std::vector<Mark> marks;
    std::size_t previous = 0;
    bool inPath = false;
    for (const std::size_t row : rows) {
        const MouseAction& action = actions[row];
        if (action.type == static_cast<std::int32_t>(ActionType::Move)) {
            if (!inPath || row != previous + 1) {
                Mark path;
                path.kind = MarkKind::Path;
                path.row = row;
                path.at = {action.x, action.y};
                marks.push_back(path);
            }
            marks.back().path.push_back({action.x, action.y});
            inPath = true;
        } else {
            Mark mark;
            if (SingleMark(action, row, mark)) {
                marks.push_back(mark);
            }
            inPath = false;
        }
        previous = row;
    }
    return marks;
}

// Whether item `index` of `count` is one of `budget` kept at even steps.
bool KeptEvenly(std::size_t index, std::size_t count, std::size_t budget) {
    return (index + 1) * budget / count > index * budget / count;
}

std::size_t CountMarks(const std::vector<Mark>& marks, bool paths) {
    std::size_t count = 0;
    for (const Mark& mark : marks) {
        const bool isPath = mark.kind == MarkKind::Path;
        if (isPath == paths) {
            count += isPath ? mark.path.size() : 1;
        }
    }
    return count;
}

std::vector<Mark> Thinned(const std::vector<Mark>& marks) {
    const std::size_t singles = CountMarks(marks, false);
    const std::size_t points = CountMarks(marks, true);
    if (singles + points <= kMaxWholeSequenceMarks) {
        return marks;
    }
    const std::size_t singleBudget = std::min(singles, kMaxWholeSequenceMarks);
    const std::size_t pointBudget = kMaxWholeSequenceMarks - singleBudget;
    std::vector<Mark> kept;
    std::size_t single = 0;
    std::size_t point = 0;
    for (const Mark& mark : marks) {
        if (mark.kind != MarkKind::Path) {
            if (KeptEvenly(single++, singles, singleBudget)) {
                kept.push_back(mark);
            }
            continue;
        }
        Mark path = mark;
        path.path.clear();
        for (const MarkPoint& at : mark.path) {
            if (KeptEvenly(point++, points, pointBudget)) {
                path.path.push_back(at);
            }
        }
        if (!path.path.empty()) {
            path.at = path.path.front();
            kept.push_back(std::move(path));
        }
    }
    return kept;
}

} // namespace

bool Mark::operator==(const Mark& other) const {
    return kind == other.kind && row == other.row && button == other.button && at == other.at &&
           path == other.path && dx == other.dx && dy == other.dy && width == other.width &&
           height == other.height;
}

std::vector<Mark> PointMarks(const std::vector<MouseAction>& actions, const RowSet& chosen) {
    if (!chosen.empty()) {
        RowSet rows;
        std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(rows),
                     [&](std::size_t row) { return row < actions.size(); });
        return AllMarks(actions, rows);
    }
    RowSet rows(actions.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = row;
    }
    return Thinned(AllMarks(actions, rows));
}
