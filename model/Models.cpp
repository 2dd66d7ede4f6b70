#include "model/Models.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

bool MouseAction::IsWait() const {
    return type == static_cast<std::int32_t>(ActionType::WaitColour) ||
           type == static_cast<std::int32_t>(ActionType::WaitImage);
}

std::string MouseAction::ToString() const {
    const std::string point = "(" + std::to_string(x) + "," + std::to_string(y) +
                              ") dt=" + std::to_string(delayMs) + "ms";
    if (type == static_cast<std::int32_t>(ActionType::Move)) {
        return "Move " + point;
    }
    if (type == static_cast<std::int32_t>(ActionType::Key)) {
        return std::string("Key ") + (down ? "Down " : "Up ") + "vk=" + std::to_string(key) +
               (scanCode != 0 ? " sc=" + std::to_string(scanCode) : std::string()) +
               " dt=" + std::to_string(delayMs) + "ms";
    }
    if (type == static_cast<std::int32_t>(ActionType::Wheel)) {
        return "Wheel " + std::to_string(wheel) + "," + std::to_string(hwheel) + " " + point;
    }
    if (IsWait()) {
        return std::string(type == static_cast<std::int32_t>(ActionType::WaitColour)
                               ? "WaitColour "
                               : "WaitImage ") +
               point + " to=" + std::to_string(timeoutMs) + "ms";
    }
    static const char* const letters[] = {"L", "R", "M", "X1", "X2"};
    const char* letter = button >= 0 && button < kMouseButtons ? letters[button] : "M";
    return std::string("Click ") + letter + (down ? "Down " : "Up ") + point;
}

HotkeySpec& ProfileSettings::Hotkey(int command) {
    return const_cast<HotkeySpec&>(static_cast<const ProfileSettings&>(*this).Hotkey(command));
}

const HotkeySpec& ProfileSettings::Hotkey(int command) const {
    switch (command) {
    case CMD_RECORD:
        return hotkeyRecord;
    case CMD_PLAY:
        return hotkeyPlay;
    case CMD_PAUSE:
        return hotkeyPause;
    case CMD_STOP:
        return hotkeyStop;
    case CMD_RESTART:
        return hotkeyRestart;
    case CMD_LOOP:
        return hotkeyLoop;
    case CMD_CHECKPOINT:
        return hotkeyCheckpoint;
    }
    throw std::out_of_range("hotkey slot " + std::to_string(command));
}

double NearestPlaybackSpeed(double speed) {
    if (!(speed > 0)) {
        return kPlaybackSpeeds[0];
    }
    const auto ratio = [speed](double offered) { return std::abs(std::log(speed / offered)); };
    return *std::min_element(std::begin(kPlaybackSpeeds), std::end(kPlaybackSpeeds),
                             [&](double a, double b) { return ratio(a) < ratio(b); });
}
