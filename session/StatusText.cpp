#include "session/StatusText.h"

#include "model/Translation.h"

#include <algorithm>
#include <cstdio>

std::string PickingText() {
    return Tr(u8"Click the window to record into\u2026 (Esc cancels)");
}

std::string RecordingText(std::size_t actions) {
    return Fill(TrPlural("Recording: {count} action", "Recording: {count} actions", actions),
                {{"count", std::to_string(actions)}});
}

std::string ReplacedText(std::size_t actions) {
    return Fill(TrPlural("Replaced {count} action: Ctrl+Z brings it back",
                         "Replaced {count} actions: Ctrl+Z brings them back", actions),
                {{"count", std::to_string(actions)}});
}

std::string HooksRestoredText() {
    return Tr("Recording: the system had dropped the input hook; it is back.");
}

std::string UserMotionUnseenText(const std::string& playing) {
    // TRANSLATORS: {status} is the playing status, such as "Playing pass 1 of 3, action 2 of 9".
    return Fill(Tr("{status} (moving the mouse cannot stop it here)"), {{"status", playing}});
}

std::string StoppedByUserText() {
    return Tr("Playback stopped: you moved the mouse");
}

std::string PlayingText(const PlaybackPosition& position, bool looping, std::int32_t repeat) {
    const std::string pass = std::to_string(position.pass);
    const std::string action = std::to_string(position.action);
    const std::string actions = std::to_string(position.actions);
    if (looping) {
        return Fill(Tr("Playing pass {pass}, action {action} of {actions}"),
                    {{"pass", pass}, {"action", action}, {"actions", actions}});
    }
    // Looping switched off during a later pass finishes that pass.
    return Fill(Tr("Playing pass {pass} of {passes}, action {action} of {actions}"),
                {{"pass", pass},
                 {"passes", std::to_string(std::max(repeat, position.pass))},
                 {"action", action},
                 {"actions", actions}});
}

namespace {

bool IsColourWait(const MouseAction& wait) {
    return wait.type == static_cast<std::int32_t>(ActionType::WaitColour);
}

} // namespace

std::string SecondsText(std::int32_t ms) {
    char number[24];
    if (ms % 1000 == 0) {
        std::snprintf(number, sizeof number, "%d", ms / 1000);
    } else {
        std::snprintf(number, sizeof number, "%.1f", ms / 1000.0);
    }
    // TRANSLATORS: a time in seconds, such as "10 s" or "2.5 s".
    return Fill(Tr("{seconds} s"), {{"seconds", number}});
}

std::string CheckpointText(Checkpoint result, const MouseAction& wait) {
    switch (result) {
    case Checkpoint::Recorded:
        return Fill(Tr("Checkpoint recorded: a wait for the image at ({x}, {y})"),
                    {{"x", std::to_string(wait.x)}, {"y", std::to_string(wait.y)}});
    case Checkpoint::NotRecording:
        return Tr("Checkpoints are recorded while recording");
    case Checkpoint::PointerOutside:
        return Tr("No checkpoint: the pointer is not over the target");
    case Checkpoint::Unreadable:
        return Tr("No checkpoint: the target's pixels could not be read");
    }
    return {};
}

std::string WaitingText(const MouseAction& wait, std::int32_t waitedMs) {
    const std::string text =
        IsColourWait(wait)
            // TRANSLATORS: {waited} is whole seconds, {timeout} a time such as "10 s".
            ? Tr("Waiting for colour at ({x}, {y}): {waited} s of {timeout}")
            // TRANSLATORS: {waited} is whole seconds, {timeout} a time such as "10 s".
            : Tr("Waiting for image at ({x}, {y}): {waited} s of {timeout}");
    return Fill(text, {{"x", std::to_string(wait.x)},
                       {"y", std::to_string(wait.y)},
                       {"waited", std::to_string(waitedMs / 1000)},
                       {"timeout", SecondsText(wait.timeoutMs)}});
}

std::string WaitMissedText(const MouseAction& wait, std::int32_t row) {
    const std::string text =
        IsColourWait(wait)
            ? Tr("Row {row}: the target did not show the expected colour at ({x}, {y}) within "
                 "{timeout}.")
            : Tr("Row {row}: the target did not show the expected image at ({x}, {y}) within "
                 "{timeout}.");
    return Fill(text, {{"row", std::to_string(row)},
                       {"x", std::to_string(wait.x)},
                       {"y", std::to_string(wait.y)},
                       {"timeout", SecondsText(wait.timeoutMs)}});
}
