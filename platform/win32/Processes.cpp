#include "platform/win32/Win32Services.h"

#include <psapi.h>

namespace platform::win32 {

namespace {

// PROCESS_QUERY_INFORMATION | PROCESS_VM_READ: what K32GetModuleBaseNameW needs.
constexpr DWORD kProcessNameAccess = 0x0410;

} // namespace

std::string Win32Services::GetWindowProcessName(WindowHandle window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(ToHwnd(window), &processId);
    if (processId == 0) {
        return {};
    }
    HANDLE process = ::OpenProcess(kProcessNameAccess, FALSE, processId);
    if (!process) {
        return {};
    }
    wchar_t name[MAX_PATH] = {};
    const DWORD length = ::K32GetModuleBaseNameW(process, nullptr, name, MAX_PATH);
    ::CloseHandle(process);
    return WideToUtf8(name, static_cast<int>(length));
}

} // namespace platform::win32
