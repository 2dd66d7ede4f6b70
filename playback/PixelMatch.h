#pragma once

// How a wait decides that the target shows what it waits for.

#include "model/Models.h"

#include <cstdint>

namespace PixelMatch {

// Whether the pixel at `rgb` is within `tolerance` of the colour 0xRRGGBB on each channel.
bool ColourMatches(const std::uint8_t* rgb, std::uint32_t colour, std::int32_t tolerance);
// Whether the picture lies anywhere inside `captured`: at some place, the mean absolute
// difference of each channel over the picture's pixels is at most `tolerance`.
bool PictureFound(const Pixels& captured, const Pixels& picture, std::int32_t tolerance);

} // namespace PixelMatch
