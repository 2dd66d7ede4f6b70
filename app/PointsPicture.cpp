#include "app/PointsPicture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

constexpr int kPressRadius = 10;
constexpr int kWheelArrowLength = 18;
constexpr int kWaitMargin = 3;

wxColour ButtonColour(char button) {
    switch (button) {
    case 'L':
        return {220, 40, 40};
    case 'R':
        return {40, 100, 230};
    case 'M':
        return {30, 160, 60};
    default:
        return {235, 130, 0};
    }
}

wxPoint At(const MarkPoint& point) {
    return {point.x, point.y};
}

void DrawPath(wxDC& dc, const Mark& mark) {
    dc.SetPen(wxPen(wxColour(0, 170, 230), 2));
    if (mark.path.size() == 1) {
        dc.DrawPoint(At(mark.at));
        return;
    }
    std::vector<wxPoint> points;
    for (const MarkPoint& point : mark.path) {
        points.push_back(At(point));
    }
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void DrawPress(wxDC& dc, const Mark& mark) {
    const wxString text =
        wxString::Format("%lu%c", static_cast<unsigned long>(mark.row + 1), mark.button);
    const wxSize extent = dc.GetTextExtent(text);
    const int radius = std::max(kPressRadius, extent.x / 2 + 3);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(wxBrush(ButtonColour(mark.button)));
    dc.DrawCircle(At(mark.at), radius);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, mark.at.x - extent.x / 2, mark.at.y - extent.y / 2);
}

void DrawWheel(wxDC& dc, const Mark& mark) {
    const wxPoint from = At(mark.at);
    const wxPoint to(from.x + mark.dx * kWheelArrowLength, from.y + mark.dy * kWheelArrowLength);
    // The head's two barbs, back from the tip and out to either side.
    const wxPoint back(-mark.dx * 6, -mark.dy * 6);
    const wxPoint side(-mark.dy * 5, mark.dx * 5);
    const wxColour colour(150, 50, 200);
    dc.SetPen(wxPen(colour, 3));
    dc.DrawLine(from, to);
    dc.SetBrush(wxBrush(colour));
    const wxPoint head[] = {to, to + back + side, to + back - side};
    dc.DrawPolygon(3, head);
    dc.DrawCircle(from, 3);
}

void DrawWait(wxDC& dc, const Mark& mark) {
    const wxRect frame(mark.at.x - kWaitMargin, mark.at.y - kWaitMargin,
                       mark.width + 2 * kWaitMargin, mark.height + 2 * kWaitMargin);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 4));
    dc.DrawRectangle(frame);
    dc.SetPen(wxPen(wxColour(255, 210, 0), 2));
    dc.DrawRectangle(frame);
}

wxImage Render(const std::vector<Mark>& marks, const wxSize& size, const wxColour& background) {
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(8).Bold()));
    // Paths first, so that the points stay readable on them.
    for (const Mark& mark : marks) {
        if (mark.kind == MarkKind::Path) {
            DrawPath(dc, mark);
        }
    }
    for (const Mark& mark : marks) {
        switch (mark.kind) {
        case MarkKind::Press:
            DrawPress(dc, mark);
            break;
        case MarkKind::Wheel:
            DrawWheel(dc, mark);
            break;
        case MarkKind::Wait:
            DrawWait(dc, mark);
            break;
        case MarkKind::Path:
            break;
        }
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

} // namespace

platform::RgbaPicture PictureFromBackgrounds(const wxImage& onBlack, const wxImage& onWhite) {
    platform::RgbaPicture picture;
    picture.width = onBlack.GetWidth();
    picture.height = onBlack.GetHeight();
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    picture.rgba.resize(pixels * 4);
    const unsigned char* black = onBlack.GetData();
    const unsigned char* white = onWhite.GetData();
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        // A pixel of colour c and opacity a shows a*c over black and a*c + (1 - a) over white.
        int seen = 0;
        for (int channel = 0; channel < 3; ++channel) {
            seen = std::max(seen, white[pixel * 3 + channel] - black[pixel * 3 + channel]);
        }
        const int alpha = 255 - std::clamp(seen, 0, 255);
        std::uint8_t* out = &picture.rgba[pixel * 4];
        for (int channel = 0; channel < 3; ++channel) {
            const int value = alpha == 0 ? 0 : black[pixel * 3 + channel] * 255 / alpha;
            out[channel] = static_cast<std::uint8_t>(std::min(value, 255));
        }
        out[3] = static_cast<std::uint8_t>(alpha);
    }
    return picture;
}

platform::RgbaPicture DrawPointMarks(const std::vector<Mark>& marks, const wxSize& size) {
    return PictureFromBackgrounds(Render(marks, size, *wxBLACK), Render(marks, size, *wxWHITE));
}
