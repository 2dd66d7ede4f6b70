#include "playback/Player.h"

#include "playback/MouseInput.h"

#include <algorithm>
#include <system_error>

namespace {

// Longest uninterrupted sleep: a stop request or a pause poll is seen at least this often.
constexpr std::chrono::milliseconds kSlice{50};

} // namespace

Player::Player(platform::Services& os, GuiPoster postToGui)
    : os(os), postToGui(std::move(postToGui)) {}

Player::~Player() {
    Stop();
    onFinished = nullptr;
}

bool Player::Start(platform::WindowHandle window, const ClickSequence& sequence, bool loop) {
    // An empty looping pass would spin without ever sleeping.
    if (window == 0 || !os.IsWindow(window) || playing.load() || sequence.actions.empty()) {
        return false;
    }
    if (thread.joinable()) {
        thread.join();
    }
    stopRequested.store(false);
    paused.store(false);
    playing.store(true);
    looping.store(loop);
    try {
        thread = std::thread(&Player::ThreadMain, this, window, sequence);
    } catch (const std::system_error&) {
        playing.store(false);
        return false;
    }
    return true;
}

void Player::RequestStop() {
    stopRequested.store(true);
    if (paused.load()) {
        paused.store(false);
    }
}

void Player::Stop() {
    RequestStop();
    if (thread.joinable()) {
        thread.join();
    }
    playing.store(false);
}

bool Player::Pause() {
    if (!playing.load() || paused.load()) {
        return false;
    }
    paused.store(true);
    return true;
}

bool Player::Resume() {
    if (!playing.load() || !paused.load()) {
        return false;
    }
    paused.store(false);
    return true;
}

void Player::SetLoop(bool loop) {
    looping.store(loop);
}

void Player::ThreadMain(platform::WindowHandle window, ClickSequence sequence) {
    if (window == 0 || !os.IsWindow(window)) {
        playing.store(false);
        NotifyFinished();
        return;
    }
    if (os.IsWindow(window)) {
        Activate(window);
    }
    due = os.Now();
    HeldButtons held{};
    while (PlayPass(window, sequence, held) && looping.load() && !stopRequested.load()) {
    }
    ReleaseButtons(held);
    playing.store(false);
    paused.store(false);
    NotifyFinished();
}

void Player::Activate(platform::WindowHandle window) {
    if (os.IsIconic(window)) {
        os.ShowWindow(window, platform::SW_RESTORE);
    }
    os.SetForegroundWindow(window);
    os.SetActiveWindow(window);
    os.SetFocus(window);
}

// False when the playback must end: a stop request or a target window that is gone.
bool Player::PlayPass(platform::WindowHandle window, const ClickSequence& sequence,
                      HeldButtons& held) {
    for (const MouseAction& action : sequence.actions) {
        if (!PlayAction(window, action, held)) {
            return false;
        }
    }
    return true;
}

// One action: pause wait, delay, pause wait, cursor placement, input.
bool Player::PlayAction(platform::WindowHandle window, const MouseAction& action,
                        HeldButtons& held) {
    if (stopRequested.load()) {
        return false;
    }
    WaitWhilePaused();
    if (stopRequested.load()) {
        return false;
    }
    if (action.delayMs > 0) {
        // Delays count from when the previous action was due, not from when its input was
        // done, so slow input calls or a late wake-up do not stretch the following gaps.
        due += std::chrono::milliseconds(action.delayMs);
        if (!SleepUnlessStopped(due)) {
            return false;
        }
    }
    WaitWhilePaused();
    if (stopRequested.load()) {
        return false;
    }
    // A closed target cannot translate the point: input there would land elsewhere.
    platform::Point screen{action.x, action.y};
    if (!os.IsWindow(window) || !os.ClientToScreen(window, screen)) {
        return false;
    }
    os.SetCursorPos(screen);
    SendAction(action, screen, held);
    return true;
}

void Player::SendAction(const MouseAction& action, platform::Point screen, HeldButtons& held) {
    if (action.type == static_cast<std::int32_t>(ActionType::Move)) {
        const std::int32_t dx =
            MouseInput::Normalise(screen.x, os.GetSystemMetrics(platform::SM_XVIRTUALSCREEN),
                                  os.GetSystemMetrics(platform::SM_CXVIRTUALSCREEN));
        const std::int32_t dy =
            MouseInput::Normalise(screen.y, os.GetSystemMetrics(platform::SM_YVIRTUALSCREEN),
                                  os.GetSystemMetrics(platform::SM_CYVIRTUALSCREEN));
        os.SendMouseInput(dx, dy,
                          platform::MOUSEEVENTF_MOVE | platform::MOUSEEVENTF_ABSOLUTE |
                              platform::MOUSEEVENTF_VIRTUALDESK);
        return;
    }
    if (action.type != static_cast<std::int32_t>(ActionType::Click)) {
        return;
    }
    const std::uint32_t flags = MouseInput::ButtonFlags(action.button, action.down);
    if (flags != 0) {
        os.SendMouseInput(0, 0, flags);
        held[action.button] = action.down;
    }
}

void Player::ReleaseButtons(HeldButtons& held) {
    for (std::int32_t button = 0; button < 3; ++button) {
        if (held[button]) {
            os.SendMouseInput(0, 0, MouseInput::ButtonFlags(button, false));
            held[button] = false;
        }
    }
}

void Player::WaitWhilePaused() {
    if (!paused.load()) {
        return;
    }
    while (paused.load() && !stopRequested.load()) {
        os.SleepUntil(os.Now() + kSlice);
    }
    // The time spent paused does not count against the following delays.
    due = os.Now();
}

// Sleeps in slices so that Stop never waits out a long delay. False when stopped first.
bool Player::SleepUnlessStopped(platform::Clock::time_point deadline) {
    while (!stopRequested.load()) {
        const platform::Clock::time_point now = os.Now();
        if (now >= deadline) {
            return true;
        }
        os.SleepUntil(std::min(deadline, now + kSlice));
    }
    return false;
}

void Player::NotifyFinished() {
    if (!onFinished) {
        return;
    }
    std::function<void()> finished = onFinished;
    if (postToGui) {
        postToGui(std::move(finished));
    } else {
        finished();
    }
}
