#include "platform/win32/GuiQueue.h"
#include "platform/win32/Win32Services.h"

#include <atomic>

namespace platform::win32 {

namespace {

// The services whose handler hears the console's events: the console handler has no context.
std::atomic<Win32Services*> g_interrupted{nullptr};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    Win32Services* services = g_interrupted.load();
    if (services == nullptr) {
        return FALSE;
    }
    const int exitCode = event == CTRL_C_EVENT ? 130 : 143;
    GuiThreadQueue().Post([services, exitCode] { services->Interrupted(exitCode); });
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // The process ends when this returns: the GUI thread gets a moment to release what the
        // playback holds and to exit by itself.
        ::Sleep(3000);
    }
    return TRUE;
}

} // namespace

void Win32Services::SetInterruptHandler(InterruptHandler handler) {
    // Made on the GUI thread, before the console's thread may post to it.
    GuiThreadQueue();
    interruptHandler = std::move(handler);
    if (g_interrupted.exchange(this) != this) {
        ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    }
}

void Win32Services::Interrupted(int exitCode) {
    if (interruptHandler) {
        interruptHandler(exitCode);
    } else {
        ::ExitProcess(static_cast<UINT>(exitCode));
    }
}

} // namespace platform::win32
