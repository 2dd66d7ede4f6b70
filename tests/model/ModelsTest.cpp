#include "model/Models.h"

#include <gtest/gtest.h>

namespace {

MouseAction Action(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t delay,
                   std::int32_t button, bool down) {
    MouseAction a;
    a.type = type;
    a.x = x;
    a.y = y;
    a.delayMs = delay;
    a.button = button;
    a.down = down;
    return a;
}

MouseAction KeyAction(std::uint32_t vk, bool down, std::int32_t delay) {
    MouseAction a = Action(2, 0, 0, delay, 0, down);
    a.key = vk;
    return a;
}

MouseAction WheelAction(std::int32_t wheel, std::int32_t hwheel) {
    MouseAction a = Action(3, 60, 70, 40, 0, true);
    a.wheel = wheel;
    a.hwheel = hwheel;
    return a;
}

TEST(MouseActionToString, FormsOfEveryKind) {
    const struct {
        MouseAction action;
        const char* text;
    } cases[] = {
        {Action(1, 120, 45, 300, 0, true), "Click LDown (120,45) dt=300ms"},
        {Action(1, 7, -3, 0, 1, false), "Click RUp (7,-3) dt=0ms"},
        {Action(1, 1, 2, 3, 2, true), "Click MDown (1,2) dt=3ms"},
        {Action(1, 1, 2, 3, 7, false), "Click MUp (1,2) dt=3ms"},
        {Action(1, 4, 5, 6, 3, true), "Click X1Down (4,5) dt=6ms"},
        {Action(1, 4, 5, 6, 4, false), "Click X2Up (4,5) dt=6ms"},
        {WheelAction(-60, 240), "Wheel -60,240 (60,70) dt=40ms"},
        {Action(9, 0, 0, 0, 0, true), "Click LDown (0,0) dt=0ms"},
        {Action(0, 120, 46, 16, 2, false), "Move (120,46) dt=16ms"},
        {Action(0, -2147483647 - 1, 2147483647, -5, 1, true),
         "Move (-2147483648,2147483647) dt=-5ms"},
        {KeyAction(0x41, true, 25), "Key Down vk=65 dt=25ms"},
        {KeyAction(0xA3, false, 0), "Key Up vk=163 dt=0ms"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action.ToString(), c.text);
    }
}

TEST(ClickSequence, ClearKeepsTheName) {
    ClickSequence s{"Sequence 1", std::vector<MouseAction>(10)};
    s.Clear();
    EXPECT_EQ(s.name, "Sequence 1");
    EXPECT_TRUE(s.actions.empty());
}

TEST(ProfileSettings, DefaultsAndSlotsInCommandOrder) {
    ProfileSettings s;
    EXPECT_FALSE(s.loop);
    const std::uint32_t expectedVk[] = {0, 0x78, 0, 0x79, 0, 0};
    for (int id = CMD_RECORD; id <= CMD_LOOP; ++id) {
        EXPECT_EQ(s.Hotkey(id).vk, expectedVk[id - 1]) << id;
        EXPECT_EQ(s.Hotkey(id).mods, 0u) << id;
    }
    EXPECT_EQ(&s.Hotkey(CMD_RECORD), &s.hotkeyRecord);
    EXPECT_EQ(&s.Hotkey(CMD_LOOP), &s.hotkeyLoop);
    EXPECT_THROW(s.Hotkey(0), std::out_of_range);
}

} // namespace
