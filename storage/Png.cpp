#include "storage/PictureCodec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace Storage {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kSignatureBytes = 8;

enum ColourType : std::uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

void AppendUint32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

std::uint32_t ReadUint32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::uint32_t Crc(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void AppendChunk(std::string& out, const char* type, std::string_view data) {
    AppendUint32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    AppendUint32(out, Crc(std::string_view(out).substr(typeAt)));
}

int Channels(std::uint8_t colourType) {
    switch (colourType) {
    case kGrey:
    case kPalette:
        return 1;
    case kGreyAlpha:
        return 2;
    case kRgb:
        return 3;
    case kRgba:
        return 4;
    }
    return 0;
}

std::uint8_t Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes each row's filter in place; false for an unknown filter.
bool Unfilter(std::string& rows, std::size_t stride, std::size_t height, std::size_t bpp) {
    for (std::size_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(&rows[y * (stride + 1)]);
        const std::uint8_t* above = y > 0 ? row - (stride + 1) + 1 : nullptr;
        const std::uint8_t filter = row[0];
        std::uint8_t* line = row + 1;
        for (std::size_t x = 0; x < stride; ++x) {
            const int left = x >= bpp ? line[x - bpp] : 0;
            const int up = above ? above[x] : 0;
            const int upLeft = above && x >= bpp ? above[x - bpp] : 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                line[x] = static_cast<std::uint8_t>(line[x] + left);
                break;
            case 2:
                line[x] = static_cast<std::uint8_t>(line[x] + up);
                break;
            case 3:
                line[x] = static_cast<std::uint8_t>(line[x] + (left + up) / 2);
                break;
            case 4:
                line[x] = static_cast<std::uint8_t>(line[x] + Paeth(left, up, upLeft));
                break;
            default:
                return false;
            }
        }
    }
    return true;
}

struct Header {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t colourType = 0;
};

// The chunks a decoder needs, gathered; false for a damaged or unsupported file.
struct Chunks {
    Header header;
    std::string palette;
    std::string data;

    bool Read(std::string_view png, std::int32_t maxSide) {
        if (png.size() < kSignatureBytes || png.substr(0, kSignatureBytes) != kSignature) {
            return false;
        }
        bool headerSeen = false;
        for (std::size_t at = kSignatureBytes; at + 12 <= png.size();) {
            const std::uint32_t length = ReadUint32(png, at);
            if (length > png.size() - at - 12) {
                return false;
            }
            const std::string_view typed = png.substr(at + 4, 4 + length);
            if (Crc(typed) != ReadUint32(png, at + 8 + length)) {
                return false;
            }
            const std::string_view type = typed.substr(0, 4);
            const std::string_view data = typed.substr(4);
            at += 12 + length;
            if (type == "IHDR") {
                if (headerSeen || !ReadHeader(data, maxSide)) {
                    return false;
                }
                headerSeen = true;
            } else if (!headerSeen) {
                return false;
            } else if (type == "PLTE") {
                palette = data;
            } else if (type == "IDAT") {
                this->data.append(data);
            } else if (type == "IEND") {
                return header.colourType != kPalette || !palette.empty();
            } else if ((type[0] & 0x20) == 0) {
                // A critical chunk this decoder does not know.
                return false;
            }
        }
        return false;
    }

    bool ReadHeader(std::string_view data, std::int32_t maxSide) {
        if (data.size() != 13) {
            return false;
        }
        const std::uint32_t width = ReadUint32(data, 0);
        const std::uint32_t height = ReadUint32(data, 4);
        const auto depth = static_cast<std::uint8_t>(data[8]);
        header.colourType = static_cast<std::uint8_t>(data[9]);
        const bool plain = data[10] == 0 && data[11] == 0 && data[12] == 0;
        if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
            height > static_cast<std::uint32_t>(maxSide) || depth != 8 ||
            Channels(header.colourType) == 0 || !plain) {
            return false;
        }
        header.width = static_cast<std::int32_t>(width);
        header.height = static_cast<std::int32_t>(height);
        return true;
    }
};

std::optional<Pixels> ToRgb(const Chunks& chunks, const std::string& rows) {
    const Header& header = chunks.header;
    const int channels = Channels(header.colourType);
    const std::size_t stride = static_cast<std::size_t>(header.width) * channels;
    Pixels pixels{header.width, header.height, {}};
    pixels.rgb.reserve(static_cast<std::size_t>(header.width) * header.height * 3);
    for (std::int32_t y = 0; y < header.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint8_t*>(&rows[y * (stride + 1) + 1]);
        for (std::int32_t x = 0; x < header.width; ++x) {
            const std::uint8_t* pixel = line + static_cast<std::size_t>(x) * channels;
            if (header.colourType == kPalette) {
                if (pixel[0] * 3u + 3 > chunks.palette.size()) {
                    return std::nullopt;
                }
                pixels.rgb.insert(pixels.rgb.end(), chunks.palette.begin() + pixel[0] * 3,
                                  chunks.palette.begin() + pixel[0] * 3 + 3);
            } else if (channels >= 3) {
                pixels.rgb.insert(pixels.rgb.end(), pixel, pixel + 3);
            } else {
                pixels.rgb.insert(pixels.rgb.end(), 3, pixel[0]);
            }
        }
    }
    return pixels;
}

} // namespace

std::string EncodePng(const Pixels& pixels) {
    const std::size_t stride = static_cast<std::size_t>(pixels.width) * 3;
    std::string rows;
    rows.reserve((stride + 1) * pixels.height);
    for (std::int32_t y = 0; y < pixels.height; ++y) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(pixels.rgb.data()) + y * stride, stride);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);

    std::string header;
    AppendUint32(header, static_cast<std::uint32_t>(pixels.width));
    AppendUint32(header, static_cast<std::uint32_t>(pixels.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png(kSignature, kSignatureBytes);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

std::optional<Pixels> DecodePng(std::string_view png, std::int32_t maxSide) {
    Chunks chunks;
    if (!chunks.Read(png, maxSide)) {
        return std::nullopt;
    }
    const Header& header = chunks.header;
    const std::size_t bpp = static_cast<std::size_t>(Channels(header.colourType));
    const std::size_t stride = static_cast<std::size_t>(header.width) * bpp;
    std::string rows((stride + 1) * header.height, '\0');
    uLongf unpacked = static_cast<uLongf>(rows.size());
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &unpacked,
                   reinterpret_cast<const Bytef*>(chunks.data.data()),
                   static_cast<uLong>(chunks.data.size())) != Z_OK ||
        unpacked != rows.size() || !Unfilter(rows, stride, header.height, bpp)) {
        return std::nullopt;
    }
    return ToRgb(chunks, rows);
}

} // namespace Storage
