#include "platform/Platform.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {

std::string PrepareToolkit() {
    ::setenv("GDK_BACKEND", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return "no X display: DISPLAY is not set (a Wayland desktop provides one through "
               "XWayland)";
    }
    return {};
}

bool IsWaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string_view(type) == "wayland");
}

} // namespace platform
