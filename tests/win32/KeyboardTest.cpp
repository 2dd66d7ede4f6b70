// The keyboard hook, key input, and the recording and playback of keys over the real Win32
// services.
#include "TestWindow.h"

#include "capture/Recorder.h"
#include "playback/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace win32test;

namespace {

struct SeenKey {
    std::uintptr_t message;
    std::uint32_t vk;
    std::uint32_t flags;
    DWORD thread;
};
std::vector<SeenKey> seenKeys;
std::vector<std::uintptr_t> seenOrder; // the messages of both hooks, as they arrived

std::intptr_t ObserveKey(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    const auto* info = reinterpret_cast<const platform::KeyHookInfo*>(lParam);
    seenKeys.push_back({wParam, info->vkCode, info->flags, ::GetCurrentThreadId()});
    seenOrder.push_back(wParam);
    return platform::System().CallNextHook(code, wParam, lParam);
}

std::intptr_t ObserveMouse(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam != WM_MOUSEMOVE) {
        seenOrder.push_back(wParam);
    }
    return platform::System().CallNextHook(code, wParam, lParam);
}

std::vector<std::pair<UINT, WPARAM>> KeyMessages(const TestWindow& window) {
    std::vector<std::pair<UINT, WPARAM>> messages;
    for (const Received& r : window.KeyLog()) {
        messages.emplace_back(r.message, r.wParam);
    }
    return messages;
}

// Key input from another thread reaches the hook's procedure on the thread that installed it,
// in order with the mouse, and is passed on to the focused window.
TEST(KeyboardHook, SeesKeysFromAnotherThreadInOrderWithTheMouseAndPassesThemOn) {
    TestWindow window{L"Keyboard hook", 100, 100, 300, 200};
    platform::Services& services = platform::System();
    seenKeys.clear();
    seenOrder.clear();
    const platform::HookHandle keys = services.InstallKeyboardHook(ObserveKey);
    const platform::HookHandle mouse = services.InstallMouseHook(ObserveMouse);
    ASSERT_NE(keys, 0u);
    ASSERT_NE(mouse, 0u);
    const POINT screen = window.ToScreen({40, 30});
    services.SetCursorPos({screen.x, screen.y});

    // The right arrow's place is looked up; 'Z' is given the place of Y, as a German keyboard
    // has it, and keeps it.
    std::thread input([&] {
        services.SendKeyInput('A', 0, true);
        services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN);
        services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTUP);
        services.SendKeyInput('A', 0, false);
        services.SendKeyInput(VK_RIGHT, 0, true);
        services.SendKeyInput(VK_RIGHT, 0, false);
        services.SendKeyInput('Z', 0x15, true);
        services.SendKeyInput('Z', 0x15, false);
    });
    input.join();
    ASSERT_TRUE(PumpUntil([&] { return seenKeys.size() >= 6 && window.KeyLog().size() >= 6; }));
    EXPECT_TRUE(services.RemoveKeyboardHook(keys));
    EXPECT_TRUE(services.RemoveMouseHook(mouse));
    EXPECT_FALSE(services.RemoveKeyboardHook(keys));

    const std::vector<std::uintptr_t> order = {WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYUP,
                                               WM_KEYDOWN, WM_KEYUP,       WM_KEYDOWN,   WM_KEYUP};
    EXPECT_EQ(seenOrder, order);
    ASSERT_EQ(seenKeys.size(), 6u);
    EXPECT_EQ(seenKeys[0].vk, static_cast<std::uint32_t>('A'));
    EXPECT_EQ(seenKeys[1].flags & static_cast<std::uint32_t>(LLKHF_UP),
              static_cast<std::uint32_t>(LLKHF_UP));
    EXPECT_EQ(seenKeys[2].vk, static_cast<std::uint32_t>(VK_RIGHT));
    EXPECT_EQ(seenKeys[2].flags & static_cast<std::uint32_t>(LLKHF_EXTENDED),
              static_cast<std::uint32_t>(LLKHF_EXTENDED));
    for (const SeenKey& key : seenKeys) {
        EXPECT_EQ(key.thread, ::GetCurrentThreadId());
    }
    const std::vector<std::pair<UINT, WPARAM>> received = {
        {WM_KEYDOWN, 'A'},    {WM_KEYUP, 'A'},   {WM_KEYDOWN, VK_RIGHT},
        {WM_KEYUP, VK_RIGHT}, {WM_KEYDOWN, 'Z'}, {WM_KEYUP, 'Z'}};
    EXPECT_EQ(KeyMessages(window), received);
    // The scan code (bits 16 to 23) and the extended flag (bit 24) reach the window.
    const auto place = [&](std::size_t i) { return (window.KeyLog()[i].lParam >> 16) & 0x1FF; };
    EXPECT_EQ(place(0), 0x1Eu);
    EXPECT_EQ(place(2), 0x14Du);
    EXPECT_EQ(place(4), 0x15u);
}

TEST(RecorderOverWin32, RecordsKeysTypedIntoTheTargetButNotItsHotkeys) {
    TestWindow target(L"Type into me", 150, 120, 300, 200);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == target.Handle(); }));
    platform::Services& services = platform::System();
    Recorder recorder(services);
    ProfileSettings settings;
    settings.recordKeys = true; // the play hotkey is F9 and stop F10
    ASSERT_TRUE(recorder.StartRecord(target.Seam(), KeyRecordingOf(settings)));
    const AsIfByHand byHand(recorder);

    std::thread input([&] {
        for (std::uint32_t vk :
             {std::uint32_t{'H'}, std::uint32_t{VK_F1 + 8}, std::uint32_t{'I'}}) {
            services.SendKeyInput(vk, 0, true);
            services.SendKeyInput(vk, 0, false);
        }
    });
    input.join();
    ASSERT_TRUE(PumpUntil([&] { return target.KeyLog().size() >= 6; }));
    Pump(std::chrono::milliseconds(100));
    recorder.Stop();

    std::vector<std::string> keys;
    for (const MouseAction& action : recorder.actions) {
        const std::string text = action.ToString();
        keys.push_back(text.substr(0, text.find(" dt="))); // delays vary with the load
    }
    // Each key keeps its place: H and I's scan codes.
    const std::vector<std::string> expected = {"Key Down vk=72 sc=35", "Key Up vk=72 sc=35",
                                               "Key Down vk=73 sc=23", "Key Up vk=73 sc=23"};
    EXPECT_EQ(keys, expected);
}

TEST(PlayerOverWin32, KeysReachTheTargetAndHeldKeysAreReleasedAtTheEnd) {
    TestWindow target(L"Play keys into me", 100, 100, 300, 200);
    ClickSequence sequence;
    sequence.name = "Sequence 1";
    const struct {
        std::uint32_t vk;
        bool down;
    } keys[] = {{'K', true}, {'K', false}, {VK_DELETE, true}, {VK_DELETE, false}, {'B', true}};
    for (const auto& key : keys) {
        MouseAction action;
        action.type = static_cast<std::int32_t>(ActionType::Key);
        action.key = key.vk;
        action.down = key.down;
        action.delayMs = 10;
        sequence.actions.push_back(action);
    }

    Player player(platform::System());
    ASSERT_TRUE(player.Start(target.Seam(), sequence, {}));
    ASSERT_TRUE(PumpUntil([&] { return target.KeyLog().size() >= 6; }));
    player.Stop();

    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'K'},     {WM_KEYUP, 'K'},   {WM_KEYDOWN, VK_DELETE},
        {WM_KEYUP, VK_DELETE}, {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}};
    EXPECT_EQ(KeyMessages(target), expected);
    EXPECT_TRUE(target.KeyLog()[2].lParam & (1 << 24));
}

} // namespace
