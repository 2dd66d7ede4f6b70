#include "storage/Storage.h"

#include "RoamingFolder.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <tuple>

#include <array>
#include <utility>

namespace {

namespace fs = std::filesystem;
using storage_test::defaultSettingsFile;
using storage_test::ReadBytes;
using storage_test::StorageTest;
using storage_test::WriteBytes;

using Hotkeys = std::array<std::pair<std::uint32_t, std::uint32_t>, 6>;

Hotkeys HotkeysOf(const ProfileSettings& settings) {
    Hotkeys hotkeys;
    for (int command = CMD_RECORD; command <= CMD_LOOP; ++command) {
        const HotkeySpec& h = settings.Hotkey(command);
        hotkeys[command - CMD_RECORD] = {h.mods, h.vk};
    }
    return hotkeys;
}

// What the caller holds before a load: every value differs from the defaults.
ProfileSettings CallerSettings() {
    ProfileSettings settings;
    settings.loop = true;
    for (int command = CMD_RECORD; command <= CMD_LOOP; ++command) {
        settings.Hotkey(command) = {7, static_cast<std::uint32_t>(100 + command)};
    }
    return settings;
}

const Hotkeys callerHotkeys = {{{7, 101}, {7, 102}, {7, 103}, {7, 104}, {7, 105}, {7, 106}}};

TEST_F(StorageTest, DefaultSettingsAreSavedByteExactAndAlwaysAlike) {
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", ProfileSettings{}));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", ProfileSettings{}));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);
    EXPECT_FALSE(fs::exists(profilesDir / "Work" / "sequences"));
}

TEST_F(StorageTest, RecordKeysIsWrittenOnlyWhenOnAndReadsBack) {
    ProfileSettings saved;
    saved.recordKeys = true;
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
    const std::string bytes = ReadBytes(SettingsFile("Work"));
    EXPECT_NE(bytes.find("\"recordKeys\": true"), std::string::npos) << bytes;
    ProfileSettings loaded;
    ASSERT_TRUE(Storage::LoadProfileSettings("Work", loaded));
    EXPECT_TRUE(loaded.recordKeys);

    const struct {
        const char* file;
        bool loaded;
        bool recordKeys;
    } cases[] = {
        {"{}", true, false},
        {R"({"recordKeys": false})", true, false},
        {R"({"recordKeys": true})", true, true},
        {R"({"recordKeys": 1})", false, true},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile("Work"), c.file);
        ProfileSettings settings;
        settings.recordKeys = true;
        EXPECT_EQ(Storage::LoadProfileSettings("Work", settings), c.loaded) << c.file;
        EXPECT_EQ(settings.recordKeys, c.recordKeys) << c.file;
    }
}

// Written only while on, so that turning it off again gives the bytes of earlier versions back.
TEST_F(StorageTest, HideWhilePlayingIsWrittenOnlyWhileOnAndReadsBack) {
    ProfileSettings saved;
    saved.hideWhilePlaying = true;
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
    nlohmann::json expected = nlohmann::json::parse(defaultSettingsFile);
    expected["hideWhilePlaying"] = true;
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(SettingsFile("Work"))), expected);
    ProfileSettings loaded;
    ASSERT_TRUE(Storage::LoadProfileSettings("Work", loaded));
    EXPECT_TRUE(loaded.hideWhilePlaying);
    saved.hideWhilePlaying = false;
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);

    const struct {
        const char* file;
        bool loaded;
        bool hide;
    } cases[] = {
        {"{}", true, false},
        {R"({"hideWhilePlaying": false})", true, false},
        {R"({"hideWhilePlaying": true})", true, true},
        {R"({"hideWhilePlaying": 1, "recordKeys": true})", false, true},
        {R"({"hideWhilePlaying": "yes"})", false, true},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile("Work"), c.file);
        ProfileSettings settings;
        settings.hideWhilePlaying = true;
        EXPECT_EQ(Storage::LoadProfileSettings("Work", settings), c.loaded) << c.file;
        EXPECT_EQ(settings.hideWhilePlaying, c.hide) << c.file;
        EXPECT_EQ(settings.recordKeys, false) << c.file;
    }
}

// The checkpoint's hotkey has no default: "checkpoint" is written among the hotkeys only once
// set, so a profile without it keeps its bytes.
TEST_F(StorageTest, TheCheckpointHotkeyIsWrittenOnlyWhenSetAndReadsBack) {
    ProfileSettings saved;
    saved.hotkeyCheckpoint = {platform::MOD_CONTROL, 0x77};
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
    const std::string bytes = ReadBytes(SettingsFile("Work"));
    EXPECT_NE(bytes.find("\"checkpoint\": {\n            \"mods\": 2,\n            \"vk\": 119\n"),
              std::string::npos)
        << bytes;
    ProfileSettings loaded;
    ASSERT_TRUE(Storage::LoadProfileSettings("Work", loaded));
    EXPECT_EQ(loaded.hotkeyCheckpoint.mods, platform::MOD_CONTROL);
    EXPECT_EQ(loaded.hotkeyCheckpoint.vk, 0x77u);

    saved.hotkeyCheckpoint = {};
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);
    WriteBytes(SettingsFile("Work"), R"({"hotkeys": {"checkpoint": {"vk": "F8"}}})");
    EXPECT_FALSE(Storage::LoadProfileSettings("Work", loaded));
}

TEST_F(StorageTest, SettingsLoadBackUnchanged) {
    ProfileSettings saved = CallerSettings();
    saved.hotkeyPause = {platform::MOD_CONTROL | platform::MOD_SHIFT, 0xFFFFFFFF};
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
    ProfileSettings loaded;
    ASSERT_TRUE(Storage::LoadProfileSettings("Work", loaded));
    EXPECT_TRUE(loaded.loop);
    EXPECT_EQ(HotkeysOf(loaded), HotkeysOf(saved));
}

TEST_F(StorageTest, SavingIntoARemovedProfileRecreatesIt) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    fs::remove_all(profilesDir / "Work");
    ASSERT_TRUE(Storage::SaveProfileSettings("Work", ProfileSettings{}));
    EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaultSettingsFile);
}

struct SettingsCase {
    const char* file;
    bool loaded;
    bool loop;
    Hotkeys hotkeys;
};

Hotkeys With(Hotkeys hotkeys, int command, std::uint32_t mods, std::uint32_t vk) {
    hotkeys[command - CMD_RECORD] = {mods, vk};
    return hotkeys;
}

TEST_F(StorageTest, LoadingSettingsAssignsOnlyWhatTheFileProvides) {
    const SettingsCase cases[] = {
        {"{}", true, false, callerHotkeys},
        {R"({"loop": true})", true, true, callerHotkeys},
        {R"({"hotkeys": [], "loop": true})", true, true, callerHotkeys},
        {R"({"hotkeys": "x"})", true, false, callerHotkeys},
        {R"({"hotkeys": {"play": {"vk": 65}}})", true, false, With(callerHotkeys, CMD_PLAY, 0, 65)},
        {R"({"hotkeys": {"loop": {"mods": -1, "vk": 65.9}, "Stop": {"vk": 1}}})", true, false,
         With(callerHotkeys, CMD_LOOP, 4294967295u, 65)},
        {R"({"hotkeys": {"stop": {"mods": true, "vk": false, "other": "x"}}})", true, false,
         With(callerHotkeys, CMD_STOP, 1, 0)},
        {"\xEF\xBB\xBF{\"loop\": true} {\"loop\": false}", true, true, callerHotkeys},
        // Failures leave the caller's settings as they were, even where the file fails late.
        {"", false, true, callerHotkeys},
        {"{\"loop\": true", false, true, callerHotkeys},
        {"/* c */ {}", false, true, callerHotkeys},
        {"[]", false, true, callerHotkeys},
        {R"({"loop": 1})", false, true, callerHotkeys},
        {R"({"hotkeys": {"record": {"mods": "x"}}})", false, true, callerHotkeys},
        {R"({"hotkeys": {"record": {"vk": 1}, "pause": 5, "stop": {"vk": 2}}})", false, true,
         callerHotkeys},
        {R"({"hotkeys": {"play": {"vk": 3}, "loop": {"vk": null}}, "loop": false})", false, true,
         callerHotkeys},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile("Work"), c.file);
        ProfileSettings settings = CallerSettings();
        EXPECT_EQ(Storage::LoadProfileSettings("Work", settings), c.loaded) << c.file;
        EXPECT_EQ(settings.loop, c.loop) << c.file;
        EXPECT_EQ(HotkeysOf(settings), c.hotkeys) << c.file;
    }
}

TEST_F(StorageTest, PlaybackSettingsAreWrittenOnlyWhenTheyDifferFromTheDefaults) {
    const struct {
        bool recordKeys;
        double speed;
        std::int32_t repeat;
        const char* extraLines; // what follows the loop flag's line
    } cases[] = {
        {false, 1, 1, ""},
        {true, 1, 1, ",\n    \"recordKeys\": true"},
        {false, 0.25, 1, ",\n    \"speed\": 0.25"},
        {false, 10, 1, ",\n    \"speed\": 10"},
        {false, 1, 9999, ",\n    \"repeat\": 9999"},
        {true, 2, 3, ",\n    \"recordKeys\": true,\n    \"repeat\": 3,\n    \"speed\": 2"},
    };
    const std::string defaults = defaultSettingsFile.substr(0, defaultSettingsFile.size() - 2);
    ASSERT_EQ(defaults.substr(defaults.size() - 13), "\"loop\": false");
    for (const auto& c : cases) {
        ProfileSettings saved;
        saved.recordKeys = c.recordKeys;
        saved.speed = c.speed;
        saved.repeat = c.repeat;
        ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
        EXPECT_EQ(ReadBytes(SettingsFile("Work")), defaults + c.extraLines + "\n}") << c.speed;
        ProfileSettings loaded = CallerSettings();
        ASSERT_TRUE(Storage::LoadProfileSettings("Work", loaded));
        EXPECT_EQ(loaded.recordKeys, c.recordKeys);
        EXPECT_EQ(loaded.speed, c.speed);
        EXPECT_EQ(loaded.repeat, c.repeat);
    }
}

TEST_F(StorageTest, PlaybackSettingsOutsideTheOfferedValuesLoadAsTheNearestOnes) {
    const struct {
        const char* file;
        bool loaded;
        bool recordKeys;
        double speed;
        std::int32_t repeat;
    } cases[] = {
        // Missing members are the defaults, whatever the caller held.
        {R"({})", true, false, 1, 1},
        {R"({"recordKeys": true, "speed": 4, "repeat": 12})", true, true, 4, 12},
        {R"({"speed": 3, "repeat": 2.9})", true, false, 4, 2},
        {R"({"speed": 1.2, "repeat": 0})", true, false, 1, 1},
        {R"({"speed": 0, "repeat": -5})", true, false, 0.25, 1},
        {R"({"speed": -2, "repeat": 10000})", true, false, 0.25, 9999},
        {R"({"speed": 1e300, "repeat": 1e300})", true, false, 10, 9999},
        {R"({"speed": 0.3, "repeat": 18446744073709551615})", true, false, 0.25, 9999},
        // A value of another type fails the load; the caller keeps its playback settings.
        {R"({"recordKeys": 1})", false, true, 2, 5},
        {R"({"speed": "2"})", false, true, 2, 5},
        {R"({"speed": true})", false, true, 2, 5},
        {R"({"repeat": null})", false, true, 2, 5},
        {R"({"repeat": [3]})", false, true, 2, 5},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile("Work"), c.file);
        ProfileSettings settings = CallerSettings();
        settings.recordKeys = true;
        settings.speed = 2;
        settings.repeat = 5;
        EXPECT_EQ(Storage::LoadProfileSettings("Work", settings), c.loaded) << c.file;
        EXPECT_EQ(settings.recordKeys, c.recordKeys) << c.file;
        EXPECT_EQ(settings.speed, c.speed) << c.file;
        EXPECT_EQ(settings.repeat, c.repeat) << c.file;
        EXPECT_EQ(settings.loop, !c.loaded) << c.file;
    }
}

TEST_F(StorageTest, PacingSettingsAreWrittenOnlyWhenUsed) {
    const struct {
        bool clicksOnly;
        std::int32_t gap;
        std::int32_t jitter;
        bool stopOnUserInput;
        nlohmann::json added;
    } cases[] = {
        {false, 0, 0, true, nlohmann::json::object()},
        {true, 0, 0, true, {{"clicksOnly", true}}},
        {false, 3600000, 0, true, {{"repeatGap", 3600000}}},
        {false, 0, 50, true, {{"jitter", 50}}},
        {false, 0, 0, false, {{"stopOnUserInput", false}}},
        {true,
         250,
         10,
         false,
         {{"clicksOnly", true}, {"jitter", 10}, {"repeatGap", 250}, {"stopOnUserInput", false}}},
    };
    for (const auto& c : cases) {
        nlohmann::json expected = nlohmann::json::parse(defaultSettingsFile);
        expected.update(c.added);
        ProfileSettings saved;
        saved.clicksOnly = c.clicksOnly;
        saved.repeatGapMs = c.gap;
        saved.jitterPercent = c.jitter;
        saved.stopOnUserInput = c.stopOnUserInput;
        ASSERT_TRUE(Storage::SaveProfileSettings("Work", saved));
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(SettingsFile("Work"))), expected);
        ProfileSettings loaded = CallerSettings();
        loaded.stopOnUserInput = !c.stopOnUserInput;
        ASSERT_TRUE(Storage::LoadProfileSettings("Work", loaded));
        EXPECT_EQ(std::tie(loaded.clicksOnly, loaded.repeatGapMs, loaded.jitterPercent,
                           loaded.stopOnUserInput),
                  std::tie(c.clicksOnly, c.gap, c.jitter, c.stopOnUserInput));
    }
}

TEST_F(StorageTest, PacingSettingsOutsideTheirRangeLoadAsTheNearestAndOtherTypesFail) {
    const struct {
        const char* file;
        bool loaded;
        bool clicksOnly;
        std::int32_t gap;
        std::int32_t jitter;
        bool stopOnUserInput;
    } cases[] = {
        {R"({})", true, false, 0, 0, true},
        {R"({"clicksOnly": true, "repeatGap": 1500.7, "jitter": 12})", true, true, 1500, 12, true},
        {R"({"repeatGap": -1, "jitter": -3, "stopOnUserInput": false})", true, false, 0, 0, false},
        {R"({"repeatGap": 1e300, "jitter": 51})", true, false, 3600000, 50, true},
        {R"({"clicksOnly": "yes"})", false, true, 7, 9, false},
        {R"({"repeatGap": "1s"})", false, true, 7, 9, false},
        {R"({"jitter": null})", false, true, 7, 9, false},
        {R"({"stopOnUserInput": 0})", false, true, 7, 9, false},
    };
    for (const auto& c : cases) {
        WriteBytes(SettingsFile("Work"), c.file);
        ProfileSettings settings = CallerSettings();
        settings.clicksOnly = true;
        settings.repeatGapMs = 7;
        settings.jitterPercent = 9;
        settings.stopOnUserInput = false;
        EXPECT_EQ(Storage::LoadProfileSettings("Work", settings), c.loaded) << c.file;
        EXPECT_EQ(std::tie(settings.clicksOnly, settings.repeatGapMs, settings.jitterPercent,
                           settings.stopOnUserInput),
                  std::tie(c.clicksOnly, c.gap, c.jitter, c.stopOnUserInput))
            << c.file;
    }
}

TEST_F(StorageTest, LoadingSettingsWithoutFileChangesNothing) {
    ProfileSettings settings = CallerSettings();
    EXPECT_FALSE(Storage::LoadProfileSettings("Work", settings));
    EXPECT_TRUE(settings.loop);
    EXPECT_EQ(HotkeysOf(settings), callerHotkeys);
}

} // namespace
