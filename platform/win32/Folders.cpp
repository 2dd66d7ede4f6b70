#include "platform/win32/Win32.h"

#include <shlobj.h>

#include <cstdio>
#include <system_error>

namespace platform {

std::filesystem::path RoamingAppDataFolder() {
    PWSTR folder = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
    if (FAILED(result)) {
        // The buffer is to be freed whatever the outcome.
        ::CoTaskMemFree(folder);
        char cause[128];
        std::snprintf(cause, sizeof cause,
                      "cannot find the roaming application-data folder: "
                      "SHGetKnownFolderPath failed with 0x%08lX",
                      static_cast<unsigned long>(result));
        throw std::filesystem::filesystem_error(
            cause, std::error_code(static_cast<int>(result), std::system_category()));
    }
    std::filesystem::path path(folder);
    ::CoTaskMemFree(folder);
    return path;
}

} // namespace platform
