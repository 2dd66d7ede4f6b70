// The overlay on a real X server under openbox, as a person sees it: its opaque pixels show over
// the target's client area, the clear ones show the target, clicks pass through to the target,
// and it follows the target's moves, hides while the target is minimised and once it is gone.

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/x11/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

using namespace x11test;
using namespace platform;

constexpr std::uint32_t kMarked = 0xFF00FF;
constexpr std::uint32_t kTargetWhite = 0xFFFFFF;
// The opaque square of the picture, in client coordinates.
constexpr Rect kSquare{40, 30, 60, 50};

// Clear but for the opaque square; the half-clear pixels beside it are left out of the shape.
RgbaPicture SquarePicture() {
    RgbaPicture picture;
    picture.width = 120;
    picture.height = 90;
    picture.rgba.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);
    for (int y = kSquare.top; y < kSquare.bottom; ++y) {
        for (int x = kSquare.left - 5; x < kSquare.right; ++x) {
            std::uint8_t* pixel =
                &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            const bool inside = x >= kSquare.left;
            pixel[0] = 0xFF;
            pixel[1] = inside ? 0x00 : 0xFF;
            pixel[2] = 0xFF;
            pixel[3] = inside ? 0xFF : 0x40;
        }
    }
    return picture;
}

// What the screen shows at a point, as 0xRRGGBB, on a 24-bit TrueColor screen.
std::uint32_t ScreenPixel(Point screen) {
    Display* display = TestDisplay();
    XImage* image = XGetImage(display, DefaultRootWindow(display), screen.x, screen.y, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

Point ClientOrigin(Window window) {
    Point origin;
    System().ClientToScreen(window, origin);
    return origin;
}

Point SquareCentre(Window window) {
    const Point origin = ClientOrigin(window);
    return {origin.x + (kSquare.left + kSquare.right) / 2,
            origin.y + (kSquare.top + kSquare.bottom) / 2};
}

bool MarkedAt(Point screen) {
    return ScreenPixel(screen) == kMarked;
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!manager.Running()) {
            GTEST_SKIP() << "openbox is not available";
        }
        target = std::make_unique<TargetProcess>(Rect{100, 100, 400, 300}, "Overlay target");
        ASSERT_TRUE(
            PumpUntil([&] { return ScreenPixel(SquareCentre(target->Id())) == kTargetWhite; }));
        overlay = System().CreateOverlay();
        ASSERT_NE(overlay, nullptr);
    }

    WindowManager manager;
    std::unique_ptr<TargetProcess> target;
    std::unique_ptr<Overlay> overlay;
};

TEST_F(OverlayTest, ShowsItsOpaquePixelsAndPassesClicksToTheTarget) {
    ASSERT_TRUE(overlay->Show(target->Id(), SquarePicture()));
    const Point centre = SquareCentre(target->Id());
    ASSERT_TRUE(PumpUntil([&] { return MarkedAt(centre); }));
    const Point origin = ClientOrigin(target->Id());
    EXPECT_EQ(ScreenPixel({origin.x + 5, origin.y + 5}), kTargetWhite) << "a clear pixel";
    EXPECT_EQ(ScreenPixel({origin.x + kSquare.left - 3, centre.y}), kTargetWhite)
        << "a pixel mostly clear";

    FakeMotion(centre.x, centre.y);
    FakeButton(1, true);
    FakeButton(1, false);
    ASSERT_TRUE(PumpUntil([&] { return !target->Events("release").empty(); }));
    const auto presses = target->Events("press");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].client.x, centre.x - origin.x);
    EXPECT_EQ(presses[0].client.y, centre.y - origin.y);
    // The click raised the target under the window manager; the overlay stays above it.
    PumpFor(200ms);
    EXPECT_TRUE(PumpUntil([&] { return MarkedAt(centre); }));

    overlay->Hide();
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == kTargetWhite; }));
}

TEST_F(OverlayTest, FollowsTheTargetAndHidesWhileItIsMinimisedOrGone) {
    ASSERT_TRUE(overlay->Show(target->Id(), SquarePicture()));
    const Point before = SquareCentre(target->Id());
    ASSERT_TRUE(PumpUntil([&] { return MarkedAt(before); }));

    XMoveWindow(TestDisplay(), target->Id(), 500, 400);
    XSync(TestDisplay(), False);
    // The window manager places its frame there, the client inside it.
    ASSERT_TRUE(PumpUntil([&] { return ClientOrigin(target->Id()).x >= 500; }));
    const Point moved = SquareCentre(target->Id());
    EXPECT_TRUE(PumpUntil([&] { return MarkedAt(moved) && !MarkedAt(before); }));

    XIconifyWindow(TestDisplay(), target->Id(), DefaultScreen(TestDisplay()));
    XSync(TestDisplay(), False);
    EXPECT_TRUE(PumpUntil([&] { return !MarkedAt(moved); }));
    PumpFor(200ms);
    EXPECT_FALSE(MarkedAt(moved)) << "shown again while minimised";

    XMapWindow(TestDisplay(), target->Id());
    XSync(TestDisplay(), False);
    EXPECT_TRUE(PumpUntil([&] { return MarkedAt(SquareCentre(target->Id())); }));

    const Point last = SquareCentre(target->Id());
    target.reset();
    EXPECT_TRUE(PumpUntil([&] { return !MarkedAt(last); }));
}

} // namespace
