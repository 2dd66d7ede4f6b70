#include "app/MainFrame.h"
#include "storage/Storage.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <optional>

namespace {

struct ModifierPrefix {
    std::uint32_t flag;
    const char* text;
};

constexpr ModifierPrefix kModifierPrefixes[] = {
    {platform::MOD_CONTROL, "Ctrl + "},
    {platform::MOD_ALT, "Alt + "},
    {platform::MOD_SHIFT, "Shift + "},
};

struct FixedKeyName {
    std::uint32_t vk;
    const char* name;
};

constexpr FixedKeyName kFixedKeyNames[] = {
    {platform::VK_RETURN, "Enter"},
    {platform::VK_ESCAPE, "Esc"},
    {platform::VK_SPACE, "Space"},
};

// A run of toolkit key codes that maps onto a run of virtual-key codes.
struct KeyTranslation {
    int firstKey;
    int lastKey;
    std::uint32_t firstVk;
};

constexpr KeyTranslation kKeyTranslations[] = {
    {'A', 'Z', 'A'},
    {'0', '9', '0'},
    {WXK_F1, WXK_F24, platform::VK_F1},
    {WXK_BACK, WXK_BACK, platform::VK_BACK},
    {WXK_TAB, WXK_TAB, platform::VK_TAB},
    {WXK_RETURN, WXK_RETURN, platform::VK_RETURN},
    {WXK_SPACE, WXK_SPACE, platform::VK_SPACE},
    {WXK_DELETE, WXK_DELETE, platform::VK_DELETE},
    {WXK_LEFT, WXK_LEFT, platform::VK_LEFT},
    {WXK_UP, WXK_UP, platform::VK_UP},
    {WXK_RIGHT, WXK_RIGHT, platform::VK_RIGHT},
    {WXK_DOWN, WXK_DOWN, platform::VK_DOWN},
};

std::optional<std::uint32_t> TranslateKey(int keyCode) {
    for (const KeyTranslation& run : kKeyTranslations) {
        if (keyCode >= run.firstKey && keyCode <= run.lastKey) {
            return run.firstVk + static_cast<std::uint32_t>(keyCode - run.firstKey);
        }
    }
    return std::nullopt;
}

std::uint32_t ModifierFlags(const wxKeyEvent& event) {
    std::uint32_t flags = 0;
    if (event.ControlDown()) {
        flags |= platform::MOD_CONTROL;
    }
    if (event.AltDown()) {
        flags |= platform::MOD_ALT;
    }
    if (event.ShiftDown()) {
        flags |= platform::MOD_SHIFT;
    }
    return flags;
}

wxString KeyName(platform::Services& os, std::uint32_t vk) {
    for (const FixedKeyName& fixed : kFixedKeyNames) {
        if (vk == fixed.vk) {
            return fixed.name;
        }
    }
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return wxString::Format("%c", static_cast<int>(vk));
    }
    if (vk >= platform::VK_F1 && vk <= platform::VK_F24) {
        return wxString::Format("F%d", static_cast<int>(vk) - 111);
    }
    const std::uint32_t scanCode = os.MapVirtualKey(vk, platform::MAPVK_VK_TO_VSC);
    const std::string name = os.GetKeyNameText(static_cast<std::int32_t>(scanCode << 16));
    if (name.empty()) {
        return wxString::Format("VK_%u", vk);
    }
    return wxString::FromUTF8(name);
}

} // namespace

wxString MainFrame::HotkeyText(int slot, const HotkeySpec& spec) {
    if (capturingSlot == slot) {
        return "Press Key...";
    }
    if (spec.vk == 0) {
        return "(none)";
    }
    wxString text;
    for (const ModifierPrefix& prefix : kModifierPrefixes) {
        if (spec.mods & prefix.flag) {
            text += prefix.text;
        }
    }
    return text + KeyName(os, spec.vk);
}

void MainFrame::UpdateHotkeyDisplay() {
    // The hotkey field of each slot, in command order.
    wxTextCtrl* MainFrame::*const fields[] = {
        &MainFrame::recordHotkeyField, &MainFrame::playHotkeyField,    &MainFrame::pauseHotkeyField,
        &MainFrame::stopHotkeyField,   &MainFrame::restartHotkeyField, &MainFrame::loopHotkeyField,
    };
    for (int slot = CMD_RECORD; slot <= CMD_LOOP; ++slot) {
        wxTextCtrl* field = this->*fields[slot - CMD_RECORD];
        field->ChangeValue(HotkeyText(slot, session.settings.Hotkey(slot)));
    }
    loopToggle->SetValue(session.settings.loop);
    loopStatusLabel->SetLabel(session.settings.loop ? "Loop: Active" : "Loop: Inactive");
}

void MainFrame::OnSetHotkey(wxCommandEvent& event) {
    capturingSlot = event.GetId() - HOTKEY_SET_ID_BASE;
    UpdateHotkeyDisplay();
    SetFocus();
}

void MainFrame::OnCharHook(wxKeyEvent& event) {
    if (capturingSlot <= 0) {
        event.Skip();
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        capturingSlot = 0;
        UpdateHotkeyDisplay();
        return;
    }
    const std::optional<std::uint32_t> vk = TranslateKey(event.GetKeyCode());
    if (!vk) {
        event.Skip();
        return;
    }
    const int slot = std::exchange(capturingSlot, 0);
    session.SetHotkey(slot, HotkeySpec{ModifierFlags(event), *vk});
    UpdateHotkeyDisplay();
}

void MainFrame::OnClearHotkey(wxCommandEvent& event) {
    const int slot = event.GetId() - HOTKEY_CLEAR_ID_BASE;
    capturingSlot = 0;
    session.SetHotkey(slot, HotkeySpec{});
    UpdateHotkeyDisplay();
}
