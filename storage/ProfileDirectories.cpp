#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace Storage {

std::vector<std::string> ListProfiles() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(PathFromUtf8(GetProfilesRootDir()))) {
        if (entry.is_directory()) {
            names.push_back(Utf8FromPath(entry.path().filename()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool CreateProfile(const std::string& profile) {
    if (!NameRefusal(profile).empty() || AnythingAt(ProfileDir(profile))) {
        return false;
    }
    if (EnsureProfileExists(profile) && SaveSequence(profile, ClickSequence{kFirstSequence, {}})) {
        return true;
    }
    // A half-made profile would be listed as if it were complete.
    std::error_code ignored;
    fs::remove_all(ProfileDir(profile), ignored);
    return false;
}

bool EnsureProfileExists(const std::string& profile) {
    if (!IsUsableName(profile)) {
        return false;
    }
    const fs::path folder = ProfileDir(profile);
    const fs::path sequences = folder / "sequences";
    // The outermost folder that this call makes, removed again when the settings fail.
    const fs::path made = !AnythingAt(folder)      ? folder
                          : !AnythingAt(sequences) ? sequences
                                                   : fs::path();
    fs::create_directories(sequences);
    if (AnythingAt(folder / "profile.json") || SaveProfileSettings(profile, ProfileSettings{})) {
        return true;
    }
    if (!made.empty()) {
        std::error_code ignored;
        fs::remove_all(made, ignored);
    }
    return false;
}

bool RenameProfile(const std::string& oldName, const std::string& newName) {
    if (!IsUsableName(oldName) || !NameRefusal(newName).empty()) {
        return false;
    }
    const fs::path from = ProfileDir(oldName);
    const fs::path to = ProfileDir(newName);
    if (!fs::is_directory(from) || AnythingAt(to)) {
        return false;
    }
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

bool DeleteProfile(const std::string& profile) {
    if (!IsUsableName(profile)) {
        return false;
    }
    std::error_code error;
    fs::remove_all(ProfileDir(profile), error);
    return !error;
}

} // namespace Storage
