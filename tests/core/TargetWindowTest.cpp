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

struct Listed {
    platform::WindowHandle handle;
    const char* exe;
    const char* title;
    bool own = false;
    bool visible = true;
    bool iconic = false;
};

// The windows a remembered target is looked for among: two of the editor, one of another
// program with the same title, the program's own window and a hidden one of the editor.
const Listed kDesktop[] = {
    {11, "editor.exe", "notes.txt - Editor"},
    {12, "Editor.EXE", "todo.txt - Editor"},
    {13, "viewer.exe", "notes.txt - Editor"},
    {14, "tapwright", "Tapwright++", true},
    {15, "editor.exe", "hidden.txt - Editor", false, false},
    {16, "calc.exe", "Calculator", false, false, true},
    {17, "calc.exe", "Calculator", true},
    {18, "player", "Sequence 1", true},
};

TEST(RememberedTarget, IsTheExactTitleOfItsExecutableElseItsOnlyWindow) {
    fake::FakeServices os;
    for (const Listed& w : kDesktop) {
        fake::Window window = fake::TopLevelWindow({0, 0}, 100, 100);
        window.processName = w.exe;
        window.title = w.title;
        window.ownProcess = w.own;
        window.visible = w.visible;
        window.iconic = w.iconic;
        os.SetWindow(w.handle, window);
    }
    const struct {
        RememberedTarget target;
        platform::WindowHandle found;
    } cases[] = {
        {{"editor.exe", "todo.txt - Editor"}, 12},
        {{"EDITOR.exe", "notes.txt - Editor"}, 11},
        {{"viewer.exe", "notes.txt - Editor"}, 13},
        {{"viewer.exe", "other.txt - Editor"}, 13},
        // Two windows of the editor and neither title: which one is meant is unknown.
        {{"editor.exe", "gone.txt - Editor"}, 0},
        {{"editor.exe", "notes.txt - editor"}, 0},
        {{"editor.exe", "hidden.txt - Editor"}, 0},
        {{"editor", "notes.txt - Editor"}, 0},
        {{"nothing.exe", "notes.txt - Editor"}, 0},
        // A minimised window counts; the program's own windows never do.
        {{"calc.exe", "Calculator"}, 16},
        {{"calc.exe", "Calc"}, 16},
        {{"tapwright", "Tapwright++"}, 0},
        {{"player", ""}, 0},
        // Without an executable only an exact title of exactly one window decides.
        {{"", "Calculator"}, 16},
        {{"", "todo.txt - Editor"}, 12},
        {{"", "notes.txt - Editor"}, 0},
        {{"", "Tapwright++"}, 0},
        {{"", ""}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TargetWindow::FindRemembered(os, c.target), c.found)
            << c.target.exe << " / " << c.target.title;
    }
}

TEST_F(TargetWindowTest, RemembersTheExecutableAndTitleOfAWindowWithAKnownProcess) {
    const std::optional<RememberedTarget> target = TargetWindow::Remember(os, kWindow);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->exe, "notepad.exe");
    EXPECT_EQ(target->title, "Caf\xC3\xA9 \xE2\x80\x94 notes");

    fake::Window unknown = fake::TopLevelWindow({0, 0}, 100, 100);
    unknown.title = "No process";
    os.SetWindow(kWindow + 1, unknown);
    EXPECT_FALSE(TargetWindow::Remember(os, kWindow + 1));
    EXPECT_FALSE(TargetWindow::Remember(os, 0));
}

} // namespace
