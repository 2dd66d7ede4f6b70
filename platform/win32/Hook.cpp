#include "platform/win32/GuiQueue.h"
#include "platform/win32/HookThread.h"
#include "platform/win32/Win32Services.h"

#include <algorithm>
#include <vector>

namespace platform::win32 {

namespace {

// One system hook on the hook thread serves every hook of the seam. It stamps each event, passes
// it on at once and queues it for the GUI thread, where the seam's procedures run.
struct Installed {
    HookHandle handle;
    HookProc proc;
    Clock::time_point since; // events seen earlier belong to the hooks before it
};

// GUI thread only.
std::vector<Installed> installed;
HookHandle lastHandle = 0;
HHOOK systemHook = nullptr;

bool IsInstalled(HookHandle handle) {
    return std::any_of(installed.begin(), installed.end(),
                       [&](const Installed& hook) { return hook.handle == handle; });
}

// On the GUI thread; the newest hook is called first, and a procedure may remove hooks.
void Dispatch(std::uint32_t message, const MouseHookInfo& info) {
    const std::vector<Installed> current(installed.rbegin(), installed.rend());
    for (const Installed& hook : current) {
        if (info.seen >= hook.since && IsInstalled(hook.handle)) {
            hook.proc(HC_ACTION, message, reinterpret_cast<std::intptr_t>(&info));
        }
    }
}

// On the hook thread.
LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const Clock::time_point seen = Clock::now();
        const auto& event = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        MouseHookInfo info;
        info.pt = {event.pt.x, event.pt.y};
        info.mouseData = event.mouseData;
        info.flags = event.flags;
        info.time = event.time;
        info.extraInfo = event.dwExtraInfo;
        info.seen = seen;
        const auto message = static_cast<std::uint32_t>(wParam);
        GuiThreadQueue().Post([message, info] { Dispatch(message, info); });
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

HookHandle Win32Services::InstallMouseHook(HookProc proc) {
    if (!proc) {
        return 0;
    }
    const Clock::time_point since = Clock::now();
    if (!systemHook) {
        GuiThreadQueue(); // made here, on the GUI thread, before the hook thread can post
        systemHook = SharedHookThread().Install(WH_MOUSE_LL, LowLevelMouseProc);
        if (!systemHook) {
            return 0;
        }
    }
    installed.push_back({++lastHandle, proc, since});
    return lastHandle;
}

bool Win32Services::RemoveMouseHook(HookHandle hook) {
    const auto it = std::find_if(installed.begin(), installed.end(),
                                 [&](const Installed& h) { return h.handle == hook; });
    if (it == installed.end()) {
        return false;
    }
    installed.erase(it);
    if (installed.empty()) {
        SharedHookThread().Remove(systemHook);
        systemHook = nullptr;
    }
    return true;
}

std::intptr_t Win32Services::CallNextHook(int, std::uintptr_t, std::intptr_t) {
    // The hook thread has passed the event on already, when it saw it.
    return 0;
}

} // namespace platform::win32
