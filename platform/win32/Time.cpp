#include "platform/win32/Win32Services.h"

#include <thread>

namespace platform::win32 {

Clock::time_point Win32Services::Now() {
    return Clock::now();
}

void Win32Services::SleepUntil(Clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

} // namespace platform::win32
