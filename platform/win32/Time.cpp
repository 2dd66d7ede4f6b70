#include "platform/win32/Win32Services.h"

#include <mmsystem.h>

#include <algorithm>
#include <thread>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform::win32 {

namespace {

// Waits on a waitable timer and a wake event together. The timer is a high-resolution one
// (Windows 10 1803 and later); where the system refuses that kind, a plain timer with the
// system timer raised to 1 ms for the waiter's life, since the default tick is 15.6 ms.
class TimerWaiter final : public Waiter {
public:
    TimerWaiter()
        : timer(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS)),
          wake(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        if (!timer) {
            timer = ::CreateWaitableTimerW(nullptr, FALSE, nullptr);
            raisedResolution = ::timeBeginPeriod(1) == TIMERR_NOERROR;
        }
    }

    ~TimerWaiter() override {
        if (raisedResolution) {
            ::timeEndPeriod(1);
        }
        if (timer) {
            ::CloseHandle(timer);
        }
        if (wake) {
            ::CloseHandle(wake);
        }
    }

    TimerWaiter(const TimerWaiter&) = delete;
    TimerWaiter& operator=(const TimerWaiter&) = delete;

    bool WaitUntil(Clock::time_point deadline) override {
        // A timer may fire a little before the clock reads the deadline: wait again for the rest.
        for (;;) {
            const Clock::duration left = deadline - Clock::now();
            if (left <= Clock::duration::zero()) {
                return true;
            }
            if (!timer || !wake) {
                std::this_thread::sleep_until(deadline);
                return true;
            }
            // Relative due times count in 100 ns units and are negative; at least one unit.
            const long long units = std::max<long long>(
                1, std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100);
            LARGE_INTEGER due;
            due.QuadPart = -units;
            if (!::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
                std::this_thread::sleep_until(deadline);
                return true;
            }
            const HANDLE handles[] = {wake, timer};
            if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) {
                ::CancelWaitableTimer(timer);
                return false;
            }
        }
    }

    void Wake() override {
        if (wake) {
            ::SetEvent(wake);
        }
    }

private:
    HANDLE timer;
    HANDLE wake;
    bool raisedResolution = false;
};

} // namespace

Clock::time_point Win32Services::Now() {
    return Clock::now();
}

void Win32Services::SleepUntil(Clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

void Win32Services::SwitchToThread() {
    ::SwitchToThread();
}

// THREAD_PRIORITY_HIGHEST needs no privilege, unlike the real-time priority class.
bool Win32Services::SetThreadPriority(int priority) {
    return ::SetThreadPriority(::GetCurrentThread(), priority) != 0;
}

std::unique_ptr<Waiter> Win32Services::CreateWaiter() {
    return std::make_unique<TimerWaiter>();
}

} // namespace platform::win32
