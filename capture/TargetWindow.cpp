#include "capture/TargetWindow.h"

namespace TargetWindow {

namespace {

bool Exists(platform::Services& os, platform::WindowHandle window) {
    return window != 0 && os.IsWindow(window);
}

} // namespace

std::string GetTitle(platform::Services& os, platform::WindowHandle window) {
    return Exists(os, window) ? os.GetWindowTitle(window) : std::string();
}

std::string GetProcessName(platform::Services& os, platform::WindowHandle window) {
    return Exists(os, window) ? os.GetWindowProcessName(window) : std::string();
}

std::string GetClassNameStr(platform::Services& os, platform::WindowHandle window) {
    return Exists(os, window) ? os.GetWindowClassName(window) : std::string();
}

bool IsValidTarget(platform::Services& os, platform::WindowHandle window) {
    return Exists(os, window) && os.IsWindowVisible(window);
}

} // namespace TargetWindow
