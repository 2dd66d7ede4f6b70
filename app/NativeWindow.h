#pragma once

#include "platform/Platform.h"

class wxWindow;

// The native handle of a top-level window, as the platform services take it: the HWND on
// Windows, the X window id on X11. The window is realised first when the toolkit has not yet
// done so.
platform::WindowHandle NativeWindowHandle(wxWindow& window);

// Makes buttons and text fields as compact as the native ones of Windows, so that the fixed-size
// window holds all its rows on every platform. Call before the controls are created.
void UseCompactControls();

// GTK draws scroll bars over the content, hidden until the pointer comes near: nothing would show
// that a window scrolls. This gives a scrolled window the classic bar beside its content.
void DisableOverlayScrollBars(wxWindow& scrolled);
