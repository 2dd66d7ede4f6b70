#include "platform/win32/Win32.h"

namespace platform {

bool SetPerMonitorDpiAwareness() {
    // Looked up at run time: user32 has it only from Windows 10 1703, and a static import
    // would keep the program from starting on older systems.
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (!user32) {
        return false;
    }
    const auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    return setContext && setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

} // namespace platform
