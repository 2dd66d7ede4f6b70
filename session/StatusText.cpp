#include "session/StatusText.h"

#include <algorithm>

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
