#pragma once

// The forms a wait's picture takes in a sequence file: a PNG, written into the JSON as base64.

#include "model/Models.h"

#include <optional>
#include <string>
#include <string_view>

namespace Storage {

std::string EncodeBase64(std::string_view bytes);
// Nothing for text that is not canonical base64 (RFC 4648, padded, no line breaks).
std::optional<std::string> DecodeBase64(std::string_view text);

// An 8-bit RGB PNG of the pixels, without a filter, compressed.
std::string EncodePng(const Pixels& pixels);
// The pixels of a PNG of bit depth 8, not interlaced, in grey, RGB, palette, grey with alpha or
// RGBA (alpha is dropped), of sides up to `maxSide`; nothing for anything else or a damaged one.
std::optional<Pixels> DecodePng(std::string_view png, std::int32_t maxSide);

} // namespace Storage
