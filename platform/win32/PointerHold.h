#pragma once

// What the low-level hooks take from the rest of the desktop while a pick holds the pointer
// (Services::HoldPointer). Called on the hook thread for every event: true when the hook is to
// swallow it.

#include "platform/win32/Win32.h"

namespace platform::win32 {

bool HoldTakes(WPARAM message, const MSLLHOOKSTRUCT& event);
bool HoldTakes(WPARAM message, const KBDLLHOOKSTRUCT& event);
// Whether a press that the hold took still awaits its release: the hooks must stay until then,
// also once the hold has ended. Any thread.
bool HoldAwaitsRelease();

} // namespace platform::win32
