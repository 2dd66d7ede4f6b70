#pragma once

// Describes a native top-level window. Every query answers "" (or false) for a null handle or
// one that no longer names a window.

#include "platform/Platform.h"

#include <string>

namespace TargetWindow {

std::string GetTitle(platform::Services& os, platform::WindowHandle window);
std::string GetProcessName(platform::Services& os, platform::WindowHandle window);
std::string GetClassNameStr(platform::Services& os, platform::WindowHandle window);
bool IsValidTarget(platform::Services& os, platform::WindowHandle window);

} // namespace TargetWindow
