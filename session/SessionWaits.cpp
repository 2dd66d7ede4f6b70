#include "session/Session.h"

namespace {

bool Inside(std::int32_t value, std::int32_t side) {
    return value >= 0 && value < side;
}

} // namespace

Session::NewWait Session::CaptureWait(ActionType type, std::size_t row) {
    if (!CanEdit() || row >= current.sequence.actions.size()) {
        return {};
    }
    DropDeadTarget();
    if (target == 0) {
        return {NewWait::NoTarget, {}};
    }
    const std::optional<WaitPoint> point = NewWaitPoint(current.sequence.actions, row);
    if (!point) {
        return {NewWait::NoPoint, {}};
    }
    platform::Rect client;
    if (!os.GetClientRect(target, client)) {
        return {NewWait::Unreadable, {}};
    }
    const std::int32_t width = client.right - client.left;
    const std::int32_t height = client.bottom - client.top;
    if (!Inside(point->x, width) || !Inside(point->y, height)) {
        return {NewWait::Outside, {}};
    }
    const bool colour = type == ActionType::WaitColour;
    Pixels pixels;
    pixels.width = colour ? 1 : PatchSide(width);
    pixels.height = colour ? 1 : PatchSide(height);
    const WaitPoint corner = colour ? *point
                                    : WaitPoint{PatchStart(point->x, pixels.width, width),
                                                PatchStart(point->y, pixels.height, height)};
    const platform::Rect area{corner.x, corner.y, corner.x + pixels.width,
                              corner.y + pixels.height};
    if (!os.CaptureClientArea(target, area, pixels.rgb) ||
        pixels.rgb.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 3) {
        return {NewWait::Unreadable, {}};
    }
    if (!colour) {
        return {NewWait::Made, NewImageWait(corner, std::move(pixels))};
    }
    const std::uint32_t rgb =
        std::uint32_t{pixels.rgb[0]} << 16 | std::uint32_t{pixels.rgb[1]} << 8 | pixels.rgb[2];
    return {NewWait::Made, NewColourWait(corner, rgb)};
}
