#pragma once

// Builders and comparison of actions for the tests.

#include "model/Models.h"

#include <ostream>

inline MouseAction MoveAction(std::int32_t x, std::int32_t y, std::int32_t delayMs) {
    MouseAction a;
    a.x = x;
    a.y = y;
    a.delayMs = delayMs;
    return a;
}

inline MouseAction ClickAction(std::int32_t x, std::int32_t y, std::int32_t delayMs,
                               std::int32_t button, bool down) {
    MouseAction a = MoveAction(x, y, delayMs);
    a.type = static_cast<std::int32_t>(ActionType::Click);
    a.button = button;
    a.down = down;
    return a;
}

inline MouseAction KeyAction(std::uint32_t vk, bool down, std::int32_t delayMs,
                             std::uint32_t scanCode = 0) {
    MouseAction a = MoveAction(0, 0, delayMs);
    a.type = static_cast<std::int32_t>(ActionType::Key);
    a.key = vk;
    a.down = down;
    a.scanCode = scanCode;
    return a;
}

inline MouseAction WheelAction(std::int32_t x, std::int32_t y, std::int32_t delayMs,
                               std::int32_t wheel, std::int32_t hwheel) {
    MouseAction a = MoveAction(x, y, delayMs);
    a.type = static_cast<std::int32_t>(ActionType::Wheel);
    a.wheel = wheel;
    a.hwheel = hwheel;
    return a;
}

inline bool operator==(const MouseAction& a, const MouseAction& b) {
    return a.type == b.type && a.x == b.x && a.y == b.y && a.delayMs == b.delayMs &&
           a.button == b.button && a.down == b.down && a.key == b.key && a.scanCode == b.scanCode &&
           a.wheel == b.wheel && a.hwheel == b.hwheel;
}

inline void PrintTo(const MouseAction& a, std::ostream* out) {
    *out << a.ToString();
}
