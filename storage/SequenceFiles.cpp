#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

fs::path SequenceFile(const std::string& profile, const std::string& name) {
    return SequencesDir(profile) / PathFromUtf8(Sanitize(name) + ".json");
}

json ActionToJ(const MouseAction& action) {
    return {{"b", action.button}, {"d", action.delayMs}, {"dn", action.down},
            {"t", action.type},   {"x", action.x},       {"y", action.y}};
}

// A missing optional member leaves `out` as it is.
bool ReadInt(const json& object, const char* key, bool required, std::int32_t& out) {
    const auto member = object.find(key);
    if (member == object.end()) {
        return !required;
    }
    return ToInt32(*member, out);
}

bool ReadAction(const json& element, MouseAction& action) {
    if (!element.is_object()) {
        return false;
    }
    std::int32_t type = 0;
    if (!ReadInt(element, "t", false, type) || !ReadInt(element, "x", true, action.x) ||
        !ReadInt(element, "y", true, action.y) || !ReadInt(element, "d", true, action.delayMs) ||
        !ReadInt(element, "b", false, action.button)) {
        return false;
    }
    action.type = static_cast<std::int32_t>(type == 1 ? ActionType::Click : ActionType::Move);
    const auto down = element.find("dn");
    if (down != element.end()) {
        if (!down->is_boolean()) {
            return false;
        }
        action.down = down->get<bool>();
    }
    return true;
}

// Appends the actions one by one, so that a failure keeps those read before it.
bool ReadActions(const json& root, std::vector<MouseAction>& actions) {
    const auto list = root.find("actions");
    if (list == root.end() || list->is_null()) {
        return true;
    }
    if (!list->is_array() && !list->is_object()) {
        return false;
    }
    // An object yields its member values in key order.
    for (const json& element : *list) {
        MouseAction action;
        if (!ReadAction(element, action)) {
            return false;
        }
        actions.push_back(action);
    }
    return true;
}

} // namespace

bool SaveSequence(const std::string& profile, const ClickSequence& sequence) {
    json actions = json::array();
    for (const MouseAction& action : sequence.actions) {
        actions.push_back(ActionToJ(action));
    }
    const json root = {{"actions", std::move(actions)}, {"name", sequence.name}};
    return WriteJsonFile(SequenceFile(profile, sequence.name), root);
}

bool LoadSequence(const std::string& profile, const std::string& name, ClickSequence& sequence) {
    const fs::path file = SequenceFile(profile, name);
    if (!fs::exists(file)) {
        return false;
    }
    json root;
    if (!ReadJsonFile(file, root) || !root.is_object()) {
        return false;
    }
    const auto stored = root.find("name");
    if (stored != root.end() && !stored->is_string()) {
        return false;
    }
    sequence.name = stored != root.end() ? stored->get<std::string>() : name;
    sequence.actions.clear();
    return ReadActions(root, sequence.actions);
}

std::vector<std::string> ListSequences(const std::string& profile) {
    const fs::path folder = SequencesDir(profile);
    std::vector<std::string> names;
    if (!fs::exists(folder)) {
        return names;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            names.push_back(Utf8FromPath(entry.path().stem()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool RenameSequence(const std::string& profile, const std::string& oldName,
                    const std::string& newName) {
    const fs::path from = SequenceFile(profile, oldName);
    const fs::path to = SequenceFile(profile, newName);
    if (!fs::exists(from) || AnythingAt(to)) {
        return false;
    }
    std::error_code error;
    json root;
    if (!ReadJsonFile(from, root) || !root.is_object()) {
        // A file that does not load carries no name to keep in step; it moves as it is.
        fs::rename(from, to, error);
        return !error;
    }
    // The stored name must follow the file: a later save of the renamed sequence goes to the
    // file named after it, and must not land on another sequence's file. Writing the new file
    // before removing the old one never leaves the sequence without a complete file.
    root["name"] = newName;
    if (!WriteJsonFile(to, root)) {
        return false;
    }
    fs::remove(from, error);
    if (error) {
        fs::remove(to, error);
        return false;
    }
    return true;
}

bool DeleteSequence(const std::string& profile, const std::string& name) {
    std::error_code error;
    fs::remove(SequenceFile(profile, name), error);
    return !error;
}

} // namespace Storage
