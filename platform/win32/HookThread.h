#pragma once

// The thread of the low-level hooks. The system calls such a hook on the thread that installed
// it, waits for it, and silently removes a hook that does not return within its time-out (about
// a second), so the hooks must not share a thread with a GUI that can be busy. This thread does
// nothing but pump its messages; it runs while at least one hook is installed on it, of any
// low-level type.

#include "platform/win32/Win32.h"

#include <functional>
#include <future>
#include <thread>

namespace platform::win32 {

class HookThread {
public:
    HookThread() = default;
    ~HookThread();
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;

    // Installs a low-level hook (WH_MOUSE_LL, WH_KEYBOARD_LL) on the thread, starting the thread
    // when needed; null on failure. `proc` runs on the thread and must hand its work elsewhere.
    HHOOK Install(int type, HOOKPROC proc);
    // Removes a hook installed here, also one the system has removed already (false then); the
    // thread ends with its last hook.
    bool Remove(HHOOK hook);

private:
    bool Start();
    void Stop();
    void Run(std::promise<HWND>& ready);
    // Runs `call` on the thread and waits for it.
    void RunOnThread(const std::function<void()>& call);
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::thread thread;
    HWND control = nullptr; // the thread's message-only window, which takes the calls
    int hooks = 0;
};

// The process's one hook thread, shared by all its low-level hooks.
HookThread& SharedHookThread();

} // namespace platform::win32
