#pragma once

// Observes the mouse system-wide through a low-level hook: picks a target window with the next
// left click, or records moves and clicks over the target's client area.

#include "model/Models.h"
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

enum class RecorderMode : std::int32_t { Idle = 0, Picking = 1, Recording = 2, Paused = 3 };

class Recorder {
public:
    using PickCallback = std::function<void(platform::WindowHandle)>;

    explicit Recorder(platform::Services& os);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool StartPick(platform::WindowHandle ignore, PickCallback onPicked);
    bool StartRecord(platform::WindowHandle target);
    bool Pause();
    bool Resume();
    void Stop();
    // The actions recorded so far.
    std::size_t ActionCount() const { return actions.size(); }

    // Both take the time the event was seen, not the time it reached the recorder.
    bool ShouldRecordMove(platform::Clock::time_point seen);
    std::int32_t CalculateDeltaMs(platform::Clock::time_point seen);

    static std::intptr_t MouseProc(int code, std::uintptr_t wParam, std::intptr_t lParam);
    void OnMouseEvent(std::uintptr_t message, const platform::MouseHookInfo* info);

    platform::Services& os;
    platform::HookHandle hook = 0;
    platform::WindowHandle target = 0;
    platform::WindowHandle ignoreWindow = 0;
    RecorderMode mode = RecorderMode::Idle;
    std::vector<MouseAction> actions;
    platform::Clock::time_point lastEventTime{};
    platform::Clock::time_point lastMoveTime{};
    PickCallback onPicked;

private:
    void OnPickEvent(std::uintptr_t message, platform::Point screen);
    void OnRecordEvent(std::uintptr_t message, const platform::MouseHookInfo& info);
    bool IsInsideClientArea(platform::Point& point);
    bool InstallHook();
    void RemoveHook();
};
