#include "app/WaitPreview.h"

#include <wx/image.h>

#include <algorithm>
#include <cstring>

namespace {

const wxColour kFrame(128, 128, 128);

wxImage Swatch(std::uint32_t colour, int side) {
    wxImage image(side, side, false);
    image.SetRGB(wxRect(0, 0, side, side), static_cast<unsigned char>(colour >> 16),
                 static_cast<unsigned char>(colour >> 8), static_cast<unsigned char>(colour));
    return image;
}

wxImage Picture(const Pixels& pixels, int side) {
    wxImage image(pixels.width, pixels.height, false);
    std::memcpy(image.GetData(), pixels.rgb.data(), pixels.rgb.size());
    const double scale = static_cast<double>(side) / std::max(pixels.width, pixels.height);
    const int width = std::max(1, static_cast<int>(pixels.width * scale));
    const int height = std::max(1, static_cast<int>(pixels.height * scale));
    // Enlarged, each pixel stays a sharp square; reduced, neighbours are averaged.
    return image.Scale(width, height,
                       scale >= 1 ? wxIMAGE_QUALITY_NEAREST : wxIMAGE_QUALITY_BOX_AVERAGE);
}

wxImage Framed(const wxImage& inside) {
    wxImage framed(inside.GetWidth() + 2, inside.GetHeight() + 2, false);
    framed.SetRGB(wxRect(framed.GetSize()), kFrame.Red(), kFrame.Green(), kFrame.Blue());
    framed.Paste(inside, 1, 1);
    return framed;
}

bool HasPixels(const MouseAction& wait) {
    const WaitPicture* picture = wait.picture.get();
    return picture != nullptr && picture->pixels.width > 0 && picture->pixels.height > 0 &&
           picture->pixels.rgb.size() ==
               static_cast<std::size_t>(picture->pixels.width) * picture->pixels.height * 3;
}

} // namespace

wxBitmap WaitPreview(const MouseAction& wait, int side) {
    const int inside = std::max(1, side - 2);
    if (wait.type == static_cast<std::int32_t>(ActionType::WaitColour)) {
        return wxBitmap(Framed(Swatch(wait.colour, inside)));
    }
    if (wait.type == static_cast<std::int32_t>(ActionType::WaitImage) && HasPixels(wait)) {
        return wxBitmap(Framed(Picture(wait.picture->pixels, inside)));
    }
    return wxBitmap();
}
