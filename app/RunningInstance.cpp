#include "app/RunningInstance.h"

#include "cli/Version.h"

#include <chrono>

namespace {

constexpr std::chrono::seconds kWindowWait{2};
constexpr std::chrono::milliseconds kPollInterval{50};

} // namespace

// The main frame carries the program's name as its title.
void BringRunningInstanceToFront(platform::Services& os) {
    const platform::Clock::time_point deadline = os.Now() + kWindowWait;
    platform::WindowHandle running = os.FindWindowOfOtherProcess(Version::kProgramName);
    while (running == 0 && os.Now() < deadline) {
        os.SleepUntil(os.Now() + kPollInterval);
        running = os.FindWindowOfOtherProcess(Version::kProgramName);
    }
    if (running != 0) {
        os.ShowWindow(running, platform::SW_RESTORE);
        os.SetForegroundWindow(running);
    }
}
