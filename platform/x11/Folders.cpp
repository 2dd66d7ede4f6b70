#include "platform/Platform.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform {

std::filesystem::path RoamingAppDataFolder() {
    // XDG base directories: a relative $XDG_CONFIG_HOME is invalid and ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return std::filesystem::path(config);
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".config";
    }
    throw std::filesystem::filesystem_error(
        "cannot find the configuration folder: neither XDG_CONFIG_HOME nor HOME is set",
        std::make_error_code(std::errc::no_such_file_or_directory));
}

bool SetPerMonitorDpiAwareness() {
    // X11 programs learn the scale from the toolkit; there is nothing to declare.
    return true;
}

} // namespace platform
