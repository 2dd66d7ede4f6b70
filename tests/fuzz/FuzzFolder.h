#pragma once

// The storage tree of a fuzz target: a fresh roaming folder below the system's temporary
// folder, used for the whole run and removed at exit, and the files the inputs are put in.

#include "storage/Storage.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

inline std::filesystem::path& RoamingFolder() {
    static std::filesystem::path folder;
    return folder;
}

inline void RemoveRoamingFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(RoamingFolder(), ignored);
}

// Points the storage at the run's own folder; the tree below it exists afterwards.
inline void UseOwnRoamingFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "tapwright-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        std::abort();
    }
    RoamingFolder() = name;
    ::setenv("XDG_CONFIG_HOME", name.c_str(), 1);
    std::atexit(RemoveRoamingFolder);
    Storage::EnsureProfileExists(Storage::kDefaultProfile);
}

inline std::filesystem::path AppDir() {
    return RoamingFolder() / "TapwrightWx";
}

inline std::filesystem::path SequencesDir() {
    return AppDir() / "Profiles" / Storage::kDefaultProfile / "sequences";
}

// Replaces the file's content with the input's bytes.
inline void WriteInput(const std::filesystem::path& file, const std::uint8_t* data,
                       std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::abort();
    }
}

} // namespace fuzz
