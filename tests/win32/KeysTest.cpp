#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

namespace {

std::string NameOf(UINT vk) {
    platform::Services& services = platform::System();
    const std::uint32_t scanCode = services.MapVirtualKey(vk, MAPVK_VK_TO_VSC);
    return services.GetKeyNameText(static_cast<std::int32_t>(scanCode << 16));
}

TEST(KeyNames, NameKeysByTheirScanCode) {
    // Names that Windows and Wine agree on; others follow the keyboard layout (Wine gives
    // X keysym names such as "space").
    const struct {
        UINT vk;
        const char* name;
    } cases[] = {{VK_F9, "F9"}, {VK_F1, "F1"}, {VK_TAB, "Tab"}, {'A', "A"}, {'7', "7"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NameOf(c.vk), c.name) << "vk " << c.vk;
    }
    for (UINT vk : {VK_SPACE, VK_BACK, VK_DELETE, VK_LEFT}) {
        EXPECT_FALSE(NameOf(vk).empty()) << "vk " << vk;
    }
}

TEST(KeyNames, ScanCodesOfVirtualKeys) {
    platform::Services& services = platform::System();
    EXPECT_EQ(services.MapVirtualKey(VK_ESCAPE, MAPVK_VK_TO_VSC), 0x01u);
    EXPECT_EQ(services.MapVirtualKey(VK_F9, MAPVK_VK_TO_VSC), 0x43u);
    EXPECT_EQ(services.MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(services.MapVirtualKey(VK_LEFT, MAPVK_VK_TO_VSC_EX), 0xE04Bu);
}

// An arrow shares its scan code with a keypad key: only the extended bit tells them apart.
TEST(KeyNames, TheExtendedBitNamesTheArrowNotTheKeypadKey) {
    platform::Services& services = platform::System();
    const std::string keypad = services.GetKeyNameText(0x4B << 16);
    const std::string arrow = services.GetKeyNameText((0x4B << 16) | (1 << 24));
    EXPECT_FALSE(arrow.empty());
    EXPECT_NE(arrow, keypad);
}

TEST(KeyNames, UnknownKeysHaveNoName) {
    EXPECT_EQ(platform::System().GetKeyNameText(0), "");
}

} // namespace
