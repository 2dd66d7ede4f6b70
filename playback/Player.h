#pragma once

// Replays a sequence into a target window on a playback thread of its own. The GUI thread
// controls it through four atomic flags and wakes its waits when it changes them.

#include "model/Models.h"
#include "platform/Platform.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// How a playback runs: with looping on it repeats until stopped, otherwise it plays `repeat`
// passes. Every delay is divided by `speed`, which must be above zero.
struct PlaybackOptions {
    bool loop = false;
    double speed = 1.0;
    std::int32_t repeat = 1;
};

// Why a playback ended.
enum class PlaybackEnd {
    Completed,    // the last pass ended without looping
    Stopped,      // a stop request
    TargetClosed, // the target window is gone
    InputBlocked, // the system refused the synthetic input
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

    // Refuses a null or closed window, an empty sequence and a second start while playing.
    bool Start(platform::WindowHandle window, const ClickSequence& sequence, bool loop);
    // Also refuses a speed not above zero.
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
    void SetOnFinished(FinishCallback callback) { onFinished = std::move(callback); }

private:
    // Buttons this playback pressed and has not released yet, by button value.
    using HeldButtons = std::array<bool, 3>;
    // An action's input, placed on the screen ahead of its due time.
    struct PlacedInput {
        platform::Point screen;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::uint32_t flags = 0;
        std::int32_t button = -1; // the button the flags press or release, -1 for none
    };

    void ThreadMain(platform::WindowHandle window, ClickSequence sequence);
    void Activate(platform::WindowHandle window);
    void AwaitActivation(platform::WindowHandle window);
    PlaybackEnd Play(platform::WindowHandle window, const ClickSequence& sequence,
                     HeldButtons& held);
    std::optional<PlaybackEnd> PlayAction(platform::WindowHandle window, const MouseAction& action,
                                          HeldButtons& held);
    std::optional<PlacedInput> Place(platform::WindowHandle window, const MouseAction& action);
    bool Send(const PlacedInput& input, HeldButtons& held);
    void ReleaseButtons(HeldButtons& held);
    void WaitWhilePaused();
    void WakeThread();
    void NotifyFinished(PlaybackEnd end);

    platform::Services& os;
    GuiPoster postToGui;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> playing{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> looping{false};
    // Set before the playback thread starts.
    double speed = 1.0;
    std::int32_t repeat = 1;
    std::thread thread;
    FinishCallback onFinished;
    // The playback thread's waiter, present while the thread runs; the GUI thread wakes it.
    std::mutex waiterMutex;
    std::unique_ptr<platform::Waiter> waiter;
    // Playback thread only: when the action just performed was due.
    platform::Clock::time_point due{};
};
