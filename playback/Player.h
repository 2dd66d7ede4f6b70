#pragma once

// Replays a sequence into a target window on a playback thread of its own. The GUI thread
// controls it through atomic flags and wakes its waits when it changes them, and reads how far
// it has got from an atomic position.

#include "model/Models.h"
#include "platform/Platform.h"

#include <array>
#include <atomic>
#include <bitset>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

// Why a playback ended.
enum class PlaybackEnd {
    Completed,    // the last pass ended without looping
    Stopped,      // a stop request
    TargetClosed, // the target window is gone
    InputBlocked, // the system refused the synthetic input
    NotInFront,   // the target could not be brought to the front for the first action or a key
    Covered,      // another window covers the point of a press
    WaitTimedOut, // a wait saw nothing it waited for within its time-out
    UserMoved,    // stopped because the user moved the mouse (Session's rule, not the player's)
};

// How a playback runs: with looping on it repeats until stopped, otherwise it plays `repeat`
// passes. Every delay is divided by `speed`, which must be above zero. With `clicksOnly` no
// move is sent: the cursor goes straight to each press, release and wheel turn, on time.
// `repeatGapMs` passes, in real time, between the end of one pass and the next; each delay
// varies by up to ±`jitterPercent` % (0 to 50), drawn from `seed`.
struct PlaybackOptions {
    bool loop = false;
    double speed = 1.0;
    std::int32_t repeat = 1;
    bool clicksOnly = false;
    std::int32_t repeatGapMs = 0;
    std::int32_t jitterPercent = 0;
    std::uint32_t seed = 0;
};

// Where a playback is: the pass (from 1) and the action (from 1 to `actions`) under way. Zero
// before the first playback starts.
struct PlaybackPosition {
    std::int32_t pass = 0;
    std::int32_t action = 0;
    std::int32_t actions = 0;
};

class Player {
public:
    // Hands a call over to the GUI thread; when empty, the finish callback runs on the
    // playback thread itself.
    using GuiPoster = std::function<void(std::function<void()>)>;
    using FinishCallback = std::function<void(PlaybackEnd)>;

    explicit Player(platform::Services& os, GuiPoster postToGui = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Refuses a null or closed window, an empty sequence, a speed not above zero and a second
    // start while playing.
    bool Start(platform::WindowHandle window, const ClickSequence& sequence,
               const PlaybackOptions& options);
    // Asks the playback to end without waiting for it: the thread wakes at once.
    void RequestStop();
    // RequestStop, then waits for the thread to end.
    void Stop();
    bool Pause();
    bool Resume();
    void SetLoop(bool loop);
    bool IsPlaying() const { return playing.load(); }
    bool IsPaused() const { return paused.load(); }
    bool IsLooping() const { return looping.load(); }
    // The passes a playback with looping off plays.
    std::int32_t Repeat() const { return repeat.load(); }
    PlaybackPosition Position() const;
    // How long the wait under way has waited so far, pauses left out; nothing between waits.
    std::optional<std::int32_t> WaitedMs() const;
    void SetOnFinished(FinishCallback callback) { onFinished = std::move(callback); }

private:
    // Buttons (by button value) and keys (by virtual-key code) this playback pressed and has
    // not released yet.
    // Each button's press point is kept in client coordinates, and each key's scan code, to
    // press them again there.
    struct HeldButtons {
        std::array<bool, kMouseButtons> buttons{};
        std::array<platform::Point, kMouseButtons> pressedAt{};
        std::bitset<256> keys;
        std::array<std::uint32_t, 256> keyScanCodes{};
    };
    // An action's input, placed on the screen ahead of its due time.
    struct PlacedInput {
        platform::Point screen;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::uint32_t flags = 0;
        std::int32_t mouseData = 0;
        platform::Point client;
        std::int32_t button = -1; // the button the flags press or release, -1 for none
        std::int32_t wheel = 0;   // a wheel turn: sent after the cursor is placed
        std::int32_t hwheel = 0;
        bool isKey = false; // a key action: no cursor, no mouse input
        std::uint32_t key = 0;
        std::uint32_t scanCode = 0;
        bool keyDown = false;
    };

    void ThreadMain(platform::WindowHandle window, ClickSequence sequence, PlaybackOptions options);
    void Activate(platform::WindowHandle window);
    // Whether the target's top-level window is the foreground window, activating it again
    // when it is not yet after a while; false when it still is not after kFrontTimeout.
    bool BringToFront(platform::WindowHandle window);
    // Whether a press at the point reaches the target or one of its children.
    bool ReachesTarget(platform::WindowHandle window, platform::Point screen);
    PlaybackEnd Play(platform::WindowHandle window, const ClickSequence& sequence,
                     HeldButtons& held);
    std::optional<PlaybackEnd> PlayAction(platform::WindowHandle window, const MouseAction& action,
                                          HeldButtons& held);
    std::optional<PlacedInput> Place(platform::WindowHandle window, const MouseAction& action);
    // A wait: held until due, then looking at the target until it shows what the wait waits
    // for or the time-out passes. The timeline starts again from its end.
    std::optional<PlaybackEnd> PlayWait(platform::WindowHandle window, const MouseAction& action,
                                        HeldButtons& held);
    std::optional<PlaybackEnd> WatchTarget(platform::WindowHandle window, const MouseAction& action,
                                           HeldButtons& held);
    // Whether the target's client area shows what the wait waits for now.
    bool Shows(platform::WindowHandle window, const MouseAction& action);
    bool Send(const PlacedInput& input, HeldButtons& held);
    void ReleaseButtons(HeldButtons& held);
    // Waits while paused with nothing held: what the playback holds is released first and
    // pressed again, at its recorded point, once it resumes.
    void PauseHolding(platform::WindowHandle window, HeldButtons& held);
    void PressAgain(platform::WindowHandle window, const HeldButtons& released, HeldButtons& held);
    void WaitWhilePaused();
    // PauseHolding, after which the timeline starts again from `deadline`, or from now when that
    // has passed.
    void PauseOnTimeline(platform::WindowHandle window, HeldButtons& held,
                         platform::Clock::time_point& deadline);
    // Starts the timeline again from `moment`: the next delay counts from there.
    void Reanchor(platform::Clock::time_point moment);
    void SetPosition(std::int32_t pass, std::int32_t action);
    // Anchors the timeline now, the thread being ready to send, or later when the first action,
    // `firstDelayMs` into it, would otherwise be due before the activation has `settled`.
    void StartTimeline(std::int64_t firstDelayMs, platform::Clock::time_point settled);
    // When an action is due that comes `recordedMs` after the timeline's anchor in the file.
    platform::Clock::time_point DueAt(std::int64_t recordedMs) const;
    // The recorded delay as this playback paces it.
    std::int64_t PacedDelay(std::int32_t delayMs);
    // The next pass starts `repeatGapMs` after the last action of this one was due.
    void StartNextPass();
    void WakeThread();
    void NotifyFinished(PlaybackEnd end);

    platform::Services& os;
    GuiPoster postToGui;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> playing{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> looping{false};
    std::atomic<std::int32_t> repeat{1};
    // The pass in the high half, the action in the low half: read together, they always match.
    std::atomic<std::uint64_t> position{0};
    std::atomic<std::int32_t> actionCount{0};
    std::atomic<std::int32_t> waitedMs{-1};
    std::thread thread;
    FinishCallback onFinished;
    // The playback thread's waiter, present while the thread runs; the GUI thread wakes it.
    std::mutex waiterMutex;
    std::unique_ptr<platform::Waiter> waiter;
    // Playback thread only. Due times are reckoned from an anchor, a due time that the speed
    // does not change, plus the recorded milliseconds since it divided by the speed, so that
    // rounding never adds up over many short delays.
    PlaybackOptions pacing;
    std::mt19937 random;
    platform::Clock::time_point anchor{};
    std::int64_t recordedSinceAnchorMs = 0;
    std::vector<std::uint8_t> captured;
};
