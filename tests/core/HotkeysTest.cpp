#include "hotkeys/Hotkeys.h"

#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform;

constexpr WindowHandle kFrame = 7;
constexpr std::uint32_t kF9 = 0x78;
constexpr std::uint32_t kF10 = 0x79;

class HotkeysTest : public ::testing::Test {
protected:
    HotkeysTest() { hotkeys.Install(kFrame); }

    // The registrations of the frame: id to "mods vk".
    std::map<int, std::string> Registered() const {
        std::map<int, std::string> registered;
        for (const fake::HotkeyRegistration& r : os.HotKeys()) {
            EXPECT_EQ(r.window, kFrame);
            registered[r.id] = std::to_string(r.mods) + " " + std::to_string(r.vk);
        }
        return registered;
    }

    fake::FakeServices os;
    Hotkeys hotkeys{os};
};

TEST_F(HotkeysTest, DefaultsRegisterF9AndF10WithNoRepeatOnceAllSevenAreGivenUp) {
    hotkeys.Apply(ProfileSettings{});
    const std::vector<std::string> expected = {
        "UnregisterHotKey 7 1",           "UnregisterHotKey 7 2",           "UnregisterHotKey 7 3",
        "UnregisterHotKey 7 4",           "UnregisterHotKey 7 5",           "UnregisterHotKey 7 6",
        "UnregisterHotKey 7 7",           "RegisterHotKey 7 2 0x4000 0x78",
        "RegisterHotKey 7 4 0x4000 0x79",
    };
    EXPECT_EQ(os.Calls({"UnregisterHotKey", "RegisterHotKey"}), expected);
    EXPECT_TRUE(os.PressHotKey(0, kF9));
}

// While suspended no key is registered; what is applied meanwhile is registered on the resume.
TEST_F(HotkeysTest, ASuspendedSetIsRegisteredAgainOnTheResumeWithItsChanges) {
    ProfileSettings settings;
    hotkeys.Apply(settings);
    hotkeys.Suspend(true);
    EXPECT_TRUE(Registered().empty());
    settings.hotkeyPause = {MOD_CONTROL, 'P'};
    hotkeys.Apply(settings);
    EXPECT_TRUE(Registered().empty());
    EXPECT_FALSE(os.PressHotKey(0, kF9));
    hotkeys.Suspend(false);
    const std::map<int, std::string> expected = {
        {CMD_PLAY, "16384 120"}, {CMD_PAUSE, "16386 80"}, {CMD_STOP, "16384 121"}};
    EXPECT_EQ(Registered(), expected);
}

TEST_F(HotkeysTest, KeepsTheStoredModifiersAndClearsSlotsWithoutAKey) {
    ProfileSettings settings;
    settings.hotkeyRecord = {MOD_CONTROL, 'R'};
    hotkeys.Apply(settings);
    settings.hotkeyPlay = {0, 0};
    hotkeys.Apply(settings);
    hotkeys.Apply(settings);

    const std::map<int, std::string> expected = {{CMD_RECORD, "16386 82"}, {CMD_STOP, "16384 121"}};
    EXPECT_EQ(Registered(), expected);
    EXPECT_FALSE(os.PressHotKey(0, kF9));
}

TEST_F(HotkeysTest, DuplicateCombinationGoesToTheLowerIdentifier) {
    ProfileSettings both;
    both.hotkeyPlay = {0, kF10};
    // Free beforehand.
    hotkeys.Apply(both);
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_PLAY, "16384 121"}}));

    // Held by the higher identifier in the set before.
    hotkeys.Apply(ProfileSettings{});
    hotkeys.Apply(both);
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_PLAY, "16384 121"}}));
    EXPECT_TRUE(hotkeys.Refused(CMD_STOP));
}

// A profile whose keys the set before holds under other identifiers gets them all.
TEST_F(HotkeysTest, ASwappedSetIsRegisteredWhole) {
    ProfileSettings swapped;
    swapped.hotkeyPlay = {0, kF10};
    swapped.hotkeyStop = {0, kF9};
    hotkeys.Apply(ProfileSettings{});
    hotkeys.Apply(swapped);
    EXPECT_EQ(Registered(),
              (std::map<int, std::string>{{CMD_PLAY, "16384 121"}, {CMD_STOP, "16384 120"}}));
    EXPECT_FALSE(hotkeys.Refused(CMD_PLAY));
    EXPECT_FALSE(hotkeys.Refused(CMD_STOP));
}

// A refusal is remembered until the slot is registered again, given up, or uninstalled.
TEST_F(HotkeysTest, CombinationHeldElsewhereLeavesOnlyThatSlotUnregisteredAndRefused) {
    os.RefuseHotKey(0, kF9);
    hotkeys.Apply(ProfileSettings{});
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_STOP, "16384 121"}}));
    for (int id = CMD_RECORD; id <= CMD_LOOP; ++id) {
        EXPECT_EQ(hotkeys.Refused(id), id == CMD_PLAY) << id;
    }

    hotkeys.RegisterOne(CMD_PLAY, {MOD_SHIFT, kF9});
    EXPECT_FALSE(hotkeys.Refused(CMD_PLAY));
    hotkeys.RegisterOne(CMD_PAUSE, {0, kF9});
    EXPECT_TRUE(hotkeys.Refused(CMD_PAUSE));
    hotkeys.UnregisterOne(CMD_PAUSE);
    EXPECT_FALSE(hotkeys.Refused(CMD_PAUSE));
    hotkeys.RegisterOne(CMD_LOOP, {0, kF9});
    hotkeys.Uninstall();
    EXPECT_FALSE(hotkeys.Refused(CMD_LOOP));
}

TEST_F(HotkeysTest, SingleSlotsAndUninstall) {
    hotkeys.RegisterOne(CMD_PAUSE, {MOD_SHIFT | MOD_ALT, 'P'});
    hotkeys.RegisterOne(CMD_LOOP, {0, 'L'});
    hotkeys.UnregisterOne(CMD_LOOP);
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_PAUSE, "16389 80"}}));

    hotkeys.Uninstall();
    EXPECT_TRUE(Registered().empty());
    os.ClearJournal();
    hotkeys.Apply(ProfileSettings{});
    hotkeys.RegisterOne(CMD_PLAY, {0, kF9});
    EXPECT_TRUE(os.Calls().empty());
}

TEST(Hotkeys, WithoutAWindowNothingIsRegistered) {
    fake::FakeServices os;
    Hotkeys hotkeys(os);
    EXPECT_FALSE(hotkeys.Install(0));
    hotkeys.Apply(ProfileSettings{});
    hotkeys.Uninstall();
    EXPECT_TRUE(os.Calls().empty());
}

} // namespace
