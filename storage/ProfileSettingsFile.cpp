#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

// Member keys of "hotkeys", indexed by command identifier minus CMD_RECORD.
constexpr const char* hotkeyKeys[] = {"record", "play", "pause", "stop", "restart", "loop"};

fs::path SettingsFile(const std::string& profile) {
    return ProfileDir(profile) / "profile.json";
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
    // Written only when on, so that a profile that does not record keys keeps its bytes.
    if (settings.recordKeys) {
        root["recordKeys"] = true;
    }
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
    const auto recordKeys = root.find("recordKeys");
    if (recordKeys != root.end() && !recordKeys->is_boolean()) {
        return false;
    }
    settings.loop = loop != root.end() && loop->get<bool>();
    settings.recordKeys = recordKeys != root.end() && recordKeys->get<bool>();
    // Hotkeys the file does not name keep the caller's values.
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

} // namespace Storage
