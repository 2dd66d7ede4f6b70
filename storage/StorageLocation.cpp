#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace Storage {

fs::path PathFromUtf8(const std::string& text) {
    return fs::u8path(text);
}

std::string Utf8FromPath(const fs::path& path) {
    return path.u8string();
}

std::string GetAppDataDir() {
    const fs::path dir = platform::RoamingAppDataFolder() / "TapwrightWx";
    fs::create_directories(dir);
    return Utf8FromPath(dir);
}

std::string GetProfilesRootDir() {
    const fs::path dir = PathFromUtf8(GetAppDataDir()) / "Profiles";
    fs::create_directories(dir);
    return Utf8FromPath(dir);
}

fs::path ProfileDir(const std::string& profile) {
    const fs::path root = PathFromUtf8(GetProfilesRootDir());
    return root / PathFromUtf8(StoredName(root, profile, ""));
}

fs::path SequencesDir(const std::string& profile) {
    return ProfileDir(profile) / "sequences";
}

bool AnythingAt(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

} // namespace Storage
