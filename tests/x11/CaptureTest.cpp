#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/x11/X11TestSupport.h"

#include <X11/Xlib.h>

namespace {

using namespace x11test;

// Fills a rectangle of the window with an 0xRRGGBB colour, on a 24-bit TrueColor screen.
void Fill(Window window, platform::Rect area, unsigned long rgb) {
    Display* display = TestDisplay();
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, rgb);
    XFillRectangle(display, window, gc, area.left, area.top,
                   static_cast<unsigned>(area.right - area.left),
                   static_cast<unsigned>(area.bottom - area.top));
    XFreeGC(display, gc);
    XSync(display, False);
}

std::vector<std::uint8_t> Rgb(std::initializer_list<std::uint32_t> colours) {
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t colour : colours) {
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(colour >> 16),
                               static_cast<std::uint8_t>(colour >> 8),
                               static_cast<std::uint8_t>(colour)});
    }
    return rgb;
}

// The pixels come from the window's own coordinates, row by row, wherever the window is; an
// area beyond the client area or a window that is not shown reads nothing.
TEST(Capture, ReadsTheClientAreasPixelsAndNothingBeyondIt) {
    platform::Services& os = platform::System();
    TestWindow window({200, 150, 360, 270}, "Capture test");
    Fill(window.Id(), {0, 0, 160, 120}, 0xFFFFFF);
    Fill(window.Id(), {10, 20, 12, 21}, 0x20C040);
    Fill(window.Id(), {11, 21, 12, 22}, 0x123456);

    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(os.CaptureClientArea(window.Id(), {10, 20, 13, 22}, rgb));
    EXPECT_EQ(rgb, Rgb({0x20C040, 0x20C040, 0xFFFFFF, 0xFFFFFF, 0x123456, 0xFFFFFF}));
    ASSERT_TRUE(os.CaptureClientArea(window.Id(), {0, 0, 128, 120}, rgb));
    EXPECT_EQ(rgb.size(), 128u * 120 * 3);

    for (const platform::Rect beyond :
         {platform::Rect{150, 0, 161, 10}, platform::Rect{-1, 0, 5, 5}, platform::Rect{5, 5, 5, 9}}) {
        EXPECT_FALSE(os.CaptureClientArea(window.Id(), beyond, rgb)) << beyond.left;
    }
    XUnmapWindow(TestDisplay(), window.Id());
    XSync(TestDisplay(), False);
    EXPECT_TRUE(PumpUntil([&] { return !os.CaptureClientArea(window.Id(), {0, 0, 1, 1}, rgb); }));
    EXPECT_FALSE(os.CaptureClientArea(0x3FFFFF, {0, 0, 1, 1}, rgb)) << "no such window";
}

} // namespace
