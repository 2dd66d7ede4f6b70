#pragma once

// Points the roaming folder at a scratch folder for each test (XDG_CONFIG_HOME).

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace storage_test {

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

class StorageTest : public ::testing::Test {
protected:
    TempFolder temp;
    ScopedEnv roaming{"XDG_CONFIG_HOME", temp.Path().c_str()};
    const std::filesystem::path appDir = temp.Path() / "TapwrightWx";
    const std::filesystem::path profilesDir = appDir / "Profiles";

    std::filesystem::path SequenceFile(const std::string& profile, const std::string& file) const {
        return profilesDir / profile / "sequences" / (file + ".json");
    }
    std::filesystem::path SettingsFile(const std::string& profile) const {
        return profilesDir / profile / "profile.json";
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
