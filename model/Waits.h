#pragma once

// Waits made in the table: where a new one looks, what it starts with, and the settings that a
// person changes afterwards.

#include "model/Models.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A new image wait takes a square of this side around its point, as far as the client area has
// room for it.
constexpr std::int32_t kWaitPatchSide = 32;
// What a new wait starts with. A picture is compared on its mean, which forgives less than one
// pixel does: its tolerance is the tighter one.
constexpr std::int32_t kNewColourTolerance = 24;
constexpr std::int32_t kNewImageTolerance = 16;
constexpr std::int32_t kNewWaitTimeoutMs = 10000;

struct WaitPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Where a wait put before `row` looks: at that row's point, or for a key row, which has none, at
// the point of the nearest row before it that has one; nothing when no such row exists.
std::optional<WaitPoint> NewWaitPoint(const std::vector<MouseAction>& actions, std::size_t row);

// A wait as the table makes it: no delay, the playback ends on a time-out.
MouseAction NewColourWait(WaitPoint pixel, std::uint32_t colour);
MouseAction NewImageWait(WaitPoint corner, Pixels pixels);

// The side of a patch: what the client area has room for, up to kWaitPatchSide.
std::int32_t PatchSide(std::int32_t clientSide);
// The first column (or row) of a patch of `side` centred on `centre`, moved inside a client
// area of `clientSide`.
std::int32_t PatchStart(std::int32_t centre, std::int32_t side, std::int32_t clientSide);

// What a person sets of a wait; the colour only for a colour wait, the shift only for an image.
struct WaitSettings {
    std::uint32_t colour = 0;
    std::int32_t tolerance = 0;
    std::int32_t timeoutMs = 0;
    std::int32_t shift = 0;
    bool continueOnTimeout = false;

    bool operator==(const WaitSettings& other) const;
    bool operator!=(const WaitSettings& other) const { return !(*this == other); }
};

WaitSettings SettingsOf(const MouseAction& wait);
void ApplySettings(MouseAction& wait, const WaitSettings& settings);
