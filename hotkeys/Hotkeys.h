#pragma once

// Registers the six transport commands' hotkeys as system-wide hotkeys bound to one window,
// under the command identifiers 1 to 6.

#include "model/Models.h"
#include "platform/Platform.h"

class Hotkeys {
public:
    explicit Hotkeys(platform::Services& os) : os(os) {}

    bool Install(platform::WindowHandle window);
    void Uninstall();
    void RegisterOne(int id, const HotkeySpec& spec);
    void UnregisterOne(int id);
    void Apply(const ProfileSettings& settings);

private:
    platform::Services& os;
    platform::WindowHandle hwnd = 0;
    bool installed = false;
};
