#include "tests/gui/GuiTestSupport.h"

#include "app/WaylandNotice.h"
#include "storage/Storage.h"

#include <fstream>

namespace {

using WaylandNoticeTest = MainFrameTest;

TEST_F(WaylandNoticeTest, NothingIsShownOutsideWayland) {
    ShowWaylandNotice(false, dialogs);
    EXPECT_TRUE(dialogs.checkBoxMessages.empty());
}

TEST_F(WaylandNoticeTest, ShownAtEveryStartUntilTheUserTicksTheBox) {
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "S"));
    const std::string config = ReadFile(Roaming() / "TapwrightWx" / "config.json");

    dialogs.CheckBox(false);
    ShowWaylandNotice(true, dialogs);
    ASSERT_EQ(dialogs.checkBoxMessages.size(), 1u);
    EXPECT_EQ(dialogs.checkBoxMessages[0].caption, "Wayland session");
    EXPECT_NE(dialogs.checkBoxMessages[0].text.find("XWayland"), std::string::npos);
    EXPECT_NE(dialogs.checkBoxMessages[0].text.find("only see and drive X11 windows"),
              std::string::npos);
    EXPECT_EQ(dialogs.checkBoxLabels[0], "Do not show again");
    EXPECT_EQ(ReadFile(Roaming() / "TapwrightWx" / "config.json"), config);

    dialogs.CheckBox(true);
    ShowWaylandNotice(true, dialogs);
    EXPECT_EQ(dialogs.checkBoxMessages.size(), 2u);
    EXPECT_TRUE(Storage::LoadWaylandNoticeHidden());

    ShowWaylandNotice(true, dialogs);
    EXPECT_EQ(dialogs.checkBoxMessages.size(), 2u);
    std::string profile, sequence;
    ASSERT_TRUE(Storage::LoadGlobalConfig(profile, sequence));
    EXPECT_EQ(profile, "Work");
    EXPECT_EQ(sequence, "S");
}

TEST_F(WaylandNoticeTest, AnUnusableStorageFolderOnlyMeansTheNoticeComesAgain) {
    std::ofstream(Roaming() / "TapwrightWx") << "not a directory";
    dialogs.CheckBox(true);
    ShowWaylandNotice(true, dialogs);
    dialogs.CheckBox(true);
    ShowWaylandNotice(true, dialogs);
    EXPECT_EQ(dialogs.checkBoxMessages.size(), 2u);
}

} // namespace
