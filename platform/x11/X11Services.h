#pragma once

// The X11 implementation of the platform services. Connections open on first need, so the
// program links and starts without a display; without one, queries answer false, 0 or "".
//
// Four connections: a shared one for queries and synthetic input, usable from any thread under
// a lock (the playback thread calls it); one of the GUI thread for the hotkey grabs, their key
// events, the pointer grab of a pick and the RECORD control; the RECORD data connection while a
// mouse hook is installed; and one for the raw pointer motion while the user's movements are
// watched. The GUI-thread connections are watched from the default GLib main context, so hook
// procedures, hotkeys and the user's movements reach the thread that runs that context.

#include "platform/Platform.h"
#include "platform/x11/Connection.h"
#include "platform/x11/DisplayWatch.h"
#include "platform/x11/RawMotion.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <vector>

namespace platform::x11 {

class X11Services final : public Services {
public:
    X11Services() = default;
    ~X11Services() override;
    X11Services(const X11Services&) = delete;
    X11Services& operator=(const X11Services&) = delete;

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
    // Hands a caught signal's exit status to the handler; false when there is none.
    bool Interrupted(int exitCode);

    std::uint32_t MapVirtualKey(std::uint32_t code, std::uint32_t mapType) override;
    std::string GetKeyNameText(std::int32_t keyParam) override;

    Clock::time_point Now() override;
    void SleepUntil(Clock::time_point deadline) override;
    void SwitchToThread() override;
    bool SetThreadPriority(int priority) override;
    std::unique_ptr<Waiter> CreateWaiter() override;

private:
    struct Locked {
        std::unique_lock<std::mutex> lock;
        Display* display;
    };
    struct Hook {
        HookHandle handle;
        HookProc proc;
        int type; // WH_MOUSE_LL or WH_KEYBOARD_LL
    };
    // A recorded event for the hooks of its type.
    struct HookEvent {
        int type;
        std::uint32_t message;
        MouseHookInfo mouse;
        KeyHookInfo key;
    };
    struct Hotkey {
        WindowHandle window;
        int id;
        KeyCode keycode;
        unsigned modifiers;
        bool noRepeat;
    };

    // The shared connection, locked for one operation; display is null without a server.
    Locked Shared();
    // The GUI thread's connection, watched once opened; null without a server.
    Display* Events();

    // The process that made the window; 0 when unknown.
    pid_t WindowProcessId(WindowHandle window);
    // The top-level client windows, managed or not, in stacking order from the bottom.
    std::vector<Window> TopLevelClients();
    // The window manager's client list; TopLevelClients when there is no list.
    std::vector<Window> ClientList();

    HookHandle InstallHook(int type, HookProc proc);
    bool RemoveHook(HookHandle hook);
    bool StartRecording();
    void StopRecording();
    void OnRecordReadable();
    static void OnRecordData(XPointer self, XRecordInterceptData* data);
    void OnRecordedEvent(const xEvent& event);
    static int OnRoundTripTimer(void* self);
    void DispatchHookEvents();

    void OnMotionReadable();
    const PointerDevice& PointerDeviceOf(Display* display, int id);

    bool GrabVariants(Display* display, const Hotkey& hotkey, bool grab);
    bool GrabEscape(Display* display, bool grab);
    void OnGrabbedButtonRelease(const XButtonEvent& event);
    void OnEventsReadable();
    void OnKeyPress(const XKeyEvent& event);
    // Whether a key event sent now would go to our grab instead of the focused window: a
    // hotkey's grab is active and its key is still down on the server.
    bool GrabTakesKeyInput(Display* shared, KeyCode sending, bool down);
    // Presses and releases the buttons of the whole notches a wheel turn makes.
    bool SendWheel(Display* display, std::int32_t& remainder, std::int32_t delta,
                   unsigned positiveButton, unsigned negativeButton);

    std::mutex sharedMutex;
    Connection shared;
    Connection events;
    Connection recordData;
    std::unique_ptr<DisplayWatch> eventsWatch;
    std::unique_ptr<DisplayWatch> recordWatch;

    XRecordContext recordContext = 0;
    unsigned roundTripTimer = 0;
    std::vector<Hook> hooks;
    HookHandle lastHook = 0;
    std::vector<HookEvent> pendingEvents;
    bool dispatching = false;

    std::vector<Hotkey> hotkeys;
    // The pointer grab of a pick, on the GUI thread's connection, and the grab of Esc with it.
    bool pointerHeld = false;
    bool escapeGrabbed = false;
    // The hold has ended while a button was down: the grab lasts to that button's release.
    bool releaseAtButtonUp = false;
    std::vector<KeyCode> heldKeys;
    // The key whose press activated a hotkey's passive grab, until its release reaches the GUI
    // thread; 0 when none. Set there, read by the threads that send keys.
    std::atomic<KeyCode> grabKey{0};
    // What the wheels turned short of a whole notch, vertical then horizontal; under the shared
    // connection's lock.
    std::int32_t wheelRemainder[2] = {};
    HotkeyReceiver hotkeyReceiver;
    InterruptHandler interruptHandler;

    // The watch of the user's pointer movements: a connection of its own that selects the raw
    // motion of the master pointers, read on the GUI thread.
    Connection motionData;
    std::unique_ptr<DisplayWatch> motionWatch;
    int xinputOpcode = 0;
    std::map<int, PointerDevice> pointerDevices;
    RawMotion rawMotion;
    UserMotionReceiver userMotion;
};

} // namespace platform::x11
