#include "platform/x11/RawMotion.h"

namespace platform::x11 {

std::optional<Motion> RawMotion::Feed(int id, const PointerDevice& device, std::optional<double> x,
                                      std::optional<double> y) {
    if (device.xtest) {
        return std::nullopt;
    }
    Place& place = places[id];
    const Motion motion{Delta(device.x, x, place.x), Delta(device.y, y, place.y)};
    if (motion.dx == 0 && motion.dy == 0) {
        return std::nullopt;
    }
    return motion;
}

double RawMotion::Delta(const MotionAxis& axis, std::optional<double> value,
                        std::optional<double>& last) {
    if (!value) {
        return 0;
    }
    if (!axis.absolute) {
        return *value;
    }
    const std::optional<double> before = last;
    last = value;
    if (!before) {
        return 0;
    }
    // A range the device does not tell is taken as pixels already.
    const double scale =
        axis.max > axis.min && axis.pixels > 0 ? axis.pixels / (axis.max - axis.min) : 1.0;
    return (*value - *before) * scale;
}

} // namespace platform::x11
