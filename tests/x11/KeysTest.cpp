// Key names for the hotkey editor, looked up as on Windows: the scan code with its extended
// bit, the keysym's name for the key's name. And key places: X key codes and Windows' scan
// codes both ways.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "platform/x11/Keys.h"

namespace {

using namespace platform;

std::string NameOf(std::uint32_t vk) {
    const std::uint32_t scan = System().MapVirtualKey(vk, MAPVK_VK_TO_VSC_EX);
    const std::uint32_t extended = (scan & 0xFF00) == kExtendedScanCode ? 1u << 24 : 0;
    return System().GetKeyNameText(static_cast<std::int32_t>(((scan & 0xFF) << 16) | extended));
}

TEST(KeyNames, NamesTheKeysTheEditorLooksUp) {
    const std::pair<std::uint32_t, const char*> names[] = {{VK_TAB, "Tab"},
                                                           {VK_BACK, "BackSpace"},
                                                           {VK_DELETE, "Delete"},
                                                           {VK_LEFT, "Left"},
                                                           {VK_UP, "Up"},
                                                           {VK_RIGHT, "Right"},
                                                           {VK_DOWN, "Down"},
                                                           {VK_RETURN, "Return"},
                                                           {VK_SPACE, "space"},
                                                           {VK_ESCAPE, "Escape"},
                                                           {'Q', "q"},
                                                           {'7', "7"},
                                                           {VK_F1, "F1"},
                                                           {VK_F1 + 11, "F12"}};
    for (const auto& [vk, name] : names) {
        EXPECT_EQ(NameOf(vk), name) << vk;
    }
}

TEST(KeyPlaces, ScanCodesAreWindowsOwnAndLeadBackToTheKey) {
    const std::pair<std::uint32_t, std::uint32_t> places[] = {
        {'A', 0x1E},       {VK_ESCAPE, 0x01},   {VK_F1 + 8, 0x43},     {VK_NUMPAD0 + 7, 0x47},
        {VK_HOME, 0xE047}, {VK_LEFT, 0xE04B},   {VK_RCONTROL, 0xE01D}, {VK_RMENU, 0xE038},
        {VK_PAUSE, 0x45},  {VK_NUMLOCK, 0xE045}};
    for (const auto& [vk, scanCode] : places) {
        EXPECT_EQ(System().MapVirtualKey(vk, MAPVK_VK_TO_VSC_EX), scanCode) << vk;
        EXPECT_EQ(System().MapVirtualKey(vk, MAPVK_VK_TO_VSC), scanCode & 0xFF) << vk;
        const KeyCode code = x11::KeycodeOfScanCode(scanCode);
        EXPECT_EQ(x11::ScanCodeOfKeycode(code), scanCode) << vk;
    }
    EXPECT_EQ(x11::KeycodeOfScanCode(0x54), 0);
    EXPECT_EQ(x11::KeycodeOfScanCode(0xE01E), 0);
    EXPECT_EQ(x11::ScanCodeOfKeycode(8 + 84), 0u);
}

TEST(KeyNames, UnknownKeysHaveNoScanCodeAndNoName) {
    EXPECT_EQ(System().MapVirtualKey(0xE0, MAPVK_VK_TO_VSC), 0u);
    EXPECT_EQ(System().MapVirtualKey(VK_TAB, 3), 0u);
    EXPECT_EQ(System().GetKeyNameText(0), "");
    EXPECT_EQ(NameOf(0xE0), "");
}

} // namespace
