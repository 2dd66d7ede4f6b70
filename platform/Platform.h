#pragma once

// The one seam between the program and the operating system. Every value named after a
// Windows constant keeps its Windows value on every platform: these values are stored in
// files and exchanged between the parts of the program.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A native top-level or child window: an HWND on Windows, an X window id on X11.
using WindowHandle = std::uintptr_t;
// An installed low-level mouse hook; 0 is none.
using HookHandle = std::uintptr_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

using Clock = std::chrono::steady_clock;

// The low-level mouse event record (MSLLHOOKSTRUCT): pt in screen coordinates. `seen` is when
// the system observed the event, on Clock: the procedure may run later, behind a busy GUI thread.
struct MouseHookInfo {
    Point pt;
    std::uint32_t mouseData = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
    Clock::time_point seen{};
};

// The low-level keyboard event record (KBDLLHOOKSTRUCT): the key's virtual-key code, left and
// right modifiers told apart (VK_LSHIFT...). `seen` as in MouseHookInfo.
struct KeyHookInfo {
    std::uint32_t vkCode = 0;
    std::uint32_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
    Clock::time_point seen{};
};

// Hook procedure: code, message (wParam) and a MouseHookInfo* or KeyHookInfo* (lParam).
using HookProc = std::intptr_t (*)(int code, std::uintptr_t wParam, std::intptr_t lParam);

constexpr int HC_ACTION = 0;
constexpr int WH_KEYBOARD_LL = 13;
constexpr int WH_MOUSE_LL = 14;

// MouseHookInfo flags.
constexpr std::uint32_t LLMHF_INJECTED = 0x01;

// KeyHookInfo flags.
constexpr std::uint32_t LLKHF_EXTENDED = 0x01;
constexpr std::uint32_t LLKHF_INJECTED = 0x10;
constexpr std::uint32_t LLKHF_UP = 0x80;

// Messages.
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr std::uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr std::uint32_t WM_XBUTTONUP = 0x020C;
constexpr std::uint32_t WM_MOUSEHWHEEL = 0x020E;
constexpr std::uint32_t WM_HOTKEY = 0x0312;

// Window queries and activation.
constexpr unsigned GA_ROOT = 2;
constexpr int SW_RESTORE = 9;

// Synthetic mouse input flags.
constexpr std::uint32_t MOUSEEVENTF_MOVE = 0x0001;
constexpr std::uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
constexpr std::uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
constexpr std::uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
constexpr std::uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;
constexpr std::uint32_t MOUSEEVENTF_MIDDLEDOWN = 0x0020;
constexpr std::uint32_t MOUSEEVENTF_MIDDLEUP = 0x0040;
constexpr std::uint32_t MOUSEEVENTF_XDOWN = 0x0080;
constexpr std::uint32_t MOUSEEVENTF_XUP = 0x0100;
constexpr std::uint32_t MOUSEEVENTF_WHEEL = 0x0800;
constexpr std::uint32_t MOUSEEVENTF_HWHEEL = 0x01000;
// mouseData of a wheel turn by one notch, and of the X buttons.
constexpr std::int32_t WHEEL_DELTA = 120;
constexpr std::int32_t XBUTTON1 = 0x0001;
constexpr std::int32_t XBUTTON2 = 0x0002;
constexpr std::uint32_t MOUSEEVENTF_VIRTUALDESK = 0x4000;
constexpr std::uint32_t MOUSEEVENTF_ABSOLUTE = 0x8000;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;

// Hotkey modifier bits.
constexpr std::uint32_t MOD_ALT = 0x0001;
constexpr std::uint32_t MOD_CONTROL = 0x0002;
constexpr std::uint32_t MOD_SHIFT = 0x0004;
constexpr std::uint32_t MOD_WIN = 0x0008;
constexpr std::uint32_t MOD_NOREPEAT = 0x4000;

// Synthetic key input flags.
constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;

// Thread priorities, relative to the process's.
constexpr int THREAD_PRIORITY_HIGHEST = 2;

// Virtual keys (letters and digits are their ASCII codes).
constexpr std::uint32_t VK_BACK = 0x08;
constexpr std::uint32_t VK_TAB = 0x09;
constexpr std::uint32_t VK_RETURN = 0x0D;
constexpr std::uint32_t VK_SHIFT = 0x10;
constexpr std::uint32_t VK_CONTROL = 0x11;
constexpr std::uint32_t VK_MENU = 0x12;
constexpr std::uint32_t VK_PAUSE = 0x13;
constexpr std::uint32_t VK_CAPITAL = 0x14;
constexpr std::uint32_t VK_ESCAPE = 0x1B;
constexpr std::uint32_t VK_SPACE = 0x20;
constexpr std::uint32_t VK_PRIOR = 0x21;
constexpr std::uint32_t VK_NEXT = 0x22;
constexpr std::uint32_t VK_END = 0x23;
constexpr std::uint32_t VK_HOME = 0x24;
constexpr std::uint32_t VK_LEFT = 0x25;
constexpr std::uint32_t VK_UP = 0x26;
constexpr std::uint32_t VK_RIGHT = 0x27;
constexpr std::uint32_t VK_DOWN = 0x28;
constexpr std::uint32_t VK_SNAPSHOT = 0x2C;
constexpr std::uint32_t VK_INSERT = 0x2D;
constexpr std::uint32_t VK_DELETE = 0x2E;
constexpr std::uint32_t VK_LWIN = 0x5B;
constexpr std::uint32_t VK_RWIN = 0x5C;
constexpr std::uint32_t VK_APPS = 0x5D;
constexpr std::uint32_t VK_NUMPAD0 = 0x60;
constexpr std::uint32_t VK_NUMPAD9 = 0x69;
constexpr std::uint32_t VK_MULTIPLY = 0x6A;
constexpr std::uint32_t VK_ADD = 0x6B;
constexpr std::uint32_t VK_SUBTRACT = 0x6D;
constexpr std::uint32_t VK_DECIMAL = 0x6E;
constexpr std::uint32_t VK_DIVIDE = 0x6F;
constexpr std::uint32_t VK_F1 = 0x70;
constexpr std::uint32_t VK_F24 = 0x87;
constexpr std::uint32_t VK_NUMLOCK = 0x90;
constexpr std::uint32_t VK_SCROLL = 0x91;
constexpr std::uint32_t VK_LSHIFT = 0xA0;
constexpr std::uint32_t VK_RSHIFT = 0xA1;
constexpr std::uint32_t VK_LCONTROL = 0xA2;
constexpr std::uint32_t VK_RCONTROL = 0xA3;
constexpr std::uint32_t VK_LMENU = 0xA4;
constexpr std::uint32_t VK_RMENU = 0xA5;
constexpr std::uint32_t VK_OEM_1 = 0xBA;      // ;:
constexpr std::uint32_t VK_OEM_PLUS = 0xBB;   // =+
constexpr std::uint32_t VK_OEM_COMMA = 0xBC;  // ,<
constexpr std::uint32_t VK_OEM_MINUS = 0xBD;  // -_
constexpr std::uint32_t VK_OEM_PERIOD = 0xBE; // .>
constexpr std::uint32_t VK_OEM_2 = 0xBF;      // /?
constexpr std::uint32_t VK_OEM_3 = 0xC0;      // `~
constexpr std::uint32_t VK_OEM_4 = 0xDB;      // [{
constexpr std::uint32_t VK_OEM_5 = 0xDC;      // \|
constexpr std::uint32_t VK_OEM_6 = 0xDD;      // ]}
constexpr std::uint32_t VK_OEM_7 = 0xDE;      // '"
constexpr std::uint32_t VK_OEM_102 = 0xE2;    // the key left of Z on ISO keyboards

constexpr std::uint32_t MAPVK_VK_TO_VSC = 0;
// As MAPVK_VK_TO_VSC, with 0xE0 in bits 8 to 15 for an extended key.
constexpr std::uint32_t MAPVK_VK_TO_VSC_EX = 4;
// The prefix of an extended key's scan code (arrows, AltGr, the right Ctrl...).
constexpr std::uint32_t kExtendedScanCode = 0xE000;

// A wait of one thread to an absolute deadline that another thread can cut short.
class Waiter {
public:
    virtual ~Waiter() = default;

    // Blocks until `deadline` on the clock of Services::Now: true once it has come, false when
    // woken first. A Wake while nobody waits cuts the next wait short instead.
    virtual bool WaitUntil(Clock::time_point deadline) = 0;
    // Ends the current or the next wait at once. Callable from any thread.
    virtual void Wake() = 0;
};

// Receives a system-wide hotkey (WM_HOTKEY) on the GUI thread: the window it is bound to and
// its identifier.
using HotkeyReceiver = std::function<void(WindowHandle window, int id)>;

// Gets, on the GUI thread, a movement of the pointer that the user made by hand: how far it went
// across and down, in pixels of the screen.
using UserMotionReceiver = std::function<void(double dx, double dy)>;

// Gets, on the GUI thread, a request from outside to end the program, as the exit status a
// shell expects for it: 130 for an interrupt (Ctrl+C), 143 for a termination (SIGTERM, or the
// console window closed).
using InterruptHandler = std::function<void(int exitCode)>;

// A picture of 8-bit RGBA pixels, rows from the top, four bytes a pixel, alpha not
// premultiplied: 0 is clear, 255 opaque.
struct RgbaPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture shown over another window's client area: above every window, never activated, and
// taking no input, so that a click on it reaches the window under it. It follows the window as
// it moves, and hides while the window is minimised or once it is gone. Lives on the GUI thread.
class Overlay {
public:
    virtual ~Overlay() = default;

    // Shows the picture with its top-left corner on the client area's, in place of the one
    // shown; false when the system cannot show it.
    virtual bool Show(WindowHandle window, const RgbaPicture& picture) = 0;
    virtual void Hide() = 0;
};

// The operating-system services the program uses, gathered by service. The real backends
// live in platform/win32 and platform/x11; tests may substitute a scripted fake.
class Services {
public:
    virtual ~Services() = default;

    // Low-level mouse hook. The procedure runs on the GUI thread, which installed it, while that
    // thread runs its event loop; events arrive in order, each stamped when it was seen, and
    // have already been passed on to the rest of the desktop, or taken by a held pointer.
    virtual HookHandle InstallMouseHook(HookProc proc) = 0;
    virtual bool RemoveMouseHook(HookHandle hook) = 0;
    virtual std::intptr_t CallNextHook(int code, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // Low-level keyboard hook (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP with a
    // KeyHookInfo), run like the mouse hook and in order with its events.
    virtual HookHandle InstallKeyboardHook(HookProc proc) = 0;
    virtual bool RemoveKeyboardHook(HookHandle hook) = 0;
    // Picking a window with the next click. While the pointer is held, no button press or
    // release, no wheel turn and no press of Esc reaches any window, the hooks still get them, and
    // the cursor is a crosshair where the system lets a program set it over other programs'
    // windows (X11; Windows keeps their own cursors). A button or Esc pressed while held stays
    // taken up to its release, also when the hold ends first, so that no window gets half a
    // click. On Windows the installed low-level hooks do the taking. False when the system
    // refused, as when another program holds the pointer.
    virtual bool HoldPointer() = 0;
    virtual void ReleasePointer() = 0;
    // When the system last took mouse or keyboard input, synthetic input included
    // (GetLastInputInfo), on Clock: input that the installed hooks did not see shows that the
    // system dropped them. Nothing where the system does not tell (X11).
    virtual std::optional<Clock::time_point> LastInputTime() = 0;
    // Watches the pointer for movements by the user's own devices, never for synthetic input: on
    // Windows the mouse input without LLMHF_INJECTED, on X11 the raw motion of every device but
    // the XTEST ones, which carry what programs send (this one's playback too). An empty
    // receiver ends the watch. False when the system cannot tell the two apart.
    virtual bool WatchUserMotion(UserMotionReceiver receiver) = 0;

    // Window queries. Texts are UTF-8; "" when unknown.
    virtual bool IsWindow(WindowHandle window) = 0;
    virtual bool IsWindowVisible(WindowHandle window) = 0;
    virtual bool IsIconic(WindowHandle window) = 0;
    virtual WindowHandle WindowFromPoint(Point screen) = 0;
    virtual WindowHandle GetAncestor(WindowHandle window, unsigned flags) = 0;
    // Whether the window is the desktop behind every other: the root window on X11; on Windows
    // the desktop window and the shell's windows that draw the desktop (Progman, WorkerW).
    virtual bool IsDesktopWindow(WindowHandle window) = 0;
    virtual std::string GetWindowTitle(WindowHandle window) = 0;
    virtual std::string GetWindowClassName(WindowHandle window) = 0;
    virtual bool ScreenToClient(WindowHandle window, Point& point) = 0;
    virtual bool ClientToScreen(WindowHandle window, Point& point) = 0;
    virtual bool GetClientRect(WindowHandle window, Rect& rect) = 0;

    // The pixels that the window's client area shows in `area` (client coordinates, inside the
    // client area), as 8-bit RGB rows from the top, three bytes a pixel. Callable from any
    // thread. False where the system cannot read them: a window gone, minimised or not mapped,
    // and on X11 without a compositor any part that another window covers shows that window.
    virtual bool CaptureClientArea(WindowHandle window, const Rect& area,
                                   std::vector<std::uint8_t>& rgb) = 0;

    // A new overlay, hidden; null where the system cannot show one (no display).
    virtual std::unique_ptr<Overlay> CreateOverlay() = 0;

    // Processes: base name (with extension) of the main module of the window's process.
    virtual std::string GetWindowProcessName(WindowHandle window) = 0;
    // Whether the window's process runs at a higher integrity level than this one, as a program
    // started as administrator does: Windows drops the input sent to it without an error. A
    // process whose level cannot be read counts as higher; a window that is gone does not.
    // Always false on X11, which has no such levels.
    virtual bool RunsAtHigherIntegrity(WindowHandle window) = 0;

    // Activation. GetForegroundWindow is the top-level window the system has activated (under
    // an X window manager, the one it announces as active), 0 when there is none.
    virtual WindowHandle GetForegroundWindow() = 0;
    virtual bool ShowWindow(WindowHandle window, int command) = 0;
    virtual bool SetForegroundWindow(WindowHandle window) = 0;
    virtual bool SetActiveWindow(WindowHandle window) = 0;
    virtual bool SetFocus(WindowHandle window) = 0;
    // How long after GetForegroundWindow names a window the system may still be at work on its
    // activation and hold back the clicks on it: an X window manager that takes each click on a
    // client first, to focus and raise it, passes it on only once it has raised the window,
    // redrawn the frames and handed the focus over. Zero where an activation is done once it is
    // announced.
    virtual Clock::duration ActivationSettleTime() = 0;
    // The first top-level window, shown or minimised, with exactly this title that belongs to
    // another process; 0 when there is none.
    virtual WindowHandle FindWindowOfOtherProcess(const std::string& title) = 0;
    // The top-level windows of other processes, shown or minimised: on Windows in z-order from
    // the top, on X11 the window manager's client list (without one, the root's children from
    // the bottom). The program's own windows are never listed.
    virtual std::vector<WindowHandle> ListTopLevelWindows() = 0;

    // Synthetic input. SendMouseInput takes one mouse INPUT record's dx, dy, flags and
    // mouseData (the wheel's delta, or XBUTTON1/XBUTTON2); false when the system did not insert
    // it (refused, or blocked as input to a more privileged process). X11 turns wheel deltas
    // into whole notches and carries the remainder to the next one of the same wheel.
    virtual bool SetCursorPos(Point screen) = 0;
    virtual bool SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                std::int32_t mouseData = 0) = 0;
    virtual int GetSystemMetrics(int index) = 0;
    // Readies the calling thread to send input, so that its first SetCursorPos or SendMouseInput
    // goes out as fast as the later ones: Wine opens a thread's own X connection on its first
    // input call (40 ms measured), X11 asks for the XTEST extension on the first request.
    virtual void PrepareInput() = 0;
    // A press or release of the key with this virtual-key code, as the focused window gets it;
    // false when the system did not insert it. A known scan code (MAPVK_VK_TO_VSC_EX's form,
    // not 0) says where the key lies, so that the key at that place is pressed whatever the
    // layout. A code that no key produces sends nothing. Where a hotkey's key takes every key
    // event while it is down (X11), the call waits, a few seconds at most, until that key is up.
    virtual bool SendKeyInput(std::uint32_t vk, std::uint32_t scanCode, bool down) = 0;

    // System-wide hotkeys, bound to a window. WM_HOTKEY reaches the window procedure on
    // Windows; elsewhere, and for the HotkeyWindow, the receiver set here gets it on the GUI
    // thread.
    virtual bool RegisterHotKey(WindowHandle window, int id, std::uint32_t mods,
                                std::uint32_t vk) = 0;
    virtual bool UnregisterHotKey(WindowHandle window, int id) = 0;
    virtual void SetHotkeyReceiver(HotkeyReceiver receiver) = 0;
    // A window of the calling thread that is never shown, for hotkeys without a main window:
    // on every platform the receiver gets the hotkeys bound to it. Made on the first call, on
    // the GUI thread; 0 when it cannot be made.
    virtual WindowHandle HotkeyWindow() = 0;
    // Requests to end the program, caught from the first call on; an empty handler lets them
    // end it as the system does.
    virtual void SetInterruptHandler(InterruptHandler handler) = 0;

    // Key names: MapVirtualKeyW and GetKeyNameTextW; "" when no name is known.
    virtual std::uint32_t MapVirtualKey(std::uint32_t code, std::uint32_t mapType) = 0;
    virtual std::string GetKeyNameText(std::int32_t keyParam) = 0;

    // Threads and time: the monotonic clock and sleeping of the calling thread. A waiter waits
    // with the finest resolution the system offers while it exists; it may raise the system's
    // timer resolution for that long.
    virtual Clock::time_point Now() = 0;
    virtual void SleepUntil(Clock::time_point deadline) = 0;
    // Gives the processor to another thread that is ready to run, if any, and returns at once
    // otherwise: a wait that watches the clock closely yields with it between looks.
    virtual void SwitchToThread() = 0;
    // Sets the calling thread's priority (THREAD_PRIORITY_*) as far as the system grants it
    // without privileges; false when it could not be set in full.
    virtual bool SetThreadPriority(int priority) = 0;
    virtual std::unique_ptr<Waiter> CreateWaiter() = 0;
};

// The real services of this platform. The object lives for the whole process.
Services& System();

// The user's roaming application-data folder: FOLDERID_RoamingAppData on Windows,
// $XDG_CONFIG_HOME or ~/.config on X11. Throws std::filesystem::filesystem_error naming the
// cause when it cannot be determined.
std::filesystem::path RoamingAppDataFolder();

// Files: what the standard library does not offer for a durable atomic replacement.
// CreateNewFile makes an empty file only where nothing is yet, in one step that no other writer
// can share; false when something is there or the file cannot be made. FlushFile writes a closed
// file's content through to stable storage; FlushFolder makes a rename inside the folder durable
// (nothing to do where the system needs no such step); ReplaceFile renames `from` onto `to` in one
// step, replacing an existing `to`.
bool CreateNewFile(const std::filesystem::path& file);
bool FlushFile(const std::filesystem::path& file);
bool FlushFolder(const std::filesystem::path& folder);
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Declares the process per-monitor DPI aware (version 2) where that means something.
// Returns whether the system accepted it.
bool SetPerMonitorDpiAwareness();

// Writes UTF-8 text to the standard output, or to the standard error. A Windows program has no
// console of its own, so there the text goes to a redirected handle (as UTF-8 bytes) or to the
// console of the program that started it (as Unicode, whatever its code page).
void WriteConsoleText(const std::string& text, bool toError);

// Whether the desktop session is a Wayland one, where this program runs through XWayland and
// reaches only X11 windows. Always false on Windows.
bool IsWaylandSession();

// Readies the window toolkit's start for this platform: on X11 the toolkit must use its X11
// backend, also in a Wayland session, since the hotkeys, the picking and the target windows
// are X11's. Called before the toolkit starts; what stops it from starting, "" when nothing.
std::string PrepareToolkit();

} // namespace platform
