#include "platform/win32/Win32Services.h"

#include <vector>

namespace platform::win32 {

bool Win32Services::IsWindow(WindowHandle window) {
    return ::IsWindow(ToHwnd(window));
}

bool Win32Services::IsWindowVisible(WindowHandle window) {
    return ::IsWindowVisible(ToHwnd(window));
}

bool Win32Services::IsIconic(WindowHandle window) {
    return ::IsIconic(ToHwnd(window));
}

WindowHandle Win32Services::WindowFromPoint(Point screen) {
    return ToHandle(::WindowFromPoint(POINT{screen.x, screen.y}));
}

WindowHandle Win32Services::GetAncestor(WindowHandle window, unsigned flags) {
    return ToHandle(::GetAncestor(ToHwnd(window), flags));
}

bool Win32Services::IsDesktopWindow(WindowHandle window) {
    const HWND hwnd = ToHwnd(window);
    if (hwnd == nullptr) {
        return false;
    }
    if (hwnd == ::GetDesktopWindow() || hwnd == ::GetShellWindow()) {
        return true;
    }
    // The shell may draw the icons into a WorkerW behind its Progman window instead.
    wchar_t name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    return std::wstring(name) == L"WorkerW" &&
           ::FindWindowExW(hwnd, nullptr, L"SHELLDLL_DefView", nullptr) != nullptr;
}

std::string Win32Services::GetWindowTitle(WindowHandle window) {
    const int length = ::GetWindowTextLengthW(ToHwnd(window));
    if (length <= 0) {
        return {};
    }
    std::vector<wchar_t> title(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(ToHwnd(window), title.data(), length + 1);
    // The reported length may exceed what was copied; the rest would be NUL characters.
    return WideToUtf8(title.data(), copied < length ? copied : length);
}

WindowHandle Win32Services::FindWindowOfOtherProcess(const std::string& title) {
    struct Search {
        Win32Services* services;
        const std::string* title;
        HWND found;
    } search{this, &title, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (process == ::GetCurrentProcessId() || !::IsWindowVisible(window) ||
                s.services->GetWindowTitle(ToHandle(window)) != *s.title) {
                return TRUE;
            }
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return ToHandle(search.found);
}

std::vector<WindowHandle> Win32Services::ListTopLevelWindows() {
    std::vector<WindowHandle> windows;
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (process != ::GetCurrentProcessId() && ::IsWindowVisible(window)) {
                reinterpret_cast<std::vector<WindowHandle>*>(data)->push_back(ToHandle(window));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string Win32Services::GetWindowClassName(WindowHandle window) {
    wchar_t name[256] = {};
    const int length = ::GetClassNameW(ToHwnd(window), name, 256);
    return WideToUtf8(name, length);
}

bool Win32Services::ScreenToClient(WindowHandle window, Point& point) {
    POINT p{point.x, point.y};
    if (!::ScreenToClient(ToHwnd(window), &p)) {
        return false;
    }
    point = {p.x, p.y};
    return true;
}

bool Win32Services::ClientToScreen(WindowHandle window, Point& point) {
    POINT p{point.x, point.y};
    if (!::ClientToScreen(ToHwnd(window), &p)) {
        return false;
    }
    point = {p.x, p.y};
    return true;
}

bool Win32Services::GetClientRect(WindowHandle window, Rect& rect) {
    RECT r{};
    if (!::GetClientRect(ToHwnd(window), &r)) {
        return false;
    }
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

} // namespace platform::win32
