#include "playback/MouseInput.h"

namespace MouseInput {

std::uint32_t ButtonFlags(std::int32_t button, bool down) {
    static constexpr std::uint32_t flags[kMouseButtons][2] = {
        {platform::MOUSEEVENTF_LEFTUP, platform::MOUSEEVENTF_LEFTDOWN},
        {platform::MOUSEEVENTF_RIGHTUP, platform::MOUSEEVENTF_RIGHTDOWN},
        {platform::MOUSEEVENTF_MIDDLEUP, platform::MOUSEEVENTF_MIDDLEDOWN},
        {platform::MOUSEEVENTF_XUP, platform::MOUSEEVENTF_XDOWN},
        {platform::MOUSEEVENTF_XUP, platform::MOUSEEVENTF_XDOWN},
    };
    if (button < 0 || button >= kMouseButtons) {
        return 0;
    }
    return flags[button][down ? 1 : 0];
}

std::int32_t ButtonData(std::int32_t button) {
    return button == static_cast<std::int32_t>(MouseButton::X1)   ? platform::XBUTTON1
           : button == static_cast<std::int32_t>(MouseButton::X2) ? platform::XBUTTON2
                                                                  : 0;
}

std::int32_t Normalise(std::int32_t position, std::int32_t origin, std::int32_t extent) {
    if (extent < 2) {
        return 0;
    }
    const std::int64_t offset = std::int64_t{position} - origin;
    return static_cast<std::int32_t>(offset * 65535 / (std::int64_t{extent} - 1));
}

} // namespace MouseInput
