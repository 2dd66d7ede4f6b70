#include "cli/CommandLine.h"

#include "cli/Version.h"
#include "model/Models.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace {

CommandLineResult Help();
CommandLineResult ShowVersion();
CommandLineResult List();

// Options that make the whole command line.
struct Option {
    const char* name;
    const char* description;
    CommandLineResult (*run)();
};

const Option kOptions[] = {
    {"--help", "show this help and exit", &Help},
    {"--version", "show the version and exit", &ShowVersion},
    {"--list", "print each profile's sequences, one PROFILE/SEQUENCE a line, and exit", &List},
};

// Whole text of the value, nothing before or after it.
template <typename Number> bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

bool SetSequence(const std::string& value, PlayRequest& request) {
    request.sequence = value;
    return !value.empty();
}

bool SetProfile(const std::string& value, PlayRequest& request) {
    request.profile = value;
    return !value.empty();
}

// A whole number within [low, high], plain digits only.
bool SetWhole(const std::string& value, int low, int high, std::optional<int>& out) {
    int number = 0;
    if (!ParseNumber(value, number) || number < low || number > high) {
        return false;
    }
    out = number;
    return true;
}

bool SetRepeat(const std::string& value, PlayRequest& request) {
    return SetWhole(value, PlayRequest::kMinRepeat, PlayRequest::kMaxRepeat, request.repeat);
}

bool SetRepeatGap(const std::string& value, PlayRequest& request) {
    return SetWhole(value, 0, kMaxRepeatGapMs, request.repeatGapMs);
}

bool SetJitter(const std::string& value, PlayRequest& request) {
    return SetWhole(value, 0, kMaxJitterPercent, request.jitterPercent);
}

bool SetWaitTarget(const std::string& value, PlayRequest& request) {
    return SetWhole(value, PlayRequest::kMinWaitTarget, PlayRequest::kMaxWaitTarget,
                    request.waitTargetSeconds);
}

bool SetSpeed(const std::string& value, PlayRequest& request) {
    // Plain decimals only: no exponent, infinity or not-a-number.
    double speed = 0;
    const bool plain = value.find_first_not_of("0123456789.") == std::string::npos;
    if (!plain || !ParseNumber(value, speed) || speed < PlayRequest::kMinSpeed ||
        speed > PlayRequest::kMaxSpeed) {
        return false;
    }
    request.speed = speed;
    return true;
}

bool SetTargetExe(const std::string& value, PlayRequest& request) {
    request.targetExe = value;
    return !value.empty();
}

bool SetTargetTitle(const std::string& value, PlayRequest& request) {
    request.targetTitle = value;
    return true;
}

// The options of a playback, each followed by its value.
struct PlayOption {
    const char* name;
    const char* value;
    const char* description;
    const char* valueRule; // what a refused value should have been
    bool (*set)(const std::string&, PlayRequest&);
};

const PlayOption kPlayOptions[] = {
    {"--play", "SEQUENCE", "play the sequence into its window without opening the main window",
     "a sequence name", &SetSequence},
    {"--profile", "PROFILE", "the sequence's profile (default: the current profile)",
     "a profile name", &SetProfile},
    {"--repeat", "N", "play N passes, 1 to 9999 (default: the profile's repeat count)",
     "a whole number from 1 to 9999", &SetRepeat},
    {"--speed", "X", "play X times as fast, 0.25 to 10 (default: the profile's speed)",
     "a number from 0.25 to 10", &SetSpeed},
    {"--repeat-gap", "MS", "wait MS milliseconds between passes, 0 to 3600000",
     "a whole number from 0 to 3600000", &SetRepeatGap},
    {"--jitter", "PERCENT", "vary each delay by up to PERCENT % either way, 0 to 50",
     "a whole number from 0 to 50", &SetJitter},
    {"--target-exe", "NAME", "the target's executable (default: the recorded one)",
     "an executable's name", &SetTargetExe},
    {"--target-title", "TITLE", "the target's window title (default: the recorded one)",
     "a window title", &SetTargetTitle},
    {"--wait-target", "SECONDS", "wait up to SECONDS, 1 to 3600, for the target window to appear",
     "a whole number of seconds from 1 to 3600", &SetWaitTarget},
};

std::string Usage() {
    return std::string("Usage: ") + Version::kProgramName + " [OPTION]\n";
}

std::string HelpLine(std::string left, const char* description) {
    left = "  " + left;
    left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
    return left + description + "\n";
}

CommandLineResult Help() {
    const std::string name = Version::kProgramName;
    std::string text = Usage() + "  or:  " + name +
                       " --play SEQUENCE [--profile PROFILE] [--repeat N] [--speed X]\n"
                       "          [--repeat-gap MS] [--jitter PERCENT]\n"
                       "          [--target-exe NAME] [--target-title TITLE]\n"
                       "          [--wait-target SECONDS]\n"
                       "  or:  " +
                       name +
                       " --lang CODE\n"
                       "Records mouse clicks and moves over one window and plays them back.\n"
                       "Without an option, opens the main window.\n\n"
                       "Options:\n";
    for (const Option& option : kOptions) {
        text += HelpLine(option.name, option.description);
    }
    for (const PlayOption& option : kPlayOptions) {
        text += HelpLine(std::string(option.name) + " " + option.value, option.description);
    }
    text += HelpLine("--lang CODE", "open the window in language CODE, such as de (default: the "
                                    "system's)");
    return {false, 0,
            text +
                "\nThe target is the window of the sequence's executable with its title, else\n"
                "the only window of that executable.\n"
                "Exit status: 0 when every pass was played, 1 on another failure, 2 for a usage\n"
                "error or an unknown profile or sequence, 3 when no target window is found,\n"
                "4 when the input was blocked, 5 when stopped by the Stop hotkey or by moving\n"
                "the mouse, 6 when a wait saw nothing within its time-out, 7 when the target\n"
                "could not be brought to the front or a window covers the point of a click.\n",
            ""};
}

CommandLineResult ShowVersion() {
    return {false, 0, std::string(Version::kProgramName) + " " + Version::kNumber + "\n", ""};
}

CommandLineResult List() {
    CommandLineResult result{false, 0, "", ""};
    result.list = true;
    return result;
}

// One line, as every error of the program's commands.
CommandLineResult Refuse(const std::string& problem) {
    return {false, ExitCode::kUsage, "",
            CommandError(problem + " (try '" + Version::kProgramName + " --help')")};
}

CommandLineResult ReadPlay(const std::vector<std::string>& args) {
    PlayRequest request;
    std::vector<std::string> seen;
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        const auto option = std::find_if(std::begin(kPlayOptions), std::end(kPlayOptions),
                                         [&](const PlayOption& o) { return *arg == o.name; });
        if (option == std::end(kPlayOptions)) {
            return Refuse("unknown option '" + *arg + "'");
        }
        if (std::find(seen.begin(), seen.end(), *arg) != seen.end()) {
            return Refuse("option '" + *arg + "' given twice");
        }
        seen.push_back(*arg);
        if (std::next(arg) == args.end()) {
            return Refuse("option '" + *arg + "' needs " + option->valueRule);
        }
        ++arg;
        if (!option->set(*arg, request)) {
            return Refuse("option '" + std::string(option->name) + "' needs " + option->valueRule +
                          ", not '" + *arg + "'");
        }
    }
    if (request.sequence.empty()) {
        return Refuse("option '" + seen.front() + "' needs '--play SEQUENCE'");
    }
    CommandLineResult result{false, 0, "", ""};
    result.play = std::move(request);
    return result;
}

// A language as gettext names its catalogues: "de", "pt_BR", "zh_CN".
bool IsLanguageCode(const std::string& code) {
    const std::size_t cut = code.find('_');
    const std::string language = code.substr(0, cut);
    const std::string region = cut == std::string::npos ? "" : code.substr(cut + 1);
    const auto all = [](const std::string& text, int (*is)(int)) {
        return std::all_of(text.begin(), text.end(),
                           [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
    };
    return language.size() >= 2 && language.size() <= 3 && all(language, &islower) &&
           (cut == std::string::npos || (region.size() == 2 && all(region, &isupper)));
}

CommandLineResult ReadLanguage(const std::vector<std::string>& args) {
    if (args.size() == 1) {
        return Refuse("option '--lang' needs a language code such as de or pt_BR");
    }
    if (args.size() > 2) {
        return Refuse("too many arguments");
    }
    if (!IsLanguageCode(args[1])) {
        return Refuse("option '--lang' needs a language code such as de or pt_BR, not '" + args[1] +
                      "'");
    }
    CommandLineResult result;
    result.language = args[1];
    return result;
}

} // namespace

std::string CommandError(const std::string& problem) {
    return std::string(Version::kProgramName) + ": " + problem + "\n";
}

CommandLineResult ReadCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) {
        return {};
    }
    for (const Option& option : kOptions) {
        if (args.front() == option.name) {
            return args.size() > 1 ? Refuse("too many arguments") : option.run();
        }
    }
    if (args.front() == "--lang") {
        return ReadLanguage(args);
    }
    return ReadPlay(args);
}
