#include "platform/x11/Keys.h"

#include "platform/Platform.h"
#include "platform/x11/X11Services.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::x11 {

namespace {

struct NamedKey {
    std::uint32_t vk;
    KeySym keysym;
};

// Both ways: a key's keysym on the first level of its default group names its code. Where two
// codes share a keysym, the first row is the one a key press reads as.
constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, XK_BackSpace},
    {VK_TAB, XK_Tab},
    {VK_RETURN, XK_Return},
    {VK_RETURN, XK_KP_Enter},
    {VK_ESCAPE, XK_Escape},
    {VK_SPACE, XK_space},
    {VK_LEFT, XK_Left},
    {VK_UP, XK_Up},
    {VK_RIGHT, XK_Right},
    {VK_DOWN, XK_Down},
    {VK_DELETE, XK_Delete},
    {VK_INSERT, XK_Insert},
    {VK_HOME, XK_Home},
    {VK_END, XK_End},
    {VK_PRIOR, XK_Prior},
    {VK_NEXT, XK_Next},
    {VK_LSHIFT, XK_Shift_L},
    {VK_RSHIFT, XK_Shift_R},
    {VK_SHIFT, XK_Shift_L},
    {VK_LCONTROL, XK_Control_L},
    {VK_RCONTROL, XK_Control_R},
    {VK_CONTROL, XK_Control_L},
    {VK_LMENU, XK_Alt_L},
    {VK_RMENU, XK_Alt_R},
    {VK_RMENU, XK_ISO_Level3_Shift},
    {VK_MENU, XK_Alt_L},
    {VK_LWIN, XK_Super_L},
    {VK_RWIN, XK_Super_R},
    {VK_APPS, XK_Menu},
    {VK_CAPITAL, XK_Caps_Lock},
    {VK_NUMLOCK, XK_Num_Lock},
    {VK_SCROLL, XK_Scroll_Lock},
    {VK_PAUSE, XK_Pause},
    {VK_SNAPSHOT, XK_Print},
    {VK_MULTIPLY, XK_KP_Multiply},
    {VK_ADD, XK_KP_Add},
    {VK_SUBTRACT, XK_KP_Subtract},
    {VK_DECIMAL, XK_KP_Decimal},
    {VK_DIVIDE, XK_KP_Divide},
    {VK_OEM_1, XK_semicolon},
    {VK_OEM_PLUS, XK_equal},
    {VK_OEM_COMMA, XK_comma},
    {VK_OEM_MINUS, XK_minus},
    {VK_OEM_PERIOD, XK_period},
    {VK_OEM_2, XK_slash},
    {VK_OEM_3, XK_grave},
    {VK_OEM_4, XK_bracketleft},
    {VK_OEM_5, XK_backslash},
    {VK_OEM_6, XK_bracketright},
    {VK_OEM_7, XK_apostrophe},
};

constexpr std::uint32_t VK_F13 = VK_F1 + 12;

// X key codes are the kernel's input codes plus 8. Below 89 those are the PC keyboard's scan
// codes themselves; these are the keys where they are not.
constexpr int kKeycodeOffset = 8;
constexpr int kLastPlainInputCode = 88;

struct OtherScanCode {
    int inputCode;
    std::uint32_t scanCode;
};

constexpr OtherScanCode kOtherScanCodes[] = {
    {69, kExtendedScanCode | 0x45},  // Num Lock; the plain 0x45 is Pause
    {96, kExtendedScanCode | 0x1C},  // keypad Enter
    {97, kExtendedScanCode | 0x1D},  // right Ctrl
    {98, kExtendedScanCode | 0x35},  // keypad /
    {99, kExtendedScanCode | 0x37},  // Print
    {100, kExtendedScanCode | 0x38}, // right Alt, AltGr
    // Home, Up, Page Up, Left, Right, End, Down, Page Down, Insert, Delete
    {102, kExtendedScanCode | 0x47},
    {103, kExtendedScanCode | 0x48},
    {104, kExtendedScanCode | 0x49},
    {105, kExtendedScanCode | 0x4B},
    {106, kExtendedScanCode | 0x4D},
    {107, kExtendedScanCode | 0x4F},
    {108, kExtendedScanCode | 0x50},
    {109, kExtendedScanCode | 0x51},
    {110, kExtendedScanCode | 0x52},
    {111, kExtendedScanCode | 0x53},
    {119, 0x45},                     // Pause
    {125, kExtendedScanCode | 0x5B}, // the Windows keys
    {126, kExtendedScanCode | 0x5C},
    {127, kExtendedScanCode | 0x5D}, // Menu
    // F13 to F24
    {183, 0x64},
    {184, 0x65},
    {185, 0x66},
    {186, 0x67},
    {187, 0x68},
    {188, 0x69},
    {189, 0x6A},
    {190, 0x6B},
    {191, 0x6C},
    {192, 0x6D},
    {193, 0x6E},
    {194, 0x76},
};

struct PlacedKey {
    int inputCode;
    std::uint32_t vk;
};

// The virtual key a US keyboard has at each place whose symbol other layouts change: the name
// of a key whose own symbol has no virtual key, as an umlaut or a keypad key with Num Lock off.
constexpr PlacedKey kUsKeys[] = {
    {2, '1'},
    {3, '2'},
    {4, '3'},
    {5, '4'},
    {6, '5'},
    {7, '6'},
    {8, '7'},
    {9, '8'},
    {10, '9'},
    {11, '0'},
    {12, VK_OEM_MINUS},
    {13, VK_OEM_PLUS},
    {16, 'Q'},
    {17, 'W'},
    {18, 'E'},
    {19, 'R'},
    {20, 'T'},
    {21, 'Y'},
    {22, 'U'},
    {23, 'I'},
    {24, 'O'},
    {25, 'P'},
    {26, VK_OEM_4},
    {27, VK_OEM_6},
    {30, 'A'},
    {31, 'S'},
    {32, 'D'},
    {33, 'F'},
    {34, 'G'},
    {35, 'H'},
    {36, 'J'},
    {37, 'K'},
    {38, 'L'},
    {39, VK_OEM_1},
    {40, VK_OEM_7},
    {41, VK_OEM_3},
    {43, VK_OEM_5},
    {44, 'Z'},
    {45, 'X'},
    {46, 'C'},
    {47, 'V'},
    {48, 'B'},
    {49, 'N'},
    {50, 'M'},
    {51, VK_OEM_COMMA},
    {52, VK_OEM_PERIOD},
    {53, VK_OEM_2},
    {55, VK_MULTIPLY},
    {71, VK_NUMPAD0 + 7},
    {72, VK_NUMPAD0 + 8},
    {73, VK_NUMPAD0 + 9},
    {74, VK_SUBTRACT},
    {75, VK_NUMPAD0 + 4},
    {76, VK_NUMPAD0 + 5},
    {77, VK_NUMPAD0 + 6},
    {78, VK_ADD},
    {79, VK_NUMPAD0 + 1},
    {80, VK_NUMPAD0 + 2},
    {81, VK_NUMPAD0 + 3},
    {82, VK_NUMPAD0},
    {83, VK_DECIMAL},
    {86, VK_OEM_102},
    {98, VK_DIVIDE},
};

std::uint32_t UsVirtualKeyAt(KeyCode code) {
    const auto key = std::find_if(std::begin(kUsKeys), std::end(kUsKeys), [&](const PlacedKey& k) {
        return k.inputCode + kKeycodeOffset == code;
    });
    return key != std::end(kUsKeys) ? key->vk : 0;
}

KeyCode KeycodeNamed(Display* display, const std::string& name) {
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard) {
        return 0;
    }
    XkbGetNames(display, XkbKeyNamesMask, keyboard);
    KeyCode found = 0;
    if (keyboard->names && keyboard->names->keys) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && !found; ++code) {
            const char* keyName = keyboard->names->keys[code].name;
            if (strncmp(keyName, name.c_str(), XkbKeyNameLength) == 0) {
                found = static_cast<KeyCode>(code);
            }
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

} // namespace

KeySym KeysymOfVirtualKey(std::uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z') {
        return XK_a + (vk - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        return XK_0 + (vk - '0');
    }
    if (vk >= VK_F1 && vk <= VK_F24) {
        return XK_F1 + (vk - VK_F1);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return XK_KP_0 + (vk - VK_NUMPAD0);
    }
    const auto key = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                  [&](const NamedKey& named) { return named.vk == vk; });
    return key != std::end(kNamedKeys) ? key->keysym : NoSymbol;
}

std::uint32_t VirtualKeyOfKeysym(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return static_cast<std::uint32_t>('A' + (keysym - XK_a));
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        return static_cast<std::uint32_t>('A' + (keysym - XK_A));
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        return static_cast<std::uint32_t>('0' + (keysym - XK_0));
    }
    if (keysym >= XK_F1 && keysym <= XK_F24) {
        return static_cast<std::uint32_t>(VK_F1 + (keysym - XK_F1));
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        return static_cast<std::uint32_t>(VK_NUMPAD0 + (keysym - XK_KP_0));
    }
    const auto key = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                  [&](const NamedKey& named) { return named.keysym == keysym; });
    return key != std::end(kNamedKeys) ? key->vk : 0;
}

std::uint32_t VirtualKeyOfKeycode(Display* display, KeyCode code) {
    if (!display || code == 0) {
        return 0;
    }
    const std::uint32_t vk = VirtualKeyOfKeysym(XkbKeycodeToKeysym(display, code, 0, 0));
    return vk != 0 ? vk : UsVirtualKeyAt(code);
}

std::uint32_t ScanCodeOfKeycode(KeyCode code) {
    const int inputCode = code - kKeycodeOffset;
    const auto other =
        std::find_if(std::begin(kOtherScanCodes), std::end(kOtherScanCodes),
                     [&](const OtherScanCode& key) { return key.inputCode == inputCode; });
    if (other != std::end(kOtherScanCodes)) {
        return other->scanCode;
    }
    // 84 and 85 are no PC keys; 0x54 is Alt+SysRq's own code.
    const bool plain =
        inputCode > 0 && inputCode <= kLastPlainInputCode && inputCode != 84 && inputCode != 85;
    return plain ? static_cast<std::uint32_t>(inputCode) : 0;
}

KeyCode KeycodeOfScanCode(std::uint32_t scanCode) {
    const auto other =
        std::find_if(std::begin(kOtherScanCodes), std::end(kOtherScanCodes),
                     [&](const OtherScanCode& key) { return key.scanCode == scanCode; });
    if (other != std::end(kOtherScanCodes)) {
        return static_cast<KeyCode>(other->inputCode + kKeycodeOffset);
    }
    const auto code = static_cast<KeyCode>(scanCode + kKeycodeOffset);
    return ScanCodeOfKeycode(code) == scanCode ? code : 0;
}

KeyCode KeycodeOfVirtualKey(Display* display, std::uint32_t vk) {
    const KeySym keysym = KeysymOfVirtualKey(vk);
    if (keysym == NoSymbol) {
        return 0;
    }
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0 && vk >= VK_F13 && vk <= VK_F24) {
        return KeycodeNamed(display, "FK" + std::to_string(vk - VK_F1 + 1));
    }
    return code;
}

std::uint32_t X11Services::MapVirtualKey(std::uint32_t code, std::uint32_t mapType) {
    auto [lock, display] = Shared();
    if (!display || (mapType != MAPVK_VK_TO_VSC && mapType != MAPVK_VK_TO_VSC_EX)) {
        return 0;
    }
    const std::uint32_t scanCode = ScanCodeOfKeycode(KeycodeOfVirtualKey(display, code));
    return mapType == MAPVK_VK_TO_VSC ? scanCode & 0xFF : scanCode;
}

std::string X11Services::GetKeyNameText(std::int32_t keyParam) {
    // The scan code in bits 16 to 23, bit 24 set for an extended key.
    const std::uint32_t scanCode = ((static_cast<std::uint32_t>(keyParam) >> 16) & 0xFF) |
                                   ((keyParam >> 24) & 1 ? kExtendedScanCode : 0);
    const KeyCode code = KeycodeOfScanCode(scanCode);
    auto [lock, display] = Shared();
    if (!display || code == 0) {
        return "";
    }
    const KeySym keysym = XkbKeycodeToKeysym(display, code, 0, 0);
    const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
    return name ? name : "";
}

} // namespace platform::x11
