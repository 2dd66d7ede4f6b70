#include "playback/Player.h"

#include "playback/MouseInput.h"

#include <algorithm>
#include <system_error>

namespace {

using namespace std::chrono_literals;

// A wait longer than twice this is cut into steps of this length, after each of which the
// action is placed anew, so that a target that moved or closed meanwhile is seen.
constexpr platform::Clock::duration kReplaceEvery = 250ms;
// How long a paused thread waits before it looks at its flags again without being woken.
constexpr platform::Clock::duration kPauseCheck = 1s;
// The longest wait for the target to become the foreground window before the timeline starts.
constexpr platform::Clock::duration kActivationTimeout = 250ms;
constexpr platform::Clock::duration kActivationPoll = 2ms;

} // namespace

Player::Player(platform::Services& os, GuiPoster postToGui)
    : os(os), postToGui(std::move(postToGui)) {}

Player::~Player() {
    Stop();
    onFinished = nullptr;
}

bool Player::Start(platform::WindowHandle window, const ClickSequence& sequence, bool loop) {
    return Start(window, sequence, PlaybackOptions{loop, 1.0, 1});
}

bool Player::Start(platform::WindowHandle window, const ClickSequence& sequence,
                   const PlaybackOptions& options) {
    // An empty looping pass would spin without ever waiting.
    if (window == 0 || !os.IsWindow(window) || playing.load() || sequence.actions.empty() ||
        !(options.speed > 0)) {
        return false;
    }
    if (thread.joinable()) {
        thread.join();
    }
    stopRequested.store(false);
    paused.store(false);
    playing.store(true);
    looping.store(options.loop);
    speed = options.speed;
    repeat = options.repeat;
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
    WakeThread();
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
    WakeThread();
    return true;
}

bool Player::Resume() {
    if (!playing.load() || !paused.load()) {
        return false;
    }
    paused.store(false);
    WakeThread();
    return true;
}

void Player::SetLoop(bool loop) {
    looping.store(loop);
}

void Player::WakeThread() {
    std::lock_guard<std::mutex> lock(waiterMutex);
    if (waiter) {
        waiter->Wake();
    }
}

void Player::ThreadMain(platform::WindowHandle window, ClickSequence sequence) {
    if (window == 0 || !os.IsWindow(window)) {
        playing.store(false);
        NotifyFinished(PlaybackEnd::TargetClosed);
        return;
    }
    {
        // Created before the flags are read again, so that no request goes unnoticed.
        std::lock_guard<std::mutex> lock(waiterMutex);
        waiter = os.CreateWaiter();
    }
    Activate(window);
    AwaitActivation(window);
    due = os.Now();
    HeldButtons held{};
    const PlaybackEnd end = Play(window, sequence, held);
    ReleaseButtons(held);
    {
        std::lock_guard<std::mutex> lock(waiterMutex);
        waiter.reset();
    }
    playing.store(false);
    paused.store(false);
    NotifyFinished(end);
}

void Player::Activate(platform::WindowHandle window) {
    if (os.IsIconic(window)) {
        os.ShowWindow(window, platform::SW_RESTORE);
    }
    os.SetForegroundWindow(window);
    os.SetActiveWindow(window);
    os.SetFocus(window);
}

// The window manager may still be raising and focusing the target when the calls return; input
// sent meanwhile reaches the server behind that work, so the timeline starts once it is done.
void Player::AwaitActivation(platform::WindowHandle window) {
    const platform::Clock::time_point giveUp = os.Now() + kActivationTimeout;
    while (!stopRequested.load() && os.GetForegroundWindow() != window && os.Now() < giveUp) {
        waiter->WaitUntil(os.Now() + kActivationPoll);
    }
}

PlaybackEnd Player::Play(platform::WindowHandle window, const ClickSequence& sequence,
                         HeldButtons& held) {
    std::int32_t pass = 1;
    do {
        for (const MouseAction& action : sequence.actions) {
            if (const std::optional<PlaybackEnd> end = PlayAction(window, action, held)) {
                return *end;
            }
        }
    } while ((looping.load() || pass++ < repeat) && !stopRequested.load());
    return stopRequested.load() ? PlaybackEnd::Stopped : PlaybackEnd::Completed;
}

// One action: placed, then held while paused and until due, then sent. Nothing when it went
// out, or why the playback ends.
std::optional<PlaybackEnd> Player::PlayAction(platform::WindowHandle window,
                                              const MouseAction& action, HeldButtons& held) {
    // Delays count from when the previous action was due, not from when its input was done, so
    // slow input calls or a late wake-up do not stretch the following gaps.
    platform::Clock::time_point deadline =
        due + std::chrono::duration_cast<platform::Clock::duration>(
                  std::chrono::duration<double, std::milli>(action.delayMs / speed));
    std::optional<PlacedInput> input;
    for (;;) {
        if (stopRequested.load()) {
            return PlaybackEnd::Stopped;
        }
        if (paused.load()) {
            WaitWhilePaused();
            // The time spent paused past the due time does not count against later delays.
            deadline = std::max(deadline, os.Now());
            input.reset();
            continue;
        }
        // The window queries come before the wait, so that at the due time only input is sent.
        if (!input && !(input = Place(window, action))) {
            return PlaybackEnd::TargetClosed;
        }
        const platform::Clock::time_point now = os.Now();
        if (now >= deadline) {
            break;
        }
        const bool longWait = deadline - now > 2 * kReplaceEvery;
        if (waiter->WaitUntil(longWait ? now + kReplaceEvery : deadline) && longWait) {
            input.reset();
        }
    }
    due = deadline;
    if (!Send(*input, held)) {
        return PlaybackEnd::InputBlocked;
    }
    return std::nullopt;
}

// Where the action goes on the screen, and its input; nothing when the target is gone, since
// its client point cannot be translated and input there would land elsewhere.
std::optional<Player::PlacedInput> Player::Place(platform::WindowHandle window,
                                                 const MouseAction& action) {
    PlacedInput input;
    input.screen = {action.x, action.y};
    if (!os.IsWindow(window) || !os.ClientToScreen(window, input.screen)) {
        return std::nullopt;
    }
    if (action.type == static_cast<std::int32_t>(ActionType::Move)) {
        input.dx =
            MouseInput::Normalise(input.screen.x, os.GetSystemMetrics(platform::SM_XVIRTUALSCREEN),
                                  os.GetSystemMetrics(platform::SM_CXVIRTUALSCREEN));
        input.dy =
            MouseInput::Normalise(input.screen.y, os.GetSystemMetrics(platform::SM_YVIRTUALSCREEN),
                                  os.GetSystemMetrics(platform::SM_CYVIRTUALSCREEN));
        input.flags = platform::MOUSEEVENTF_MOVE | platform::MOUSEEVENTF_ABSOLUTE |
                      platform::MOUSEEVENTF_VIRTUALDESK;
    } else if (action.type == static_cast<std::int32_t>(ActionType::Click)) {
        input.flags = MouseInput::ButtonFlags(action.button, action.down);
        input.button = input.flags != 0 ? action.button : -1;
    }
    return input;
}

// The cursor goes to the point for every action, whatever its type. False when the system
// refused the input.
bool Player::Send(const PlacedInput& input, HeldButtons& held) {
    os.SetCursorPos(input.screen);
    if (input.flags == 0) {
        return true;
    }
    if (!os.SendMouseInput(input.dx, input.dy, input.flags)) {
        return false;
    }
    if (input.button >= 0) {
        held[input.button] = (input.flags & MouseInput::ButtonFlags(input.button, true)) != 0;
    }
    return true;
}

void Player::ReleaseButtons(HeldButtons& held) {
    for (std::int32_t button = 0; button < 3; ++button) {
        if (held[button]) {
            os.SendMouseInput(0, 0, MouseInput::ButtonFlags(button, false));
            held[button] = false;
        }
    }
}

// Pause, Resume and stop requests wake the waiter, so the wait ends when they are made.
void Player::WaitWhilePaused() {
    while (paused.load() && !stopRequested.load()) {
        waiter->WaitUntil(os.Now() + kPauseCheck);
    }
}

void Player::NotifyFinished(PlaybackEnd end) {
    if (!onFinished) {
        return;
    }
    std::function<void()> finished = [callback = onFinished, end] { callback(end); };
    if (postToGui) {
        postToGui(std::move(finished));
    } else {
        finished();
    }
}
