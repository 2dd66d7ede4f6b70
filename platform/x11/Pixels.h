#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>

namespace platform::x11 {

// Where one 8-bit colour channel lives in a TrueColor visual's pixel, from the visual's mask.
class ChannelBits {
public:
    explicit ChannelBits(unsigned long mask) {
        if (mask == 0) {
            return;
        }
        while ((mask >> shift & 1) == 0) {
            ++shift;
        }
        top = mask >> shift;
    }

    std::uint8_t From(unsigned long pixel) const {
        return top == 0 ? 0 : static_cast<std::uint8_t>((pixel >> shift & top) * 255 / top);
    }

    unsigned long To(std::uint8_t value) const { return (value * top / 255) << shift; }

private:
    int shift = 0;
    unsigned long top = 0;
};

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

} // namespace platform::x11
