#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

// Member keys of "hotkeys", indexed by command identifier minus CMD_RECORD.
constexpr const char* hotkeyKeys[] = {"record",  "play", "pause",     "stop",
                                      "restart", "loop", "checkpoint"};

fs::path SettingsFile(const std::string& profile) {
    return ProfileDir(profile) / "profile.json";
}

// The settings beyond the loop flag and the hotkeys are written only when they differ from
// their defaults, so that a profile that does not use them keeps the bytes of earlier versions.
void AddOptionalSettings(json& root, const ProfileSettings& settings) {
    const ProfileSettings defaults;
    if (settings.recordKeys != defaults.recordKeys) {
        root["recordKeys"] = settings.recordKeys;
    }
    if (settings.speed != defaults.speed) {
        // Whole factors read best as integers: 2 rather than 2.0.
        if (settings.speed == std::trunc(settings.speed)) {
            root["speed"] = static_cast<std::int64_t>(settings.speed);
        } else {
            root["speed"] = settings.speed;
        }
    }
    if (settings.repeat != defaults.repeat) {
        root["repeat"] = settings.repeat;
    }
    if (settings.clicksOnly != defaults.clicksOnly) {
        root["clicksOnly"] = settings.clicksOnly;
    }
    if (settings.repeatGapMs != defaults.repeatGapMs) {
        root["repeatGap"] = settings.repeatGapMs;
    }
    if (settings.jitterPercent != defaults.jitterPercent) {
        root["jitter"] = settings.jitterPercent;
    }
    if (settings.stopOnUserInput != defaults.stopOnUserInput) {
        root["stopOnUserInput"] = settings.stopOnUserInput;
    }
    if (settings.hideWhilePlaying != defaults.hideWhilePlaying) {
        root["hideWhilePlaying"] = settings.hideWhilePlaying;
    }
}

// Hotkeys the file does not name keep the caller's values.
bool LoadHotkeys(const json& root, ProfileSettings& settings) {
    const auto hotkeys = root.find("hotkeys");
    if (hotkeys == root.end() || !hotkeys->is_object()) {
        return true;
    }
    for (int command = CMD_RECORD; command <= CMD_CHECKPOINT; ++command) {
        const auto entry = hotkeys->find(hotkeyKeys[command - CMD_RECORD]);
        if (entry != hotkeys->end() && !JToHotkey(*entry, settings.Hotkey(command))) {
            return false;
        }
    }
    return true;
}

// A whole number setting: its default when missing, clamped into [low, high] as a double,
// since a huge number fits no integer type. False for a value that is not a number.
bool ReadWhole(const json& root, const char* key, std::int32_t fallback, std::int32_t low,
               std::int32_t high, std::int32_t& out) {
    const auto value = root.find(key);
    if (value == root.end()) {
        out = fallback;
        return true;
    }
    if (!value->is_number()) {
        return false;
    }
    out = static_cast<std::int32_t>(std::clamp(
        std::trunc(value->get<double>()), static_cast<double>(low), static_cast<double>(high)));
    return true;
}

bool ReadFlag(const json& root, const char* key, bool fallback, bool& out) {
    const auto value = root.find(key);
    if (value != root.end() && !value->is_boolean()) {
        return false;
    }
    out = value != root.end() ? value->get<bool>() : fallback;
    return true;
}

// A missing setting is its default. A value of the wrong type fails the load; a number outside
// what the window offers is taken as the nearest offered value, so that a file edited by hand
// still plays.
bool LoadOptionalSettings(const json& root, ProfileSettings& settings) {
    const ProfileSettings defaults;
    const auto speed = root.find("speed");
    if (speed != root.end() && !speed->is_number()) {
        return false;
    }
    settings.speed =
        speed != root.end() ? NearestPlaybackSpeed(speed->get<double>()) : defaults.speed;
    return ReadFlag(root, "recordKeys", defaults.recordKeys, settings.recordKeys) &&
           ReadFlag(root, "clicksOnly", defaults.clicksOnly, settings.clicksOnly) &&
           ReadFlag(root, "stopOnUserInput", defaults.stopOnUserInput, settings.stopOnUserInput) &&
           ReadFlag(root, "hideWhilePlaying", defaults.hideWhilePlaying,
                    settings.hideWhilePlaying) &&
           ReadWhole(root, "repeat", defaults.repeat, 1, kMaxRepeat, settings.repeat) &&
           ReadWhole(root, "repeatGap", defaults.repeatGapMs, 0, kMaxRepeatGapMs,
                     settings.repeatGapMs) &&
           ReadWhole(root, "jitter", defaults.jitterPercent, 0, kMaxJitterPercent,
                     settings.jitterPercent);
}

} // namespace

json HotkeyToJ(const HotkeySpec& hotkey) {
    return {{"mods", hotkey.mods}, {"vk", hotkey.vk}};
}

bool JToHotkey(const json& value, HotkeySpec& hotkey) {
    if (!value.is_object()) {
        return false;
    }
    HotkeySpec read;
    for (auto [key, field] : {std::pair{"mods", &read.mods}, std::pair{"vk", &read.vk}}) {
        const auto member = value.find(key);
        if (member != value.end() && !ToUint32(*member, *field)) {
            return false;
        }
    }
    hotkey = read;
    return true;
}

bool SaveProfileSettings(const std::string& profile, const ProfileSettings& settings) {
    if (!IsUsableName(profile)) {
        return false;
    }
    json hotkeys = json::object();
    for (int command = CMD_RECORD; command <= CMD_LOOP; ++command) {
        hotkeys[hotkeyKeys[command - CMD_RECORD]] = HotkeyToJ(settings.Hotkey(command));
    }
    // Written only once set, so that a profile without it keeps the bytes of earlier versions.
    if (const HotkeySpec& checkpoint = settings.hotkeyCheckpoint; checkpoint.vk != 0) {
        hotkeys[hotkeyKeys[CMD_CHECKPOINT - CMD_RECORD]] = HotkeyToJ(checkpoint);
    }
    json root = {{"hotkeys", std::move(hotkeys)}, {"loop", settings.loop}};
    AddOptionalSettings(root, settings);
    return WriteJsonFile(SettingsFile(profile), root);
}

bool LoadProfileSettings(const std::string& profile, ProfileSettings& settings) {
    json root;
    if (!IsLoadableName(profile) || !ReadJsonFile(SettingsFile(profile), root) ||
        !root.is_object()) {
        return false;
    }
    const auto loop = root.find("loop");
    if (loop != root.end() && !loop->is_boolean()) {
        return false;
    }
    // Read into a copy: a file that fails halfway must not leave some of its values behind.
    ProfileSettings read = settings;
    read.loop = loop != root.end() && loop->get<bool>();
    if (!LoadHotkeys(root, read) || !LoadOptionalSettings(root, read)) {
        return false;
    }
    settings = read;
    return true;
}

bool KeepUnreadableSettings(const std::string& profile) {
    return IsLoadableName(profile) && KeepUnreadableFile(SettingsFile(profile));
}

} // namespace Storage
