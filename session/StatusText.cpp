#include "session/StatusText.h"

#include <algorithm>
#include <cstdio>

std::string PickingText() {
    return u8"Click the window to record into\u2026 (Esc cancels)";
}

std::string RecordingText(std::size_t actions) {
    return "Recording: " + std::to_string(actions) + " actions";
}

std::string ReplacedText(std::size_t actions) {
    if (actions == 1) {
        return "Replaced 1 action: Ctrl+Z brings it back";
    }
    return "Replaced " + std::to_string(actions) + " actions: Ctrl+Z brings them back";
}

std::string HooksRestoredText() {
    return "Recording: the system had dropped the input hook; it is back.";
}

std::string UserMotionUnseenText() {
    return " (moving the mouse cannot stop it here)";
}

std::string StoppedByUserText() {
    return "Playback stopped: you moved the mouse";
}

std::string PlayingText(const PlaybackPosition& position, bool looping, std::int32_t repeat) {
    std::string text = "Playing pass " + std::to_string(position.pass);
    if (!looping) {
        // Looping switched off during a later pass finishes that pass.
        text += " of " + std::to_string(std::max(repeat, position.pass));
    }
    return text + ", action " + std::to_string(position.action) + " of " +
           std::to_string(position.actions);
}

namespace {

std::string PointText(const MouseAction& action) {
    return "(" + std::to_string(action.x) + ", " + std::to_string(action.y) + ")";
}

std::string WaitedFor(const MouseAction& wait) {
    return wait.type == static_cast<std::int32_t>(ActionType::WaitColour) ? "colour" : "image";
}

} // namespace

std::string SecondsText(std::int32_t ms) {
    char text[24];
    if (ms % 1000 == 0) {
        std::snprintf(text, sizeof text, "%d s", ms / 1000);
    } else {
        std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    }
    return text;
}

std::string CheckpointText(Checkpoint result, const MouseAction& wait) {
    switch (result) {
    case Checkpoint::Recorded:
        return "Checkpoint recorded: a wait for the image at " + PointText(wait);
    case Checkpoint::NotRecording:
        return "Checkpoints are recorded while recording";
    case Checkpoint::PointerOutside:
        return "No checkpoint: the pointer is not over the target";
    case Checkpoint::Unreadable:
        return "No checkpoint: the target's pixels could not be read";
    }
    return {};
}

std::string WaitingText(const MouseAction& wait, std::int32_t waitedMs) {
    return "Waiting for " + WaitedFor(wait) + " at " + PointText(wait) + ": " +
           std::to_string(waitedMs / 1000) + " s of " + SecondsText(wait.timeoutMs);
}

std::string WaitMissedText(const MouseAction& wait, std::int32_t row) {
    return "Row " + std::to_string(row) + ": the target did not show the expected " +
           WaitedFor(wait) + " at " + PointText(wait) + " within " + SecondsText(wait.timeoutMs) +
           ".";
}
