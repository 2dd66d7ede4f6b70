// Keys on the X11 backend: the keyboard hook sees XTEST keys from another connection in order
// with the mouse, the recorder turns them into key actions, and the player's keys reach another
// program's window, also the releases of a playback that a Stop hotkey ends.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "capture/Recorder.h"
#include "playback/Player.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace x11test;
using namespace platform;

struct Seen {
    std::uint32_t message;
    std::uint32_t vk;
    std::uint32_t flags;
};
std::vector<Seen> seen;

std::intptr_t CollectKey(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    const auto& info = *reinterpret_cast<const KeyHookInfo*>(lParam);
    seen.push_back({static_cast<std::uint32_t>(wParam), info.vkCode, info.flags});
    return System().CallNextHook(code, wParam, lParam);
}

std::intptr_t CollectButton(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam != WM_MOUSEMOVE) {
        seen.push_back({static_cast<std::uint32_t>(wParam), 0, 0});
    }
    return System().CallNextHook(code, wParam, lParam);
}

TEST(KeyboardHook, SeesKeysInOrderWithTheMouseAsVirtualKeys) {
    TestWindow window{{200, 150, 600, 450}, "Key hook target"};
    seen.clear();
    FakeMotion(300, 300);
    const HookHandle keys = System().InstallKeyboardHook(CollectKey);
    const HookHandle mouse = System().InstallMouseHook(CollectButton);
    ASSERT_NE(keys, 0u);
    ASSERT_NE(mouse, 0u);

    FakeKey(XK_Shift_R, true);
    FakeKey(XK_a, true);
    FakeButton(1, true);
    FakeButton(1, false);
    FakeKey(XK_a, false);
    FakeKey(XK_Shift_R, false);
    FakeKey(XK_Left, true);
    FakeKey(XK_Left, false);
    PumpUntil([&] { return seen.size() >= 8; });
    PumpFor(30ms);
    EXPECT_TRUE(System().RemoveKeyboardHook(keys));
    EXPECT_TRUE(System().RemoveMouseHook(mouse));

    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {WM_KEYDOWN, VK_RSHIFT}, {WM_KEYDOWN, 'A'},     {WM_LBUTTONDOWN, 0},   {WM_LBUTTONUP, 0},
        {WM_KEYUP, 'A'},         {WM_KEYUP, VK_RSHIFT}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT},
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
    for (const Seen& s : seen) {
        got.emplace_back(s.message, s.vk);
        EXPECT_EQ(s.flags & LLKHF_UP, s.message == WM_KEYUP ? LLKHF_UP : 0u);
    }
    EXPECT_EQ(got, expected);
}

std::vector<unsigned long> Keysyms(const TargetProcess& target, const std::string& what) {
    std::vector<unsigned long> keysyms;
    for (const TargetProcess::Logged& event : target.Events(what)) {
        keysyms.push_back(event.button);
    }
    return keysyms;
}

TEST(Recording, KeysTypedIntoTheFocusedTargetBecomeKeyActionsWithoutTheHotkeys) {
    TargetProcess target({150, 120, 550, 420}, "Key recording");
    ASSERT_TRUE(System().SetForegroundWindow(target.Id()));
    ASSERT_TRUE(PumpUntil([&] { return System().GetForegroundWindow() == target.Id(); }));
    ProfileSettings settings;
    settings.recordKeys = true;
    settings.hotkeyStop = {MOD_CONTROL, VK_F1 + 9}; // Ctrl+F10

    Recorder recorder(System());
    ASSERT_TRUE(recorder.StartRecord(target.Id(), KeyRecordingOf(settings)));
    const Clock::time_point start = System().Now();
    PumpFor(40ms);
    const Clock::time_point firstSent = System().Now();
    for (KeySym keysym : {XK_h, XK_i, XK_Return}) {
        FakeKey(keysym, true);
        FakeKey(keysym, false);
    }
    FakeKey(XK_Control_L, true);
    FakeKey(XK_F10, true);
    FakeKey(XK_F10, false);
    FakeKey(XK_Control_L, false);
    ASSERT_TRUE(PumpUntil([&] { return Keysyms(target, "keyrelease").size() >= 5; }));
    PumpFor(50ms);
    recorder.Stop();

    std::vector<std::string> actions;
    for (const MouseAction& action : recorder.actions) {
        const std::string text = action.ToString();
        actions.push_back(text.substr(0, text.find(" dt=")));
    }
    // Each key keeps its place: the scan codes of H, I and Return.
    const std::vector<std::string> expected = {"Key Down vk=72 sc=35", "Key Up vk=72 sc=35",
                                               "Key Down vk=73 sc=23", "Key Up vk=73 sc=23",
                                               "Key Down vk=13 sc=28", "Key Up vk=13 sc=28"};
    EXPECT_EQ(actions, expected);
    ASSERT_FALSE(recorder.actions.empty());
    const double firstDelay = std::chrono::duration<double, std::milli>(firstSent - start).count();
    EXPECT_NEAR(recorder.actions[0].delayMs, firstDelay, 10.0);
}

MouseAction Key(std::uint32_t vk, bool down, int delayMs) {
    MouseAction action;
    action.type = static_cast<int>(ActionType::Key);
    action.key = vk;
    action.down = down;
    action.delayMs = delayMs;
    return action;
}

TEST(Playback, KeysReachTheTargetAndKeysLeftHeldAreReleased) {
    TargetProcess target({100, 100, 500, 400}, "Key playback target");
    ClickSequence sequence;
    sequence.name = "keys";
    sequence.actions = {Key(VK_LSHIFT, true, 0),   Key('K', true, 20),       Key('K', false, 20),
                        Key(VK_LSHIFT, false, 20), Key(VK_DELETE, true, 20), Key('7', true, 20)};

    Player player(System());
    ASSERT_TRUE(player.Start(target.Id(), sequence, {}));
    ASSERT_TRUE(PumpUntil([&] { return !player.IsPlaying(); }, 5000ms));
    player.Stop();
    PumpUntil([&] { return Keysyms(target, "keyrelease").size() >= 4; }, 2000ms);

    const std::vector<unsigned long> pressed = {XK_Shift_L, XK_k, XK_Delete, XK_7};
    EXPECT_EQ(Keysyms(target, "keypress"), pressed);
    const std::vector<unsigned long> released = {XK_k, XK_Shift_L, XK_Delete, XK_7};
    EXPECT_EQ(Keysyms(target, "keyrelease"), released);
}

// The layout of the test server for the life of the object, back to US at its end.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::string& name) {
        applied = std::system(("setxkbmap -layout " + name).c_str()) == 0;
    }
    ~KeyboardLayout() { std::system("setxkbmap -layout us"); }
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    bool applied = false;
};

// Keys as a person presses them on the keyboard: by place (X key code), in order.
struct Stroke {
    KeyCode code;
    bool down;
};

std::vector<Stroke> Tap(std::initializer_list<KeyCode> chord) {
    std::vector<Stroke> strokes;
    for (KeyCode code : chord) {
        strokes.push_back({code, true});
    }
    for (auto code = std::rbegin(chord); code != std::rend(chord); ++code) {
        strokes.push_back({*code, false});
    }
    return strokes;
}

std::vector<Stroke> Typing(std::initializer_list<std::vector<Stroke>> taps) {
    std::vector<Stroke> strokes;
    for (const std::vector<Stroke>& tap : taps) {
        strokes.insert(strokes.end(), tap.begin(), tap.end());
    }
    return strokes;
}

constexpr KeyCode kAltGr = 108;

// Typed on German and French keyboards, keys whose symbols have no US virtual key come back
// as they were typed: AltGr characters, umlauts, AZERTY's top row, the keypad with Num Lock off.
TEST(Recording, KeysOfOtherLayoutsPlayBackAsTyped) {
    const struct {
        const char* layout;
        std::vector<Stroke> typing;
    } cases[] = {
        // @ (AltGr+Q), u with umlaut, z (where US has Y), keypad 1 (End with Num Lock off)
        {"de", Typing({Tap({kAltGr, 24}), Tap({34}), Tap({29}), Tap({87})})},
        // & and e acute of the top row, @ (AltGr+0), a (where US has Q)
        {"fr", Typing({Tap({10}), Tap({11}), Tap({kAltGr, 19}), Tap({24})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        KeyboardLayout layout(c.layout);
        ASSERT_TRUE(layout.applied);
        TargetProcess target({150, 120, 550, 420}, std::string("Typed on ") + c.layout);
        ASSERT_TRUE(System().SetForegroundWindow(target.Id()));
        ASSERT_TRUE(PumpUntil([&] { return System().GetForegroundWindow() == target.Id(); }));
        ProfileSettings settings;
        settings.recordKeys = true;
        Recorder recorder(System());
        ASSERT_TRUE(recorder.StartRecord(target.Id(), KeyRecordingOf(settings)));
        PumpFor(40ms);
        for (const Stroke& stroke : c.typing) {
            XTestFakeKeyEvent(TestDisplay(), stroke.code, stroke.down, CurrentTime);
            XSync(TestDisplay(), False);
        }
        const std::size_t count = c.typing.size() / 2;
        ASSERT_TRUE(PumpUntil([&] { return Keysyms(target, "keyrelease").size() >= count; }));
        PumpFor(50ms);
        recorder.Stop();
        const std::vector<unsigned long> typed = Keysyms(target, "keypress");
        ASSERT_EQ(recorder.actions.size(), c.typing.size());

        ClickSequence sequence{"typed", recorder.actions};
        Player player(System());
        ASSERT_TRUE(player.Start(target.Id(), sequence, {}));
        ASSERT_TRUE(PumpUntil([&] { return !player.IsPlaying(); }, 5000ms));
        ASSERT_TRUE(PumpUntil([&] { return Keysyms(target, "keyrelease").size() >= 2 * count; }));
        const std::vector<unsigned long> all = Keysyms(target, "keypress");
        const std::vector<unsigned long> played(all.begin() + static_cast<long>(typed.size()),
                                                all.end());
        EXPECT_EQ(played, typed);
    }
}

// Another client's key press as a person makes it: down, held a moment, up.
pid_t StartKeyPress(const char* key) {
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("xdotool", "xdotool", "keydown", key, "sleep", "0.3", "keyup", key,
               static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool KeyIsDown(KeySym keysym) {
    char keys[32] = {};
    XQueryKeymap(TestDisplay(), keys);
    const KeyCode code = XKeysymToKeycode(TestDisplay(), keysym);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// From a hotkey's press to its release the server hands every key event to the hotkey's grab,
// XTEST's too: the keys the playback holds when a Stop or Pause hotkey comes must be released
// into the target after.
TEST(Playback, KeysHeldWhenAHotkeyStopsOrPausesAreReleasedIntoTheTarget) {
    if (std::system("command -v xdotool >/dev/null") != 0) {
        GTEST_SKIP() << "xdotool is not available";
    }
    WindowManager manager;
    if (!manager.Running()) {
        GTEST_SKIP() << "openbox is not available";
    }
    ClickSequence sequence;
    sequence.name = "held";
    // No modifier among them: the server matches a hotkey's modifiers with what is held.
    sequence.actions = {Key('K', true, 0), Key(VK_DELETE, true, 20), Key('K', false, 60000)};
    // As the window's commands do, on the GUI thread; Stop waits for the playback to end.
    const struct {
        const char* command;
        void (*run)(Player&);
    } cases[] = {
        {"Stop", [](Player& player) { player.Stop(); }},
        {"Pause", [](Player& player) { player.Pause(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TargetProcess target({100, 100, 500, 400}, "Holding keys");
        Player player(System());
        // Gone before the player, whatever ends the test.
        struct Hotkey {
            WindowHandle owner = System().HotkeyWindow();
            ~Hotkey() {
                System().SetHotkeyReceiver({});
                System().UnregisterHotKey(owner, 1);
            }
        } hotkey;
        ASSERT_TRUE(System().RegisterHotKey(hotkey.owner, 1, MOD_NOREPEAT, VK_F1 + 9)); // F10
        System().SetHotkeyReceiver([&](WindowHandle, int) { c.run(player); });
        ASSERT_TRUE(player.Start(target.Id(), sequence, {}));
        ASSERT_TRUE(PumpUntil([&] { return Keysyms(target, "keypress").size() >= 2; }));

        const pid_t press = StartKeyPress("F10");
        ASSERT_GT(press, 0);
        PumpUntil([&] { return Keysyms(target, "keyrelease").size() >= 2; }, 10000ms);
        int status = 0;
        waitpid(press, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(player.IsPaused(), std::string(c.command) == "Pause");
        player.Stop();
        PumpFor(50ms);

        const std::vector<unsigned long> pressed = {XK_k, XK_Delete};
        EXPECT_EQ(Keysyms(target, "keypress"), pressed);
        const std::vector<unsigned long> released = {XK_Delete, XK_k};
        EXPECT_EQ(Keysyms(target, "keyrelease"), released);
        EXPECT_FALSE(KeyIsDown(XK_k));
        EXPECT_FALSE(KeyIsDown(XK_Delete));
    }
}

} // namespace
