#pragma once

// Waits to a due time closer than a sleep wakes: sleep until shortly before it, then yield the
// processor until the clock reads it.

#include "platform/Platform.h"

namespace SpinWait {

// How long before a due time a wait that begins `wait` ahead of it stops sleeping. A sleep may
// wake up to a millisecond late (Windows' timers; Wine counts in whole milliseconds), so up to
// the last millisecond is spun, but never more than a 64th of the wait: however dense the
// actions, spinning takes at most about 1.6 % of a core, and the playback as a whole (moves
// 10 ms apart: 1.7 % on Linux, 3 % under Wine without spinning) stays below 5 %.
platform::Clock::duration Lead(platform::Clock::duration wait);

} // namespace SpinWait
