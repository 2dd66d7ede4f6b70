#include "platform/x11/Keys.h"
#include "platform/x11/X11Services.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>

namespace platform::x11 {

namespace {

// The modifier bit the server's modifier map binds a key to; 0 when none.
unsigned ModifierOf(Display* display, KeySym keysym) {
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) {
        return 0;
    }
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) == keysym) {
                mask = 1u << modifier;
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

unsigned XModifiers(Display* display, std::uint32_t mods) {
    unsigned modifiers = 0;
    if (mods & MOD_CONTROL) {
        modifiers |= ControlMask;
    }
    if (mods & MOD_SHIFT) {
        modifiers |= ShiftMask;
    }
    if (mods & MOD_ALT) {
        const unsigned alt = ModifierOf(display, XK_Alt_L);
        modifiers |= alt ? alt : Mod1Mask;
    }
    if (mods & MOD_WIN) {
        const unsigned super = ModifierOf(display, XK_Super_L);
        modifiers |= super ? super : Mod4Mask;
    }
    return modifiers;
}

// A hotkey fires whatever the state of CapsLock and NumLock, so each combination of the two is
// grabbed.
std::vector<unsigned> LockVariants(Display* display) {
    std::vector<unsigned> variants{0, LockMask};
    if (const unsigned numLock = ModifierOf(display, XK_Num_Lock)) {
        variants.push_back(numLock);
        variants.push_back(numLock | LockMask);
    }
    return variants;
}

} // namespace

bool X11Services::RegisterHotKey(WindowHandle window, int id, std::uint32_t mods,
                                 std::uint32_t vk) {
    Display* display = Events();
    if (!display) {
        return false;
    }
    const Hotkey hotkey{window, id, KeycodeOfVirtualKey(display, vk), XModifiers(display, mods),
                        (mods & MOD_NOREPEAT) != 0};
    // X lets a client grab a combination twice; Windows refuses one that is taken, also by the
    // same program.
    const bool taken = std::any_of(hotkeys.begin(), hotkeys.end(), [&](const Hotkey& other) {
        return other.keycode == hotkey.keycode && other.modifiers == hotkey.modifiers;
    });
    if (hotkey.keycode == 0 || taken || !GrabVariants(display, hotkey, true)) {
        return false;
    }
    hotkeys.push_back(hotkey);
    return true;
}

bool X11Services::UnregisterHotKey(WindowHandle window, int id) {
    const auto matches = [&](const Hotkey& hotkey) {
        return hotkey.window == window && hotkey.id == id;
    };
    const auto first = std::find_if(hotkeys.begin(), hotkeys.end(), matches);
    if (first == hotkeys.end()) {
        return false;
    }
    std::for_each(first, hotkeys.end(), [&](const Hotkey& hotkey) {
        if (matches(hotkey)) {
            GrabVariants(events.Get(), hotkey, false);
        }
    });
    hotkeys.erase(std::remove_if(first, hotkeys.end(), matches), hotkeys.end());
    return true;
}

void X11Services::SetHotkeyReceiver(HotkeyReceiver receiver) {
    hotkeyReceiver = std::move(receiver);
}

WindowHandle X11Services::HotkeyWindow() {
    // The grabs are the root's whatever the window: it only names the hotkeys' owner.
    Display* display = Events();
    return display ? DefaultRootWindow(display) : 0;
}

bool X11Services::GrabVariants(Display* display, const Hotkey& hotkey, bool grab) {
    const Window root = DefaultRootWindow(display);
    const std::vector<unsigned> variants = LockVariants(display);
    ErrorTrap trap(display);
    for (unsigned variant : variants) {
        if (grab) {
            XGrabKey(display, hotkey.keycode, hotkey.modifiers | variant, root, False,
                     GrabModeAsync, GrabModeAsync);
        } else {
            XUngrabKey(display, hotkey.keycode, hotkey.modifiers | variant, root);
        }
    }
    // BadAccess: another client holds the combination. Release the variants granted.
    if (trap.Sync() == 0 || !grab) {
        return true;
    }
    for (unsigned variant : variants) {
        XUngrabKey(display, hotkey.keycode, hotkey.modifiers | variant, root);
    }
    return false;
}

void X11Services::OnEventsReadable() {
    Display* display = events.Get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            OnKeyPress(event.xkey);
        } else if (event.type == KeyRelease) {
            heldKeys.erase(std::remove(heldKeys.begin(), heldKeys.end(), event.xkey.keycode),
                           heldKeys.end());
            if (event.xkey.keycode == grabKey.load()) {
                grabKey.store(0);
            }
        } else if (event.type == ButtonRelease) {
            OnGrabbedButtonRelease(event.xbutton);
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        }
    }
}

void X11Services::OnKeyPress(const XKeyEvent& event) {
    // With detectable auto-repeat a held key repeats as presses without releases.
    const auto keycode = static_cast<KeyCode>(event.keycode);
    // Key events reach this connection only through our grabs: a press while none is active
    // activated one, which lasts until that key's release.
    if (grabKey.load() == 0) {
        grabKey.store(keycode);
    }
    const bool repeat = std::find(heldKeys.begin(), heldKeys.end(), keycode) != heldKeys.end();
    if (!repeat) {
        heldKeys.push_back(keycode);
    }
    const unsigned modifierBits = event.state & 0xFF;
    const std::vector<unsigned> variants = LockVariants(event.display);
    const auto hotkey = std::find_if(hotkeys.begin(), hotkeys.end(), [&](const Hotkey& h) {
        return h.keycode == keycode &&
               std::any_of(variants.begin(), variants.end(), [&](unsigned variant) {
                   return (h.modifiers | variant) == modifierBits;
               });
    });
    if (hotkey == hotkeys.end() || (repeat && hotkey->noRepeat) || !hotkeyReceiver) {
        return;
    }
    const HotkeyReceiver receiver = hotkeyReceiver; // it may replace itself
    receiver(hotkey->window, hotkey->id);
}

} // namespace platform::x11
