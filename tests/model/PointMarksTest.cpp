#include "model/PointMarks.h"
#include "tests/core/Actions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

MouseAction WaitAction(ActionType type, std::int32_t x, std::int32_t y, std::int32_t side = 0) {
    MouseAction a = MoveAction(x, y, 0);
    a.type = static_cast<std::int32_t>(type);
    if (side > 0) {
        auto picture = std::make_shared<WaitPicture>();
        picture->pixels.width = side;
        picture->pixels.height = side + 1;
        a.picture = picture;
    }
    return a;
}

struct SingleCase {
    const char* what;
    MouseAction action;
    // Nothing marked when kind is Path.
    MarkKind kind;
    char button;
    std::int32_t dx, dy, width, height;
};

TEST(PointMarks, EachKindOfRowHasItsMark) {
    const auto L = static_cast<std::int32_t>(MouseButton::Left);
    const auto R = static_cast<std::int32_t>(MouseButton::Right);
    const auto M = static_cast<std::int32_t>(MouseButton::Middle);
    const auto X1 = static_cast<std::int32_t>(MouseButton::X1);
    const auto X2 = static_cast<std::int32_t>(MouseButton::X2);
    const SingleCase cases[] = {
        {"left press", ClickAction(5, 6, 0, L, true), MarkKind::Press, 'L', 0, 0, 0, 0},
        {"right press", ClickAction(5, 6, 0, R, true), MarkKind::Press, 'R', 0, 0, 0, 0},
        {"middle press", ClickAction(5, 6, 0, M, true), MarkKind::Press, 'M', 0, 0, 0, 0},
        {"back press", ClickAction(5, 6, 0, X1, true), MarkKind::Press, 'X', 0, 0, 0, 0},
        {"forward press", ClickAction(5, 6, 0, X2, true), MarkKind::Press, 'X', 0, 0, 0, 0},
        {"release", ClickAction(5, 6, 0, L, false), MarkKind::Path, 'L', 0, 0, 0, 0},
        {"key", KeyAction('A', true, 0), MarkKind::Path, 'L', 0, 0, 0, 0},
        {"wheel away", WheelAction(5, 6, 0, 120, 0), MarkKind::Wheel, 'L', 0, -1, 0, 0},
        {"wheel back", WheelAction(5, 6, 0, -40, 0), MarkKind::Wheel, 'L', 0, 1, 0, 0},
        {"wheel right", WheelAction(5, 6, 0, 0, 240), MarkKind::Wheel, 'L', 1, 0, 0, 0},
        {"wheel left and away", WheelAction(5, 6, 0, 120, -120), MarkKind::Wheel, 'L', -1, -1, 0,
         0},
        {"wheel of no turn", WheelAction(5, 6, 0, 0, 0), MarkKind::Path, 'L', 0, 0, 0, 0},
        {"colour wait", WaitAction(ActionType::WaitColour, 5, 6), MarkKind::Wait, 'L', 0, 0, 1, 1},
        {"image wait", WaitAction(ActionType::WaitImage, 5, 6, 20), MarkKind::Wait, 'L', 0, 0, 20,
         21},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MouseAction> actions = {KeyAction('B', true, 0), c.action};
        const std::vector<Mark> marks = PointMarks(actions, {});
        if (c.kind == MarkKind::Path) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].kind, c.kind);
        EXPECT_EQ(marks[0].row, 1u);
        EXPECT_EQ(marks[0].at, (MarkPoint{5, 6}));
        if (c.kind == MarkKind::Press) {
            EXPECT_EQ(marks[0].button, c.button);
        }
        EXPECT_EQ(marks[0].dx, c.dx);
        EXPECT_EQ(marks[0].dy, c.dy);
        EXPECT_EQ(marks[0].width, c.width);
        EXPECT_EQ(marks[0].height, c.height);
    }
}

TEST(PointMarks, MovesInAdjacentChosenRowsMakeOnePath) {
    const auto L = static_cast<std::int32_t>(MouseButton::Left);
    const std::vector<MouseAction> actions = {
        MoveAction(1, 1, 0),
        MoveAction(2, 2, 0),
        MoveAction(3, 3, 0),
        ClickAction(3, 3, 0, L, true),
        ClickAction(3, 3, 0, L, false),
        MoveAction(4, 4, 0),
        MoveAction(5, 5, 0),
        MoveAction(6, 6, 0),
    };
    struct Case {
        const char* what;
        RowSet chosen;
        std::vector<std::vector<MarkPoint>> paths;
        std::size_t presses;
    };
    const Case cases[] = {
        {"whole sequence", {}, {{{1, 1}, {2, 2}, {3, 3}}, {{4, 4}, {5, 5}, {6, 6}}}, 1},
        {"a gap in the chosen moves", {0, 2}, {{{1, 1}}, {{3, 3}}}, 0},
        {"moves either side of a release", {4, 5, 6}, {{{4, 4}, {5, 5}}}, 0},
        {"rows past the end left out", {3, 7, 8, 40}, {{{6, 6}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<MarkPoint>> paths;
        std::size_t presses = 0;
        for (const Mark& mark : PointMarks(actions, c.chosen)) {
            if (mark.kind == MarkKind::Path) {
                paths.push_back(mark.path);
                EXPECT_EQ(mark.at, mark.path.front());
            } else {
                ++presses;
            }
        }
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(presses, c.presses);
    }
}

std::size_t MarkCount(const std::vector<Mark>& marks, MarkKind kind) {
    std::size_t count = 0;
    for (const Mark& mark : marks) {
        if (mark.kind == kind) {
            count += kind == MarkKind::Path ? mark.path.size() : 1;
        }
    }
    return count;
}

TEST(PointMarks, TheWholeSequenceIsThinnedEvenlyToTheMostMarks) {
    const auto L = static_cast<std::int32_t>(MouseButton::Left);
    struct Case {
        const char* what;
        std::size_t presses, movesAfterEach;
        std::size_t keptPresses, keptPoints;
    };
    const Case cases[] = {
        {"just within", 500, 3, 500, 1500},
        {"paths thinned, presses kept", 500, 20, 500, 1500},
        {"presses alone too many", 4000, 1, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MouseAction> actions;
        for (std::size_t press = 0; press < c.presses; ++press) {
            const auto x = static_cast<std::int32_t>(press);
            actions.push_back(ClickAction(x, 0, 0, L, true));
            actions.push_back(ClickAction(x, 0, 0, L, false));
            for (std::size_t move = 0; move < c.movesAfterEach; ++move) {
                actions.push_back(MoveAction(x, static_cast<std::int32_t>(move), 0));
            }
        }
        const std::vector<Mark> marks = PointMarks(actions, {});
        EXPECT_EQ(MarkCount(marks, MarkKind::Press), c.keptPresses);
        EXPECT_EQ(MarkCount(marks, MarkKind::Path), c.keptPoints);
        // Even steps: the kept presses spread over the whole sequence, to its last one.
        const Mark* last = nullptr;
        for (const Mark& mark : marks) {
            if (mark.kind == MarkKind::Press) {
                last = &mark;
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->at.x, static_cast<std::int32_t>(c.presses - 1));
        for (std::size_t i = 1; i < marks.size(); ++i) {
            EXPECT_LT(marks[i - 1].row, marks[i].row);
        }
    }
}

TEST(PointMarks, ChosenRowsAreNeverThinned) {
    std::vector<MouseAction> actions;
    RowSet all;
    for (std::int32_t move = 0; move < 5000; ++move) {
        actions.push_back(MoveAction(move, move, 0));
        all.push_back(static_cast<std::size_t>(move));
    }
    EXPECT_EQ(MarkCount(PointMarks(actions, all), MarkKind::Path), 5000u);
    EXPECT_EQ(MarkCount(PointMarks(actions, {}), MarkKind::Path), kMaxWholeSequenceMarks);
}

} // namespace
