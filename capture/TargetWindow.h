#pragma once

// Describes a native top-level window. Every query answers "" (or false) for a null handle or
// one that no longer names a window.

#include "model/Models.h"
#include "platform/Platform.h"

#include <optional>
#include <string>

namespace TargetWindow {

std::string GetTitle(platform::Services& os, platform::WindowHandle window);
std::string GetProcessName(platform::Services& os, platform::WindowHandle window);
std::string GetClassNameStr(platform::Services& os, platform::WindowHandle window);
bool IsValidTarget(platform::Services& os, platform::WindowHandle window);

// What a sequence remembers of the window it is recorded over; nothing when the window's
// executable is unknown.
std::optional<RememberedTarget> Remember(platform::Services& os, platform::WindowHandle window);

// The top-level window of another process that a remembered target names now: among the
// windows of its executable (compared without regard to ASCII case, as Windows names files),
// the one whose title is exactly the remembered title, else the only one. Without an
// executable, the one window with exactly that title. 0 when none or several qualify.
platform::WindowHandle FindRemembered(platform::Services& os, const RememberedTarget& target);

} // namespace TargetWindow
