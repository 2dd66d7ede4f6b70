#include "platform/win32/GuiQueue.h"
#include "platform/win32/HookThread.h"
#include "platform/win32/PointerHold.h"
#include "platform/win32/Win32Services.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace platform::win32 {

namespace {

// One system hook of each type on the hook thread serves every hook of the seam of that type. It
// stamps each event, passes it on at once and queues it for the GUI thread, where the seam's
// procedures run; both types share the queue, so mouse and key events keep their order.
struct Installed {
    HookHandle handle;
    HookProc proc;
    int type;                // WH_MOUSE_LL or WH_KEYBOARD_LL
    Clock::time_point since; // events seen earlier belong to the hooks before it
};

// GUI thread only.
std::vector<Installed> installed;
HookHandle lastHandle = 0;
HHOOK mouseHook = nullptr;
HHOOK keyboardHook = nullptr;

bool IsInstalled(HookHandle handle) {
    return std::any_of(installed.begin(), installed.end(),
                       [&](const Installed& hook) { return hook.handle == handle; });
}

HHOOK& SystemHook(int type) {
    return type == WH_KEYBOARD_LL ? keyboardHook : mouseHook;
}

// Removes the system hook of a type that no hook of the seam has any more, unless a press that
// a pick's hold took still awaits its release: only the hook can take that too.
void RemoveUnneeded(int type) {
    HHOOK& systemHook = SystemHook(type);
    const bool needed = std::any_of(installed.begin(), installed.end(),
                                    [&](const Installed& h) { return h.type == type; });
    if (systemHook && !needed && !HoldAwaitsRelease()) {
        SharedHookThread().Remove(systemHook);
        systemHook = nullptr;
    }
}

// On the GUI thread; the newest hook is called first, and a procedure may remove hooks.
template <typename Info> void Dispatch(int type, std::uint32_t message, const Info& info) {
    const std::vector<Installed> current(installed.rbegin(), installed.rend());
    for (const Installed& hook : current) {
        if (hook.type == type && info.seen >= hook.since && IsInstalled(hook.handle)) {
            hook.proc(HC_ACTION, message, reinterpret_cast<std::intptr_t>(&info));
        }
    }
    // A hook left only for a taken press goes once the release has come.
    RemoveUnneeded(WH_MOUSE_LL);
    RemoveUnneeded(WH_KEYBOARD_LL);
}

MouseHookInfo FromSystem(const MSLLHOOKSTRUCT& event) {
    MouseHookInfo info;
    info.pt = {event.pt.x, event.pt.y};
    info.mouseData = event.mouseData;
    info.flags = event.flags;
    info.time = event.time;
    info.extraInfo = event.dwExtraInfo;
    return info;
}

KeyHookInfo FromSystem(const KBDLLHOOKSTRUCT& event) {
    KeyHookInfo info;
    info.vkCode = event.vkCode;
    info.scanCode = event.scanCode;
    info.flags = event.flags;
    info.time = event.time;
    info.extraInfo = event.dwExtraInfo;
    return info;
}

// The system hook of one type, on the hook thread: stamps the event, queues it for the GUI
// thread and passes it on at once, unless a pick holds the pointer and takes it.
template <int Type, typename SystemEvent>
LRESULT CALLBACK LowLevelProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const Clock::time_point seen = Clock::now();
        const auto& event = *reinterpret_cast<const SystemEvent*>(lParam);
        auto info = FromSystem(event);
        info.seen = seen;
        const auto message = static_cast<std::uint32_t>(wParam);
        // Decided before the GUI thread can look whether a taken press still awaits its release.
        const bool taken = HoldTakes(wParam, event);
        GuiThreadQueue().Post([message, info] { Dispatch(Type, message, info); });
        if (taken) {
            return 1;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

HookHandle Install(int type, HOOKPROC systemProc, HookProc proc) {
    if (!proc) {
        return 0;
    }
    const Clock::time_point since = Clock::now();
    HHOOK& systemHook = SystemHook(type);
    if (!systemHook) {
        GuiThreadQueue(); // made here, on the GUI thread, before the hook thread can post
        systemHook = SharedHookThread().Install(type, systemProc);
        if (!systemHook) {
            return 0;
        }
    }
    installed.push_back({++lastHandle, proc, type, since});
    return lastHandle;
}

bool Remove(int type, HookHandle hook) {
    const auto it = std::find_if(installed.begin(), installed.end(), [&](const Installed& h) {
        return h.handle == hook && h.type == type;
    });
    if (it == installed.end()) {
        return false;
    }
    installed.erase(it);
    RemoveUnneeded(type);
    return true;
}

} // namespace

HookHandle Win32Services::InstallMouseHook(HookProc proc) {
    return Install(WH_MOUSE_LL, LowLevelProc<WH_MOUSE_LL, MSLLHOOKSTRUCT>, proc);
}

bool Win32Services::RemoveMouseHook(HookHandle hook) {
    return Remove(WH_MOUSE_LL, hook);
}

HookHandle Win32Services::InstallKeyboardHook(HookProc proc) {
    return Install(WH_KEYBOARD_LL, LowLevelProc<WH_KEYBOARD_LL, KBDLLHOOKSTRUCT>, proc);
}

bool Win32Services::RemoveKeyboardHook(HookHandle hook) {
    return Remove(WH_KEYBOARD_LL, hook);
}

std::optional<Clock::time_point> Win32Services::LastInputTime() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetLastInputInfo(&info)) {
        return std::nullopt;
    }
    // Both are GetTickCount ticks: the unsigned difference holds across its wrap after 49.7 days.
    const DWORD ago = ::GetTickCount() - info.dwTime;
    return Clock::now() - std::chrono::milliseconds(ago);
}

std::intptr_t Win32Services::CallNextHook(int, std::uintptr_t, std::intptr_t) {
    // The hook thread has passed the event on already, when it saw it.
    return 0;
}

} // namespace platform::win32
