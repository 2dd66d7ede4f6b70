#pragma once

#include <string>

// The short name that labels a picked target: without a ".exe" or ".EXE" extension, and cut
// after at most 20 bytes (never inside a UTF-8 character) with "..." appended.
std::string TargetDisplayName(std::string name);
