// A second start brings the running instance's main window to the front, waiting a little for a
// window that is still being built.
#include "app/RunningInstance.h"

#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace {

using fake::Ms;
using namespace platform;

constexpr WindowHandle kRunning = 40;
constexpr WindowHandle kStranger = 41;

fake::Window Titled(const std::string& title) {
    fake::Window window = fake::TopLevelWindow({10, 10}, 200, 100);
    window.title = title;
    return window;
}

const std::vector<std::string> kActivation = {"ShowWindow", "SetForegroundWindow"};

TEST(RunningInstance, ItsWindowIsRestoredAndBroughtToTheFront) {
    fake::FakeServices os;
    os.SetWindow(kStranger, Titled("Tapwright"));
    os.SetWindow(kRunning, Titled("Tapwright++"));
    BringRunningInstanceToFront(os);
    const std::vector<std::string> expected = {"ShowWindow 40 9", "SetForegroundWindow 40"};
    EXPECT_EQ(os.Calls(kActivation), expected);
    EXPECT_EQ(os.Elapsed(), Ms(0));
}

TEST(RunningInstance, AWindowStillBeingBuiltIsWaitedForAWhile) {
    const struct {
        Ms shownAt;
        bool activated;
    } cases[] = {{Ms(700), true}, {Ms(1950), true}, {Ms(2500), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownAt.count());
        fake::FakeServices os;
        os.At(c.shownAt, [&] { os.SetWindow(kRunning, Titled("Tapwright++")); });
        BringRunningInstanceToFront(os);
        EXPECT_EQ(os.Calls(kActivation).size(), c.activated ? 2u : 0u);
        EXPECT_LE(os.Elapsed(), c.activated ? c.shownAt + Ms(50) : Ms(2050));
    }
}

} // namespace
