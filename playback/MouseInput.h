#pragma once

// The synthetic mouse input of one action: which flags a button event takes and how a screen
// point is normalised for absolute input.

#include "platform/Platform.h"

#include <cstdint>

namespace MouseInput {

// MOUSEEVENTF_* flags of a press or release of `button` (0 left, 1 right, 2 middle); 0 for any
// other button value.
std::uint32_t ButtonFlags(std::int32_t button, bool down);

// Absolute coordinate 0..65535 of `position` on an axis of the virtual desktop that starts at
// `origin` and spans `extent` pixels; 0 when the extent is below 2.
std::int32_t Normalise(std::int32_t position, std::int32_t origin, std::int32_t extent);

} // namespace MouseInput
