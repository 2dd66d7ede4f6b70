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
    if (profile.empty() || AnythingAt(ProfileDir(profile))) {
        return false;
    }
    EnsureProfileExists(profile);
    SaveSequence(profile, ClickSequence{kFirstSequence, {}});
    return true;
}

bool EnsureProfileExists(const std::string& profile) {
    const fs::path folder = ProfileDir(profile);
    fs::create_directories(folder / "sequences");
    if (!AnythingAt(folder / "profile.json")) {
        SaveProfileSettings(profile, ProfileSettings{});
    }
    return true;
}

bool RenameProfile(const std::string& oldName, const std::string& newName) {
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
    std::error_code error;
    fs::remove_all(ProfileDir(profile), error);
    return !error;
}

} // namespace Storage
