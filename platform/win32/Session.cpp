#include "platform/win32/Win32.h"

namespace platform {

bool IsWaylandSession() {
    return false;
}

} // namespace platform
