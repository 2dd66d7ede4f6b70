// The layered overlay as a person sees it: its opaque pixels show over the target's client area,
// the clear ones show the target, clicks pass through to the target, and it follows the target's
// moves and hides while the target is minimised. The end-to-end scenario checks the same on the
// X server's own pixels.

#include "tests/win32/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace win32test;
using namespace std::chrono_literals;

constexpr COLORREF kMarked = RGB(255, 0, 255);
constexpr COLORREF kTargetWhite = RGB(255, 255, 255);
// The opaque square of the picture, in client coordinates.
constexpr RECT kSquare{40, 30, 60, 50};

platform::RgbaPicture SquarePicture() {
    platform::RgbaPicture picture;
    picture.width = 120;
    picture.height = 90;
    picture.rgba.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);
    for (int y = kSquare.top; y < kSquare.bottom; ++y) {
        for (int x = kSquare.left; x < kSquare.right; ++x) {
            std::uint8_t* pixel =
                &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            pixel[0] = 0xFF;
            pixel[2] = 0xFF;
            pixel[3] = 0xFF;
        }
    }
    return picture;
}

COLORREF ScreenPixel(POINT screen) {
    HDC screenDc = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screenDc, screen.x, screen.y);
    ::ReleaseDC(nullptr, screenDc);
    return colour;
}

POINT SquareCentre(const TestWindow& window) {
    return window.ToScreen(
        {(kSquare.left + kSquare.right) / 2, (kSquare.top + kSquare.bottom) / 2});
}

bool MarkedAt(POINT screen) {
    return ScreenPixel(screen) == kMarked;
}

void ClickAt(POINT screen) {
    ::SetCursorPos(screen.x, screen.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

TEST(Overlay, ShowsItsOpaquePixelsAndPassesClicksToTheTarget) {
    TestWindow target(L"Overlay target", 100, 100, 300, 200);
    const POINT centre = SquareCentre(target);
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == kTargetWhite; }));
    std::unique_ptr<platform::Overlay> overlay = platform::System().CreateOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Show(target.Seam(), SquarePicture()));
    ASSERT_TRUE(PumpUntil([&] { return MarkedAt(centre); }));
    EXPECT_EQ(ScreenPixel(target.ToScreen({5, 5})), kTargetWhite) << "a clear pixel";

    ClickAt(centre);
    ASSERT_TRUE(PumpUntil([&] { return target.Saw(WM_LBUTTONUP); }));
    bool pressed = false;
    for (const Received& received : target.Log()) {
        if (received.message == WM_LBUTTONDOWN) {
            pressed = true;
            EXPECT_EQ(received.client.x, (kSquare.left + kSquare.right) / 2);
            EXPECT_EQ(received.client.y, (kSquare.top + kSquare.bottom) / 2);
        }
    }
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(PumpUntil([&] { return MarkedAt(centre); })) << "gone after the click";

    overlay->Hide();
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == kTargetWhite; }));
}

TEST(Overlay, FollowsTheTargetAndHidesWhileItIsMinimised) {
    TestWindow target(L"Overlay target", 100, 100, 300, 200);
    std::unique_ptr<platform::Overlay> overlay = platform::System().CreateOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Show(target.Seam(), SquarePicture()));
    const POINT before = SquareCentre(target);
    ASSERT_TRUE(PumpUntil([&] { return MarkedAt(before); }));

    ::SetWindowPos(target.Handle(), nullptr, 500, 400, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const POINT moved = SquareCentre(target);
    ASSERT_NE(moved.x, before.x);
    EXPECT_TRUE(PumpUntil([&] { return MarkedAt(moved) && !MarkedAt(before); }));

    // Wine's screen reads keep the pixels of a window it has just hidden: the overlay's own
    // window tells whether it shows.
    const HWND shown = ::FindWindowW(nullptr, L"Tapwright++ points");
    ASSERT_NE(shown, nullptr);
    ::ShowWindow(target.Handle(), SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(shown); }));
    Pump(200ms);
    EXPECT_FALSE(::IsWindowVisible(shown)) << "shown again while minimised";

    ::ShowWindow(target.Handle(), SW_RESTORE);
    EXPECT_TRUE(
        PumpUntil([&] { return ::IsWindowVisible(shown) && MarkedAt(SquareCentre(target)); }));
}

} // namespace
