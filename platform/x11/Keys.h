#pragma once

// Virtual-key codes on X: letters, digits, F1 to F24, the keypad's digits and operators, the
// modifiers left and right, the editing, navigation and lock keys and the punctuation of a US
// layout, both ways.

#include <X11/Xlib.h>

#include <cstdint>

namespace platform::x11 {

// NoSymbol for a code outside that set.
KeySym KeysymOfVirtualKey(std::uint32_t vk);

// The virtual-key code of a keysym, 0 for one outside that set.
std::uint32_t VirtualKeyOfKeysym(KeySym keysym);

// The virtual-key code of the key, read from the first level of the keyboard's first group
// (a shifted letter is still its letter). A key whose symbol there has none (an umlaut, a digit
// of AZERTY's top row, a keypad key with Num Lock off) is named as the US keyboard's key at its
// place. 0 for keys without either, as keys F13 to F24 with launcher keysyms.
std::uint32_t VirtualKeyOfKeycode(Display* display, KeyCode code);

// Where a key lies, as Windows' scan codes (MAPVK_VK_TO_VSC_EX's form) say it, both ways: the
// kernel's key numbers that X key codes carry; 0 for a key that has no scan code.
std::uint32_t ScanCodeOfKeycode(KeyCode code);
KeyCode KeycodeOfScanCode(std::uint32_t scanCode);

// The key that produces the code's keysym, 0 when the keyboard has none. Common layouts map the
// keys F13 to F24 to launcher keysyms; those keys are found by their XKB names FK13 to FK24.
KeyCode KeycodeOfVirtualKey(Display* display, std::uint32_t vk);

} // namespace platform::x11
