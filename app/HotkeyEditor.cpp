#include "app/KeyNames.h"
#include "app/MainFrame.h"
#include "model/Translation.h"
#include "storage/Storage.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <optional>

namespace {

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

// The modifier bits that tell combinations apart, as the system compares them.
constexpr std::uint32_t kComboMods =
    platform::MOD_ALT | platform::MOD_CONTROL | platform::MOD_SHIFT | platform::MOD_WIN;

bool SameCombination(const HotkeySpec& a, const HotkeySpec& b) {
    return a.vk != 0 && a.vk == b.vk && (a.mods & kComboMods) == (b.mods & kComboMods);
}

// The slot other than `slot` that holds the combination; 0 when none does.
int SlotHolding(const ProfileSettings& settings, const HotkeySpec& spec, int slot) {
    for (int other = CMD_RECORD; other <= CMD_CHECKPOINT; ++other) {
        if (other != slot && SameCombination(settings.Hotkey(other), spec)) {
            return other;
        }
    }
    return 0;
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

// A key that types a character when pressed alone: letters, digits, the space bar, the keypad's
// digits and signs, and the punctuation keys.
bool TypesACharacter(std::uint32_t vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == platform::VK_SPACE ||
           (vk >= 0x60 && vk <= 0x6F) || (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDF) ||
           vk == 0xE2;
}

} // namespace

wxString MainFrame::HotkeyText(int slot, const HotkeySpec& spec) {
    if (capturingSlot == slot) {
        return _("Press Key...");
    }
    if (spec.vk == 0) {
        return _("(none)");
    }
    const wxString text = CombinationText(os, spec);
    // TRANSLATORS: a hotkey that another program holds already: "F9 — in use".
    return session.GetHotkeys().Refused(slot)
               ? wxString::FromUTF8(
                     Fill(Tr(u8"{hotkey} \u2014 in use"), {{"hotkey", text.utf8_string()}}))
               : text;
}

wxString MainFrame::CheckpointHint() {
    const HotkeySpec& spec = session.Settings().hotkeyCheckpoint;
    return spec.vk == 0 ? _("Checkpoint: no key set")
                        : wxString::Format(_("Checkpoint: %s"), CombinationText(os, spec));
}

wxTextCtrl& MainFrame::HotkeyField(int slot) const {
    // The hotkey field of each slot, in command order.
    wxTextCtrl* MainFrame::*const fields[] = {
        &MainFrame::recordHotkeyField,     &MainFrame::playHotkeyField,
        &MainFrame::pauseHotkeyField,      &MainFrame::stopHotkeyField,
        &MainFrame::restartHotkeyField,    &MainFrame::loopHotkeyField,
        &MainFrame::checkpointHotkeyField,
    };
    return *(this->*fields[slot - CMD_RECORD]);
}

void MainFrame::UpdateHotkeyDisplay() {
    for (int slot = CMD_RECORD; slot <= CMD_CHECKPOINT; ++slot) {
        HotkeyField(slot).ChangeValue(HotkeyText(slot, session.Settings().Hotkey(slot)));
    }
    ShowLoop();
}

void MainFrame::OnSetHotkey(wxCommandEvent& event) {
    capturingSlot = event.GetId() - HOTKEY_SET_ID_BASE;
    session.SuspendHotkeys(true);
    UpdateHotkeyDisplay();
    SetFocus();
}

void MainFrame::EndHotkeyCapture() {
    capturingSlot = 0;
    session.SuspendHotkeys(false);
    UpdateHotkeyDisplay();
}

void MainFrame::OnCharHook(wxKeyEvent& event) {
    if (capturingSlot <= 0) {
        event.Skip();
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndHotkeyCapture();
        return;
    }
    const std::optional<std::uint32_t> vk = TranslateKey(event.GetKeyCode());
    if (!vk) {
        event.Skip();
        return;
    }
    const int slot = capturingSlot;
    EndHotkeyCapture();
    const HotkeySpec spec{ModifierFlags(event), *vk};
    // The system would give a combination to one command only, so a second is never stored.
    if (const int holder = SlotHolding(session.Settings(), spec, slot)) {
        // TRANSLATORS: a hotkey such as "Ctrl + F9", then a command such as "[ PLAY ]".
        dialogs.ShowMessage(wxString::Format(_("%s is already the hotkey of %s"),
                                             CombinationText(os, spec),
                                             FindWindow(holder)->GetLabel()),
                            _("Hotkey"));
        return;
    }
    // A system-wide hotkey takes its key from every program.
    const wxString key = CombinationText(os, spec);
    if (spec.mods == 0 && TypesACharacter(spec.vk) &&
        // TRANSLATORS: %s is a key such as "Q" or "Space".
        !dialogs.Confirm(wxString::Format(_("'%s' alone will stop %s from typing in every "
                                            "program. Use it anyway?"),
                                          key, key),
                         _("Hotkey"))) {
        return;
    }
    TellSettingsSave(session.SetHotkey(slot, spec));
    UpdateHotkeyDisplay();
}

void MainFrame::OnClearHotkey(wxCommandEvent& event) {
    const int slot = event.GetId() - HOTKEY_CLEAR_ID_BASE;
    EndHotkeyCapture();
    TellSettingsSave(session.SetHotkey(slot, HotkeySpec{}));
    UpdateHotkeyDisplay();
}
