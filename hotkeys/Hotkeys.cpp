#include "hotkeys/Hotkeys.h"

bool Hotkeys::Install(platform::WindowHandle window) {
    hwnd = window;
    installed = window != 0;
    refused.reset();
    return installed;
}

void Hotkeys::Uninstall() {
    if (!installed) {
        return;
    }
    for (int id = CMD_RECORD; id <= CMD_CHECKPOINT; ++id) {
        UnregisterOne(id);
    }
    installed = false;
    hwnd = 0;
}

void Hotkeys::RegisterOne(int id, const HotkeySpec& spec) {
    UnregisterOne(id);
    Register(id, spec);
}

void Hotkeys::UnregisterOne(int id) {
    if (installed) {
        os.UnregisterHotKey(hwnd, id);
        refused.reset(static_cast<std::size_t>(id));
    }
}

void Hotkeys::Apply(const ProfileSettings& settings) {
    applied = settings;
    for (int id = CMD_RECORD; id <= CMD_CHECKPOINT; ++id) {
        UnregisterOne(id);
    }
    for (int id = CMD_RECORD; id <= CMD_CHECKPOINT && !suspended; ++id) {
        Register(id, settings.Hotkey(id));
    }
}

void Hotkeys::Suspend(bool suspend) {
    if (suspend == suspended) {
        return;
    }
    suspended = suspend;
    if (suspend) {
        for (int id = CMD_RECORD; id <= CMD_CHECKPOINT; ++id) {
            UnregisterOne(id);
        }
    } else if (applied) {
        Apply(*applied);
    }
}

void Hotkeys::Register(int id, const HotkeySpec& spec) {
    // Without the no-repeat bit, holding the key down would repeat the command.
    if (installed && spec.vk != 0) {
        refused[static_cast<std::size_t>(id)] =
            !os.RegisterHotKey(hwnd, id, spec.mods | platform::MOD_NOREPEAT, spec.vk);
    }
}
