#include "model/Waits.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

MouseAction NewWait(ActionType type, WaitPoint point, std::int32_t tolerance) {
    MouseAction wait;
    wait.type = static_cast<std::int32_t>(type);
    wait.x = point.x;
    wait.y = point.y;
    wait.tolerance = tolerance;
    wait.timeoutMs = kNewWaitTimeoutMs;
    return wait;
}

} // namespace

std::optional<WaitPoint> NewWaitPoint(const std::vector<MouseAction>& actions, std::size_t row) {
    for (std::size_t i = std::min(row + 1, actions.size()); i-- > 0;) {
        if (actions[i].type != static_cast<std::int32_t>(ActionType::Key)) {
            return WaitPoint{actions[i].x, actions[i].y};
        }
    }
    return std::nullopt;
}

MouseAction NewColourWait(WaitPoint pixel, std::uint32_t colour) {
    MouseAction wait = NewWait(ActionType::WaitColour, pixel, kNewColourTolerance);
    wait.colour = colour;
    return wait;
}

MouseAction NewImageWait(WaitPoint corner, Pixels pixels) {
    MouseAction wait = NewWait(ActionType::WaitImage, corner, kNewImageTolerance);
    wait.picture = std::make_shared<const WaitPicture>(WaitPicture{std::move(pixels), {}});
    return wait;
}

std::int32_t PatchSide(std::int32_t clientSide) {
    return std::clamp(clientSide, 0, kWaitPatchSide);
}

std::int32_t PatchStart(std::int32_t centre, std::int32_t side, std::int32_t clientSide) {
    return std::clamp(centre - side / 2, 0, std::max(clientSide - side, 0));
}

bool WaitSettings::operator==(const WaitSettings& other) const {
    return colour == other.colour && tolerance == other.tolerance && timeoutMs == other.timeoutMs &&
           shift == other.shift && continueOnTimeout == other.continueOnTimeout;
}

WaitSettings SettingsOf(const MouseAction& wait) {
    return {wait.colour, wait.tolerance, wait.timeoutMs, wait.shift, wait.continueOnTimeout};
}

void ApplySettings(MouseAction& wait, const WaitSettings& settings) {
    wait.colour = settings.colour;
    wait.tolerance = settings.tolerance;
    wait.timeoutMs = settings.timeoutMs;
    wait.shift = settings.shift;
    wait.continueOnTimeout = settings.continueOnTimeout;
}
