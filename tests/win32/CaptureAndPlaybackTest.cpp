// The recorder and the player over the real Win32 services.
#include "TestWindow.h"

#include "capture/Recorder.h"
#include "playback/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace win32test;

namespace {

void ClickAt(TestWindow& window, POINT client, DWORD down, DWORD up) {
    platform::Services& services = platform::System();
    const POINT screen = window.ToScreen(client);
    services.SetCursorPos({screen.x, screen.y});
    services.SendMouseInput(0, 0, down);
    services.SendMouseInput(0, 0, up);
}

bool SawKey(const TestWindow& window, WPARAM vk) {
    return std::any_of(window.KeyLog().begin(), window.KeyLog().end(),
                       [&](const Received& r) { return r.wParam == vk; });
}

// The hook takes the click that picks, press and release, from every window; the next click
// reaches the picked window again.
TEST(RecorderOverWin32, PicksTheTopLevelWindowUnderALeftClickAndTakesTheClick) {
    TestWindow target(L"Pick me", 300, 200, 200, 150);
    Recorder recorder(platform::System());
    platform::WindowHandle picked = 0;
    ASSERT_TRUE(recorder.StartPick(0, [&](platform::WindowHandle w) { picked = w; }));
    const AsIfByHand byHand(recorder);

    ClickAt(target, {100, 70}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return picked != 0; }));
    EXPECT_EQ(picked, target.Seam());
    EXPECT_EQ(recorder.hook, 0u);
    Pump(std::chrono::milliseconds(200));
    EXPECT_FALSE(target.Saw(WM_LBUTTONDOWN));
    EXPECT_FALSE(target.Saw(WM_LBUTTONUP));

    ClickAt(target, {100, 70}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return target.Saw(WM_LBUTTONUP); }));
    EXPECT_TRUE(target.Saw(WM_LBUTTONDOWN));
}

// Esc, a click on the ignored window (the program's own) and one on the desktop each cancel,
// and reach no window.
TEST(RecorderOverWin32, EscOrAClickOnTheIgnoredWindowOrTheDesktopCancelsThePick) {
    TestWindow target(L"Not picked", 300, 200, 200, 150);
    TestWindow ignored(L"Main window", 50, 50, 200, 150);
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Esc", [] { TapKey(VK_ESCAPE); }},
        {"ignored window",
         [&] {
             ClickAt(ignored, {20, 20}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
         }},
        {"desktop",
         [] {
             platform::Services& services = platform::System();
             services.SetCursorPos({1200, 950});
             services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
             services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder(platform::System());
        std::vector<platform::WindowHandle> ended;
        ASSERT_TRUE(recorder.StartPick(ignored.Seam(),
                                       [&](platform::WindowHandle w) { ended.push_back(w); }));
        const AsIfByHand byHand(recorder);
        c.cancel();
        ASSERT_TRUE(PumpUntil([&] { return !ended.empty(); }));
        EXPECT_EQ(ended, std::vector<platform::WindowHandle>{0});
        EXPECT_EQ(recorder.mode, RecorderMode::Idle);
        Pump(std::chrono::milliseconds(200));
        for (const TestWindow* window : {&target, &ignored}) {
            EXPECT_FALSE(window->Saw(WM_LBUTTONDOWN));
            EXPECT_FALSE(window->Saw(WM_LBUTTONUP));
            EXPECT_FALSE(SawKey(*window, VK_ESCAPE));
        }
    }
}

TEST(RecorderOverWin32, RecordsClicksWheelTurnsAndSideButtonsInClientCoordinates) {
    TestWindow target(L"Record me", 150, 120, 300, 200);
    platform::Services& services = platform::System();
    Recorder recorder(services);
    ASSERT_TRUE(recorder.StartRecord(target.Seam()));
    const AsIfByHand byHand(recorder);

    ClickAt(target, {40, 30}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ClickAt(target, {299, 199}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    const POINT screen = target.ToScreen({60, 50});
    services.SetCursorPos({screen.x, screen.y});
    services.SendMouseInput(0, 0, MOUSEEVENTF_WHEEL, -240);
    services.SendMouseInput(0, 0, MOUSEEVENTF_HWHEEL, 60);
    services.SendMouseInput(0, 0, MOUSEEVENTF_XDOWN, XBUTTON2);
    services.SendMouseInput(0, 0, MOUSEEVENTF_XUP, XBUTTON2);
    ASSERT_TRUE(PumpUntil([&] { return target.Saw(WM_XBUTTONUP); }));
    Pump(std::chrono::milliseconds(100));
    recorder.Stop();

    std::vector<std::string> recorded;
    for (const MouseAction& action : recorder.actions) {
        if (action.type != static_cast<std::int32_t>(ActionType::Move)) {
            const std::string text = action.ToString();
            recorded.push_back(text.substr(0, text.find(" dt="))); // delays vary with the load
        }
    }
    const std::vector<std::string> expected = {"Click LDown (40,30)",   "Click LUp (40,30)",
                                               "Click RDown (299,199)", "Click RUp (299,199)",
                                               "Wheel -240,0 (60,50)",  "Wheel 0,60 (60,50)",
                                               "Click X2Down (60,50)",  "Click X2Up (60,50)"};
    EXPECT_EQ(recorded, expected);
}

// The system marks input sent with SendInput, as a playback's is, and the recorder takes none of
// it. The cursor is placed first: under Wine the move of SetCursorPos comes unmarked.
TEST(RecorderOverWin32, SyntheticInputIsNeitherRecordedNorPicked) {
    TestWindow target(L"Synthetic input", 150, 120, 300, 200);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == target.Handle(); }));
    platform::Services& services = platform::System();
    const POINT screen = target.ToScreen({40, 30});
    services.SetCursorPos({screen.x, screen.y});
    Pump(std::chrono::milliseconds(100));
    const auto click = [&] {
        services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
        services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
    };

    Recorder recorder(services);
    ProfileSettings settings;
    settings.recordKeys = true;
    ASSERT_TRUE(recorder.StartRecord(target.Seam(), KeyRecordingOf(settings)));
    click();
    TapKey('H');
    ASSERT_TRUE(PumpUntil([&] { return target.Saw(WM_LBUTTONUP) && target.KeyLog().size() >= 2; }));
    Pump(std::chrono::milliseconds(100));
    EXPECT_TRUE(recorder.actions.empty());

    platform::WindowHandle picked = 0;
    ASSERT_TRUE(recorder.StartPick(0, [&](platform::WindowHandle w) { picked = w; }));
    click();
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(picked, 0u);
    EXPECT_EQ(recorder.mode, RecorderMode::Picking);
}

// Windows drops a low-level hook that once kept it waiting, and tells no one. Hooks removed
// behind the recorder's back stand in for that here: the input the system took past them shows
// them dropped, and they are installed again, once; working hooks, new or old, never are.
TEST(RecorderOverWin32, HooksThatNoLongerSeeInputAreInstalledAgain) {
    TestWindow target(L"Watched hooks", 150, 120, 300, 200);
    platform::Services& services = platform::System();
    Recorder recorder(services);
    ASSERT_TRUE(recorder.StartRecord(target.Seam()));
    const auto clickAfterASecondAndAHalf = [&] {
        Pump(std::chrono::milliseconds(1500));
        ClickAt(target, {40, 30}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        Pump(std::chrono::milliseconds(200));
    };
    clickAfterASecondAndAHalf();
    EXPECT_FALSE(recorder.RestoreDroppedHooks());

    // The keys are watched too: the system counts them as input.
    ASSERT_NE(recorder.keyboardHook, 0u);
    ASSERT_TRUE(services.RemoveMouseHook(recorder.hook));
    ASSERT_TRUE(services.RemoveKeyboardHook(recorder.keyboardHook));
    clickAfterASecondAndAHalf();
    EXPECT_TRUE(recorder.RestoreDroppedHooks());
    EXPECT_FALSE(recorder.RestoreDroppedHooks());

    clickAfterASecondAndAHalf();
    EXPECT_FALSE(recorder.RestoreDroppedHooks());
    recorder.Stop();
}

// Windows drops a low-level hook whose procedure keeps the system waiting for about a second.
// With the GUI thread blocked for two seconds, every event is still recorded, with the delays of
// its real timing.
TEST(RecorderOverWin32, ABlockedGuiThreadKeepsEveryEventAndItsRealDelay) {
    TestWindow target(L"Record while busy", 150, 120, 400, 300);
    platform::Services& services = platform::System();
    services.SetCursorPos({20, 20});
    Pump(std::chrono::milliseconds(100));

    // Flags 0 is an absolute move. Times count from the start of the recording.
    struct Step {
        POINT client;
        DWORD flags;
        std::chrono::milliseconds at;
    };
    const Step steps[] = {
        {{10, 20}, 0, std::chrono::milliseconds(100)},
        {{10, 20}, MOUSEEVENTF_LEFTDOWN, std::chrono::milliseconds(250)},
        {{10, 20}, MOUSEEVENTF_LEFTUP, std::chrono::milliseconds(400)},
        {{200, 150}, 0, std::chrono::milliseconds(700)},
        {{210, 150}, 0, std::chrono::milliseconds(760)},
        {{210, 150}, MOUSEEVENTF_RIGHTDOWN, std::chrono::milliseconds(1000)},
        {{210, 150}, MOUSEEVENTF_RIGHTUP, std::chrono::milliseconds(1400)},
        {{399, 299}, 0, std::chrono::milliseconds(1700)},
    };
    const std::int64_t width = services.GetSystemMetrics(SM_CXSCREEN);
    const std::int64_t height = services.GetSystemMetrics(SM_CYSCREEN);

    Recorder recorder(services);
    ASSERT_TRUE(recorder.StartRecord(target.Seam()));
    const AsIfByHand byHand(recorder);
    const platform::Clock::time_point start = recorder.origin;
    std::vector<platform::Clock::time_point> sent;
    std::thread input([&] {
        for (const Step& step : steps) {
            std::this_thread::sleep_until(start + step.at);
            sent.push_back(platform::Clock::now());
            if (step.flags != 0) {
                services.SendMouseInput(0, 0, step.flags);
                continue;
            }
            const POINT screen = target.ToScreen(step.client);
            services.SendMouseInput(static_cast<std::int32_t>(screen.x * 65535 / (width - 1)),
                                    static_cast<std::int32_t>(screen.y * 65535 / (height - 1)),
                                    MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
        }
    });
    std::this_thread::sleep_until(start + std::chrono::seconds(2));
    input.join();
    PumpUntil([&] { return recorder.actions.size() >= std::size(steps); });
    Pump(std::chrono::milliseconds(100));
    recorder.Stop();

    ASSERT_EQ(recorder.actions.size(), std::size(steps));
    std::vector<double> errors;
    double total = 0;
    platform::Clock::time_point previous = start;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        const MouseAction& action = recorder.actions[i];
        EXPECT_EQ(action.type,
                  static_cast<int>(step.flags == 0 ? ActionType::Move : ActionType::Click));
        // Normalising to 0..65535 and back may round by a pixel.
        EXPECT_NEAR(action.x, step.client.x, 1);
        EXPECT_NEAR(action.y, step.client.y, 1);
        const double expected =
            std::chrono::duration<double, std::milli>(sent[i] - previous).count();
        previous = sent[i];
        // Delays taken when the blocked thread runs again would be 0 after the first. Wine hands
        // events to the hook some milliseconds late, by a varying amount.
        EXPECT_NEAR(action.delayMs, expected, 25.0);
        errors.push_back(std::abs(action.delayMs - expected));
        total += action.delayMs;
    }
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    EXPECT_LE(errors[errors.size() / 2], 10.0);
    // The jitter does not add up.
    const std::chrono::duration<double, std::milli> whole = sent.back() - start;
    EXPECT_NEAR(total, whole.count(), 25.0);
}

TEST(PlayerOverWin32, ClicksLandAtTheRecordedClientPointsAfterAMove) {
    TestWindow target(L"Play into me", 100, 100, 300, 200);
    ::SetWindowPos(target.Handle(), nullptr, 420, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump(std::chrono::milliseconds(100));

    ClickSequence sequence;
    sequence.name = "Sequence 1";
    MouseAction down;
    down.type = static_cast<std::int32_t>(ActionType::Click);
    down.x = 120;
    down.y = 80;
    down.delayMs = 20;
    MouseAction up = down;
    up.down = false;
    sequence.actions = {down, up};

    Player player(platform::System());
    ASSERT_TRUE(player.Start(target.Seam(), sequence, {}));
    ASSERT_TRUE(PumpUntil([&] { return target.Saw(WM_LBUTTONUP); }));
    player.Stop();

    for (const Received& r : target.Log()) {
        if (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP) {
            EXPECT_EQ(r.client.x, 120);
            EXPECT_EQ(r.client.y, 80);
        }
    }
    EXPECT_FALSE(player.IsPlaying());
}

// Wine reports the playback's cursor placements to the hooks without LLMHF_INJECTED: the watch of
// the user's hand must still never count them. (The end-to-end story moves the pointer from
// outside, which Wine takes as the hand's, and sees the playback stop.)
TEST(UserMotionOverWin32, ThePlaybacksOwnMovesAreNeverTheHand) {
    TestWindow target(L"Hand or not", 100, 100, 300, 200);
    platform::Services& services = platform::System();
    double moved = 0;
    ASSERT_TRUE(
        services.WatchUserMotion([&](double dx, double dy) { moved += std::hypot(dx, dy); }));

    ClickSequence sequence{"Moves", {}, std::nullopt};
    for (int i = 0; i < 30; ++i) {
        MouseAction move;
        move.x = 10 + 9 * i;
        move.y = 20 + 5 * i;
        move.delayMs = 10;
        sequence.actions.push_back(move);
    }
    Player player(services);
    ASSERT_TRUE(player.Start(target.Seam(), sequence, {}));
    ASSERT_TRUE(PumpUntil([&] { return !player.IsPlaying(); }, std::chrono::seconds(10)));
    player.Stop();
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(moved, 0) << "the playback's own moves counted as the hand's";
    services.WatchUserMotion({});
}

} // namespace
