#pragma once

// Registers the seven commands' hotkeys (the six transport commands and the checkpoint) as
// system-wide hotkeys bound to one window, under the command identifiers 1 to 7, and remembers
// which ones the system refused.

#include "model/Models.h"
#include "platform/Platform.h"

#include <bitset>
#include <optional>

class Hotkeys {
public:
    explicit Hotkeys(platform::Services& os) : os(os) {}

    bool Install(platform::WindowHandle window);
    void Uninstall();
    void RegisterOne(int id, const HotkeySpec& spec);
    void UnregisterOne(int id);
    // Gives up all seven before registering the profile's set, so that no key of the set before
    // stays registered or stands in the way of the new one.
    void Apply(const ProfileSettings& settings);
    // While suspended nothing is registered, so that a key field can take any key: Apply only
    // keeps the set, which the resume registers.
    void Suspend(bool suspend);
    // Whether the system refused the registration of this slot's key, as when another program
    // holds it.
    bool Refused(int id) const { return refused[static_cast<std::size_t>(id)]; }

private:
    void Register(int id, const HotkeySpec& spec);

    platform::Services& os;
    platform::WindowHandle hwnd = 0;
    bool installed = false;
    bool suspended = false;
    std::optional<ProfileSettings> applied;
    std::bitset<CMD_CHECKPOINT + 1> refused;
};
