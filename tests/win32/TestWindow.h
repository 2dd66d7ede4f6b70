#pragma once

#include "capture/Recorder.h"
#include "platform/win32/Win32.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace win32test {

// A message the test window received, with the client point of mouse messages.
struct Received {
    UINT message = 0;
    WPARAM wParam = 0;
    POINT client{};
    LPARAM lParam = 0;
};

// A visible top-level window of the test at a known place, logging the mouse and hotkey
// messages it receives, and apart from them its key messages.
class TestWindow {
public:
    TestWindow(const std::wstring& title, int x, int y, int clientWidth, int clientHeight);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return hwnd; }
    platform::WindowHandle Seam() const { return platform::win32::ToHandle(hwnd); }
    const std::vector<Received>& Log() const { return log; }
    const std::vector<Received>& KeyLog() const { return keyLog; }
    bool Saw(UINT message) const;
    POINT ToScreen(POINT client) const;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    std::vector<Received> log;
    std::vector<Received> keyLog;
};

// Dispatches this thread's messages until `done` holds or the time is up; returns `done()`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
// Dispatches this thread's messages for a while.
void Pump(std::chrono::milliseconds duration);

// Presses and releases a key through SendInput.
void TapKey(WORD vk);

// The recorder takes no synthetic input, and these tests can make no other kind: while this
// lives, the recorder's hook procedures get every event once more without the injected flag, as
// if a person had made it, for each hook the recorder has installed.
class AsIfByHand {
public:
    explicit AsIfByHand(const Recorder& recorder);
    ~AsIfByHand();
    AsIfByHand(const AsIfByHand&) = delete;
    AsIfByHand& operator=(const AsIfByHand&) = delete;

private:
    platform::HookHandle mouse = 0;
    platform::HookHandle keys = 0;
};

} // namespace win32test
