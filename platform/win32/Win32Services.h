#pragma once

#include "platform/win32/Win32.h"

namespace platform::win32 {

// The seam served by the Win32 API itself; each group of services is defined in the file of
// its name (Hook, UserMotion, Windows, Processes, Activation, Input, Hotkeys, Keys, Time).
class Win32Services final : public Services {
public:
    HookHandle InstallMouseHook(HookProc proc) override;
    bool RemoveMouseHook(HookHandle hook) override;
    std::intptr_t CallNextHook(int code, std::uintptr_t wParam, std::intptr_t lParam) override;
    HookHandle InstallKeyboardHook(HookProc proc) override;
    bool RemoveKeyboardHook(HookHandle hook) override;
    bool HoldPointer() override;
    void ReleasePointer() override;
    std::optional<Clock::time_point> LastInputTime() override;
    bool WatchUserMotion(UserMotionReceiver receiver) override;

    bool IsWindow(WindowHandle window) override;
    bool IsWindowVisible(WindowHandle window) override;
    bool IsIconic(WindowHandle window) override;
    WindowHandle WindowFromPoint(Point screen) override;
    WindowHandle GetAncestor(WindowHandle window, unsigned flags) override;
    bool IsDesktopWindow(WindowHandle window) override;
    std::string GetWindowTitle(WindowHandle window) override;
    std::string GetWindowClassName(WindowHandle window) override;
    bool ScreenToClient(WindowHandle window, Point& point) override;
    bool ClientToScreen(WindowHandle window, Point& point) override;
    bool GetClientRect(WindowHandle window, Rect& rect) override;
    bool CaptureClientArea(WindowHandle window, const Rect& area,
                           std::vector<std::uint8_t>& rgb) override;
    std::unique_ptr<Overlay> CreateOverlay() override;
    std::string GetWindowProcessName(WindowHandle window) override;
    bool RunsAtHigherIntegrity(WindowHandle window) override;

    bool ShowWindow(WindowHandle window, int command) override;
    WindowHandle GetForegroundWindow() override;
    bool SetForegroundWindow(WindowHandle window) override;
    bool SetActiveWindow(WindowHandle window) override;
    bool SetFocus(WindowHandle window) override;
    Clock::duration ActivationSettleTime() override;
    WindowHandle FindWindowOfOtherProcess(const std::string& title) override;
    std::vector<WindowHandle> ListTopLevelWindows() override;

    bool SetCursorPos(Point screen) override;
    bool SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                        std::int32_t mouseData = 0) override;
    int GetSystemMetrics(int index) override;
    void PrepareInput() override;
    bool SendKeyInput(std::uint32_t vk, std::uint32_t scanCode, bool down) override;

    bool RegisterHotKey(WindowHandle window, int id, std::uint32_t mods, std::uint32_t vk) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;
    void SetHotkeyReceiver(HotkeyReceiver receiver) override;
    WindowHandle HotkeyWindow() override;
    void SetInterruptHandler(InterruptHandler handler) override;
    // Hands a console event's exit status to the handler, or ends the process with it.
    void Interrupted(int exitCode);

    std::uint32_t MapVirtualKey(std::uint32_t code, std::uint32_t mapType) override;
    std::string GetKeyNameText(std::int32_t keyParam) override;

    Clock::time_point Now() override;
    void SleepUntil(Clock::time_point deadline) override;
    void SwitchToThread() override;
    bool SetThreadPriority(int priority) override;
    std::unique_ptr<Waiter> CreateWaiter() override;

private:
    static LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);

    // Gets the WM_HOTKEY of the HotkeyWindow only: a window of the program's own gets the
    // message in its procedure.
    HotkeyReceiver hotkeyReceiver;
    InterruptHandler interruptHandler;
    HWND hotkeyWindow = nullptr;
};

// Notes a point the program put the cursor at (SetCursorPos, callable from any thread): Wine
// reports the move there to the hooks as a move without LLMHF_INJECTED, which the watch of the
// user's motion must not take for the user's hand.
void NotePlacedCursor(Point screen);

// Inserts input records with SendInput; true only when the system inserted every one of them.
// Windows inserts fewer, often none, when input to the foreground window is blocked (UIPI:
// a target running with higher integrity) or when a record is invalid.
bool InsertInput(const INPUT* inputs, UINT count);

} // namespace platform::win32
