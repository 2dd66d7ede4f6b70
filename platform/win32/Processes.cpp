#include "platform/win32/Win32Services.h"

#include <psapi.h>

#include <optional>
#include <vector>

namespace platform::win32 {

namespace {

// PROCESS_QUERY_INFORMATION | PROCESS_VM_READ: what K32GetModuleBaseNameW needs.
constexpr DWORD kProcessNameAccess = 0x0410;

DWORD WindowProcessId(WindowHandle window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(ToHwnd(window), &processId);
    return processId;
}

// The integrity level (a SECURITY_MANDATORY_*_RID value) of the process's token: the last
// sub-authority of its integrity label. Nothing when the token cannot be read.
std::optional<DWORD> IntegrityLevel(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return std::nullopt;
    }
    DWORD size = 0;
    ::GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<BYTE> label(size);
    const bool read = size >= sizeof(TOKEN_MANDATORY_LABEL) &&
                      ::GetTokenInformation(token, TokenIntegrityLevel, label.data(), size, &size);
    ::CloseHandle(token);
    if (!read) {
        return std::nullopt;
    }
    const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid;
    const UCHAR parts = ::IsValidSid(sid) ? *::GetSidSubAuthorityCount(sid) : 0;
    if (parts == 0) {
        return std::nullopt;
    }
    return *::GetSidSubAuthority(sid, parts - 1u);
}

std::optional<DWORD> ProcessIntegrityLevel(DWORD processId) {
    // The limited right is granted also on processes of a higher level, where the full one is not.
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) {
        return std::nullopt;
    }
    const std::optional<DWORD> level = IntegrityLevel(process);
    ::CloseHandle(process);
    return level;
}

} // namespace

std::string Win32Services::GetWindowProcessName(WindowHandle window) {
    const DWORD processId = WindowProcessId(window);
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

bool Win32Services::RunsAtHigherIntegrity(WindowHandle window) {
    const DWORD processId = WindowProcessId(window);
    if (processId == 0) {
        return false;
    }
    // A level that cannot be read counts as higher: a process that keeps it from us is a more
    // privileged or a protected one, and the system drops our input to either.
    const std::optional<DWORD> theirs = ProcessIntegrityLevel(processId);
    const std::optional<DWORD> ours = IntegrityLevel(::GetCurrentProcess());
    return !theirs || !ours || *theirs > *ours;
}

} // namespace platform::win32
