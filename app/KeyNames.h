#pragma once

// The names the window gives keys, in the hotkey fields and the action table alike.

#include "model/Models.h"
#include "platform/Platform.h"

#include <wx/string.h>

#include <cstdint>

// The key's name: fixed names for Enter, Esc and Space, the character of a letter or digit,
// F1 to F24, else the system's name for the key, else "VK_<code>".
wxString KeyName(platform::Services& os, std::uint32_t vk);

// The combination as the hotkey fields name it: the modifiers' prefixes, then the key's name.
wxString CombinationText(platform::Services& os, const HotkeySpec& spec);
