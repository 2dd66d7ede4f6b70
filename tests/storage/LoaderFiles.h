#pragma once

// The three files that the storage loaders read, each with a load that reports whether it read
// the file, and a valid content for it.

#include "storage/Storage.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace storage_test {

struct LoaderFile {
    const char* what;
    std::filesystem::path file;
    std::string valid;
    std::function<bool()> load;
};

// The loaders' files below a roaming folder's "TapwrightWx": a sequence "S" and the settings
// of the profile "Default", and the configuration.
inline std::vector<LoaderFile> LoaderFiles(const std::filesystem::path& appDir) {
    const std::filesystem::path profile = appDir / "Profiles" / "Default";
    return {
        {"sequence", profile / "sequences" / "S.json", R"({"name": "S"})",
         [] {
             ClickSequence sequence;
             return Storage::LoadSequence("Default", "S", sequence);
         }},
        {"settings", profile / "profile.json", R"({"loop": true})",
         [] {
             ProfileSettings settings;
             return Storage::LoadProfileSettings("Default", settings);
         }},
        {"configuration", appDir / "config.json", R"({"activeProfile": "P"})",
         [] {
             std::string profile;
             std::string sequence;
             return Storage::LoadGlobalConfig(profile, sequence);
         }},
    };
}

} // namespace storage_test
