#include "platform/win32/Win32.h"

namespace platform {

bool IsWaylandSession() {
    return false;
}

std::string PrepareToolkit() {
    return {};
}

} // namespace platform
