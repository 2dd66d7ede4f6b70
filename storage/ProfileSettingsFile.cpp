#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

// Member keys of "hotkeys", indexed by command identifier minus CMD_RECORD.
constexpr const char* hotkeyKeys[] = {"record", "play", "pause", "stop", "restart", "loop"};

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
}

// Hotkeys the file does not name keep the caller's values.
bool LoadHotkeys(const json& root, ProfileSettings& settings) {
    const auto hotkeys = root.find("hotkeys");
    if (hotkeys == root.end() || !hotkeys->is_object()) {
        return true;
    }
    for (int command = CMD_RECORD; command <= CMD_LOOP; ++command) {
        const auto entry = hotkeys->find(hotkeyKeys[command - CMD_RECORD]);
        if (entry != hotkeys->end() && !JToHotkey(*entry, settings.Hotkey(command))) {
            return false;
        }
    }
    return true;
}

// A missing setting is its default. A value of the wrong type fails the load; a number outside
// what the window offers is taken as the nearest offered value, so that a file edited by hand
// still plays.
bool LoadOptionalSettings(const json& root, ProfileSettings& settings) {
    const ProfileSettings defaults;
    const auto recordKeys = root.find("recordKeys");
    const auto speed = root.find("speed");
    const auto repeat = root.find("repeat");
    if ((recordKeys != root.end() && !recordKeys->is_boolean()) ||
        (speed != root.end() && !speed->is_number()) ||
        (repeat != root.end() && !repeat->is_number())) {
        return false;
    }
    settings.recordKeys = recordKeys != root.end() ? recordKeys->get<bool>() : defaults.recordKeys;
    settings.speed =
        speed != root.end() ? NearestPlaybackSpeed(speed->get<double>()) : defaults.speed;
    if (repeat == root.end()) {
        settings.repeat = defaults.repeat;
    } else {
        // Clamped as a double: a huge number fits no integer type.
        settings.repeat = static_cast<std::int32_t>(
            std::clamp(std::trunc(repeat->get<double>()), 1.0, static_cast<double>(kMaxRepeat)));
    }
    return true;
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
