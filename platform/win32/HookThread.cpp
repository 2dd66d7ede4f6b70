#include "platform/win32/HookThread.h"

#include "platform/win32/MessageWindow.h"

namespace platform::win32 {

namespace {

constexpr UINT kRunMessage = WM_APP;

} // namespace

HookThread::~HookThread() {
    // Hooks still installed end with their thread.
    if (thread.joinable()) {
        Stop();
    }
}

HHOOK HookThread::Install(int type, HOOKPROC proc) {
    if (!thread.joinable() && !Start()) {
        return nullptr;
    }
    HHOOK hook = nullptr;
    RunOnThread([&] { hook = ::SetWindowsHookExA(type, proc, ::GetModuleHandleA(nullptr), 0); });
    if (hook) {
        ++hooks;
    } else if (hooks == 0) {
        Stop();
    }
    return hook;
}

bool HookThread::Remove(HHOOK hook) {
    if (!thread.joinable() || !hook) {
        return false;
    }
    bool removed = false;
    RunOnThread([&] { removed = ::UnhookWindowsHookEx(hook); });
    // A hook that does not answer in time is removed by the system itself, and then fails to
    // unhook: it is gone all the same.
    if (--hooks == 0) {
        Stop();
    }
    return removed;
}

bool HookThread::Start() {
    std::promise<HWND> ready;
    std::future<HWND> window = ready.get_future();
    thread = std::thread([this, &ready] { Run(ready); });
    control = window.get();
    if (!control) {
        thread.join();
        return false;
    }
    return true;
}

void HookThread::Stop() {
    RunOnThread([] { ::PostQuitMessage(0); });
    thread.join();
    control = nullptr;
}

void HookThread::Run(std::promise<HWND>& ready) {
    const HWND window = CreateMessageWindow(L"TapwrightHookThread", ControlProc);
    ready.set_value(window);
    if (!window) {
        return;
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&message);
    }
    ::DestroyWindow(window);
}

void HookThread::RunOnThread(const std::function<void()>& call) {
    ::SendMessageW(control, kRunMessage, 0, reinterpret_cast<LPARAM>(&call));
}

LRESULT CALLBACK HookThread::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunMessage) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 0;
}

HookThread& SharedHookThread() {
    static HookThread hookThread;
    return hookThread;
}

} // namespace platform::win32
