#pragma once

#include "platform/win32/Win32.h"

namespace platform::win32 {

// A message-only window of the calling thread: messages sent or posted to it from any thread
// reach `proc` on this thread while it pumps its messages. Null on failure.
HWND CreateMessageWindow(const wchar_t* className, WNDPROC proc);

} // namespace platform::win32
