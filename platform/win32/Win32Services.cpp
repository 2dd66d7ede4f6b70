#include "platform/win32/Win32Services.h"

namespace platform {

Services& System() {
    static win32::Win32Services services;
    return services;
}

} // namespace platform
