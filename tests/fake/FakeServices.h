#pragma once

// A scripted stand-in for the operating system, for deterministic tests: a virtual clock,
// windows described by the test, a hook the test feeds, hotkeys that can be refused, and a
// journal of every call. Safe to use from the test thread and one playback thread.

#include "platform/Platform.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fake {

using Ms = std::chrono::milliseconds;

struct Window {
    platform::Point clientOrigin; // screen position of the client area's top-left corner
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::string title;
    std::string className;
    std::string processName;
    bool visible = true;
    bool iconic = false;
    platform::WindowHandle root = 0; // top-level ancestor (GA_ROOT); 0 for a top-level window
    bool ownProcess = false;         // a window of the program under test itself
    bool desktop = false;            // the desktop behind every other window
    bool elevated = false; // its process runs at a higher integrity level than the program's
};

// A visible top-level window whose client area spans `width` × `height` from `clientOrigin`.
Window TopLevelWindow(platform::Point clientOrigin, std::int32_t width, std::int32_t height);

// One SendMouseInput, with the virtual time and the cursor position at that moment.
struct Input {
    Ms at{0};
    platform::Point cursor;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t flags = 0;
    std::int32_t mouseData = 0;
};

struct HotkeyRegistration {
    platform::WindowHandle window = 0;
    int id = 0;
    std::uint32_t mods = 0;
    std::uint32_t vk = 0;
};

class FakeServices : public platform::Services {
public:
    static constexpr platform::WindowHandle kHotkeyWindow = 0x4077;

    FakeServices();

    // Virtual time. It starts at 0 and moves only forward: a sleep moves it to the sleep's
    // deadline at once, SwitchToThread by kYieldStep, Advance moves it from the test. Events
    // scheduled with At run on the thread that moves time past them, in time order, with the
    // clock set to their time.
    static constexpr std::chrono::microseconds kYieldStep{10};
    Ms Elapsed() const;
    // The virtual time that SwitchToThread calls have moved on: what a thread spent spinning.
    std::chrono::nanoseconds Yielded() const;
    void Advance(std::chrono::nanoseconds step);
    void At(Ms when, std::function<void()> event);
    // While frozen, sleeps do not move time: they return after about a millisecond of real
    // time, so a sleeper keeps polling its flags until the test advances or thaws the clock.
    // A waiter's wait moves time like a sleep, up to the event that wakes it, if any; while
    // frozen it returns as soon as it is woken, or as a sleep does.
    void FreezeClock(bool frozen);

    // Windows. Later windows lie above earlier ones for WindowFromPoint, which finds the
    // topmost visible open window whose client area holds the point.
    void SetWindow(platform::WindowHandle handle, Window window);
    void CloseWindow(platform::WindowHandle handle);
    // The foreground window is the last one SetForegroundWindow was called for, unless
    // activation is held back: then it changes only through MakeForeground. Either raises the
    // window above the others.
    void HoldBackActivation(bool holdBack);
    void MakeForeground(platform::WindowHandle handle);
    // What ActivationSettleTime answers; zero unless set.
    void SetActivationSettleTime(Ms settle);
    // How much virtual time PrepareInput takes, as a thread's first input call may; zero unless
    // set.
    void SetPrepareInputTime(Ms time);

    // What a window's client area shows: black until painted, each painted rectangle (client
    // coordinates) over the earlier ones. CaptureClientArea reads it from an open window that
    // is not minimised, and counts its calls.
    void Paint(platform::WindowHandle handle, platform::Rect area, std::uint32_t rgb);
    int Captures() const;

    // The overlays made: the window and picture the last one shown shows, as the real ones
    // follow it: nothing while it is hidden, or while its window is minimised or closed.
    struct ShownOverlay {
        platform::WindowHandle window = 0;
        platform::RgbaPicture picture;
    };
    std::optional<ShownOverlay> OverlayShown() const;

    // Synthetic input that the system refuses: SendMouseInput inserts nothing and fails.
    void RefuseInput(bool refuse);
    // Runs on the sending thread after each mouse input the system takes.
    void AfterMouseInput(std::function<void()> sent);

    // The mouse hook: delivers one event to the installed procedure; false when none is.
    // SendMouseEvent stamps the event with the current time, the record's flags
    // (LLMHF_INJECTED for synthetic input) and mouseData; DeliverMouseEvent delivers now an event
    // seen earlier, as a hook does behind a busy GUI thread.
    void RefuseHook(bool refuse);
    bool HookInstalled() const;
    bool SendMouseEvent(std::uint32_t message, platform::Point screen, std::uint32_t flags = 0,
                        std::uint32_t mouseData = 0);
    bool DeliverMouseEvent(std::uint32_t message, platform::Point screen, Ms seen);
    // The keyboard hook, likewise: a press (WM_KEYDOWN) or release (WM_KEYUP) of a key, or
    // WM_SYSKEYDOWN and WM_SYSKEYUP when `system` is set, with LLKHF_UP set for a release and
    // `flags` added (LLKHF_INJECTED for synthetic input). RefuseHook refuses it too.
    bool KeyboardHookInstalled() const;
    bool SendKeyEvent(std::uint32_t vk, bool down, bool system = false, std::uint32_t flags = 0);
    bool DeliverKeyEvent(std::uint32_t vk, bool down, Ms seen);
    // The pointer held for a pick (HoldPointer), and a hold that the system refuses.
    bool PointerHeld() const;
    void RefuseHold(bool refuse);
    // While told, LastInputTime gives the latest event sent or delivered through the hooks, from
    // the start of time on, whether a hook got it or not; untold, nothing, as on X11. DropHooks
    // removes the installed hooks without a word, as Windows does with a hook that once did not
    // answer in time: events reach no procedure, and removing a dropped hook fails.
    void TellLastInput(bool tell);
    void DropHooks();
    // The watch of the user's own pointer movements: whether one is on, and a movement by hand
    // that reaches its receiver; false when nobody watches. The synthetic input of
    // SetCursorPos and SendMouseInput never reaches it. RefuseUserMotion makes the watch fail.
    bool WatchingUserMotion() const;
    bool MoveByHand(double dx, double dy);
    void RefuseUserMotion(bool refuse);

    // Hotkeys: a combination held by another program, the current registrations, and a key
    // press that reaches the receiver when a registration matches; false when none does.
    void RefuseHotKey(std::uint32_t mods, std::uint32_t vk);
    std::vector<HotkeyRegistration> HotKeys() const;
    bool PressHotKey(std::uint32_t mods, std::uint32_t vk);

    // Key names: the scan code of a named key is its virtual-key code.
    void SetKeyName(std::uint32_t vk, std::string name);
    void SetSystemMetric(int index, int value);

    // The journal: every call but Now, SleepUntil, SwitchToThread, GetForegroundWindow,
    // ActivationSettleTime, LastInputTime, CaptureClientArea, WatchUserMotion and the waiters', as
    // "Name arg…" in call order; Calls(names) keeps the calls of those names only. Inputs holds
    // every SendMouseInput, KeyInputs every SendKeyInput as "<ms>ms <vk> [sc <scan code>]
    // down|up"; RefuseInput refuses both.
    std::vector<std::string> Calls() const;
    std::vector<std::string> Calls(const std::vector<std::string>& names) const;
    std::vector<Input> Inputs() const;
    std::vector<std::string> KeyInputs() const;
    void ClearJournal();

    platform::HookHandle InstallMouseHook(platform::HookProc proc) override;
    bool RemoveMouseHook(platform::HookHandle hook) override;
    std::intptr_t CallNextHook(int code, std::uintptr_t wParam, std::intptr_t lParam) override;
    platform::HookHandle InstallKeyboardHook(platform::HookProc proc) override;
    bool RemoveKeyboardHook(platform::HookHandle hook) override;
    // Journaled as "HoldPointer" and "ReleasePointer".
    bool HoldPointer() override;
    void ReleasePointer() override;
    std::optional<platform::Clock::time_point> LastInputTime() override;
    bool WatchUserMotion(platform::UserMotionReceiver receiver) override;
    bool IsWindow(platform::WindowHandle window) override;
    bool IsWindowVisible(platform::WindowHandle window) override;
    bool IsIconic(platform::WindowHandle window) override;
    platform::WindowHandle WindowFromPoint(platform::Point screen) override;
    platform::WindowHandle GetAncestor(platform::WindowHandle window, unsigned flags) override;
    bool IsDesktopWindow(platform::WindowHandle window) override;
    std::string GetWindowTitle(platform::WindowHandle window) override;
    std::string GetWindowClassName(platform::WindowHandle window) override;
    bool ScreenToClient(platform::WindowHandle window, platform::Point& point) override;
    bool ClientToScreen(platform::WindowHandle window, platform::Point& point) override;
    bool GetClientRect(platform::WindowHandle window, platform::Rect& rect) override;
    bool CaptureClientArea(platform::WindowHandle window, const platform::Rect& area,
                           std::vector<std::uint8_t>& rgb) override;
    std::unique_ptr<platform::Overlay> CreateOverlay() override;
    std::string GetWindowProcessName(platform::WindowHandle window) override;
    bool RunsAtHigherIntegrity(platform::WindowHandle window) override;
    platform::WindowHandle GetForegroundWindow() override;
    bool ShowWindow(platform::WindowHandle window, int command) override;
    bool SetForegroundWindow(platform::WindowHandle window) override;
    bool SetActiveWindow(platform::WindowHandle window) override;
    bool SetFocus(platform::WindowHandle window) override;
    platform::Clock::duration ActivationSettleTime() override;
    // Both leave out the windows marked as the program's own.
    platform::WindowHandle FindWindowOfOtherProcess(const std::string& title) override;
    std::vector<platform::WindowHandle> ListTopLevelWindows() override;
    bool SetCursorPos(platform::Point screen) override;
    bool SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                        std::int32_t mouseData = 0) override;
    int GetSystemMetrics(int index) override;
    // Journaled as "PrepareInput".
    void PrepareInput() override;
    bool SendKeyInput(std::uint32_t vk, std::uint32_t scanCode, bool down) override;
    bool RegisterHotKey(platform::WindowHandle window, int id, std::uint32_t mods,
                        std::uint32_t vk) override;
    bool UnregisterHotKey(platform::WindowHandle window, int id) override;
    void SetHotkeyReceiver(platform::HotkeyReceiver receiver) override;
    // Always kHotkeyWindow.
    platform::WindowHandle HotkeyWindow() override;
    void SetInterruptHandler(platform::InterruptHandler handler) override;
    // Delivers a request to end the program to the handler; false when none is set.
    bool Interrupt(int exitCode);
    std::uint32_t MapVirtualKey(std::uint32_t code, std::uint32_t mapType) override;
    std::string GetKeyNameText(std::int32_t keyParam) override;
    platform::Clock::time_point Now() override;
    void SleepUntil(platform::Clock::time_point deadline) override;
    // While frozen, returns after about a millisecond of real time, as a sleep does.
    void SwitchToThread() override;
    // Journaled as "SetThreadPriority <priority>"; always granted.
    bool SetThreadPriority(int priority) override;
    std::unique_ptr<platform::Waiter> CreateWaiter() override;

private:
    class Waiter;
    class Overlay;

    struct Painted {
        platform::Rect area;
        std::uint32_t rgb = 0;
    };
    struct Entry {
        platform::WindowHandle handle = 0;
        Window window;
        bool open = true;
        std::vector<Painted> paints{};
    };

    // Runs the events due until `target` and sets the clock to it, or stops at the first event
    // after which `*stop` holds (read under the lock); true when the target was reached.
    bool MoveTimeTo(platform::Clock::time_point target, const bool* stop = nullptr);
    bool Deliver(std::uint32_t message, platform::Point screen, platform::Clock::time_point seen,
                 std::uint32_t flags = 0, std::uint32_t mouseData = 0);
    bool DeliverKey(std::uint32_t message, std::uint32_t vk, platform::Clock::time_point seen,
                    std::uint32_t flags = 0);
    Ms ElapsedLocked() const;
    // Input the system took at `seen`, for LastInputTime; under the lock.
    void NoteInput(platform::Clock::time_point seen);
    void Record(std::string call);
    Entry* Find(platform::WindowHandle handle);
    // Activation brings a window to the top, as window managers do.
    void Raise(platform::WindowHandle handle);
    // The open window `handle` names, or null; journals the call under `call`.
    const Window* Query(const char* call, platform::WindowHandle handle);

    mutable std::mutex mutex;
    std::condition_variable clockMoved;
    const platform::Clock::time_point start;
    platform::Clock::time_point now;
    std::multimap<platform::Clock::time_point, std::function<void()>> events;
    bool frozen = false;
    std::chrono::nanoseconds yielded{0};

    std::vector<Entry> windows;
    platform::WindowHandle foreground = 0;
    bool holdBackActivation = false;
    Ms activationSettle{0};
    Ms prepareInputTime{0};
    bool refuseInput = false;
    std::function<void()> afterMouseInput;
    platform::Point cursor;
    std::map<int, int> metrics;

    platform::HookProc hookProc = nullptr;
    platform::HookHandle hookHandle = 0;
    platform::HookHandle lastHookHandle = 0;
    bool refuseHook = false;
    platform::HookProc keyHookProc = nullptr;
    platform::HookHandle keyHookHandle = 0;
    bool tellLastInput = false;
    bool pointerHeld = false;
    bool refuseHold = false;
    platform::Clock::time_point lastInput = start;
    platform::UserMotionReceiver userMotion;
    bool refuseUserMotion = false;

    std::vector<HotkeyRegistration> hotkeys;
    std::set<std::pair<std::uint32_t, std::uint32_t>> refusedHotkeys;
    platform::HotkeyReceiver hotkeyReceiver;
    platform::InterruptHandler interruptHandler;
    std::map<std::uint32_t, std::string> keyNames;

    std::vector<std::string> calls;
    int captures = 0;
    std::vector<Input> inputs;
    std::vector<std::string> keyInputs;
    std::optional<ShownOverlay> overlay;
};

} // namespace fake
