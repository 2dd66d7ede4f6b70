#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;
using nlohmann::json;

namespace Storage {

namespace {

constexpr const char* kSequenceExtension = ".json";

fs::path SequenceFile(const std::string& profile, const std::string& name) {
    const fs::path folder = SequencesDir(profile);
    return folder / PathFromUtf8(StoredName(folder, name, kSequenceExtension) + kSequenceExtension);
}

// Temporary files of saves that never finished: with one program at a time none of them
// belongs to a save in progress, and a save whose file went fails and says so.
void RemoveLeftoverTemporaryFile(const fs::directory_entry& entry) {
    std::error_code error;
    if (IsTemporaryFileName(entry.path().filename().u8string(), kSequenceExtension) &&
        !entry.is_directory(error) && !error) {
        fs::remove(entry.path(), error);
    }
}

} // namespace

Saved SaveSequence(const std::string& profile, const ClickSequence& sequence) {
    if (!IsUsableName(profile) || !IsUsableName(sequence.name)) {
        return {};
    }
    return WriteFileAtomic(SequenceFile(profile, sequence.name),
                           [&sequence](std::ostream& out) { WriteSequenceJson(out, sequence); });
}

Loaded LoadSequence(const std::string& profile, const std::string& name, ClickSequence& sequence) {
    // Named after its file, where its saves go.
    sequence = ClickSequence{Sanitize(name), {}, std::nullopt};
    if (!IsLoadableName(profile) || !IsLoadableName(name)) {
        return {LoadStatus::Unreadable};
    }
    sequence.name = StoredName(SequencesDir(profile), name, kSequenceExtension);
    const fs::path file = SequenceFile(profile, name);
    if (!AnythingAt(file)) {
        return {LoadStatus::Missing};
    }
    std::ifstream in;
    const std::string stored = sequence.name;
    const bool read = OpenRegularFile(file, in) && ReadSequenceJson(in, name, sequence);
    sequence.name = stored;
    return {read ? LoadStatus::Loaded : LoadStatus::Unreadable};
}

bool KeepUnreadableSequence(const std::string& profile, const std::string& name) {
    return IsLoadableName(profile) && IsLoadableName(name) &&
           KeepUnreadableFile(SequenceFile(profile, name));
}

std::vector<std::string> ListSequences(const std::string& profile) {
    std::vector<std::string> names;
    if (!IsLoadableName(profile)) {
        return names;
    }
    const fs::path folder = SequencesDir(profile);
    if (!fs::exists(folder)) {
        return names;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == kSequenceExtension) {
            names.push_back(Utf8FromPath(entry.path().stem()));
        } else {
            RemoveLeftoverTemporaryFile(entry);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool RenameSequence(const std::string& profile, const std::string& oldName,
                    const std::string& newName) {
    if (!IsUsableName(profile) || !IsUsableName(oldName) || !NameRefusal(newName).empty()) {
        return false;
    }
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
    if (!IsUsableName(profile) || !IsUsableName(name)) {
        return false;
    }
    std::error_code error;
    fs::remove(SequenceFile(profile, name), error);
    return !error;
}

} // namespace Storage
