#pragma once

// The program's command line. It is read before the window toolkit starts, so that the
// options that only print something need no display.

#include <string>
#include <vector>

struct CommandLineResult {
    // Whether the program goes on to open its window; otherwise it prints and exits.
    bool openWindow = true;
    int exitCode = 0;
    std::string output; // for the standard output
    std::string error;  // for the standard error
};

// `args` are the arguments after the program's name, as UTF-8.
CommandLineResult ReadCommandLine(const std::vector<std::string>& args);
