#pragma once

// Hands work from any thread to the GUI thread, in order. A message posted to a message-only
// window of the GUI thread wakes it; the work then runs wherever that thread pumps its messages:
// the toolkit's event loop, a modal loop, or a test's own pump. No toolkit is needed.

#include "platform/win32/Win32.h"

#include <deque>
#include <functional>
#include <mutex>

namespace platform::win32 {

class GuiQueue {
public:
    // Runs the posted work on the calling thread.
    GuiQueue();
    ~GuiQueue();
    GuiQueue(const GuiQueue&) = delete;
    GuiQueue& operator=(const GuiQueue&) = delete;

    // Any thread. Work posted while the queue has no window is dropped.
    void Post(std::function<void()> work);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunPending();

    HWND window = nullptr;
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
    bool wakePosted = false;
};

// The queue to the GUI thread. The first call must come from the GUI thread.
GuiQueue& GuiThreadQueue();

} // namespace platform::win32
