#pragma once

// Virtual-key codes on X: every key the hotkey editor can capture, and Esc.

#include <X11/Xlib.h>

#include <cstdint>

namespace platform::x11 {

// NoSymbol for a code outside that set.
KeySym KeysymOfVirtualKey(std::uint32_t vk);

// The key that produces the code's keysym, 0 when the keyboard has none. Common layouts map the
// keys F13 to F24 to launcher keysyms; those keys are found by their XKB names FK13 to FK24.
KeyCode KeycodeOfVirtualKey(Display* display, std::uint32_t vk);

} // namespace platform::x11
