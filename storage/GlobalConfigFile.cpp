#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

const char* const kHideWaylandNotice = "hideWaylandNotice";
const char* const kMinimiseToTray = "minimiseToTray";
// Flags that live beside the two names, each written only while set.
const char* const kConfigFlags[] = {kHideWaylandNotice, kMinimiseToTray};

fs::path ConfigFile() {
    return PathFromUtf8(GetAppDataDir()) / "config.json";
}

// The file's object, or an empty one when there is no readable object.
json ReadConfig() {
    const fs::path file = ConfigFile();
    json root;
    if (!fs::exists(file) || !ReadJsonFile(file, root) || !root.is_object()) {
        return json::object();
    }
    return root;
}

// The member's text, or `fallback` when it is missing; false when it is not a string.
bool ReadName(const json& root, const char* key, const std::string& fallback, std::string& name) {
    const auto member = root.find(key);
    if (member == root.end()) {
        name = fallback;
        return true;
    }
    if (!member->is_string()) {
        return false;
    }
    name = member->get<std::string>();
    return true;
}

bool FlagSet(const json& root, const char* key) {
    const auto member = root.find(key);
    return member != root.end() && *member == true;
}

} // namespace

bool SaveGlobalConfig(const std::string& profile, const std::string& sequence) {
    json root{{"activeProfile", profile}, {"activeSequence", sequence}};
    const json before = ReadConfig();
    for (const char* flag : kConfigFlags) {
        if (FlagSet(before, flag)) {
            root[flag] = true;
        }
    }
    return WriteJsonFile(ConfigFile(), root);
}

bool LoadGlobalConfig(std::string& profile, std::string& sequence) {
    const fs::path file = ConfigFile();
    if (!fs::exists(file)) {
        return false;
    }
    json root;
    if (!ReadJsonFile(file, root) || !root.is_object()) {
        return false;
    }
    // The profile is assigned before the sequence member is examined.
    std::string name;
    if (!ReadName(root, "activeProfile", kDefaultProfile, name)) {
        return false;
    }
    profile = name;
    if (!ReadName(root, "activeSequence", kFirstSequence, name)) {
        return false;
    }
    sequence = name;
    return true;
}

bool LoadWaylandNoticeHidden() {
    return FlagSet(ReadConfig(), kHideWaylandNotice);
}

bool SaveWaylandNoticeHidden() {
    json root = ReadConfig();
    root[kHideWaylandNotice] = true;
    return WriteJsonFile(ConfigFile(), root);
}

bool LoadMinimiseToTray() {
    return FlagSet(ReadConfig(), kMinimiseToTray);
}

bool SaveMinimiseToTray(bool on) {
    json root = ReadConfig();
    if (FlagSet(root, kMinimiseToTray) == on) {
        return true;
    }
    if (on) {
        root[kMinimiseToTray] = true;
    } else {
        root.erase(kMinimiseToTray);
    }
    return WriteJsonFile(ConfigFile(), root);
}

} // namespace Storage
