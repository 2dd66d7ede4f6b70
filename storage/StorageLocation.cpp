#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include "platform/Platform.h"

#include <string_view>

namespace fs = std::filesystem;

namespace Storage {

namespace {

bool IsForbiddenInPathComponent(unsigned char byte) {
    static constexpr char forbidden[] = "\\/:*?\"<>|";
    return byte < 0x20 ||
           std::string_view(forbidden).find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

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

std::string SanitizedComponent(const std::string& name) {
    std::string component;
    for (const char c : name) {
        if (!IsForbiddenInPathComponent(static_cast<unsigned char>(c))) {
            component += c;
        }
    }
    // "", "." and ".." would name the folder itself or its parent.
    if (component.find_first_not_of('.') == std::string::npos) {
        component.clear();
    }
    return component;
}

std::string Sanitize(const std::string& name) {
    std::string component = SanitizedComponent(name);
    return component.empty() ? kDefaultProfile : component;
}

bool IsLoadableName(const std::string& name) {
    return name.size() <= kMaxNameBytes;
}

bool IsUsableName(const std::string& name) {
    return IsLoadableName(name) && !SanitizedComponent(name).empty();
}

fs::path ProfileDir(const std::string& profile) {
    return PathFromUtf8(GetProfilesRootDir()) / PathFromUtf8(Sanitize(profile));
}

fs::path SequencesDir(const std::string& profile) {
    return ProfileDir(profile) / "sequences";
}

bool AnythingAt(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

} // namespace Storage
