#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

fs::path ConfigFile() {
    return PathFromUtf8(GetAppDataDir()) / "config.json";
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

} // namespace

bool SaveGlobalConfig(const std::string& profile, const std::string& sequence) {
    return WriteJsonFile(ConfigFile(), {{"activeProfile", profile}, {"activeSequence", sequence}});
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

} // namespace Storage
