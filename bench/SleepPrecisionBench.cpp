// How late playback waits wake: 1,000 waits of 1 to 20 ms, each to an absolute deadline that
// follows the previous one, as playback waits. Once on the platform waiter alone, once as the
// player waits: on the waiter until SpinWait::Lead before the deadline, then yielding until it.
// Prints the median, 95th percentile and worst lateness of each, and the share of the time spent
// spinning.

#include "platform/Platform.h"
#include "playback/SpinWait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWaits = 1000;

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5)];
}

using Ms = std::chrono::duration<double, std::milli>;

// Waits to `deadline` on the waiter alone, or with the last stretch spun; the time spun.
platform::Clock::duration Wait(platform::Services& os, platform::Waiter& waiter,
                               platform::Clock::time_point deadline, bool spin) {
    if (!spin) {
        waiter.WaitUntil(deadline);
        return {};
    }
    waiter.WaitUntil(deadline - SpinWait::Lead(deadline - os.Now()));
    const platform::Clock::time_point spinFrom = os.Now();
    while (os.Now() < deadline) {
        os.SwitchToThread();
    }
    return std::max(platform::Clock::duration::zero(), os.Now() - spinFrom);
}

void Measure(platform::Services& os, bool spin) {
    const std::unique_ptr<platform::Waiter> waiter = os.CreateWaiter();
    std::mt19937 random(9);
    std::uniform_int_distribution<int> delayMs(1, 20);

    std::vector<double> lateness;
    platform::Clock::duration spun{};
    const platform::Clock::time_point start = os.Now();
    platform::Clock::time_point deadline = start;
    for (int i = 0; i < kWaits; ++i) {
        deadline += std::chrono::milliseconds(delayMs(random));
        spun += Wait(os, *waiter, deadline, spin);
        lateness.push_back(Ms(os.Now() - deadline).count());
    }
    std::printf("%-22s lateness over %d waits of 1 to 20 ms: median %.3f ms, p95 %.3f ms, "
                "worst %.3f ms",
                spin ? "waiter, then spinning:" : "waiter alone:", kWaits,
                Percentile(lateness, 0.5), Percentile(lateness, 0.95),
                *std::max_element(lateness.begin(), lateness.end()));
    if (spin) {
        std::printf("; spinning %.1f %% of the time",
                    100.0 * Ms(spun).count() / Ms(os.Now() - start).count());
    }
    std::printf("\n");
}

} // namespace

int main() {
    platform::Services& os = platform::System();
    Measure(os, false);
    Measure(os, true);
    return 0;
}
