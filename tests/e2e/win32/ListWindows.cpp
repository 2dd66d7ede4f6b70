// Lists windows as a person's inspection tools see them, for the end-to-end scenario.
//   list_windows.exe top              visible top-level windows
//   list_windows.exe children <hwnd>  all child windows of one window
//   list_windows.exe client <hwnd>    the client area's origin and size in screen coordinates
//   list_windows.exe foreground       the foreground window, when there is one
//   list_windows.exe textwidths <hwnd>  each child window's text width in its own font
// One window a line, tab-separated: hwnd, process id, class, left top right bottom, visible,
// style (hex), checked (buttons), parent hwnd (the desktop's for a top-level window), text, then
// for combo boxes the selected index and the items.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    // Tabs and line breaks would split a record.
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

std::string WindowText(HWND window) {
    wchar_t buffer[1024] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return Utf8(buffer);
}

std::string Hex(LONG value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(value));
    return buffer;
}

std::string ClassName(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return Utf8(buffer);
}

// wxChoice is a native drop-down list: its entries are not windows, so they are asked for.
std::string ComboItems(HWND window) {
    LRESULT count = SendMessageW(window, CB_GETCOUNT, 0, 0);
    std::string out = "\t" + std::to_string(SendMessageW(window, CB_GETCURSEL, 0, 0));
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t buffer[1024] = {};
        if (SendMessageW(window, CB_GETLBTEXTLEN, i, 0) < 1024) {
            SendMessageW(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
        }
        out += "\t" + Utf8(buffer);
    }
    return out;
}

BOOL CALLBACK Print(HWND window, LPARAM topLevelOnly) {
    if (topLevelOnly && !IsWindowVisible(window)) {
        return TRUE;
    }
    RECT r = {};
    GetWindowRect(window, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::string className = ClassName(window);
    LRESULT checked = className == "Button" ? SendMessageW(window, BM_GETCHECK, 0, 0) : 0;
    std::string line = std::to_string(reinterpret_cast<UINT_PTR>(window)) + "\t" +
                       std::to_string(pid) + "\t" + className + "\t" + std::to_string(r.left) +
                       " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                       std::to_string(r.bottom) + "\t" + (IsWindowVisible(window) ? "1" : "0") +
                       "\t" + Hex(GetWindowLongW(window, GWL_STYLE)) + "\t" +
                       std::to_string(checked) + "\t" +
                       std::to_string(reinterpret_cast<UINT_PTR>(GetAncestor(window, GA_PARENT))) +
                       "\t" + WindowText(window);
    if (className == "ComboBox") {
        line += ComboItems(window);
    }
    std::printf("%s\n", line.c_str());
    return TRUE;
}

// One line a child: hwnd, then the width in pixels of its text in the font it draws with.
BOOL CALLBACK PrintTextWidth(HWND window, LPARAM) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    // A text of several lines is as wide as its widest line.
    LONG widest = 0;
    for (const wchar_t* line = text; *line != L'\0';) {
        const wchar_t* end = std::wcschr(line, L'\n');
        const int length = static_cast<int>(end ? end - line : std::wcslen(line));
        SIZE size = {};
        GetTextExtentPoint32W(dc, line, length, &size);
        widest = std::max(widest, size.cx);
        line = end ? end + 1 : line + length;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    std::printf("%llu\t%ld\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                widest);
    return TRUE;
}

HWND ParseHandle(const char* text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text, nullptr, 0)));
}

int PrintClient(HWND window) {
    RECT client = {};
    POINT origin = {0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
        return 1;
    }
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "top" && argc == 2) {
        EnumWindows(Print, 1);
        return 0;
    }
    if (command == "children" && argc == 3) {
        EnumChildWindows(ParseHandle(argv[2]), Print, 0);
        return 0;
    }
    if (command == "textwidths" && argc == 3) {
        EnumChildWindows(ParseHandle(argv[2]), PrintTextWidth, 0);
        return 0;
    }
    if (command == "client" && argc == 3) {
        return PrintClient(ParseHandle(argv[2]));
    }
    if (command == "foreground" && argc == 2) {
        HWND foreground = GetForegroundWindow();
        return foreground ? !Print(foreground, 0) : 0;
    }
    std::fprintf(stderr,
                 "usage: list_windows top | children <hwnd> | client <hwnd> | foreground\n");
    return 2;
}
