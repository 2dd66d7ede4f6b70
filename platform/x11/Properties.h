#pragma once

// Reading window properties. Every read answers "absent" for a window that no longer exists;
// callers hold an ErrorTrap so that the error it causes is dropped.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace platform::x11 {

Atom AtomOf(Display* display, const char* name);

// The items of a property of format 32 (Xlib hands them over as longs); empty when absent.
std::vector<unsigned long> ReadLongs(Display* display, Window window, const char* name);

bool HasProperty(Display* display, Window window, const char* name);

// Whether a window manager runs: _NET_SUPPORTING_WM_CHECK may outlive the one that set it.
bool WindowManagerRunning(Display* display);

// A text property as UTF-8: UTF8_STRING as is, STRING from Latin-1, others through Xlib's
// conversion. False when absent.
bool ReadText(Display* display, Window window, Atom property, std::string& text);

} // namespace platform::x11
