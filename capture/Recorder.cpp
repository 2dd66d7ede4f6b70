#include "capture/Recorder.h"

#include <algorithm>

namespace {

// The recorder the hook procedure serves: a low-level hook procedure carries no context.
Recorder* g_recorder = nullptr;

// Button and state of the button messages that are recorded as clicks.
struct ButtonMessage {
    std::uintptr_t message;
    MouseButton button;
    bool down;
};

constexpr ButtonMessage kButtonMessages[] = {
    {platform::WM_LBUTTONDOWN, MouseButton::Left, true},
    {platform::WM_LBUTTONUP, MouseButton::Left, false},
    {platform::WM_RBUTTONDOWN, MouseButton::Right, true},
    {platform::WM_RBUTTONUP, MouseButton::Right, false},
    {platform::WM_MBUTTONDOWN, MouseButton::Middle, true},
    {platform::WM_MBUTTONUP, MouseButton::Middle, false},
};

const ButtonMessage* FindButtonMessage(std::uintptr_t message) {
    for (const ButtonMessage& entry : kButtonMessages) {
        if (entry.message == message) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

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
    mode = RecorderMode::Idle;
    target = 0;
    onPicked = std::move(callback);
    mode = RecorderMode::Picking;
    return InstallHook();
}

bool Recorder::StartRecord(platform::WindowHandle window) {
    RemoveHook();
    target = window;
    mode = RecorderMode::Recording;
    actions.clear();
    lastEventTime = os.Now();
    lastMoveTime = lastEventTime;
    return InstallHook();
}

bool Recorder::Pause() {
    if (mode != RecorderMode::Recording) {
        return false;
    }
    mode = RecorderMode::Paused;
    return true;
}

bool Recorder::Resume() {
    if (mode != RecorderMode::Paused) {
        return false;
    }
    lastEventTime = os.Now();
    lastMoveTime = lastEventTime;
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
    // A stamp in whole milliseconds can fall just before the start or resume of the recording.
    seen = std::max(seen, lastEventTime);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(seen - lastEventTime);
    lastEventTime = seen;
    return static_cast<std::int32_t>(elapsed.count());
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
    if (mode == RecorderMode::Picking) {
        OnPickEvent(message, info->pt);
    } else if (mode == RecorderMode::Recording) {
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
    if (topLevel == 0 || topLevel == ignoreWindow) {
        return;
    }
    PickCallback callback = onPicked;
    RemoveHook();
    mode = RecorderMode::Idle;
    target = 0;
    if (callback) {
        callback(topLevel);
    }
}

void Recorder::OnRecordEvent(std::uintptr_t message, const platform::MouseHookInfo& info) {
    const ButtonMessage* button = FindButtonMessage(message);
    // Wheel and extra-button messages have no action to become.
    if (message != platform::WM_MOUSEMOVE && button == nullptr) {
        return;
    }
    platform::Point client = info.pt;
    if (!IsInsideClientArea(client)) {
        return;
    }
    MouseAction action;
    action.x = client.x;
    action.y = client.y;
    if (button == nullptr) {
        if (!ShouldRecordMove(info.seen)) {
            return;
        }
        action.type = static_cast<std::int32_t>(ActionType::Move);
    } else {
        action.type = static_cast<std::int32_t>(ActionType::Click);
        action.button = static_cast<std::int32_t>(button->button);
        action.down = button->down;
    }
    action.delayMs = CalculateDeltaMs(info.seen);
    actions.push_back(action);
}

// Converts `point` to client coordinates; false when it lies outside the client area or the
// target can no longer answer, as once it is closed.
bool Recorder::IsInsideClientArea(platform::Point& point) {
    platform::Rect client;
    if (target == 0 || !os.ScreenToClient(target, point) || !os.GetClientRect(target, client)) {
        return false;
    }
    return point.x >= 0 && point.x < client.right && point.y >= 0 && point.y < client.bottom;
}

bool Recorder::InstallHook() {
    hook = os.InstallMouseHook(&Recorder::MouseProc);
    return hook != 0;
}

void Recorder::RemoveHook() {
    if (hook != 0) {
        os.RemoveMouseHook(hook);
        hook = 0;
    }
}
