#include "playback/PixelMatch.h"

#include <cstdlib>

namespace PixelMatch {

namespace {

// Whether the picture matches with its top-left corner at (left, top) of `captured`. Each
// channel's sum of differences may reach `limit`; the rows stop once one is over it.
bool MatchesAt(const Pixels& captured, const Pixels& picture, std::int32_t left, std::int32_t top,
               std::int64_t limit) {
    std::int64_t sums[3] = {0, 0, 0};
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (std::int32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* want = picture.rgb.data() + y * rowBytes;
        const std::uint8_t* seen =
            captured.rgb.data() + ((static_cast<std::size_t>(top) + y) * captured.width + left) * 3;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            sums[i % 3] += std::abs(want[i] - seen[i]);
        }
        if (sums[0] > limit || sums[1] > limit || sums[2] > limit) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ColourMatches(const std::uint8_t* rgb, std::uint32_t colour, std::int32_t tolerance) {
    for (int channel = 0; channel < 3; ++channel) {
        const int wanted = static_cast<int>(colour >> (16 - 8 * channel) & 0xFF);
        if (std::abs(rgb[channel] - wanted) > tolerance) {
            return false;
        }
    }
    return true;
}

bool PictureFound(const Pixels& captured, const Pixels& picture, std::int32_t tolerance) {
    const std::int64_t limit =
        static_cast<std::int64_t>(tolerance) * picture.width * picture.height;
    for (std::int32_t top = 0; top + picture.height <= captured.height; ++top) {
        for (std::int32_t left = 0; left + picture.width <= captured.width; ++left) {
            if (MatchesAt(captured, picture, left, top, limit)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace PixelMatch
