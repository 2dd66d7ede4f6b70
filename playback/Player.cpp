#include "playback/Player.h"

#include "playback/MouseInput.h"
#include "playback/PixelMatch.h"
#include "playback/SpinWait.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace {

using namespace std::chrono_literals;

// A wait longer than twice this is cut into steps of this length, after each of which the
// action is placed anew, so that a target that moved or closed meanwhile is seen.
constexpr platform::Clock::duration kReplaceEvery = 250ms;
// How long a paused thread waits before it looks at its flags again without being woken.
constexpr platform::Clock::duration kPauseCheck = 1s;
// Input meant for the target must never reach another window: the target has this long to come
// to the front before the playback gives up, and is activated again after kActivateAgain.
constexpr platform::Clock::duration kFrontTimeout = 1s;
constexpr platform::Clock::duration kActivateAgain = 250ms;
constexpr platform::Clock::duration kActivationPoll = 2ms;
// How often a wait looks at the target.
constexpr platform::Clock::duration kWaitPoll = 20ms;
// A thread that wakes this late for an action was held up (a stalled system, a sleep and
// resume): the rest of the timeline moves by the lateness instead of catching up in a burst.
constexpr platform::Clock::duration kStallLateness = 100ms;

} // namespace

Player::Player(platform::Services& os, GuiPoster postToGui)
    : os(os), postToGui(std::move(postToGui)) {}

Player::~Player() {
    Stop();
    onFinished = nullptr;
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
    repeat.store(options.repeat);
    actionCount.store(static_cast<std::int32_t>(sequence.actions.size()));
    SetPosition(1, 1);
    try {
        thread = std::thread(&Player::ThreadMain, this, window, sequence, options);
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

PlaybackPosition Player::Position() const {
    const std::uint64_t packed = position.load();
    return {static_cast<std::int32_t>(packed >> 32), static_cast<std::int32_t>(packed),
            actionCount.load()};
}

std::optional<std::int32_t> Player::WaitedMs() const {
    const std::int32_t waited = waitedMs.load();
    return waited >= 0 ? std::optional<std::int32_t>(waited) : std::nullopt;
}

void Player::SetPosition(std::int32_t pass, std::int32_t action) {
    position.store(static_cast<std::uint64_t>(static_cast<std::uint32_t>(pass)) << 32 |
                   static_cast<std::uint32_t>(action));
}

void Player::WakeThread() {
    std::lock_guard<std::mutex> lock(waiterMutex);
    if (waiter) {
        waiter->Wake();
    }
}

void Player::ThreadMain(platform::WindowHandle window, ClickSequence sequence,
                        PlaybackOptions options) {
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
    // Where the system grants it without privileges, the thread wakes ahead of other work at
    // due times; elsewhere it plays as it is.
    os.SetThreadPriority(platform::THREAD_PRIORITY_HIGHEST);
    Activate(window);
    const bool inFront = BringToFront(window);
    const platform::Clock::time_point settled = os.Now() + os.ActivationSettleTime();
    os.PrepareInput();
    pacing = options;
    random.seed(options.seed);
    StartTimeline(sequence.actions.front().delayMs, settled);
    HeldButtons held;
    const PlaybackEnd end = stopRequested.load() ? PlaybackEnd::Stopped
                            : inFront            ? Play(window, sequence, held)
                                                 : PlaybackEnd::NotInFront;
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
// A system may also refuse the activation (Windows' foreground lock): then nothing is sent.
bool Player::BringToFront(platform::WindowHandle window) {
    platform::WindowHandle top = os.GetAncestor(window, platform::GA_ROOT);
    top = top != 0 ? top : window;
    const platform::Clock::time_point start = os.Now();
    bool activatedAgain = false;
    while (os.GetForegroundWindow() != top) {
        const platform::Clock::time_point now = os.Now();
        if (stopRequested.load() || now - start >= kFrontTimeout) {
            return false;
        }
        if (!activatedAgain && now - start >= kActivateAgain) {
            Activate(window);
            activatedAgain = true;
        }
        waiter->WaitUntil(now + kActivationPoll);
    }
    return true;
}

bool Player::ReachesTarget(platform::WindowHandle window, platform::Point screen) {
    const platform::WindowHandle hit = os.WindowFromPoint(screen);
    if (hit == window) {
        return true;
    }
    const platform::WindowHandle top = os.GetAncestor(window, platform::GA_ROOT);
    return hit != 0 && top != 0 && os.GetAncestor(hit, platform::GA_ROOT) == top;
}

PlaybackEnd Player::Play(platform::WindowHandle window, const ClickSequence& sequence,
                         HeldButtons& held) {
    // Switching looping off lets the pass under way end, or the passes still asked for.
    for (std::int32_t pass = 1;; ++pass) {
        for (std::size_t index = 0; index < sequence.actions.size(); ++index) {
            SetPosition(pass, static_cast<std::int32_t>(index + 1));
            if (const std::optional<PlaybackEnd> end =
                    PlayAction(window, sequence.actions[index], held)) {
                return *end;
            }
        }
        // Every action was sent: a stop that came after the last one changes nothing.
        if (!looping.load() && pass >= repeat.load()) {
            return PlaybackEnd::Completed;
        }
        if (stopRequested.load()) {
            return PlaybackEnd::Stopped;
        }
        StartNextPass();
    }
}

// Input sent while the system is still at work on the activation may be held back until it is
// done, which would make the first actions late and their gaps uneven.
void Player::StartTimeline(std::int64_t firstDelayMs, platform::Clock::time_point settled) {
    const platform::Clock::time_point now = os.Now();
    anchor = now;
    recordedSinceAnchorMs = 0;
    anchor = std::max(now, settled - (DueAt(firstDelayMs) - now));
}

platform::Clock::time_point Player::DueAt(std::int64_t recordedMs) const {
    return anchor + std::chrono::round<platform::Clock::duration>(
                        std::chrono::duration<double, std::milli>(recordedMs / pacing.speed));
}

// The variation is drawn for every delay, so that no two passes keep the same rhythm; it never
// turns a delay negative, as it is at most half of it.
std::int64_t Player::PacedDelay(std::int32_t delayMs) {
    if (pacing.jitterPercent <= 0 || delayMs <= 0) {
        return delayMs;
    }
    const double spread = std::min(pacing.jitterPercent, 50) / 100.0;
    std::uniform_real_distribution<double> factor(1 - spread, 1 + spread);
    return std::llround(delayMs * factor(random));
}

void Player::StartNextPass() {
    if (pacing.repeatGapMs <= 0) {
        return;
    }
    anchor = DueAt(recordedSinceAnchorMs) + std::chrono::milliseconds(pacing.repeatGapMs);
    recordedSinceAnchorMs = 0;
}

// One action: placed, then held while paused and until due, then sent. Nothing when it went
// out, or why the playback ends.
std::optional<PlaybackEnd> Player::PlayAction(platform::WindowHandle window,
                                              const MouseAction& action, HeldButtons& held) {
    if (action.IsWait()) {
        return PlayWait(window, action, held);
    }
    // Delays count from when the previous action was due, not from when its input was done, so
    // slow input calls or a late wake-up do not stretch the following gaps.
    recordedSinceAnchorMs += PacedDelay(action.delayMs);
    platform::Clock::time_point deadline = DueAt(recordedSinceAnchorMs);
    const platform::Clock::duration spinLead = SpinWait::Lead(deadline - os.Now());
    std::optional<PlacedInput> input;
    for (;;) {
        if (stopRequested.load()) {
            return PlaybackEnd::Stopped;
        }
        if (paused.load()) {
            PauseOnTimeline(window, held, deadline);
            input.reset();
            continue;
        }
        // The window queries come before the wait, so that at the due time only input is sent.
        if (!input) {
            if (!(input = Place(window, action))) {
                return PlaybackEnd::TargetClosed;
            }
            // Checked with each placement, ahead of the due time, so that the press itself goes
            // out on time.
            const bool presses =
                (input->button >= 0 && action.down) || input->wheel != 0 || input->hwheel != 0;
            if (presses && !ReachesTarget(window, input->screen)) {
                return PlaybackEnd::Covered;
            }
        }
        const platform::Clock::time_point now = os.Now();
        if (now >= deadline) {
            if (now - deadline > kStallLateness) {
                Reanchor(now);
            }
            break;
        }
        // The flags are looked at between the yields too, so a stop ends the spin at once.
        const platform::Clock::time_point wakeAt = deadline - spinLead;
        if (now >= wakeAt) {
            os.SwitchToThread();
            continue;
        }
        const bool longWait = wakeAt - now > 2 * kReplaceEvery;
        if (waiter->WaitUntil(longWait ? now + kReplaceEvery : wakeAt) && longWait) {
            input.reset();
        }
    }
    // A move left out still takes its time, so that the rest stays on the recorded timeline.
    if (pacing.clicksOnly && action.type == static_cast<std::int32_t>(ActionType::Move)) {
        return std::nullopt;
    }
    if (input->isKey && !BringToFront(window)) {
        return stopRequested.load() ? PlaybackEnd::Stopped : PlaybackEnd::NotInFront;
    }
    if (!Send(*input, held)) {
        return PlaybackEnd::InputBlocked;
    }
    return std::nullopt;
}

std::optional<PlaybackEnd> Player::PlayWait(platform::WindowHandle window,
                                            const MouseAction& action, HeldButtons& held) {
    recordedSinceAnchorMs += PacedDelay(action.delayMs);
    platform::Clock::time_point deadline = DueAt(recordedSinceAnchorMs);
    for (platform::Clock::time_point now = os.Now(); now < deadline; now = os.Now()) {
        if (stopRequested.load()) {
            return PlaybackEnd::Stopped;
        }
        if (paused.load()) {
            PauseOnTimeline(window, held, deadline);
        } else {
            waiter->WaitUntil(deadline);
        }
    }
    const std::optional<PlaybackEnd> end = WatchTarget(window, action, held);
    waitedMs.store(-1);
    Reanchor(os.Now());
    return end;
}

// The time-out is real time, whatever the speed; time spent paused does not count.
std::optional<PlaybackEnd> Player::WatchTarget(platform::WindowHandle window,
                                               const MouseAction& action, HeldButtons& held) {
    const platform::Clock::duration timeout = std::chrono::milliseconds(action.timeoutMs);
    platform::Clock::duration waited{0};
    platform::Clock::time_point since = os.Now();
    for (;;) {
        if (stopRequested.load()) {
            return PlaybackEnd::Stopped;
        }
        const platform::Clock::time_point now = os.Now();
        waited += now - since;
        since = now;
        waitedMs.store(static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
        if (paused.load()) {
            PauseHolding(window, held);
            since = os.Now();
            continue;
        }
        if (!os.IsWindow(window)) {
            return PlaybackEnd::TargetClosed;
        }
        if (Shows(window, action)) {
            return std::nullopt;
        }
        if (waited >= timeout) {
            return action.continueOnTimeout ? std::nullopt
                                            : std::optional<PlaybackEnd>(PlaybackEnd::WaitTimedOut);
        }
        waiter->WaitUntil(now + std::min(kWaitPoll, timeout - waited));
    }
}

bool Player::Shows(platform::WindowHandle window, const MouseAction& action) {
    if (action.type == static_cast<std::int32_t>(ActionType::WaitColour)) {
        return os.CaptureClientArea(window, {action.x, action.y, action.x + 1, action.y + 1},
                                    captured) &&
               PixelMatch::ColourMatches(captured.data(), action.colour, action.tolerance);
    }
    platform::Rect client;
    if (!action.picture || !os.GetClientRect(window, client)) {
        return false;
    }
    const Pixels& picture = action.picture->pixels;
    const platform::Rect area{std::max(client.left, action.x - action.shift),
                              std::max(client.top, action.y - action.shift),
                              std::min(client.right, action.x + picture.width + action.shift),
                              std::min(client.bottom, action.y + picture.height + action.shift)};
    if (area.right - area.left < picture.width || area.bottom - area.top < picture.height ||
        !os.CaptureClientArea(window, area, captured)) {
        return false;
    }
    Pixels seen{area.right - area.left, area.bottom - area.top, std::move(captured)};
    const bool found = PixelMatch::PictureFound(seen, picture, action.tolerance);
    captured = std::move(seen.rgb);
    return found;
}

// Where the action goes on the screen, and its input; nothing when the target is gone, since
// its client point cannot be translated and input there would land elsewhere.
std::optional<Player::PlacedInput> Player::Place(platform::WindowHandle window,
                                                 const MouseAction& action) {
    PlacedInput input;
    if (action.type == static_cast<std::int32_t>(ActionType::Key)) {
        // Keys go to the focused window, the target activated at the start.
        if (!os.IsWindow(window)) {
            return std::nullopt;
        }
        input.isKey = true;
        input.key = action.key;
        input.scanCode = action.scanCode;
        input.keyDown = action.down;
        return input;
    }
    input.client = {action.x, action.y};
    input.screen = input.client;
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
        input.mouseData = MouseInput::ButtonData(action.button);
        input.button = input.flags != 0 ? action.button : -1;
    } else if (action.type == static_cast<std::int32_t>(ActionType::Wheel)) {
        input.wheel = action.wheel;
        input.hwheel = action.hwheel;
    }
    return input;
}

// The cursor goes to the point for every mouse action, whatever its type. False when the system
// refused the input. A key outside the virtual-key range is passed over.
bool Player::Send(const PlacedInput& input, HeldButtons& held) {
    if (input.isKey) {
        if (input.key == 0 || input.key >= held.keys.size()) {
            return true;
        }
        if (!os.SendKeyInput(input.key, input.scanCode, input.keyDown)) {
            return false;
        }
        held.keys[input.key] = input.keyDown;
        held.keyScanCodes[input.key] = input.scanCode;
        return true;
    }
    os.SetCursorPos(input.screen);
    // A wheel turn goes out as one record per wheel; the cursor is already at its point.
    if ((input.wheel != 0 && !os.SendMouseInput(0, 0, platform::MOUSEEVENTF_WHEEL, input.wheel)) ||
        (input.hwheel != 0 &&
         !os.SendMouseInput(0, 0, platform::MOUSEEVENTF_HWHEEL, input.hwheel))) {
        return false;
    }
    if (input.flags == 0) {
        return true;
    }
    if (!os.SendMouseInput(input.dx, input.dy, input.flags, input.mouseData)) {
        return false;
    }
    if (input.button >= 0) {
        held.buttons[input.button] =
            (input.flags & MouseInput::ButtonFlags(input.button, true)) != 0;
        held.pressedAt[input.button] = input.client;
    }
    return true;
}

void Player::PauseHolding(platform::WindowHandle window, HeldButtons& held) {
    const HeldButtons released = held;
    ReleaseButtons(held);
    WaitWhilePaused();
    if (!stopRequested.load()) {
        PressAgain(window, released, held);
    }
}

void Player::PressAgain(platform::WindowHandle window, const HeldButtons& released,
                        HeldButtons& held) {
    for (std::uint32_t key = 0; key < released.keys.size(); ++key) {
        if (released.keys[key] && os.SendKeyInput(key, released.keyScanCodes[key], true)) {
            held.keys[key] = true;
            held.keyScanCodes[key] = released.keyScanCodes[key];
        }
    }
    for (std::int32_t button = 0; button < kMouseButtons; ++button) {
        platform::Point screen = released.pressedAt[button];
        if (!released.buttons[button] || !os.ClientToScreen(window, screen)) {
            continue;
        }
        os.SetCursorPos(screen);
        if (os.SendMouseInput(0, 0, MouseInput::ButtonFlags(button, true),
                              MouseInput::ButtonData(button))) {
            held.buttons[button] = true;
            held.pressedAt[button] = released.pressedAt[button];
        }
    }
}

void Player::ReleaseButtons(HeldButtons& held) {
    for (std::int32_t button = 0; button < kMouseButtons; ++button) {
        if (held.buttons[button]) {
            os.SendMouseInput(0, 0, MouseInput::ButtonFlags(button, false),
                              MouseInput::ButtonData(button));
            held.buttons[button] = false;
        }
    }
    for (std::uint32_t key = 0; key < held.keys.size(); ++key) {
        if (held.keys[key]) {
            os.SendKeyInput(key, held.keyScanCodes[key], false);
            held.keys[key] = false;
        }
    }
}

void Player::PauseOnTimeline(platform::WindowHandle window, HeldButtons& held,
                             platform::Clock::time_point& deadline) {
    PauseHolding(window, held);
    // The time spent paused past the due time does not count against later delays.
    deadline = std::max(deadline, os.Now());
    Reanchor(deadline);
}

void Player::Reanchor(platform::Clock::time_point moment) {
    anchor = moment;
    recordedSinceAnchorMs = 0;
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
