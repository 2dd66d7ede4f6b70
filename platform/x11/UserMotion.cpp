#include "platform/x11/X11Services.h"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>

#include <vector>

namespace platform::x11 {

namespace {

MotionAxis AxisOf(const XIValuatorClassInfo& valuator, int pixels) {
    return {valuator.mode == XIModeAbsolute, valuator.min, valuator.max, pixels};
}

// The value of valuator `number` in a raw event, where the event has one.
std::optional<double> ValuatorValue(const XIValuatorState& valuators, int number) {
    if (number >= valuators.mask_len * 8 || !XIMaskIsSet(valuators.mask, number)) {
        return std::nullopt;
    }
    // The values are packed: one for each set bit, in order.
    int index = 0;
    for (int bit = 0; bit < number; ++bit) {
        index += XIMaskIsSet(valuators.mask, bit) ? 1 : 0;
    }
    return valuators.values[index];
}

} // namespace

// Raw events reach the root's listeners whatever window the pointer is over and whoever has
// grabbed it (XInput 2.1 on); the master pointer's name their source device, which tells the
// XTEST devices apart from the hand's.
bool X11Services::WatchUserMotion(UserMotionReceiver receiver) {
    if (!receiver) {
        motionWatch.reset();
        motionData.Close();
        userMotion = nullptr;
        return true;
    }
    userMotion = std::move(receiver);
    if (motionWatch) {
        return true;
    }
    Display* display = motionData.Open();
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 1;
    if (!display || !XQueryExtension(display, "XInputExtension", &xinputOpcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major * 10 + minor < 21) {
        motionData.Close();
        userMotion = nullptr;
        return false;
    }
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
    ErrorTrap trap(display);
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    if (trap.Sync() != 0) {
        motionData.Close();
        userMotion = nullptr;
        return false;
    }
    pointerDevices.clear();
    rawMotion.Reset();
    motionWatch = std::make_unique<DisplayWatch>(display, [this] { OnMotionReadable(); });
    return true;
}

void X11Services::OnMotionReadable() {
    Display* display = motionData.Get();
    std::vector<Motion> moved;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != xinputOpcode ||
            !XGetEventData(display, &cookie)) {
            continue;
        }
        if (cookie.evtype == XI_RawMotion) {
            const auto& raw = *static_cast<const XIRawEvent*>(cookie.data);
            const PointerDevice& device = PointerDeviceOf(display, raw.sourceid);
            if (const std::optional<Motion> motion =
                    rawMotion.Feed(raw.sourceid, device, ValuatorValue(raw.valuators, 0),
                                   ValuatorValue(raw.valuators, 1))) {
                moved.push_back(*motion);
            }
        }
        XFreeEventData(display, &cookie);
    }
    // A receiver may end the watch, and with it this connection.
    for (const Motion& motion : moved) {
        if (!userMotion) {
            break;
        }
        const UserMotionReceiver receiver = userMotion;
        receiver(motion.dx, motion.dy);
    }
}

// Read once for each device while the watch lasts: the devices hardly change meanwhile.
const PointerDevice& X11Services::PointerDeviceOf(Display* display, int id) {
    const auto known = pointerDevices.find(id);
    if (known != pointerDevices.end()) {
        return known->second;
    }
    PointerDevice device;
    ErrorTrap trap(display);
    const Atom xtestAtom = XInternAtom(display, "XTEST Device", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (xtestAtom != None && XIGetProperty(display, id, xtestAtom, 0, 1, False, AnyPropertyType,
                                           &type, &format, &items, &after, &data) == Success) {
        device.xtest = type != None;
        XFree(data);
    }
    int count = 0;
    if (XIDeviceInfo* info = XIQueryDevice(display, id, &count)) {
        const int screen = DefaultScreen(display);
        for (int i = 0; i < info->num_classes; ++i) {
            if (info->classes[i]->type != XIValuatorClass) {
                continue;
            }
            const auto& valuator = *reinterpret_cast<const XIValuatorClassInfo*>(info->classes[i]);
            if (valuator.number == 0) {
                device.x = AxisOf(valuator, DisplayWidth(display, screen));
            } else if (valuator.number == 1) {
                device.y = AxisOf(valuator, DisplayHeight(display, screen));
            }
        }
        XIFreeDeviceInfo(info);
    }
    return pointerDevices[id] = device;
}

} // namespace platform::x11
