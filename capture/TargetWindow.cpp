#include "capture/TargetWindow.h"

#include <algorithm>
#include <vector>

namespace TargetWindow {

namespace {

bool Exists(platform::Services& os, platform::WindowHandle window) {
    return window != 0 && os.IsWindow(window);
}

bool SameExecutable(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The single window of the list, 0 for none or several.
platform::WindowHandle OnlyOne(const std::vector<platform::WindowHandle>& windows) {
    return windows.size() == 1 ? windows.front() : 0;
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

std::optional<RememberedTarget> Remember(platform::Services& os, platform::WindowHandle window) {
    RememberedTarget target{GetProcessName(os, window), GetTitle(os, window)};
    if (target.exe.empty()) {
        return std::nullopt;
    }
    return target;
}

platform::WindowHandle FindRemembered(platform::Services& os, const RememberedTarget& target) {
    std::vector<platform::WindowHandle> ofExecutable;
    std::vector<platform::WindowHandle> titled;
    for (platform::WindowHandle window : os.ListTopLevelWindows()) {
        if (!target.exe.empty() && !SameExecutable(GetProcessName(os, window), target.exe)) {
            continue;
        }
        ofExecutable.push_back(window);
        if (GetTitle(os, window) == target.title) {
            titled.push_back(window);
        }
    }
    if (!titled.empty() || target.exe.empty()) {
        return OnlyOne(titled);
    }
    return OnlyOne(ofExecutable);
}

} // namespace TargetWindow
