#include "TestWindow.h"
#include "platform/win32/HookThread.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace win32test;

namespace {

struct SeenEvent {
    std::uintptr_t message;
    platform::Point pt;
    DWORD thread;
};
std::vector<SeenEvent> seen;

std::intptr_t Observe(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    const auto* info = reinterpret_cast<const platform::MouseHookInfo*>(lParam);
    seen.push_back({wParam, info->pt, ::GetCurrentThreadId()});
    return platform::System().CallNextHook(code, wParam, lParam);
}

class MouseHook : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        hook = services.InstallMouseHook(Observe);
        ASSERT_NE(hook, 0u);
    }
    void TearDown() override {
        if (hook) {
            EXPECT_TRUE(services.RemoveMouseHook(hook));
        }
    }

    static bool SawNear(UINT message, POINT screen, int tolerance) {
        for (const auto& event : seen) {
            if (event.message == message && std::abs(event.pt.x - screen.x) <= tolerance &&
                std::abs(event.pt.y - screen.y) <= tolerance) {
                return true;
            }
        }
        return false;
    }

    void ClickAt(POINT client) {
        const POINT screen = window.ToScreen(client);
        services.SetCursorPos({screen.x, screen.y});
        services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
        services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
    }

    platform::Services& services = platform::System();
    TestWindow window{L"Hook target", 100, 100, 300, 200};
    platform::HookHandle hook = 0;
};

TEST_F(MouseHook, SeesInjectedClicksAndPassesThemOn) {
    ClickAt({40, 30});
    ASSERT_TRUE(PumpUntil([&] { return window.Saw(WM_LBUTTONUP); }));

    const POINT screen = window.ToScreen({40, 30});
    EXPECT_TRUE(SawNear(WM_LBUTTONDOWN, screen, 0));
    EXPECT_TRUE(SawNear(WM_LBUTTONUP, screen, 0));
    // The window under the hook still got the click, at its client point.
    const auto& log = window.Log();
    const auto down = std::find_if(log.begin(), log.end(),
                                   [](const Received& r) { return r.message == WM_LBUTTONDOWN; });
    ASSERT_NE(down, log.end());
    EXPECT_EQ(down->client.x, 40);
    EXPECT_EQ(down->client.y, 30);
}

TEST_F(MouseHook, SeesAbsoluteMovesNormalisedOverThePrimaryScreen) {
    const POINT screen = window.ToScreen({150, 100});
    const std::int64_t width = services.GetSystemMetrics(SM_CXSCREEN);
    const std::int64_t height = services.GetSystemMetrics(SM_CYSCREEN);
    services.SendMouseInput(static_cast<std::int32_t>(screen.x * 65535 / (width - 1)),
                            static_cast<std::int32_t>(screen.y * 65535 / (height - 1)),
                            MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    // Normalising to 0..65535 and back may round by a pixel.
    EXPECT_TRUE(PumpUntil([&] { return SawNear(WM_MOUSEMOVE, screen, 1); }));
}

TEST_F(MouseHook, SeesNothingOnceRemoved) {
    ASSERT_TRUE(services.RemoveMouseHook(hook));
    hook = 0;
    ClickAt({60, 50});
    ASSERT_TRUE(PumpUntil([&] { return window.Saw(WM_LBUTTONUP); }));
    EXPECT_TRUE(seen.empty());
}

int ThreadsOfThisProcess() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    }
    ::CloseHandle(snapshot);
    return count;
}

// The system calls the hook on a thread of its own, which lives while any hook is installed;
// the procedures still run on the thread that installed them.
TEST(MouseHookThread, ServesEveryHookAndEndsWithTheLast) {
    TestWindow window{L"Hook thread", 100, 100, 300, 200};
    platform::Services& services = platform::System();
    seen.clear();
    const int before = ThreadsOfThisProcess();
    const platform::HookHandle first = services.InstallMouseHook(Observe);
    const platform::HookHandle second = services.InstallMouseHook(Observe);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(ThreadsOfThisProcess(), before + 1);

    const POINT screen = window.ToScreen({40, 30});
    services.SetCursorPos({screen.x, screen.y});
    services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
    services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] {
        return std::count_if(seen.begin(), seen.end(),
                             [](const SeenEvent& e) { return e.message == WM_LBUTTONUP; }) == 2;
    }));
    for (const SeenEvent& event : seen) {
        EXPECT_EQ(event.thread, ::GetCurrentThreadId());
    }

    EXPECT_TRUE(services.RemoveMouseHook(first));
    EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
    EXPECT_TRUE(services.RemoveMouseHook(second));
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The system removes a hook that once did not answer in time on its own; the thread still ends
// with its last hook, or hooks installed again would keep it for ever.
TEST(MouseHookThread, EndsAlsoWhenTheSystemHadRemovedItsHook) {
    const int before = ThreadsOfThisProcess();
    platform::win32::HookThread thread;
    const HHOOK hook = thread.Install(WH_MOUSE_LL, PassOn);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
    ASSERT_TRUE(::UnhookWindowsHookEx(hook)); // as the system does
    EXPECT_FALSE(thread.Remove(hook));
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

// The time of the system's last input, on the clock of Now, also for input sent by a program.
TEST(LastInput, IsWhenTheSystemLastTookInput) {
    platform::Services& services = platform::System();
    const platform::Clock::time_point before = services.Now();
    ASSERT_TRUE(services.SendMouseInput(1, 0, MOUSEEVENTF_MOVE));
    const platform::Clock::time_point after = services.Now();
    Pump(std::chrono::milliseconds(300));

    const std::optional<platform::Clock::time_point> last = services.LastInputTime();
    ASSERT_TRUE(last);
    // The system's tick counts in steps of up to 16 ms.
    EXPECT_GT(*last, before - std::chrono::milliseconds(32));
    EXPECT_LT(*last, after + std::chrono::milliseconds(32));
}

} // namespace
