#pragma once

// Observes the mouse system-wide through a low-level hook: picks a target window with the next
// left click, which the held pointer keeps from every window, or records moves, clicks and wheel
// turns over the target's client area, and, when asked, the keys typed while the target is the
// foreground window. Synthetic input is never taken, so a playback cannot record itself. Every
// recorded press gets its release, also when the button comes up outside the client area or while
// the recording is paused.

#include "capture/KeyFilter.h"
#include "model/Models.h"
#include "platform/Platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

enum class RecorderMode : std::int32_t { Idle = 0, Picking = 1, Recording = 2, Paused = 3 };

// How a checkpoint went: a wait recorded, or why not.
enum class Checkpoint { Recorded, NotRecording, PointerOutside, Unreadable };

// Whether a recording takes keys, and the assigned hotkeys, whose keys it never takes.
struct KeyRecording {
    bool enabled = false;
    std::vector<HotkeySpec> hotkeys;
};

// The key recording a profile's settings ask for.
KeyRecording KeyRecordingOf(const ProfileSettings& settings);

class Recorder {
public:
    // Gets the picked window, or 0 when the user cancelled the pick.
    using PickCallback = std::function<void(platform::WindowHandle)>;

    explicit Recorder(platform::Services& os);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Holds the pointer and waits for a left press: over a top-level window other than `ignore`
    // it picks that window; over `ignore` or the desktop, or Esc, cancels. Either way the hold
    // ends and the callback is called. False, and Idle, when the hooks or the hold are refused.
    // Stop, StartRecord and StartPick end a pick without a call.
    bool StartPick(platform::WindowHandle ignore, PickCallback onPicked);
    // With keys enabled it installs the keyboard hook too; false when a hook is refused.
    bool StartRecord(platform::WindowHandle target, KeyRecording keys = {});
    bool Pause();
    bool Resume();
    void Stop();
    // While recording, records a new image wait (model/Waits.h) for what the target shows
    // around the pointer's latest point.
    Checkpoint AddCheckpoint();
    // The actions recorded so far.
    std::size_t ActionCount() const { return actions.size(); }
    // For a check now and then while recording: Windows removes a low-level hook that once did
    // not answer in time, and tells no one. Input that the system took more than a second after
    // the latest event of a hook shows it; the hooks are then installed again, and true
    // returned. Never where the system does not tell when it last took input.
    bool RestoreDroppedHooks();

    // Both take the time the event was seen, not the time it reached the recorder.
    bool ShouldRecordMove(platform::Clock::time_point seen);
    std::int32_t CalculateDeltaMs(platform::Clock::time_point seen);

    static std::intptr_t MouseProc(int code, std::uintptr_t wParam, std::intptr_t lParam);
    void OnMouseEvent(std::uintptr_t message, const platform::MouseHookInfo* info);
    static std::intptr_t KeyboardProc(int code, std::uintptr_t wParam, std::intptr_t lParam);
    void OnKeyEvent(std::uintptr_t message, const platform::KeyHookInfo* info);

    platform::Services& os;
    platform::HookHandle hook = 0;
    platform::HookHandle keyboardHook = 0;
    platform::WindowHandle target = 0;
    platform::WindowHandle ignoreWindow = 0;
    RecorderMode mode = RecorderMode::Idle;
    std::vector<MouseAction> actions;
    // The start or latest resume of the recording, from which the delays are counted.
    platform::Clock::time_point origin{};
    platform::Clock::time_point lastMoveTime{};
    PickCallback onPicked;

private:
    void OnPickEvent(std::uintptr_t message, platform::Point screen);
    void EndPick(platform::WindowHandle picked);
    void OnRecordEvent(std::uintptr_t message, const platform::MouseHookInfo& info);
    bool ToClient(platform::Point& point, platform::Rect& client);
    bool TargetIsForeground();
    void Append(MouseAction action, platform::Clock::time_point seen);
    void TakeBackPresses(std::uint32_t vk);
    bool InstallHook();
    // The mouse hook and, when watched, the keyboard hook; false when one is refused.
    bool InstallRecordingHooks();
    // Removes the hooks and lets the pointer go: every way out of a pick or a recording.
    void RemoveHook();
    void NoteHookEvent(platform::Clock::time_point seen);

    KeyFilter keyFilter;
    bool pointerHeld = false;
    bool recordKeys = false;
    // The keyboard hook also serves to see the keys that count as input for
    // RestoreDroppedHooks, which a recording of clicks alone would take for a dropped hook.
    bool watchKeys = false;
    // The latest event that reached a hook of the recording, or the hooks' installation.
    platform::Clock::time_point lastHookEvent{};
    // Where the hooks of the recording last saw the pointer, on the screen.
    std::optional<platform::Point> lastPointer;
    // The buttons whose press is recorded and not yet released.
    std::array<bool, kMouseButtons> heldButtons{};
    // The latest pause: what is released while paused counts as released then.
    platform::Clock::time_point pausedAt{};
    // Whole milliseconds from `origin` to the last recorded action.
    std::int64_t lastEventMs = 0;
    // Delay of actions taken back at the end of the recording, owed to the next action.
    std::int32_t owedMs = 0;
};
