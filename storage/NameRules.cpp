#include "model/Translation.h"
#include "storage/Storage.h"
#include "storage/StoragePrivate.h"

#include <cstdio>
#include <string_view>

namespace Storage {

namespace {

bool IsControl(unsigned char byte) {
    return byte < 0x20;
}

bool IsForbiddenInPathComponent(unsigned char byte) {
    static constexpr std::string_view forbidden = "\\/:*?\"<>|";
    return IsControl(byte) || forbidden.find(static_cast<char>(byte)) != std::string_view::npos;
}

// The device name that Windows keeps, with or without an extension and trailing spaces ("CON",
// "nul.txt", "COM1"), in capitals; empty for any other name. A file or folder of such a name
// cannot be made there, and a profile made elsewhere would not travel.
std::string ReservedDevice(const std::string& component) {
    std::string stem = component.substr(0, component.find('.'));
    stem.erase(stem.find_last_not_of(' ') + 1);
    for (char& c : stem) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    static constexpr std::string_view devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : devices) {
        if (stem == device) {
            return stem;
        }
    }
    const bool numbered = stem.size() == 4 &&
                          (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
                          stem[3] >= '0' && stem[3] <= '9';
    return numbered ? stem : std::string();
}

std::string ForbiddenCharacterRefusal(unsigned char byte) {
    if (IsControl(byte)) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", byte);
        return Fill(Tr("The control character {code} cannot be used in a name"), {{"code", code}});
    }
    return Fill(Tr("'{character}' cannot be used in a name"),
                {{"character", std::string(1, static_cast<char>(byte))}});
}

} // namespace

std::string NameRefusal(const std::string& name) {
    if (name.empty()) {
        return Tr("A name cannot be empty");
    }
    for (const char c : name) {
        if (IsForbiddenInPathComponent(static_cast<unsigned char>(c))) {
            return ForbiddenCharacterRefusal(static_cast<unsigned char>(c));
        }
    }
    if (name.size() > kMaxNameBytes) {
        return Fill(Tr("A name can be at most {count} bytes long (letters outside A to Z take 2 to "
                       "4 bytes each)"),
                    {{"count", std::to_string(kMaxNameBytes)}});
    }
    if (name.back() == '.' || name.back() == ' ') {
        // Windows drops them from file names, so the file would not carry the name.
        return Tr("A name cannot end with a dot or a space");
    }
    if (const std::string device = ReservedDevice(name); !device.empty()) {
        return Fill(Tr("'{name}' is the name of a device on Windows and cannot be used as a name"),
                    {{"name", device}});
    }
    return {};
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
    return IsLoadableName(name) && !component.empty() && ReservedDevice(component).empty();
}

std::string StoredName(const std::filesystem::path& folder, const std::string& name,
                       const std::string& extension) {
    const std::filesystem::path own = PathFromUtf8(name);
    const bool oneComponent = name.find('\0') == std::string::npos && !own.has_root_path() &&
                              own.filename() == own && !SanitizedComponent(name).empty();
    // A name the system cannot hold (":" on Windows) is an error here, and no entry of its own.
    std::error_code error;
    if (oneComponent && std::filesystem::exists(std::filesystem::symlink_status(
                            folder / PathFromUtf8(name + extension), error))) {
        return name;
    }
    return Sanitize(name);
}

} // namespace Storage
