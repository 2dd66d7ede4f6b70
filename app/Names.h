#pragma once

// Names of profiles and sequences as the window shows and accepts them.

#include <wx/string.h>

#include <string>

// The name for display. Bytes that are not UTF-8 (a folder made by another program) show as
// U+FFFD instead of emptying the whole text.
wxString DisplayName(const std::string& name);
