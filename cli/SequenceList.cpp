#include "cli/SequenceList.h"

#include "storage/Storage.h"

#include <filesystem>

std::vector<std::string> StoredProfiles() {
    const std::filesystem::path root = std::filesystem::u8path(Storage::GetProfilesRootDir());
    return std::filesystem::exists(root) ? Storage::ListProfiles() : std::vector<std::string>{};
}

std::string SequenceListText() {
    std::string text;
    for (const std::string& profile : StoredProfiles()) {
        for (const std::string& sequence : Storage::ListSequences(profile)) {
            text += profile + "/" + sequence + "\n";
        }
    }
    return text;
}
