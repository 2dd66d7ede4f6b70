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

// Names that Windows keeps for devices, with or without an extension and trailing spaces: a
// file or folder of such a name cannot be made there, and a profile made elsewhere would not
// travel.
bool IsReservedOnWindows(const std::string& component) {
    std::string stem = component.substr(0, component.find('.'));
    stem.erase(stem.find_last_not_of(' ') + 1);
    for (char& c : stem) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    static constexpr std::string_view devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : devices) {
        if (stem == device) {
            return true;
        }
    }
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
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
    const std::string component = SanitizedComponent(name);
    return IsLoadableName(name) && !component.empty() && !IsReservedOnWindows(component);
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
