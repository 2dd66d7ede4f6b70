#pragma once

// The one line that says what a session is doing, for the window and the command line alike.

#include "playback/Player.h"

#include <cstddef>
#include <cstdint>
#include <string>

std::string RecordingText(std::size_t actions);
// With looping on the passes are open-ended and not counted against the repeat count.
std::string PlayingText(const PlaybackPosition& position, bool looping, std::int32_t repeat);
