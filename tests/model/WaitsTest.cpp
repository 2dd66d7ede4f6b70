#include "model/Waits.h"
#include "tests/core/Actions.h"

#include <gtest/gtest.h>

namespace {

// A patch is centred on its point where the client area has room, pushed inside at its edges,
// and as small as the client area where that is smaller.
TEST(Waits, APatchStaysInsideTheClientArea) {
    const struct {
        std::int32_t centre;
        std::int32_t client;
        std::int32_t side;
        std::int32_t start;
    } cases[] = {
        {320, 640, 32, 304}, {0, 640, 32, 0}, {15, 640, 32, 0}, {639, 640, 32, 608},
        {10, 20, 20, 0},     {19, 20, 20, 0}, {0, 1, 1, 0},     {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre << " in " << c.client);
        const std::int32_t side = PatchSide(c.client);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(PatchStart(c.centre, side, c.client), c.start);
    }
}

TEST(Waits, ANewWaitLooksAtTheRowsPointOrTheOneBeforeAKeyRow) {
    const std::vector<MouseAction> actions = {KeyAction('A', true, 0), MoveAction(1, 2, 0),
                                              KeyAction('A', false, 0), KeyAction('B', true, 0),
                                              ClickAction(5, 6, 0, 0, true)};
    const auto at = [&](std::size_t row) {
        const std::optional<WaitPoint> point = NewWaitPoint(actions, row);
        return point ? std::optional(std::pair(point->x, point->y)) : std::nullopt;
    };
    EXPECT_EQ(at(0), std::nullopt);
    EXPECT_EQ(at(1), std::pair(1, 2));
    EXPECT_EQ(at(3), std::pair(1, 2));
    EXPECT_EQ(at(4), std::pair(5, 6));
}

} // namespace
