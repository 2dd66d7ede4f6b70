#include "TestWindow.h"

#include "capture/TargetWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// The target fixture, win32_target.exe beside this program, as a window of another process.
// A sealed one grants no other process any access, as a process of higher integrity grants
// ours too little.
class OtherProcess {
public:
    explicit OtherProcess(const std::wstring& title, bool sealed = false,
                          const std::wstring& size = L"200 100") {
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring program(self);
        program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"win32_target.exe";
        std::wstring command = L"\"" + program + L"\" \"" + title + L"\" " + size + L" 500 300";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // An empty access list grants nothing; the handle that CreateProcess returns may still
        // end the process.
        SECURITY_DESCRIPTOR nobody{};
        ::InitializeSecurityDescriptor(&nobody, SECURITY_DESCRIPTOR_REVISION);
        ACL empty{};
        ::InitializeAcl(&empty, sizeof(empty), ACL_REVISION);
        ::SetSecurityDescriptorDacl(&nobody, TRUE, &empty, FALSE);
        SECURITY_ATTRIBUTES attributes{sizeof(attributes), &nobody, FALSE};
        started =
            ::CreateProcessW(program.c_str(), command.data(), sealed ? &attributes : nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) != FALSE;
        error = started ? 0 : ::GetLastError();
    }
    ~OtherProcess() {
        if (started) {
            ::TerminateProcess(process.hProcess, 0);
            ::WaitForSingleObject(process.hProcess, 10000);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool Started() const { return started; }
    // Why it did not start, as GetLastError said.
    DWORD Error() const { return error; }

private:
    PROCESS_INFORMATION process{};
    bool started = false;
    DWORD error = 0;
};

// The windows a remembered target is looked for among are other processes' only.
TEST(TopLevelWindows, ListOtherProcessesWindowsOnly) {
    platform::Services& services = platform::System();
    const char* title = "Twin \xC3\xA4";
    TestWindow own(L"Twin \u00e4", 50, 50, 200, 100);
    OtherProcess other(L"Twin \u00e4");
    ASSERT_TRUE(other.Started()) << "error " << other.Error();
    platform::WindowHandle found = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            found = TargetWindow::FindRemembered(services, {"win32_target.exe", title});
            return found != 0;
        },
        std::chrono::seconds(30)));
    EXPECT_NE(found, own.Seam());
    const std::vector<platform::WindowHandle> listed = services.ListTopLevelWindows();
    EXPECT_NE(std::find(listed.begin(), listed.end(), found), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), own.Seam()), listed.end());
    EXPECT_EQ(TargetWindow::FindRemembered(services, {"", title}), found);
    EXPECT_EQ(TargetWindow::FindRemembered(services, {"WIN32_TARGET.EXE", "other"}), found);
    EXPECT_EQ(TargetWindow::FindRemembered(services, {"win32_tests.exe", title}), 0u);
}

// A window of the fixture with this title, once it is shown; 0 when none came.
platform::WindowHandle FixtureWindow(const char* title) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    platform::WindowHandle found = 0;
    while ((found = TargetWindow::FindRemembered(platform::System(), {"", title})) == 0 &&
           std::chrono::steady_clock::now() < giveUp) {
        Pump(std::chrono::milliseconds(50));
    }
    return found;
}

// Wine runs every process at one integrity level and keeps it whatever a token is told, so a
// higher level itself cannot be made here; a process that does not let its level be read can.
TEST(TargetIntegrity, OnlyAProcessThatHidesItsLevelCountsAsHigherHere) {
    platform::Services& services = platform::System();
    TestWindow own(L"Own level", 50, 50, 200, 100);
    EXPECT_FALSE(services.RunsAtHigherIntegrity(own.Seam()));
    // A window that is gone has no process to compare: the playback finds it closed.
    HWND gone = own.Handle();
    ::DestroyWindow(gone);
    EXPECT_FALSE(services.RunsAtHigherIntegrity(platform::win32::ToHandle(gone)));

    OtherProcess ordinary(L"Ordinary level");
    ASSERT_TRUE(ordinary.Started()) << "error " << ordinary.Error();
    const platform::WindowHandle ordinaryWindow = FixtureWindow("Ordinary level");
    ASSERT_NE(ordinaryWindow, 0u);
    EXPECT_FALSE(services.RunsAtHigherIntegrity(ordinaryWindow));

    OtherProcess sealed(L"Sealed level", true);
    ASSERT_TRUE(sealed.Started()) << "error " << sealed.Error();
    const platform::WindowHandle sealedWindow = FixtureWindow("Sealed level");
    ASSERT_NE(sealedWindow, 0u);
    EXPECT_TRUE(services.RunsAtHigherIntegrity(sealedWindow));
}

// What another program paints, read from its window's client area, and nothing from a
// minimised window. The fixture's slow block shows green some time after a click.
TEST(Capture, ReadsWhatAnotherProgramPaintsAndNothingOnceMinimised) {
    platform::Services& services = platform::System();
    ::SetEnvironmentVariableW(L"TARGET_SLOW_BLOCK", L"1");
    OtherProcess slow(L"Slow target", false, L"400 300");
    ::SetEnvironmentVariableW(L"TARGET_SLOW_BLOCK", nullptr);
    ASSERT_TRUE(slow.Started()) << "error " << slow.Error();
    const platform::WindowHandle window = FixtureWindow("Slow target");
    ASSERT_NE(window, 0u);
    services.SetForegroundWindow(window);
    const platform::Rect inBlock{260, 160, 262, 161};
    std::vector<std::uint8_t> rgb;
    const auto shows = [&](std::vector<std::uint8_t> wanted) {
        return PumpUntil(
            [&] { return services.CaptureClientArea(window, inBlock, rgb) && rgb == wanted; },
            std::chrono::seconds(5));
    };
    EXPECT_TRUE(shows({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    platform::Point click{20, 20};
    ASSERT_TRUE(services.ClientToScreen(window, click));
    services.SetCursorPos(click);
    services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
    services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(shows({0x20, 0xC0, 0x40, 0x20, 0xC0, 0x40}));
    EXPECT_FALSE(services.CaptureClientArea(window, {390, 0, 401, 10}, rgb)) << "beyond the client";

    services.ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !services.CaptureClientArea(window, inBlock, rgb); }));
}

} // namespace
