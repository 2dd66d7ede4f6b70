#pragma once

// The roaming folder of the storage tests, holding nothing of the user's while a test runs.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include "platform/Platform.h"

#include <random>
#include <sstream>
#include <system_error>
#else
#include <cstdlib>
#include <optional>
#endif

namespace storage_test {

#ifdef _WIN32

// The known folder cannot be pointed elsewhere for one process, so the tests use the real one.
// A "TapwrightWx" already there is moved aside under a name of its own and put back after the
// test, whatever its outcome.
class RoamingFolder {
public:
    RoamingFolder() {
        if (std::filesystem::exists(std::filesystem::symlink_status(app_))) {
            backup_ = UnusedBackupName();
            std::filesystem::rename(app_, backup_);
        }
    }
    ~RoamingFolder() {
        std::error_code error;
        std::filesystem::remove_all(app_, error);
        if (!error && !backup_.empty()) {
            std::filesystem::rename(backup_, app_, error);
        }
        if (error) {
            ADD_FAILURE() << "cannot restore " << app_.u8string() << ": " << error.message()
                          << (backup_.empty() ? "" : "; the user's folder is kept at ")
                          << backup_.u8string();
        }
    }
    RoamingFolder(const RoamingFolder&) = delete;
    RoamingFolder& operator=(const RoamingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path UnusedBackupName() const {
        std::random_device random;
        for (;;) {
            std::ostringstream name;
            name << "TapwrightWx.test-backup-" << std::hex << random() << random();
            const std::filesystem::path backup = path_ / name.str();
            if (!std::filesystem::exists(std::filesystem::symlink_status(backup))) {
                return backup;
            }
        }
    }

    const std::filesystem::path path_ = platform::RoamingAppDataFolder();
    const std::filesystem::path app_ = path_ / "TapwrightWx";
    std::filesystem::path backup_;
};

#else

// Sets or unsets an environment variable for its lifetime, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

// A scratch folder as XDG_CONFIG_HOME, named with non-ASCII characters as a user's folder may be.
class RoamingFolder {
public:
    RoamingFolder() { std::filesystem::create_directory(path_); }

    const std::filesystem::path& Path() const { return path_; }

private:
    TempFolder temp_;
    const std::filesystem::path path_ =
        temp_.Path() / std::filesystem::u8path("Jos\xC3\xA9 \xE6\x97\xA5");
    ScopedEnv variable_{"XDG_CONFIG_HOME", path_.c_str()};
};

#endif

class StorageTest : public ::testing::Test {
protected:
    RoamingFolder roaming;
    const std::filesystem::path appDir = roaming.Path() / "TapwrightWx";
    const std::filesystem::path profilesDir = appDir / "Profiles";

    std::filesystem::path ProfileDir(const std::string& profile) const {
        return profilesDir / std::filesystem::u8path(profile);
    }
    std::filesystem::path SequenceFile(const std::string& profile, const std::string& file) const {
        return ProfileDir(profile) / "sequences" / std::filesystem::u8path(file + ".json");
    }
    std::filesystem::path SettingsFile(const std::string& profile) const {
        return ProfileDir(profile) / "profile.json";
    }
};

// The files as a new profile and the default configuration have them.
inline const std::string emptySequenceFile = "{\n"
                                             "    \"actions\": [],\n"
                                             "    \"name\": \"Sequence 1\"\n"
                                             "}";

inline const std::string defaultSettingsFile = "{\n"
                                               "    \"hotkeys\": {\n"
                                               "        \"loop\": {\n"
                                               "            \"mods\": 0,\n"
                                               "            \"vk\": 0\n"
                                               "        },\n"
                                               "        \"pause\": {\n"
                                               "            \"mods\": 0,\n"
                                               "            \"vk\": 0\n"
                                               "        },\n"
                                               "        \"play\": {\n"
                                               "            \"mods\": 0,\n"
                                               "            \"vk\": 120\n"
                                               "        },\n"
                                               "        \"record\": {\n"
                                               "            \"mods\": 0,\n"
                                               "            \"vk\": 0\n"
                                               "        },\n"
                                               "        \"restart\": {\n"
                                               "            \"mods\": 0,\n"
                                               "            \"vk\": 0\n"
                                               "        },\n"
                                               "        \"stop\": {\n"
                                               "            \"mods\": 0,\n"
                                               "            \"vk\": 121\n"
                                               "        }\n"
                                               "    },\n"
                                               "    \"loop\": false\n"
                                               "}";

} // namespace storage_test
