#include "TestWindow.h"

#include <gtest/gtest.h>

using namespace win32test;

namespace {

class WindowQueries : public ::testing::Test {
protected:
    platform::Services& services = platform::System();
    TestWindow window{L"Zielfenster \u00e4\u20ac", 200, 160, 300, 200};
};

TEST_F(WindowQueries, ConvertBetweenClientAndScreenCoordinates) {
    platform::Rect rect;
    ASSERT_TRUE(services.GetClientRect(window.Seam(), rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);

    platform::Point point{25, 35};
    ASSERT_TRUE(services.ClientToScreen(window.Seam(), point));
    const POINT expected = window.ToScreen({25, 35});
    EXPECT_EQ(point.x, expected.x);
    EXPECT_EQ(point.y, expected.y);
    ASSERT_TRUE(services.ScreenToClient(window.Seam(), point));
    EXPECT_EQ(point.x, 25);
    EXPECT_EQ(point.y, 35);
}

TEST_F(WindowQueries, FindTheTopLevelWindowUnderAPoint) {
    HWND child = ::CreateWindowExW(0, L"BUTTON", L"child", WS_CHILD | WS_VISIBLE, 50, 50, 100, 60,
                                   window.Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    Pump(std::chrono::milliseconds(50));

    const POINT overChild = window.ToScreen({100, 80});
    const platform::WindowHandle found = services.WindowFromPoint({overChild.x, overChild.y});
    EXPECT_EQ(found, platform::win32::ToHandle(child));
    EXPECT_EQ(services.GetAncestor(found, GA_ROOT), window.Seam());
}

TEST_F(WindowQueries, DescribeTheWindowInUtf8) {
    EXPECT_EQ(services.GetWindowTitle(window.Seam()), "Zielfenster \xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(services.GetWindowClassName(window.Seam()), "TapwrightTestWindow");
    EXPECT_EQ(services.GetWindowProcessName(window.Seam()), "win32_tests.exe");

    ::SetWindowTextW(window.Handle(), L"");
    EXPECT_EQ(services.GetWindowTitle(window.Seam()), "");
}

TEST_F(WindowQueries, HiddenWindowsAreStillDescribed) {
    ::ShowWindow(window.Handle(), SW_HIDE);
    EXPECT_TRUE(services.IsWindow(window.Seam()));
    EXPECT_FALSE(services.IsWindowVisible(window.Seam()));
    EXPECT_FALSE(services.GetWindowTitle(window.Seam()).empty());
    EXPECT_EQ(services.GetWindowProcessName(window.Seam()), "win32_tests.exe");
}

TEST_F(WindowQueries, ClosedWindowsAreGone) {
    HWND handle = window.Handle();
    ::DestroyWindow(handle);
    const auto gone = platform::win32::ToHandle(handle);
    EXPECT_FALSE(services.IsWindow(gone));
    EXPECT_EQ(services.GetWindowTitle(gone), "");
    EXPECT_EQ(services.GetWindowClassName(gone), "");
    EXPECT_EQ(services.GetWindowProcessName(gone), "");
}

TEST_F(WindowQueries, RestoreAndActivateAMinimisedWindow) {
    TestWindow other(L"Other", 600, 500, 200, 100);
    ::ShowWindow(window.Handle(), SW_MINIMIZE);
    Pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(services.IsIconic(window.Seam()));

    services.ShowWindow(window.Seam(), SW_RESTORE);
    services.SetForegroundWindow(window.Seam());
    EXPECT_TRUE(services.SetActiveWindow(window.Seam()));
    EXPECT_TRUE(services.SetFocus(window.Seam()));
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == window.Handle(); }));
    EXPECT_FALSE(services.IsIconic(window.Seam()));
    EXPECT_TRUE(services.IsWindowVisible(window.Seam()));
    EXPECT_EQ(::GetFocus(), window.Handle());
}

} // namespace
