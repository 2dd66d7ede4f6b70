#include "app/RunningInstance.h"

#include <chrono>

namespace {

// The main frame's title, which is how the running instance's window is found.
const char* const kMainTitle = "Tapwright++";
constexpr std::chrono::seconds kWindowWait{2};
constexpr std::chrono::milliseconds kPollInterval{50};

} // namespace

void BringRunningInstanceToFront(platform::Services& os) {
    const platform::Clock::time_point deadline = os.Now() + kWindowWait;
    platform::WindowHandle running = os.FindWindowOfOtherProcess(kMainTitle);
    while (running == 0 && os.Now() < deadline) {
        os.SleepUntil(os.Now() + kPollInterval);
        running = os.FindWindowOfOtherProcess(kMainTitle);
    }
    if (running != 0) {
        os.ShowWindow(running, platform::SW_RESTORE);
        os.SetForegroundWindow(running);
    }
}
