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

TEST_F(HotkeysTest, DefaultsRegisterF9AndF10WithNoRepeatOneIdentifierAfterTheOther) {
    hotkeys.Apply(ProfileSettings{});
    const std::vector<std::string> expected = {
        "UnregisterHotKey 7 1", "UnregisterHotKey 7 2", "RegisterHotKey 7 2 0x4000 0x78",
        "UnregisterHotKey 7 3", "UnregisterHotKey 7 4", "RegisterHotKey 7 4 0x4000 0x79",
        "UnregisterHotKey 7 5", "UnregisterHotKey 7 6",
    };
    EXPECT_EQ(os.Calls({"UnregisterHotKey", "RegisterHotKey"}), expected);
    EXPECT_TRUE(os.PressHotKey(0, kF9));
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

TEST_F(HotkeysTest, DuplicateCombinationGoesToWhicheverIdentifierTakesItFirst) {
    ProfileSettings both;
    both.hotkeyPlay = {0, kF10};
    // Free beforehand: the lower identifier takes it.
    hotkeys.Apply(both);
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_PLAY, "16384 121"}}));

    // Held by the higher identifier: the lower one fails, the higher one takes it back.
    hotkeys.Apply(ProfileSettings{});
    hotkeys.Apply(both);
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_STOP, "16384 121"}}));
}

TEST_F(HotkeysTest, CombinationHeldElsewhereLeavesOnlyThatSlotUnregistered) {
    os.RefuseHotKey(0, kF9);
    hotkeys.Apply(ProfileSettings{});
    EXPECT_EQ(Registered(), (std::map<int, std::string>{{CMD_STOP, "16384 121"}}));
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
