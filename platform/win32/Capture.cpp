#include "platform/win32/Win32.h"
#include "platform/win32/Win32Services.h"

namespace platform::win32 {

namespace {

constexpr UINT kPrintClientOnly = 0x1;        // PW_CLIENTONLY
constexpr UINT kPrintRenderFullContent = 0x2; // PW_RENDERFULLCONTENT, for DirectComposition

// A 32-bit top-down bitmap selected into a memory DC of its own.
class Canvas {
public:
    Canvas(int width, int height) : width(width), dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dc && bitmap) {
            previous = SelectObject(dc, bitmap);
        }
    }
    ~Canvas() {
        if (previous) {
            SelectObject(dc, previous);
        }
        if (bitmap) {
            DeleteObject(bitmap);
        }
        if (dc) {
            DeleteDC(dc);
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ready() const { return previous != nullptr && bits != nullptr; }
    HDC Dc() const { return dc; }

    // The pixels of `area` of the canvas as RGB, once GDI has drawn into it.
    void Copy(const Rect& area, std::vector<std::uint8_t>& rgb) const {
        GdiFlush();
        rgb.clear();
        const auto* pixels = static_cast<const std::uint8_t*>(bits);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const std::uint8_t* bgra = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
                rgb.insert(rgb.end(), {bgra[2], bgra[1], bgra[0]});
            }
        }
    }

private:
    int width;
    HDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
};

// Whether the corners and the centre of the area show the window or a window of its own: a
// copy from the window's DC then holds its own pixels.
bool InView(HWND window, const Rect& area) {
    const HWND top = GetAncestor(window, GA_ROOT);
    const POINT points[] = {{area.left, area.top},
                            {area.right - 1, area.top},
                            {area.left, area.bottom - 1},
                            {area.right - 1, area.bottom - 1},
                            {(area.left + area.right) / 2, (area.top + area.bottom) / 2}};
    for (POINT point : points) {
        ClientToScreen(window, &point);
        if (GetAncestor(WindowFromPoint(point), GA_ROOT) != top) {
            return false;
        }
    }
    return true;
}

bool CopyFromScreen(HWND window, const Rect& area, std::vector<std::uint8_t>& rgb) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    Canvas canvas(width, height);
    HDC source = GetDC(window);
    const bool copied =
        canvas.Ready() && source &&
        BitBlt(canvas.Dc(), 0, 0, width, height, source, area.left, area.top, SRCCOPY | CAPTUREBLT);
    if (source) {
        ReleaseDC(window, source);
    }
    if (copied) {
        canvas.Copy({0, 0, width, height}, rgb);
    }
    return copied;
}

// A covered window draws itself into the canvas when asked.
bool CopyByPrinting(HWND window, const RECT& client, const Rect& area,
                    std::vector<std::uint8_t>& rgb) {
    Canvas canvas(client.right, client.bottom);
    if (!canvas.Ready() ||
        !PrintWindow(window, canvas.Dc(), kPrintClientOnly | kPrintRenderFullContent)) {
        return false;
    }
    canvas.Copy(area, rgb);
    return true;
}

} // namespace

bool Win32Services::CaptureClientArea(WindowHandle window, const Rect& area,
                                      std::vector<std::uint8_t>& rgb) {
    const HWND hwnd = ToHwnd(window);
    RECT client{};
    if (!::IsWindow(hwnd) || !::IsWindowVisible(hwnd) || ::IsIconic(::GetAncestor(hwnd, GA_ROOT)) ||
        !::GetClientRect(hwnd, &client) || area.left < 0 || area.top < 0 ||
        area.right > client.right || area.bottom > client.bottom || area.right <= area.left ||
        area.bottom <= area.top) {
        return false;
    }
    return InView(hwnd, area) ? CopyFromScreen(hwnd, area, rgb)
                              : CopyByPrinting(hwnd, client, area, rgb);
}

} // namespace platform::win32
