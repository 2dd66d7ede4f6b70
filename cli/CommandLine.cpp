#include "cli/CommandLine.h"

#include "cli/Version.h"

namespace {

CommandLineResult Help();
CommandLineResult ShowVersion();

struct Option {
    const char* name;
    const char* description;
    CommandLineResult (*run)();
};

const Option kOptions[] = {
    {"--help", "show this help and exit", &Help},
    {"--version", "show the version and exit", &ShowVersion},
};

std::string Usage() {
    return std::string("Usage: ") + Version::kProgramName + " [OPTION]\n";
}

CommandLineResult Help() {
    std::string text = Usage() +
                       "Records mouse clicks and moves over one window and plays them back.\n"
                       "Without an option, opens the main window.\n\n"
                       "Options:\n";
    for (const Option& option : kOptions) {
        std::string line = "  " + std::string(option.name);
        line.resize(14, ' ');
        text += line + option.description + "\n";
    }
    return {false, 0, text, ""};
}

CommandLineResult ShowVersion() {
    return {false, 0, std::string(Version::kProgramName) + " " + Version::kNumber + "\n", ""};
}

CommandLineResult Refuse(const std::string& problem) {
    return {false, 2, "",
            std::string(Version::kProgramName) + ": " + problem + "\n" + Usage() + "Try '" +
                Version::kProgramName + " --help' for more information.\n"};
}

} // namespace

CommandLineResult ReadCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) {
        return {};
    }
    if (args.size() > 1) {
        return Refuse("too many arguments");
    }
    for (const Option& option : kOptions) {
        if (args.front() == option.name) {
            return option.run();
        }
    }
    return Refuse("unknown option '" + args.front() + "'");
}
