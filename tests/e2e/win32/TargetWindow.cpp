// A plain Win32 window that logs every mouse and key message it receives, one line each,
// flushed, in the same format as the X11 target fixture:
//   ready <window handle>
//   press|release <button: 1 left, 2 middle, 3 right> <client x> <client y> <ms>
//   motion 0 <client x> <client y> <ms>
//   keypress|keyrelease <virtual-key code> 0 0 <ms>
// ms is the message's time stamp (GetMessageTime, tick-count milliseconds): when the system
// took the input in, which is what a recorder or a player controls. The time this window gets
// round to the message lags it by tens of ms on a loaded machine.
//   block 1|0 <block x> <block y> <ms>   (shown, hidden; ms is GetTickCount's)
// Usage: win32_target <title> <client width> <client height> [<x> <y>]
// With TARGET_SLOW_BLOCK set in the environment it answers slowly, as a page that loads: a left
// press outside the block shows a green (#20C040) block, 80 by 60 at (250, 150), 0.5 to 3 s
// later; a left press on the shown block hides it again. A middle press stalls it, or ends the
// stall: while stalled, no block shows.
#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct MouseMessage {
    UINT message;
    const char* what;
    unsigned button;
};

constexpr MouseMessage kMouseMessages[] = {
    {WM_MOUSEMOVE, "motion", 0},  {WM_LBUTTONDOWN, "press", 1}, {WM_LBUTTONUP, "release", 1},
    {WM_MBUTTONDOWN, "press", 2}, {WM_MBUTTONUP, "release", 2}, {WM_RBUTTONDOWN, "press", 3},
    {WM_RBUTTONUP, "release", 3},
};

constexpr RECT kBlock = {250, 150, 330, 210};
constexpr UINT_PTR kBlockTimer = 1;

// The slow block, when asked for: whether it shows, and whether it is due to.
struct SlowBlock {
    bool enabled = false;
    bool shown = false;
    bool due = false;
    bool stalled = false;
};
SlowBlock g_block;

void ShowBlock(HWND window, bool shown) {
    g_block.shown = shown;
    g_block.due = false;
    InvalidateRect(window, &kBlock, TRUE);
    std::printf("block %d %ld %ld %lu\n", shown ? 1 : 0, kBlock.left, kBlock.top,
                static_cast<unsigned long>(GetTickCount()));
    std::fflush(stdout);
}

void OnBlockPress(HWND window, POINT point) {
    const bool inBlock = PtInRect(&kBlock, point) != FALSE;
    if (g_block.shown && inBlock) {
        ShowBlock(window, false);
    } else if (!g_block.shown && !g_block.due && !g_block.stalled && !inBlock) {
        g_block.due = true;
        SetTimer(window, kBlockTimer, 500 + std::rand() % 2501, nullptr);
    }
}

void PaintBlock(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (g_block.shown) {
        HBRUSH green = CreateSolidBrush(RGB(0x20, 0xC0, 0x40));
        FillRect(dc, &kBlock, green);
        DeleteObject(green);
    }
    EndPaint(window, &paint);
}

const char* KeyMessageName(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return "keypress";
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return "keyrelease";
    default:
        return nullptr;
    }
}

// The X button a wheel or side-button message stands for, as the X11 fixture logs it: 4 and 5
// up and down, 6 and 7 left and right, 8 and 9 the side buttons; 0 for other messages.
unsigned XButtonOf(UINT message, WPARAM wParam) {
    const int high = GET_WHEEL_DELTA_WPARAM(wParam);
    switch (message) {
    case WM_MOUSEWHEEL:
        return high > 0 ? 4 : 5;
    case WM_MOUSEHWHEEL:
        return high > 0 ? 7 : 6;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? 8 : 9;
    default:
        return 0;
    }
}

// The side buttons carry a client point. Wheel messages should carry a screen point, but Wine
// gives WM_MOUSEHWHEEL a client one: the cursor's screen point when the message was sent is
// the same everywhere.
bool LogWheelOrSideButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const unsigned button = XButtonOf(message, wParam);
    if (button == 0) {
        return false;
    }
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
        const DWORD sent = GetMessagePos();
        point = {GET_X_LPARAM(sent), GET_Y_LPARAM(sent)};
        ScreenToClient(window, &point);
    }
    std::printf("%s %u %ld %ld %lu\n", message == WM_XBUTTONUP ? "release" : "press", button,
                point.x, point.y, static_cast<unsigned long>(GetMessageTime()));
    std::fflush(stdout);
    return true;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LogWheelOrSideButton(window, message, wParam, lParam)) {
        return message == WM_XBUTTONDOWN || message == WM_XBUTTONUP ? TRUE : 0;
    }
    if (const char* what = KeyMessageName(message)) {
        std::printf("%s %u 0 0 %lu\n", what, static_cast<unsigned>(wParam),
                    static_cast<unsigned long>(GetMessageTime()));
        std::fflush(stdout);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    for (const MouseMessage& m : kMouseMessages) {
        if (m.message == message) {
            std::printf("%s %u %d %d %lu\n", m.what, m.button, GET_X_LPARAM(lParam),
                        GET_Y_LPARAM(lParam), static_cast<unsigned long>(GetMessageTime()));
            std::fflush(stdout);
            if (g_block.enabled && message == WM_LBUTTONDOWN) {
                OnBlockPress(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            if (g_block.enabled && message == WM_MBUTTONDOWN) {
                g_block.stalled = !g_block.stalled;
                g_block.due = false;
                KillTimer(window, kBlockTimer);
            }
            return 0;
        }
    }
    if (message == WM_TIMER && wParam == kBlockTimer) {
        KillTimer(window, kBlockTimer);
        ShowBlock(window, true);
        return 0;
    }
    if (message == WM_PAINT) {
        PaintBlock(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateTarget(const wchar_t* title, int width, int height, int x, int y) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TapwrightTarget";
    RegisterClassW(&wc);
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowW(wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, x, y,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: win32_target <title> <width> <height> [<x> <y>]\n");
        return 2;
    }
    g_block.enabled = _wgetenv(L"TARGET_SLOW_BLOCK") != nullptr;
    std::srand(GetTickCount());
    const int x = argc == 6 ? _wtoi(argv[4]) : CW_USEDEFAULT;
    const int y = argc == 6 ? _wtoi(argv[5]) : CW_USEDEFAULT;
    HWND window = CreateTarget(argv[1], _wtoi(argv[2]), _wtoi(argv[3]), x, y);
    if (!window) {
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    std::printf("ready %llu\n",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
