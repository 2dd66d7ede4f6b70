#pragma once

// How far a raw pointer motion of XInput 2 moved the pointer, in pixels. Raw events carry
// the device's own values: deltas for a relative device, a place in the device's range for an
// absolute one, which only the next place turns into a movement.

#include <map>
#include <optional>

namespace platform::x11 {

struct MotionAxis {
    bool absolute = false;
    // An absolute axis's range, and the screen's extent along it in pixels.
    double min = 0;
    double max = 0;
    int pixels = 0;
};

struct PointerDevice {
    // The device carries what programs send through XTEST, not what a hand does.
    bool xtest = false;
    MotionAxis x;
    MotionAxis y;
};

struct Motion {
    double dx = 0;
    double dy = 0;
};

class RawMotion {
public:
    // The movement that one raw event of device `id` makes with the values it has of the two
    // axes; nothing for an XTEST device, or for no movement yet (the first place of an
    // absolute device).
    std::optional<Motion> Feed(int id, const PointerDevice& device, std::optional<double> x,
                               std::optional<double> y);
    // Forgets the last places of the absolute devices.
    void Reset() { places.clear(); }

private:
    struct Place {
        std::optional<double> x;
        std::optional<double> y;
    };
    double Delta(const MotionAxis& axis, std::optional<double> value, std::optional<double>& last);

    std::map<int, Place> places;
};

} // namespace platform::x11
