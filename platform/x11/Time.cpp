#include "platform/x11/X11Services.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::x11 {

namespace {

// Each of Windows' priority levels counts as this many nice values: the highest, two levels up,
// gives a thread about ten times the processor share of a normal one.
constexpr int kNicePerLevel = 5;
constexpr int kLowestPriorityNice = 19;

// The lowest nice value RLIMIT_NICE lets the process ask for without privileges; 20, above
// every nice value, when the limit allows none.
int UnprivilegedNiceFloor() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0) {
        return 20;
    }
    return 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
}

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

void X11Services::SwitchToThread() {
    std::this_thread::yield();
}

// Linux keeps a nice value for each thread; the process's is its main thread's. Raising goes only
// as far as RLIMIT_NICE grants, even where the process could go further (as root), so that a
// playback runs alike for every user.
bool X11Services::SetThreadPriority(int priority) {
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (errno != 0) {
        return false;
    }
    const int asked = process - kNicePerLevel * priority;
    const int granted =
        std::clamp(asked, std::min(nice, UnprivilegedNiceFloor()), kLowestPriorityNice);
    if (granted != nice && setpriority(PRIO_PROCESS, thread, granted) != 0) {
        return false;
    }
    return granted == asked;
}

std::unique_ptr<Waiter> X11Services::CreateWaiter() {
    return std::make_unique<ConditionWaiter>();
}

} // namespace platform::x11
