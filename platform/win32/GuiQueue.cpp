#include "platform/win32/GuiQueue.h"

#include "platform/win32/MessageWindow.h"

namespace platform::win32 {

namespace {

constexpr UINT kWakeMessage = WM_APP;

} // namespace

GuiQueue::GuiQueue() : window(CreateMessageWindow(L"TapwrightGuiQueue", Proc)) {
    if (window) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

GuiQueue::~GuiQueue() {
    if (window) {
        ::DestroyWindow(window);
    }
}

void GuiQueue::Post(std::function<void()> work) {
    if (!window) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    pending.push_back(std::move(work));
    // One wake message at a time: it runs everything queued by then.
    if (!wakePosted) {
        wakePosted = ::PostMessageW(window, kWakeMessage, 0, 0) != FALSE;
    }
}

void GuiQueue::RunPending() {
    // One item at a time, so that work posted meanwhile joins this run in order.
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (pending.empty()) {
                wakePosted = false;
                return;
            }
            work = std::move(pending.front());
            pending.pop_front();
        }
        work();
    }
}

LRESULT CALLBACK GuiQueue::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kWakeMessage) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    auto* queue = reinterpret_cast<GuiQueue*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (queue) {
        queue->RunPending();
    }
    return 0;
}

GuiQueue& GuiThreadQueue() {
    static GuiQueue queue;
    return queue;
}

} // namespace platform::win32
