#pragma once

// What a sequence shows over its target: one mark per press, wheel turn and wait, and the
// pointer's path through its moves, all in client coordinates.

#include "model/Models.h"
#include "model/SequenceEdits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class MarkKind { Press, Path, Wheel, Wait };

struct MarkPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const MarkPoint& other) const { return x == other.x && y == other.y; }
};

struct Mark {
    MarkKind kind = MarkKind::Press;
    // The row it comes from, the first one for a path.
    std::size_t row = 0;
    // A press's button: 'L', 'R', 'M' or 'X' (either side button).
    char button = 'L';
    // A press, a wheel turn, or a wait's top-left corner.
    MarkPoint at;
    // A path's points in order.
    std::vector<MarkPoint> path;
    // A wheel turn's direction on the screen, -1, 0 or 1 each: up is a turn away from the user.
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    // The area a wait looks at from `at`: 1 by 1 for a colour, the picture's size for an image.
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Mark& other) const;
    bool operator!=(const Mark& other) const { return !(*this == other); }
};

// The most marks drawn for a whole sequence; every point of a path counts as one.
constexpr std::size_t kMaxWholeSequenceMarks = 2000;

// The marks of the rows chosen, in row order; with no rows chosen, those of the whole
// sequence, thinned evenly to at most kMaxWholeSequenceMarks: presses, wheel turns and waits
// first, the points of the paths in what is left. Moves in adjacent rows make one path; keys
// and releases have no mark. Rows past the end are left out.
std::vector<Mark> PointMarks(const std::vector<MouseAction>& actions, const RowSet& chosen);
