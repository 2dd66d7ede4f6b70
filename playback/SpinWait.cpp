#include "playback/SpinWait.h"

#include <algorithm>

namespace SpinWait {

namespace {

using namespace std::chrono_literals;

constexpr platform::Clock::duration kLongestLead = 1ms;
constexpr int kWaitPerLead = 64;

} // namespace

platform::Clock::duration Lead(platform::Clock::duration wait) {
    return std::clamp(wait / kWaitPerLead, platform::Clock::duration::zero(), kLongestLead);
}

} // namespace SpinWait
