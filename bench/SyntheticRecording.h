#pragma once

// A long recording of every kind of action, the same for every benchmark.

#include "model/Models.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<MouseAction> SyntheticRecording(std::size_t count) {
    std::vector<MouseAction> actions(count);
    for (std::size_t i = 0; i < count; ++i) {
        actions[i].type =
            static_cast<std::int32_t>(i % 3 == 0 ? ActionType::Click : ActionType::Move);
        actions[i].x = static_cast<std::int32_t>(i % 1920);
        actions[i].y = static_cast<std::int32_t>(i % 1080);
        actions[i].delayMs = static_cast<std::int32_t>(i % 17);
        actions[i].button = static_cast<std::int32_t>(i % 3);
        actions[i].down = i % 2 == 0;
    }
    return actions;
}
