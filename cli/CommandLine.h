#pragma once

// The program's command line. It is read before the window toolkit starts, so that the
// options that only print something need no display.

#include <optional>
#include <string>
#include <vector>

// The exit statuses of the program run from the command line.
namespace ExitCode {
constexpr int kDone = 0;
constexpr int kFailed = 1; // anything else, such as a data folder that cannot be read
constexpr int kUsage = 2;  // a wrong option, or an unknown profile or sequence
constexpr int kNoTarget = 3;
constexpr int kInputBlocked = 4;
constexpr int kStopped = 5;
// A wait saw nothing it waited for within its time-out.
constexpr int kWaitTimedOut = 6;
// The target could not be brought to the front, or another window covers the point of a
// press: nothing more was sent, so that no input lands elsewhere.
constexpr int kNotInFront = 7;
} // namespace ExitCode

// What --play asks for. Unset options leave the profile's own settings and the sequence's
// remembered target as they are; an empty profile is the one config.json names.
struct PlayRequest {
    // The bounds of --repeat and --speed: the repeat control's, and the offered speeds' range.
    static constexpr int kMinRepeat = 1;
    static constexpr int kMaxRepeat = 9999;
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 10.0;
    // The bounds of --wait-target, in seconds.
    static constexpr int kMinWaitTarget = 1;
    static constexpr int kMaxWaitTarget = 3600;

    std::string sequence;
    std::string profile{};
    std::optional<int> repeat{};
    std::optional<double> speed{};
    std::optional<std::string> targetExe{};
    std::optional<std::string> targetTitle{};
    std::optional<int> repeatGapMs{};
    std::optional<int> jitterPercent{};
    // How long to wait for the target window to appear; unset, it must be there at once.
    std::optional<int> waitTargetSeconds{};
};

struct CommandLineResult {
    // Whether the program goes on to open its window; otherwise it prints and exits, or does
    // what `play` or `list` asks.
    bool openWindow = true;
    int exitCode = 0;
    std::string output; // for the standard output
    std::string error;  // for the standard error
    std::optional<PlayRequest> play{};
    bool list = false;
    // The language the window shows, such as "de" or "pt_BR"; empty, the system's.
    std::string language{};
};

// `args` are the arguments after the program's name, as UTF-8.
CommandLineResult ReadCommandLine(const std::vector<std::string>& args);

// The one-line message of an error of a command, as the program writes it to the standard
// error.
std::string CommandError(const std::string& problem);
