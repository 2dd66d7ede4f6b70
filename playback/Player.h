#pragma once

// Replays a sequence into a target window on a playback thread of its own. The GUI thread
// controls it through four atomic flags.

#include "model/Models.h"
#include "platform/Platform.h"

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

    bool Start(platform::WindowHandle window, const ClickSequence& sequence, bool loop);
    void Stop();
    bool Pause();
    bool Resume();
    void SetLoop(bool loop);
    bool IsPlaying() const { return playing.load(); }
    bool IsPaused() const { return paused.load(); }
    void SetOnFinished(std::function<void()> callback) { onFinished = std::move(callback); }

private:
    void ThreadMain(platform::WindowHandle window, ClickSequence sequence);

    platform::Services& os;
    GuiPoster postToGui;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> playing{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> looping{false};
    std::thread thread;
    std::function<void()> onFinished;
};
