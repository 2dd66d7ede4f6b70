#include "platform/win32/Win32Services.h"

#include <memory>

namespace platform::win32 {

namespace {

// How often the overlay looks where its window is: a move is followed within this time.
constexpr UINT kFollowIntervalMs = 40;
constexpr UINT_PTR kFollowTimer = 1;
constexpr wchar_t kClassName[] = L"TapwrightPointsOverlay";

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};

// A layered window with the picture's own alpha. WS_EX_TRANSPARENT with WS_EX_LAYERED lets every
// click through to the window below; WS_EX_NOACTIVATE keeps it from taking the activation and
// WS_EX_TOOLWINDOW from the task bar.
class Win32Overlay final : public Overlay {
public:
    ~Win32Overlay() override {
        if (window) {
            DestroyWindow(window);
        }
    }
    Win32Overlay() = default;
    Win32Overlay(const Win32Overlay&) = delete;
    Win32Overlay& operator=(const Win32Overlay&) = delete;

    bool Show(WindowHandle shownOver, const RgbaPicture& picture) override {
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4 ||
            (!window && !Create())) {
            return false;
        }
        target = ToHwnd(shownOver);
        if (!SetTimer(window, kFollowTimer, kFollowIntervalMs, nullptr)) {
            return false;
        }
        return Follow(&picture);
    }

    void Hide() override {
        target = nullptr;
        if (window) {
            KillTimer(window, kFollowTimer);
            ShowWindow(window, SW_HIDE);
        }
    }

private:
    bool Create() {
        static const ATOM registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = WindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kClassName;
            return RegisterClassExW(&windowClass);
        }();
        if (registered == 0) {
            return false;
        }
        window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST |
                                     WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                                 kClassName, L"Tapwright++ points", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window) {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
        return window != nullptr;
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TIMER && wParam == kFollowTimer) {
            if (auto* self =
                    reinterpret_cast<Win32Overlay*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
                self->Follow(nullptr);
            }
            return 0;
        }
        if (message == WM_MOUSEACTIVATE) {
            return MA_NOACTIVATE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Over the target's client area and top-most while the target shows; with a picture to
    // paint, showing that one.
    bool Follow(const RgbaPicture* paint) {
        POINT origin{0, 0};
        if (!target || !IsWindow(target) || IsIconic(target) || !IsWindowVisible(target) ||
            !ClientToScreen(target, &origin)) {
            ShowWindow(window, SW_HIDE);
            return true;
        }
        if (paint) {
            return Paint(*paint, origin);
        }
        if (origin.x != placed.x || origin.y != placed.y || !IsWindowVisible(window)) {
            placed = origin;
            SetWindowPos(window, HWND_TOPMOST, origin.x, origin.y, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        return true;
    }

    // UpdateLayeredWindow takes premultiplied BGRA.
    bool Paint(const RgbaPicture& picture, POINT origin) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::unique_ptr<HDC__, DcDeleter> dc(CreateCompatibleDC(nullptr));
        void* bits = nullptr;
        std::unique_ptr<HBITMAP__, BitmapDeleter> bitmap(
            CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!dc || !bitmap || !bits) {
            return false;
        }
        auto* out = static_cast<std::uint8_t*>(bits);
        const std::uint8_t* in = picture.rgba.data();
        for (std::size_t pixel = 0; pixel < picture.rgba.size() / 4; ++pixel, in += 4, out += 4) {
            const unsigned alpha = in[3];
            out[0] = static_cast<std::uint8_t>(in[2] * alpha / 255);
            out[1] = static_cast<std::uint8_t>(in[1] * alpha / 255);
            out[2] = static_cast<std::uint8_t>(in[0] * alpha / 255);
            out[3] = in[3];
        }
        const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
        SIZE size{picture.width, picture.height};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const BOOL updated = UpdateLayeredWindow(window, nullptr, &origin, &size, dc.get(), &source,
                                                 0, &blend, ULW_ALPHA);
        SelectObject(dc.get(), old);
        placed = origin;
        SetWindowPos(window, HWND_TOPMOST, origin.x, origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return updated != FALSE;
    }

    HWND window = nullptr;
    HWND target = nullptr;
    POINT placed{0, 0};
};

} // namespace

std::unique_ptr<Overlay> Win32Services::CreateOverlay() {
    return std::make_unique<Win32Overlay>();
}

} // namespace platform::win32
