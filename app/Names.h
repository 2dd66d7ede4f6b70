#pragma once

// Names of profiles and sequences as the window shows and accepts them.

#include <wx/string.h>

#include <string>

// The name for display. Bytes that are not UTF-8 (a folder made by another program) show as
// U+FFFD instead of emptying the whole text.
wxString DisplayName(const std::string& name);

// Whether the name keeps something of its own once sanitised: a name that sanitises to nothing
// would stand for the fallback folder "Default" and act on that one.
bool IsUsableName(const std::string& name);
