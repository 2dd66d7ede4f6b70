#include "platform/x11/X11Services.h"

#include <thread>

namespace platform::x11 {

Clock::time_point X11Services::Now() {
    return Clock::now();
}

void X11Services::SleepUntil(Clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

} // namespace platform::x11
