#include "hotkeys/Hotkeys.h"

bool Hotkeys::Install(platform::WindowHandle window) {
    hwnd = window;
    installed = window != 0;
    return installed;
}

void Hotkeys::Uninstall() {
    if (!installed) {
        return;
    }
    for (int id = CMD_RECORD; id <= CMD_LOOP; ++id) {
        os.UnregisterHotKey(hwnd, id);
    }
    installed = false;
    hwnd = 0;
}

void Hotkeys::RegisterOne(int id, const HotkeySpec& spec) {
    if (!installed) {
        return;
    }
    os.UnregisterHotKey(hwnd, id);
    // Without the no-repeat bit, holding the key down would repeat the command.
    if (spec.vk != 0) {
        os.RegisterHotKey(hwnd, id, spec.mods | platform::MOD_NOREPEAT, spec.vk);
    }
}

void Hotkeys::UnregisterOne(int id) {
    if (installed) {
        os.UnregisterHotKey(hwnd, id);
    }
}

void Hotkeys::Apply(const ProfileSettings& settings) {
    for (int id = CMD_RECORD; id <= CMD_LOOP; ++id) {
        RegisterOne(id, settings.Hotkey(id));
    }
}
