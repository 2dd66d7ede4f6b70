#include "app/KeyNames.h"

#include <wx/translation.h>

namespace {

struct FixedKeyName {
    std::uint32_t vk;
    const char* name;
};

// TRANSLATORS: keys, named as on the keyboards of your language.
constexpr FixedKeyName kFixedKeyNames[] = {
    {platform::VK_RETURN, wxTRANSLATE("Enter")},
    {platform::VK_ESCAPE, wxTRANSLATE("Esc")},
    {platform::VK_SPACE, wxTRANSLATE("Space")},
};

struct ModifierPrefix {
    std::uint32_t flag;
    const char* text;
};

// TRANSLATORS: modifier keys before the key of a hotkey, named as on the keyboards of your
// language: "Ctrl + Shift + F9".
constexpr ModifierPrefix kModifierPrefixes[] = {
    {platform::MOD_CONTROL, wxTRANSLATE("Ctrl + ")},
    {platform::MOD_ALT, wxTRANSLATE("Alt + ")},
    {platform::MOD_SHIFT, wxTRANSLATE("Shift + ")},
};

} // namespace

wxString KeyName(platform::Services& os, std::uint32_t vk) {
    for (const FixedKeyName& fixed : kFixedKeyNames) {
        if (vk == fixed.vk) {
            return wxGetTranslation(fixed.name);
        }
    }
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return wxString::Format("%c", static_cast<int>(vk));
    }
    if (vk >= platform::VK_F1 && vk <= platform::VK_F24) {
        return wxString::Format("F%d", static_cast<int>(vk) - 111);
    }
    // Bit 24 tells an extended key from the keypad key with the same scan code: Left, not Num 4.
    const std::uint32_t scanCode = os.MapVirtualKey(vk, platform::MAPVK_VK_TO_VSC_EX);
    const bool extended = (scanCode & 0xFF00) == platform::kExtendedScanCode;
    const std::string name = os.GetKeyNameText(
        static_cast<std::int32_t>(((scanCode & 0xFF) << 16) | (extended ? 1u << 24 : 0u)));
    if (name.empty()) {
        return wxString::Format("VK_%u", vk);
    }
    return wxString::FromUTF8(name);
}

wxString CombinationText(platform::Services& os, const HotkeySpec& spec) {
    wxString text;
    for (const ModifierPrefix& prefix : kModifierPrefixes) {
        if (spec.mods & prefix.flag) {
            text += wxGetTranslation(prefix.text);
        }
    }
    return text + KeyName(os, spec.vk);
}
