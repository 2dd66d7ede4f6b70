#include "platform/Platform.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool IsWaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string_view(type) == "wayland");
}

} // namespace platform
