#include "platform/x11/Connection.h"
#include "platform/x11/Pixels.h"
#include "platform/x11/X11Services.h"

namespace platform::x11 {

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
    ImagePtr image(XGetImage(display, window, area.left, area.top, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap));
    if (!image || trap.Sync() != 0) {
        return false;
    }
    const ChannelBits red(attributes.visual->red_mask);
    const ChannelBits green(attributes.visual->green_mask);
    const ChannelBits blue(attributes.visual->blue_mask);
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            *out++ = red.From(pixel);
            *out++ = green.From(pixel);
            *out++ = blue.From(pixel);
        }
    }
    return true;
}

} // namespace platform::x11
