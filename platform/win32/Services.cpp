#include "platform/win32/Win32Services.h"

#include <thread>

namespace platform {

namespace win32 {

Clock::time_point Win32Services::Now() {
    return Clock::now();
}

void Win32Services::SleepUntil(Clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

} // namespace win32

Services& System() {
    static win32::Win32Services services;
    return services;
}

} // namespace platform
