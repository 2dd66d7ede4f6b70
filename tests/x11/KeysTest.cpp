// Key names for the hotkey editor: the key code stands in for the scan code, the keysym's name
// for the key's name.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace {

using namespace platform;

std::string NameOf(std::uint32_t vk) {
    const std::uint32_t scan = System().MapVirtualKey(vk, MAPVK_VK_TO_VSC);
    return System().GetKeyNameText(static_cast<std::int32_t>(scan << 16));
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

TEST(KeyNames, UnknownKeysHaveNoScanCodeAndNoName) {
    EXPECT_EQ(System().MapVirtualKey(0xE0, MAPVK_VK_TO_VSC), 0u);
    EXPECT_EQ(System().MapVirtualKey(VK_TAB, 3), 0u);
    EXPECT_EQ(System().GetKeyNameText(0), "");
    EXPECT_EQ(NameOf(0xE0), "");
}

} // namespace
