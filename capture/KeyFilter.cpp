#include "capture/KeyFilter.h"

#include "platform/Platform.h"

namespace {

constexpr std::uint32_t kComboMods =
    platform::MOD_ALT | platform::MOD_CONTROL | platform::MOD_SHIFT | platform::MOD_WIN;

} // namespace

void KeyFilter::Reset(std::vector<HotkeySpec> assigned) {
    hotkeys = std::move(assigned);
    held.reset();
    recorded.reset();
    dropped.reset();
    combined.reset();
}

std::uint32_t KeyFilter::ModifierOf(std::uint32_t vk) {
    switch (vk) {
    case platform::VK_SHIFT:
    case platform::VK_LSHIFT:
    case platform::VK_RSHIFT:
        return platform::MOD_SHIFT;
    case platform::VK_CONTROL:
    case platform::VK_LCONTROL:
    case platform::VK_RCONTROL:
        return platform::MOD_CONTROL;
    case platform::VK_MENU:
    case platform::VK_LMENU:
    case platform::VK_RMENU:
        return platform::MOD_ALT;
    case platform::VK_LWIN:
    case platform::VK_RWIN:
        return platform::MOD_WIN;
    default:
        return 0;
    }
}

std::uint32_t KeyFilter::HeldModifiers() const {
    std::uint32_t mods = 0;
    for (std::uint32_t vk = 0; vk < kKeys; ++vk) {
        if (held[vk]) {
            mods |= ModifierOf(vk);
        }
    }
    return mods;
}

bool KeyFilter::IsHotkey(std::uint32_t vk) const {
    const std::uint32_t mods = HeldModifiers();
    for (const HotkeySpec& hotkey : hotkeys) {
        if (hotkey.vk != 0 && hotkey.vk == vk && (hotkey.mods & kComboMods) == mods) {
            return true;
        }
    }
    return false;
}

KeyFilter::Press KeyFilter::OnPress(std::uint32_t vk, bool mayRecord) {
    Press press;
    if (vk == 0 || vk >= kKeys) {
        return press;
    }
    const bool modifier = ModifierOf(vk) != 0;
    if (!dropped[vk] && !modifier && IsHotkey(vk)) {
        dropped.set(vk);
        for (std::uint32_t key = 0; key < kKeys; ++key) {
            if (held[key] && ModifierOf(key) != 0 && !combined[key]) {
                dropped.set(key);
                if (recorded[key]) {
                    press.takeBack.push_back(key);
                    recorded.reset(key);
                }
            }
        }
    }
    held.set(vk);
    press.record = mayRecord && !dropped[vk];
    if (press.record) {
        recorded.set(vk);
        if (!modifier) {
            CombineHeldModifiers();
        }
    }
    return press;
}

bool KeyFilter::OnRelease(std::uint32_t vk) {
    if (vk == 0 || vk >= kKeys) {
        return false;
    }
    const bool record = recorded[vk];
    held.reset(vk);
    recorded.reset(vk);
    dropped.reset(vk);
    combined.reset(vk);
    return record;
}

void KeyFilter::OnRecordedClick() {
    CombineHeldModifiers();
}

void KeyFilter::CombineHeldModifiers() {
    for (std::uint32_t key = 0; key < kKeys; ++key) {
        if (held[key] && ModifierOf(key) != 0) {
            combined.set(key);
        }
    }
}
