#include "capture/TargetWindow.h"

#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace {

constexpr platform::WindowHandle kWindow = 10;

struct Description {
    std::string title;
    std::string process;
    std::string className;
    bool valid;
};

Description Describe(platform::Services& os, platform::WindowHandle window) {
    return {TargetWindow::GetTitle(os, window), TargetWindow::GetProcessName(os, window),
            TargetWindow::GetClassNameStr(os, window), TargetWindow::IsValidTarget(os, window)};
}

class TargetWindowTest : public ::testing::Test {
protected:
    TargetWindowTest() {
        fake::Window window = fake::TopLevelWindow({0, 0}, 100, 100);
        window.title = "Caf\xC3\xA9 \xE2\x80\x94 notes";
        window.processName = "notepad.exe";
        window.className = "Notepad";
        os.SetWindow(kWindow, window);
    }

    fake::FakeServices os;
};

TEST_F(TargetWindowTest, DescribesAnOpenWindow) {
    const Description d = Describe(os, kWindow);
    EXPECT_EQ(d.title, "Caf\xC3\xA9 \xE2\x80\x94 notes");
    EXPECT_EQ(d.process, "notepad.exe");
    EXPECT_EQ(d.className, "Notepad");
    EXPECT_TRUE(d.valid);
}

TEST_F(TargetWindowTest, HiddenWindowIsNoTargetButKeepsItsDescription) {
    fake::Window hidden = fake::TopLevelWindow({0, 0}, 100, 100);
    hidden.title = "Hidden";
    hidden.visible = false;
    os.SetWindow(kWindow, hidden);
    const Description d = Describe(os, kWindow);
    EXPECT_EQ(d.title, "Hidden");
    EXPECT_FALSE(d.valid);
}

TEST_F(TargetWindowTest, NullOrClosedHandleGivesNothingAndAsksOnlyWhetherItIsAWindow) {
    os.CloseWindow(kWindow);
    const struct {
        platform::WindowHandle window;
        std::size_t calls;
    } cases[] = {{0, 0}, {kWindow, 4}, {kWindow + 1, 4}};
    for (const auto& c : cases) {
        os.ClearJournal();
        const Description d = Describe(os, c.window);
        EXPECT_EQ(d.title + d.process + d.className, "") << c.window;
        EXPECT_FALSE(d.valid);
        EXPECT_EQ(os.Calls().size(), c.calls) << c.window;
        EXPECT_EQ(os.Calls({"IsWindow"}).size(), c.calls) << c.window;
    }
}

} // namespace
