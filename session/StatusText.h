#pragma once

// The one line that says what a session is doing, for the window and the command line alike,
// in the language that model/Translation.h sets.

#include "capture/Recorder.h"
#include "playback/Player.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A pick waits for the click on the window to record into.
std::string PickingText();
std::string RecordingText(std::size_t actions);
// The input hooks of a recording were dropped by the system and installed again.
std::string HooksRestoredText();
// A recording replaced this many actions, which Ctrl+Z brings back.
std::string ReplacedText(std::size_t actions);
// With looping on the passes are open-ended and not counted against the repeat count.
std::string PlayingText(const PlaybackPosition& position, bool looping, std::int32_t repeat);
// How the checkpoint hotkey went; `wait` is the wait it recorded.
std::string CheckpointText(Checkpoint result, const MouseAction& wait);
// A wait under way, `waitedMs` into it.
std::string WaitingText(const MouseAction& wait, std::int32_t waitedMs);
// Why a playback ended at the wait in row `row` (from 1).
std::string WaitMissedText(const MouseAction& wait, std::int32_t row);
// The playing text where moving the mouse cannot stop the playback.
std::string UserMotionUnseenText(const std::string& playing);
// A playback stopped because the user moved the mouse.
std::string StoppedByUserText();
// A time-out in seconds, whole ones as such and others to a tenth: "10 s", "0.5 s".
std::string SecondsText(std::int32_t ms);
