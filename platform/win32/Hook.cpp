#include "platform/win32/Win32Services.h"

namespace platform::win32 {

namespace {

// The system calls a plain LowLevelMouseProc; it forwards to the seam's procedure, which gets
// a MouseHookInfo instead of the MSLLHOOKSTRUCT. Hooks run on the installing thread only, so
// these need no synchronisation.
HookProc installedProc = nullptr;
HHOOK installedHook = nullptr;

// The event being forwarded: CallNextHook hands the system's own record back to the chain.
struct ForwardedEvent {
    const MouseHookInfo* info = nullptr;
    LPARAM original = 0;
};
ForwardedEvent currentEvent;

MouseHookInfo ToHookInfo(const MSLLHOOKSTRUCT& event) {
    MouseHookInfo info;
    info.pt = {event.pt.x, event.pt.y};
    info.mouseData = event.mouseData;
    info.flags = event.flags;
    info.time = event.time;
    info.extraInfo = event.dwExtraInfo;
    return info;
}

LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION || !installedProc) {
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    const MouseHookInfo info = ToHookInfo(*reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam));
    const ForwardedEvent outer = currentEvent;
    currentEvent = {&info, lParam};
    const LRESULT result = installedProc(code, wParam, reinterpret_cast<std::intptr_t>(&info));
    currentEvent = outer;
    return result;
}

} // namespace

HookHandle Win32Services::InstallMouseHook(HookProc proc) {
    HHOOK hook =
        ::SetWindowsHookExA(WH_MOUSE_LL, LowLevelMouseProc, ::GetModuleHandleA(nullptr), 0);
    if (hook) {
        installedProc = proc;
        installedHook = hook;
    }
    return reinterpret_cast<HookHandle>(hook);
}

bool Win32Services::RemoveMouseHook(HookHandle hook) {
    HHOOK handle = reinterpret_cast<HHOOK>(hook);
    if (!::UnhookWindowsHookEx(handle)) {
        return false;
    }
    if (handle == installedHook) {
        installedHook = nullptr;
        installedProc = nullptr;
    }
    return true;
}

std::intptr_t Win32Services::CallNextHook(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (currentEvent.info && lParam == reinterpret_cast<std::intptr_t>(currentEvent.info)) {
        lParam = currentEvent.original;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace platform::win32
