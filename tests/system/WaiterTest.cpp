// The waiter of the real platform, built into the X11 and the Win32 test programs.

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::Clock;

TEST(Waiter, ReturnsNoEarlierThanItsDeadline) {
    platform::Services& os = platform::System();
    const std::unique_ptr<platform::Waiter> waiter = os.CreateWaiter();
    EXPECT_TRUE(waiter->WaitUntil(os.Now() - 1s));
    Clock::time_point deadline = os.Now();
    for (int i = 0; i < 20; ++i) {
        deadline += std::chrono::milliseconds(1 + i % 5);
        ASSERT_TRUE(waiter->WaitUntil(deadline));
        EXPECT_GE(os.Now(), deadline) << i;
    }
}

TEST(Waiter, AWakeFromAnotherThreadEndsTheWaitAtOnce) {
    platform::Services& os = platform::System();
    const std::unique_ptr<platform::Waiter> waiter = os.CreateWaiter();
    std::promise<void> waiting;
    std::thread waker([&] {
        waiting.get_future().wait();
        std::this_thread::sleep_for(50ms);
        waiter->Wake();
    });
    const Clock::time_point started = os.Now();
    waiting.set_value();
    const bool reached = waiter->WaitUntil(started + 60s);
    waker.join();
    EXPECT_FALSE(reached);
    EXPECT_LT(os.Now() - started, 30s);
}

TEST(Waiter, AWakeWhileNobodyWaitsCutsTheNextWaitShortOnly) {
    platform::Services& os = platform::System();
    const std::unique_ptr<platform::Waiter> waiter = os.CreateWaiter();
    waiter->Wake();
    const Clock::time_point started = os.Now();
    EXPECT_FALSE(waiter->WaitUntil(started + 60s));
    EXPECT_LT(os.Now() - started, 30s);
    const Clock::time_point deadline = os.Now() + 20ms;
    EXPECT_TRUE(waiter->WaitUntil(deadline));
    EXPECT_GE(os.Now(), deadline);
}

} // namespace
