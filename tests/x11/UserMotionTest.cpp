// The watch of the user's own pointer movements: what a raw motion tells of a device, and on
// the real server, that the input sent through XTEST, the playback's own included, is never
// taken for the user's hand while a device of the server's own is.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "platform/x11/RawMotion.h"
#include "playback/Player.h"

#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace x11test;
using namespace platform;
using platform::x11::MotionAxis;
using platform::x11::PointerDevice;
using platform::x11::RawMotion;

constexpr MotionAxis kRelative{};
// A tablet whose axes span 0..32767 over a 1280 × 1024 screen.
constexpr MotionAxis kTabletX{true, 0, 32767, 1280};
constexpr MotionAxis kTabletY{true, 0, 32767, 1024};

TEST(UserMotion, RawValuesAreDeltasOrPlacesAndXtestIsNeverTheHand) {
    const PointerDevice mouse{false, kRelative, kRelative};
    const PointerDevice tablet{false, kTabletX, kTabletY};
    const PointerDevice xtest{true, kRelative, kRelative};
    RawMotion raw;
    const auto feed = [&](int id, const PointerDevice& device, std::optional<double> x,
                          std::optional<double> y) -> std::vector<double> {
        const auto motion = raw.Feed(id, device, x, y);
        return motion ? std::vector<double>{motion->dx, motion->dy} : std::vector<double>{};
    };
    EXPECT_EQ(feed(4, xtest, 50, 50), std::vector<double>{});
    EXPECT_EQ(feed(6, mouse, 3, -2.5), (std::vector<double>{3, -2.5}));
    EXPECT_EQ(feed(6, mouse, std::nullopt, 4), (std::vector<double>{0, 4}));
    // An absolute device's first place is no movement; the next ones are, in pixels.
    EXPECT_EQ(feed(9, tablet, 16000, 16000), std::vector<double>{});
    const std::vector<double> moved = feed(9, tablet, 16000 + 32767 / 64.0, 16000);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_DOUBLE_EQ(moved[0], 20);
    EXPECT_DOUBLE_EQ(moved[1], 0);
    // Each device has its own last place.
    EXPECT_EQ(feed(10, tablet, 0, 0), std::vector<double>{});
    raw.Reset();
    EXPECT_EQ(feed(9, tablet, 0, 0), std::vector<double>{});
}

class UserMotionWatch : public testing::Test {
protected:
    UserMotionWatch() {
        EXPECT_TRUE(System().WatchUserMotion([this](double dx, double dy) {
            moves.push_back({static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)});
        }));
    }
    ~UserMotionWatch() override { System().WatchUserMotion({}); }

    std::vector<Point> moves;
};

// The program's playback goes through XTEST: a whole playback of moves over a window must not
// look like a hand on the mouse, or it would stop itself.
TEST_F(UserMotionWatch, APlaybacksOwnMovesAreNeverTheUsers) {
    TargetProcess target({100, 100, 500, 400}, "Motion target");
    ClickSequence sequence;
    sequence.name = "moves";
    for (int i = 0; i < 40; ++i) {
        sequence.actions.push_back(
            {static_cast<int>(ActionType::Move), 10 + i * 9 % 380, 10 + i * 7 % 280, 5});
    }
    Player player(System());
    ASSERT_TRUE(player.Start(target.Id(), sequence, {}));
    ASSERT_TRUE(PumpUntil([&] { return !player.IsPlaying(); }, 5000ms));
    player.Stop();
    ASSERT_TRUE(PumpUntil([&] { return target.Events("motion").size() >= 20; }, 1000ms));
    // Other programs' XTEST input is no hand either.
    FakeMotion(20, 20);
    FakeMotion(600, 500);
    System().SetCursorPos({300, 300});
    PumpFor(300ms);
    EXPECT_TRUE(moves.empty());
}

// A real device moves the pointer only where the server has one: a nested server (Xephyr) gets
// its pointer's motion from the server it runs in, through a device that is not XTEST. The
// script that starts one names the outer display.
TEST_F(UserMotionWatch, TheMotionOfARealDeviceIsTheUsers) {
    const char* outerName = std::getenv("TAPWRIGHT_OUTER_DISPLAY");
    if (!outerName) {
        GTEST_SKIP() << "needs a nested X server (tests/x11/run_nested.sh)";
    }
    Display* outer = XOpenDisplay(outerName);
    ASSERT_NE(outer, nullptr);
    // Across the outer screen, over the nested server's window wherever it was placed.
    for (int i = 0; i < 30; ++i) {
        XTestFakeMotionEvent(outer, -1, 20 + i * 40, 20 + i * 33, CurrentTime);
        XSync(outer, False);
        PumpFor(20ms);
    }
    XCloseDisplay(outer);
    EXPECT_TRUE(PumpUntil([&] { return moves.size() >= 2; }, 2000ms));
}

} // namespace
