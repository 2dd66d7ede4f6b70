#include "capture/Recorder.h"

#include "model/Waits.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// The recorder the hook procedure serves: a low-level hook procedure carries no context.
Recorder* g_recorder = nullptr;

// A longer gap between the system's last input and the hooks' latest event than the hooks'
// own lag (a busy GUI thread, the system tick of about 16 ms) ever makes.
constexpr std::chrono::seconds kDroppedHookGap{1};

// Button and state of the button messages that are recorded as clicks; an X button message
// names its button in the high word of mouseData.
struct ButtonMessage {
    std::uintptr_t message;
    std::int32_t xButton;
    MouseButton button;
    bool down;
};

constexpr ButtonMessage kButtonMessages[] = {
    {platform::WM_LBUTTONDOWN, 0, MouseButton::Left, true},
    {platform::WM_LBUTTONUP, 0, MouseButton::Left, false},
    {platform::WM_RBUTTONDOWN, 0, MouseButton::Right, true},
    {platform::WM_RBUTTONUP, 0, MouseButton::Right, false},
    {platform::WM_MBUTTONDOWN, 0, MouseButton::Middle, true},
    {platform::WM_MBUTTONUP, 0, MouseButton::Middle, false},
    {platform::WM_XBUTTONDOWN, platform::XBUTTON1, MouseButton::X1, true},
    {platform::WM_XBUTTONUP, platform::XBUTTON1, MouseButton::X1, false},
    {platform::WM_XBUTTONDOWN, platform::XBUTTON2, MouseButton::X2, true},
    {platform::WM_XBUTTONUP, platform::XBUTTON2, MouseButton::X2, false},
};

// The signed value in the high word of mouseData: a wheel's delta, or an X button.
std::int32_t HighWord(std::uint32_t mouseData) {
    return static_cast<std::int16_t>(mouseData >> 16);
}

const ButtonMessage* FindButtonMessage(std::uintptr_t message, std::uint32_t mouseData) {
    for (const ButtonMessage& entry : kButtonMessages) {
        if (entry.message == message &&
            (entry.xButton == 0 || entry.xButton == HighWord(mouseData))) {
            return &entry;
        }
    }
    return nullptr;
}

bool IsWheel(std::uintptr_t message) {
    return message == platform::WM_MOUSEWHEEL || message == platform::WM_MOUSEHWHEEL;
}

bool Contains(const platform::Rect& client, platform::Point point) {
    return point.x >= 0 && point.x < client.right && point.y >= 0 && point.y < client.bottom;
}

platform::Point ClampInto(const platform::Rect& client, platform::Point point) {
    return {std::clamp(point.x, 0, std::max(client.right - 1, 0)),
            std::clamp(point.y, 0, std::max(client.bottom - 1, 0))};
}

} // namespace

KeyRecording KeyRecordingOf(const ProfileSettings& settings) {
    KeyRecording keys;
    keys.enabled = settings.recordKeys;
    for (int command = CMD_RECORD; command <= CMD_CHECKPOINT; ++command) {
        keys.hotkeys.push_back(settings.Hotkey(command));
    }
    return keys;
}

Recorder::Recorder(platform::Services& os) : os(os) {
    g_recorder = this;
}

Recorder::~Recorder() {
    RemoveHook();
    mode = RecorderMode::Idle;
    target = 0;
    onPicked = nullptr;
    actions.clear();
    // Nothing must reach a destroyed recorder through the hook procedure.
    if (g_recorder == this) {
        g_recorder = nullptr;
    }
}

bool Recorder::StartPick(platform::WindowHandle ignore, PickCallback callback) {
    RemoveHook();
    ignoreWindow = ignore;
    target = 0;
    onPicked = std::move(callback);
    mode = RecorderMode::Picking;
    // The hooks first: on Windows they do the holding.
    keyboardHook = InstallHook() ? os.InstallKeyboardHook(&Recorder::KeyboardProc) : 0;
    pointerHeld = keyboardHook != 0 && os.HoldPointer();
    if (!pointerHeld) {
        RemoveHook();
        mode = RecorderMode::Idle;
        return false;
    }
    return true;
}

bool Recorder::StartRecord(platform::WindowHandle window, KeyRecording keys) {
    RemoveHook();
    target = window;
    mode = RecorderMode::Recording;
    actions.clear();
    owedMs = 0;
    lastPointer.reset();
    heldButtons = {};
    keyFilter.Reset(std::move(keys.hotkeys));
    recordKeys = keys.enabled;
    watchKeys = keys.enabled || os.LastInputTime().has_value();
    origin = os.Now();
    lastEventMs = 0;
    lastMoveTime = origin;
    return InstallRecordingHooks();
}

bool Recorder::InstallRecordingHooks() {
    lastHookEvent = os.Now();
    if (!InstallHook()) {
        return false;
    }
    if (watchKeys) {
        keyboardHook = os.InstallKeyboardHook(&Recorder::KeyboardProc);
        return keyboardHook != 0;
    }
    return true;
}

bool Recorder::RestoreDroppedHooks() {
    if (mode != RecorderMode::Recording && mode != RecorderMode::Paused) {
        return false;
    }
    const std::optional<platform::Clock::time_point> input = os.LastInputTime();
    if (!input || *input - lastHookEvent <= kDroppedHookGap) {
        return false;
    }
    RemoveHook();
    return InstallRecordingHooks();
}

void Recorder::NoteHookEvent(platform::Clock::time_point seen) {
    lastHookEvent = std::max(lastHookEvent, seen);
}

bool Recorder::Pause() {
    if (mode != RecorderMode::Recording) {
        return false;
    }
    mode = RecorderMode::Paused;
    pausedAt = os.Now();
    return true;
}

bool Recorder::Resume() {
    if (mode != RecorderMode::Paused) {
        return false;
    }
    origin = os.Now();
    lastEventMs = 0;
    lastMoveTime = origin;
    mode = RecorderMode::Recording;
    return true;
}

void Recorder::Stop() {
    RemoveHook();
    mode = RecorderMode::Idle;
    target = 0;
}

bool Recorder::ShouldRecordMove(platform::Clock::time_point seen) {
    if (seen - lastMoveTime < std::chrono::milliseconds(10)) {
        return false;
    }
    lastMoveTime = seen;
    return true;
}

std::int32_t Recorder::CalculateDeltaMs(platform::Clock::time_point seen) {
    // Both ends are whole milliseconds from the origin, so the delays add up to the elapsed
    // time; truncating each exact difference instead would lose up to a millisecond per action.
    // A stamp can fall just before the start or resume of the recording, and never counts as
    // earlier than the action recorded last.
    const std::int64_t at = std::max<std::int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::max(seen, origin) - origin)
            .count(),
        lastEventMs);
    const std::int64_t delta = at - lastEventMs;
    lastEventMs = at;
    return static_cast<std::int32_t>(delta);
}

std::intptr_t Recorder::MouseProc(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    Recorder* recorder = g_recorder;
    if (recorder == nullptr) {
        return 0;
    }
    if (code == platform::HC_ACTION) {
        recorder->OnMouseEvent(wParam, reinterpret_cast<const platform::MouseHookInfo*>(lParam));
    }
    return recorder->os.CallNextHook(code, wParam, lParam);
}

void Recorder::OnMouseEvent(std::uintptr_t message, const platform::MouseHookInfo* info) {
    NoteHookEvent(info->seen);
    if (info->flags & platform::LLMHF_INJECTED) {
        return;
    }
    if (mode == RecorderMode::Picking) {
        OnPickEvent(message, info->pt);
    } else if (mode == RecorderMode::Recording || mode == RecorderMode::Paused) {
        OnRecordEvent(message, *info);
    }
}

void Recorder::OnPickEvent(std::uintptr_t message, platform::Point screen) {
    if (message != platform::WM_LBUTTONDOWN) {
        return;
    }
    const platform::WindowHandle under = os.WindowFromPoint(screen);
    const platform::WindowHandle topLevel =
        under == 0 ? 0 : os.GetAncestor(under, platform::GA_ROOT);
    // A click that names no other program's window ends the pick too: a pick left waiting
    // would silently take whatever the user clicks next.
    const bool cancelled =
        topLevel == 0 || topLevel == ignoreWindow || os.IsDesktopWindow(topLevel);
    EndPick(cancelled ? 0 : topLevel);
}

void Recorder::EndPick(platform::WindowHandle picked) {
    PickCallback callback = onPicked;
    RemoveHook();
    mode = RecorderMode::Idle;
    target = 0;
    if (callback) {
        callback(picked);
    }
}

void Recorder::OnRecordEvent(std::uintptr_t message, const platform::MouseHookInfo& info) {
    const ButtonMessage* button = FindButtonMessage(message, info.mouseData);
    if (message != platform::WM_MOUSEMOVE && button == nullptr && !IsWheel(message)) {
        return;
    }
    lastPointer = info.pt;
    platform::Point point = info.pt;
    platform::Rect client;
    if (!ToClient(point, client)) {
        return;
    }
    const bool taken = mode == RecorderMode::Recording && Contains(client, point);
    MouseAction action;
    if (IsWheel(message)) {
        if (!taken) {
            return;
        }
        action.type = static_cast<std::int32_t>(ActionType::Wheel);
        (message == platform::WM_MOUSEWHEEL ? action.wheel : action.hwheel) =
            HighWord(info.mouseData);
    } else if (button == nullptr) {
        if (!taken || !ShouldRecordMove(info.seen)) {
            return;
        }
        action.type = static_cast<std::int32_t>(ActionType::Move);
    } else {
        bool& held = heldButtons[static_cast<std::size_t>(button->button)];
        // A replay must not leave a recorded press down: its release counts wherever and
        // whenever it comes, at the nearest point of the client area.
        if (!taken && (button->down || !held)) {
            return;
        }
        held = button->down;
        point = ClampInto(client, point);
        action.type = static_cast<std::int32_t>(ActionType::Click);
        action.button = static_cast<std::int32_t>(button->button);
        action.down = button->down;
        if (button->down) {
            keyFilter.OnRecordedClick();
        }
    }
    action.x = point.x;
    action.y = point.y;
    Append(action, info.seen);
}

std::intptr_t Recorder::KeyboardProc(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    Recorder* recorder = g_recorder;
    if (recorder == nullptr) {
        return 0;
    }
    if (code == platform::HC_ACTION) {
        recorder->OnKeyEvent(wParam, reinterpret_cast<const platform::KeyHookInfo*>(lParam));
    }
    return recorder->os.CallNextHook(code, wParam, lParam);
}

void Recorder::OnKeyEvent(std::uintptr_t message, const platform::KeyHookInfo* info) {
    NoteHookEvent(info->seen);
    const bool press = message == platform::WM_KEYDOWN || message == platform::WM_SYSKEYDOWN;
    const bool release = message == platform::WM_KEYUP || message == platform::WM_SYSKEYUP;
    if (mode == RecorderMode::Picking) {
        if (press && info->vkCode == platform::VK_ESCAPE &&
            !(info->flags & platform::LLKHF_INJECTED)) {
            EndPick(0);
        }
        return;
    }
    if (!recordKeys || (!press && !release) ||
        (mode != RecorderMode::Recording && mode != RecorderMode::Paused) ||
        (info->flags & platform::LLKHF_INJECTED)) {
        return;
    }
    const bool recording = mode == RecorderMode::Recording;
    bool record = false;
    if (press) {
        const KeyFilter::Press verdict =
            keyFilter.OnPress(info->vkCode, recording && TargetIsForeground());
        for (std::uint32_t modifier : verdict.takeBack) {
            TakeBackPresses(modifier);
        }
        record = verdict.record;
    } else {
        record = keyFilter.OnRelease(info->vkCode);
    }
    if (record) {
        MouseAction action;
        action.type = static_cast<std::int32_t>(ActionType::Key);
        action.key = info->vkCode;
        const std::uint32_t scanCode = info->scanCode & 0xFF;
        if (scanCode != 0) {
            action.scanCode =
                scanCode |
                (info->flags & platform::LLKHF_EXTENDED ? platform::kExtendedScanCode : 0);
        }
        action.down = press;
        Append(action, info->seen);
    }
}

Checkpoint Recorder::AddCheckpoint() {
    if (mode != RecorderMode::Recording) {
        return Checkpoint::NotRecording;
    }
    platform::Point point = lastPointer.value_or(platform::Point{-1, -1});
    platform::Rect client;
    if (!lastPointer || !ToClient(point, client) || !Contains(client, point)) {
        return Checkpoint::PointerOutside;
    }
    const std::int32_t clientWidth = client.right - client.left;
    const std::int32_t clientHeight = client.bottom - client.top;
    Pixels pixels{PatchSide(clientWidth), PatchSide(clientHeight), {}};
    const WaitPoint corner{PatchStart(point.x, pixels.width, clientWidth),
                           PatchStart(point.y, pixels.height, clientHeight)};
    if (!os.CaptureClientArea(
            target, {corner.x, corner.y, corner.x + pixels.width, corner.y + pixels.height},
            pixels.rgb)) {
        return Checkpoint::Unreadable;
    }
    Append(NewImageWait(corner, std::move(pixels)), os.Now());
    return Checkpoint::Recorded;
}

void Recorder::Append(MouseAction action, platform::Clock::time_point seen) {
    // A release that comes while paused is replayed where the recording paused, as the time
    // spent paused never counts.
    if (mode == RecorderMode::Paused) {
        seen = std::min(seen, pausedAt);
    }
    action.delayMs = CalculateDeltaMs(seen) + owedMs;
    owedMs = 0;
    actions.push_back(action);
}

// Removes the recorded presses of `vk` since its last release; each one's delay passes to the
// action after it, so that the timing of everything else stays as it was.
void Recorder::TakeBackPresses(std::uint32_t vk) {
    for (std::size_t i = actions.size(); i-- > 0;) {
        const MouseAction& action = actions[i];
        if (action.type != static_cast<std::int32_t>(ActionType::Key) || action.key != vk) {
            continue;
        }
        if (!action.down) {
            return;
        }
        if (i + 1 < actions.size()) {
            actions[i + 1].delayMs += action.delayMs;
        } else {
            owedMs += action.delayMs;
        }
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Keys reach whichever window has the focus; only those typed into the target are its own.
bool Recorder::TargetIsForeground() {
    const platform::WindowHandle foreground = os.GetForegroundWindow();
    if (foreground == 0 || target == 0) {
        return false;
    }
    const platform::WindowHandle root = os.GetAncestor(target, platform::GA_ROOT);
    return root != 0 && os.GetAncestor(foreground, platform::GA_ROOT) == root;
}

// Converts `point` to client coordinates and gives the client area; false when the target can
// no longer answer, as once it is closed.
bool Recorder::ToClient(platform::Point& point, platform::Rect& client) {
    return target != 0 && os.ScreenToClient(target, point) && os.GetClientRect(target, client);
}

bool Recorder::InstallHook() {
    hook = os.InstallMouseHook(&Recorder::MouseProc);
    return hook != 0;
}

void Recorder::RemoveHook() {
    if (pointerHeld) {
        os.ReleasePointer();
        pointerHeld = false;
    }
    if (hook != 0) {
        os.RemoveMouseHook(hook);
        hook = 0;
    }
    if (keyboardHook != 0) {
        os.RemoveKeyboardHook(keyboardHook);
        keyboardHook = 0;
    }
}
