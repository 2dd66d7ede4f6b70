#include "TestWindow.h"

#include <windowsx.h>

namespace win32test {

namespace {

const wchar_t* const kClassName = L"TapwrightTestWindow";

void RegisterClassOnce(WNDPROC proc) {
    static const bool registered = [proc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = proc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

bool IsLogged(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_HOTKEY;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

} // namespace

TestWindow::TestWindow(const std::wstring& title, int x, int y, int clientWidth, int clientHeight) {
    RegisterClassOnce(Proc);
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRect(&frame, style, FALSE);
    hwnd = ::CreateWindowExW(0, kClassName, title.c_str(), style, x, y, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), this);
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(hwnd);
    ::SetForegroundWindow(hwnd);
    Pump(std::chrono::milliseconds(100));
}

TestWindow::~TestWindow() {
    if (::IsWindow(hwnd)) {
        ::DestroyWindow(hwnd);
    }
}

bool TestWindow::Saw(UINT message) const {
    for (const auto& entry : log) {
        if (entry.message == message) {
            return true;
        }
    }
    return false;
}

POINT TestWindow::ToScreen(POINT client) const {
    ::ClientToScreen(hwnd, &client);
    return client;
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && IsLogged(message)) {
        self->log.push_back({message, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
    }
    if (self && IsKeyMessage(message)) {
        self->keyLog.push_back({message, wParam, {}, lParam});
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()),
                                    QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

void Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

void TapKey(WORD vk) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = vk;
        key.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

namespace {

template <typename Info, std::uint32_t Injected, platform::HookProc Proc>
std::intptr_t ByHand(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    Info info = *reinterpret_cast<const Info*>(lParam);
    info.flags &= ~Injected;
    return Proc(code, wParam, reinterpret_cast<std::intptr_t>(&info));
}

} // namespace

AsIfByHand::AsIfByHand(const Recorder& recorder) {
    platform::Services& services = platform::System();
    if (recorder.hook != 0) {
        mouse = services.InstallMouseHook(
            ByHand<platform::MouseHookInfo, LLMHF_INJECTED, &Recorder::MouseProc>);
    }
    if (recorder.keyboardHook != 0) {
        keys = services.InstallKeyboardHook(
            ByHand<platform::KeyHookInfo, LLKHF_INJECTED, &Recorder::KeyboardProc>);
    }
}

AsIfByHand::~AsIfByHand() {
    platform::Services& services = platform::System();
    if (mouse != 0) {
        services.RemoveMouseHook(mouse);
    }
    if (keys != 0) {
        services.RemoveKeyboardHook(keys);
    }
}

} // namespace win32test
