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
    return VirtualKeyOfKeysym(XkbKeycodeToKeysym(display, code, 0, 0));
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
    if (!display || mapType != MAPVK_VK_TO_VSC) {
        return 0;
    }
    return KeycodeOfVirtualKey(display, code);
}

std::string X11Services::GetKeyNameText(std::int32_t keyParam) {
    // The key code stands in for the scan code, in bits 16 to 23.
    const auto code = static_cast<KeyCode>((keyParam >> 16) & 0xFF);
    auto [lock, display] = Shared();
    if (!display || code == 0) {
        return "";
    }
    const KeySym keysym = XkbKeycodeToKeysym(display, code, 0, 0);
    const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
    return name ? name : "";
}

} // namespace platform::x11
