#include "platform/x11/Properties.h"
#include "platform/x11/X11Services.h"

#include <X11/extensions/XRes.h>

#include <filesystem>
#include <fstream>
#include <sys/types.h>

namespace platform::x11 {

namespace {

// Plain Xlib windows carry no _NET_WM_PID; the server knows which client made the window.
pid_t ClientPid(Display* display, Window window) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XResQueryExtension(display, &eventBase, &errorBase)) {
        return 0;
    }
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    pid_t pid = 0;
    if (XResQueryClientIds(display, 1, &spec, &count, &ids) == Success) {
        for (long i = 0; i < count && pid <= 0; ++i) {
            pid = XResGetClientPid(&ids[i]);
        }
        XResClientIdsDestroy(count, ids);
    }
    return pid > 0 ? pid : 0;
}

pid_t WindowPid(Display* display, Window window) {
    const std::vector<unsigned long> pid = ReadLongs(display, window, "_NET_WM_PID");
    if (!pid.empty() && pid[0] > 0) {
        return static_cast<pid_t>(pid[0]);
    }
    return ClientPid(display, window);
}

// The executable's base name; /proc/<pid>/comm (cut at 15 characters) when exe is denied.
std::string ProcessName(pid_t pid) {
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    std::string exe = std::filesystem::read_symlink(process / "exe", error).filename().string();
    if (!error && !exe.empty()) {
        const std::string deleted = " (deleted)";
        if (exe.size() > deleted.size() &&
            exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0) {
            exe.resize(exe.size() - deleted.size());
        }
        return exe;
    }
    std::ifstream comm(process / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

pid_t X11Services::WindowProcessId(WindowHandle window) {
    auto [lock, display] = Shared();
    if (!display || window == None) {
        return 0;
    }
    // The X-Resource extension answers from the id alone, also for a window that is gone.
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) ? WindowPid(display, window) : 0;
}

std::string X11Services::GetWindowProcessName(WindowHandle window) {
    const pid_t pid = WindowProcessId(window);
    return pid > 0 ? ProcessName(pid) : "";
}

bool X11Services::RunsAtHigherIntegrity(WindowHandle) {
    // XTEST input reaches every client of the server alike.
    return false;
}

} // namespace platform::x11
