#include "platform/x11/X11Services.h"

#include <sys/prctl.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::x11 {

namespace {

// A timed wait on a condition variable, on the monotonic clock of Now.
class ConditionWaiter final : public Waiter {
public:
    bool WaitUntil(Clock::time_point deadline) override {
        UseFineTimerSlack();
        std::unique_lock<std::mutex> lock(mutex);
        if (woken.wait_until(lock, deadline, [this] { return wakePending; })) {
            wakePending = false;
            return false;
        }
        return true;
    }

    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            wakePending = true;
        }
        woken.notify_all();
    }

private:
    // The kernel may defer a timed wake by the thread's timer slack, 50 µs by default; the
    // waiting thread keeps its deadlines closer than that.
    static void UseFineTimerSlack() {
        thread_local const bool set = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
        static_cast<void>(set);
    }

    std::mutex mutex;
    std::condition_variable woken;
    bool wakePending = false;
};

} // namespace

Clock::time_point X11Services::Now() {
    return Clock::now();
}

void X11Services::SleepUntil(Clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

std::unique_ptr<Waiter> X11Services::CreateWaiter() {
    return std::make_unique<ConditionWaiter>();
}

} // namespace platform::x11
