#pragma once

// Replays a sequence into a target window on a playback thread of its own. The GUI thread
// controls it through four atomic flags.

#include "model/Models.h"
#include "platform/Platform.h"

#include <array>
#include <atomic>
#include <functional>
#include <thread>

class Player {
public:
    // Hands a call over to the GUI thread; when empty, the finish callback runs on the
    // playback thread itself.
    using GuiPoster = std::function<void(std::function<void()>)>;

    explicit Player(platform::Services& os, GuiPoster postToGui = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Refuses a null or closed window, an empty sequence and a second start while playing.
    bool Start(platform::WindowHandle window, const ClickSequence& sequence, bool loop);
    // Asks the playback to end without waiting for it: the thread notices within 50 ms.
    void RequestStop();
    // RequestStop, then waits for the thread to end.
    void Stop();
    bool Pause();
    bool Resume();
    void SetLoop(bool loop);
    bool IsPlaying() const { return playing.load(); }
    bool IsPaused() const { return paused.load(); }
    void SetOnFinished(std::function<void()> callback) { onFinished = std::move(callback); }

private:
    // Buttons this playback pressed and has not released yet, by button value.
    using HeldButtons = std::array<bool, 3>;

    void ThreadMain(platform::WindowHandle window, ClickSequence sequence);
    void Activate(platform::WindowHandle window);
    bool PlayPass(platform::WindowHandle window, const ClickSequence& sequence, HeldButtons& held);
    bool PlayAction(platform::WindowHandle window, const MouseAction& action, HeldButtons& held);
    void SendAction(const MouseAction& action, platform::Point screen, HeldButtons& held);
    void ReleaseButtons(HeldButtons& held);
    void WaitWhilePaused();
    bool SleepUnlessStopped(platform::Clock::time_point deadline);
    void NotifyFinished();

    platform::Services& os;
    GuiPoster postToGui;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> playing{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> looping{false};
    std::thread thread;
    std::function<void()> onFinished;
    // Playback thread only: when the action just performed was due.
    platform::Clock::time_point due{};
};
