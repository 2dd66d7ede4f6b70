// The playback thread's priority on Linux: a nice value of its own, lowered only as far as
// RLIMIT_NICE grants without privileges.

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

using platform::System;

int NiceOf(pid_t task) {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(task));
}

class NiceLimit {
public:
    NiceLimit() { getrlimit(RLIMIT_NICE, &saved); }
    ~NiceLimit() { setrlimit(RLIMIT_NICE, &saved); }
    NiceLimit(const NiceLimit&) = delete;
    NiceLimit& operator=(const NiceLimit&) = delete;

    // Lets the process lower nice values down to `floor`; false when that is beyond the hard
    // limit and the process may not raise it.
    bool Allow(int floor) {
        rlimit limit = saved;
        limit.rlim_cur = static_cast<rlim_t>(20 - floor);
        limit.rlim_max = std::max(limit.rlim_max, limit.rlim_cur);
        return setrlimit(RLIMIT_NICE, &limit) == 0;
    }

private:
    rlimit saved{};
};

// Two levels up are ten nice values below the process's. Even root gets no more than the limit
// grants, and the other threads keep theirs.
TEST(ThreadPriority, RaisesTheCallingThreadAsFarAsRlimitNiceGrants) {
    const int process = NiceOf(getpid());
    const struct {
        int floor;
        bool full;
        int nice;
    } cases[] = {
        {20, false, process},              // no lowering granted: the thread stays as it was
        {process - 4, false, process - 4}, // part of the way
        {process - 10, true, process - 10},
        {-20, true, process - 10},
    };
    int unreachable = 20;
    for (const auto& c : cases) {
        NiceLimit limit;
        if (!limit.Allow(c.floor)) {
            unreachable = std::min(unreachable, c.floor);
            continue;
        }
        bool full = !c.full;
        int nice = 0;
        std::thread([&] {
            full = System().SetThreadPriority(platform::THREAD_PRIORITY_HIGHEST);
            nice = NiceOf(gettid());
        }).join();
        EXPECT_EQ(full, c.full) << c.floor;
        EXPECT_EQ(nice, c.nice) << c.floor;
        EXPECT_EQ(NiceOf(gettid()), process);
    }
    if (unreachable < 20) {
        GTEST_SKIP() << "the hard RLIMIT_NICE keeps nice " << unreachable << " out of reach";
    }
}

} // namespace
