#include "platform/x11/Connection.h"
#include "platform/x11/X11Services.h"

#include <X11/Xutil.h>

#include <memory>

namespace platform::x11 {

namespace {

// A colour channel's value, from the bits of its mask, scaled to 8 bits.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while ((mask >> shift & 1) == 0) {
        ++shift;
    }
    const unsigned long top = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

} // namespace

// The window's own contents as the server holds them: without a compositor, what is on the
// screen there. A rectangle that is not all on the screen, or a window that is not viewable,
// cannot be read (BadMatch).
bool X11Services::CaptureClientArea(WindowHandle window, const Rect& area,
                                    std::vector<std::uint8_t>& rgb) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable || attributes.visual->c_class != TrueColor ||
        area.left < 0 || area.top < 0 || area.right > attributes.width ||
        area.bottom > attributes.height) {
        return false;
    }
    std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(display, window, area.left, area.top, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap));
    if (!image || trap.Sync() != 0) {
        return false;
    }
    const Visual* visual = attributes.visual;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            *out++ = Channel(pixel, visual->red_mask);
            *out++ = Channel(pixel, visual->green_mask);
            *out++ = Channel(pixel, visual->blue_mask);
        }
    }
    return true;
}

} // namespace platform::x11
