#pragma once

// Decides which key presses and releases a recording keeps. The keys of the assigned hotkeys
// never become actions: a press of a hotkey's key while exactly its modifiers are held is
// dropped, with its repeats and its release; the modifiers held for it are taken out too, their
// presses already recorded included (a modifier cannot be known to belong to a hotkey before
// the hotkey's key comes), and their releases are dropped. A modifier already held through a
// recorded key or click belongs to that combination as well and stays, release included. A
// release is kept exactly when its press was, also while the recording is paused: a recording
// never holds the release of a key pressed before it began or while it was paused, nor a press
// without its release. Repeated presses of a held key are kept as the system delivers them.

#include "model/Models.h"

#include <bitset>
#include <cstdint>
#include <vector>

class KeyFilter {
public:
    struct Press {
        bool record = false;
        // Modifiers whose recorded presses since their last release belong to a hotkey.
        std::vector<std::uint32_t> takeBack;
    };

    // Starts anew with nothing held; unassigned hotkeys (vk 0) match nothing.
    void Reset(std::vector<HotkeySpec> hotkeys);

    // Every key event seen while recording or paused passes through here, so that the held
    // modifiers are known. `mayRecord` tells whether a press could become an action at all
    // (recording, not paused, the target in the foreground).
    Press OnPress(std::uint32_t vk, bool mayRecord);
    bool OnRelease(std::uint32_t vk);
    // A button press was recorded: the modifiers held now make a combination with it.
    void OnRecordedClick();

    // MOD_* bit of a modifier key, 0 for other keys.
    static std::uint32_t ModifierOf(std::uint32_t vk);

private:
    static constexpr std::size_t kKeys = 256;

    bool IsHotkey(std::uint32_t vk) const;
    std::uint32_t HeldModifiers() const;
    void CombineHeldModifiers();

    std::vector<HotkeySpec> hotkeys;
    std::bitset<kKeys> held;     // pressed and not yet released
    std::bitset<kKeys> recorded; // held, with the press recorded
    std::bitset<kKeys> dropped;  // held as part of a hotkey: repeats and release are dropped
    std::bitset<kKeys> combined; // modifiers held through a recorded key or click
};
