// How late the platform waiter wakes: 1,000 waits of 1 to 20 ms, each to an absolute deadline
// that follows the previous one, as playback waits. Prints the median, 95th percentile and worst
// lateness.

#include "platform/Platform.h"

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

} // namespace

int main() {
    platform::Services& os = platform::System();
    const std::unique_ptr<platform::Waiter> waiter = os.CreateWaiter();
    std::mt19937 random(9);
    std::uniform_int_distribution<int> delayMs(1, 20);

    std::vector<double> lateness;
    platform::Clock::time_point deadline = os.Now();
    for (int i = 0; i < kWaits; ++i) {
        deadline += std::chrono::milliseconds(delayMs(random));
        waiter->WaitUntil(deadline);
        const std::chrono::duration<double, std::milli> late = os.Now() - deadline;
        lateness.push_back(late.count());
    }
    std::printf("waiter lateness over %d waits of 1 to 20 ms: median %.3f ms, p95 %.3f ms, "
                "worst %.3f ms\n",
                kWaits, Percentile(lateness, 0.5), Percentile(lateness, 0.95),
                *std::max_element(lateness.begin(), lateness.end()));
    return 0;
}
