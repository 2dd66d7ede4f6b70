#pragma once

// The synthetic mouse input of one action: which flags a button event takes and how a screen
// point is normalised for absolute input.

#include "model/Models.h"
#include "platform/Platform.h"

#include <cstdint>

namespace MouseInput {

// MOUSEEVENTF_* flags of a press or release of `button` (a MouseButton value); 0 for any other
// button value.
std::uint32_t ButtonFlags(std::int32_t button, bool down);
// The mouseData that goes with those flags: XBUTTON1 or XBUTTON2 for the side buttons, else 0.
std::int32_t ButtonData(std::int32_t button);

// Absolute coordinate 0..65535 of `position` on an axis of the virtual desktop that starts at
// `origin` and spans `extent` pixels; 0 when the extent is below 2.
std::int32_t Normalise(std::int32_t position, std::int32_t origin, std::int32_t extent);

} // namespace MouseInput
