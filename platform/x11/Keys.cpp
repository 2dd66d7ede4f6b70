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

constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, XK_BackSpace}, {VK_TAB, XK_Tab},       {VK_RETURN, XK_Return}, {VK_ESCAPE, XK_Escape},
    {VK_SPACE, XK_space},    {VK_LEFT, XK_Left},     {VK_UP, XK_Up},         {VK_RIGHT, XK_Right},
    {VK_DOWN, XK_Down},      {VK_DELETE, XK_Delete},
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
    const auto key = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                  [&](const NamedKey& named) { return named.vk == vk; });
    return key != std::end(kNamedKeys) ? key->keysym : NoSymbol;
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
