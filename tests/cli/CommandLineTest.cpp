#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(CommandLine, WithoutArgumentsTheWindowOpens) {
    const CommandLineResult result = ReadCommandLine({});
    EXPECT_TRUE(result.openWindow);
    EXPECT_TRUE(result.output.empty());
    EXPECT_TRUE(result.error.empty());
}

TEST(CommandLine, VersionIsPrintedFromTheProjectVersion) {
    const CommandLineResult result = ReadCommandLine({"--version"});
    EXPECT_FALSE(result.openWindow);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Tapwright++ 1.0.0\n");
    EXPECT_TRUE(result.error.empty());
}

TEST(CommandLine, HelpListsEveryOption) {
    const CommandLineResult result = ReadCommandLine({"--help"});
    EXPECT_FALSE(result.openWindow);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind("Usage: Tapwright++ [OPTION]\n", 0), 0u) << result.output;
    for (const char* line : {
             "\n  --help                  show this help and exit\n",
             "\n  --version               show the version and exit\n",
             "\n  --list                  print each profile's sequences",
             "\n  --play SEQUENCE         play the sequence",
             "\n  --profile PROFILE       ",
             "\n  --repeat N              ",
             "\n  --speed X               ",
             "\n  --repeat-gap MS         ",
             "\n  --jitter PERCENT        ",
             "\n  --target-exe NAME       ",
             "\n  --target-title TITLE    ",
             "\n  --wait-target SECONDS   wait up to SECONDS",
             "\n  --lang CODE             open the window in language CODE",
             "\nExit status: 0 ",
         }) {
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
    }
    EXPECT_TRUE(result.error.empty());
}

// The window's language comes alone; the command line's own texts stay English.
TEST(CommandLine, LangNamesTheWindowsLanguage) {
    for (const char* code : {"de", "ja", "pt_BR", "zh_CN", "fil"}) {
        const CommandLineResult result = ReadCommandLine({"--lang", code});
        EXPECT_TRUE(result.openWindow) << code;
        EXPECT_EQ(result.language, code);
        EXPECT_TRUE(result.error.empty()) << result.error;
    }
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } refused[] = {
        {{"--lang"}, "option '--lang' needs a language code such as de or pt_BR ("},
        {{"--lang", "German"}, "needs a language code such as de or pt_BR, not 'German'"},
        {{"--lang", "de_de"}, "not 'de_de'"},
        {{"--lang", "../../x"}, "not '../../x'"},
        {{"--lang", ""}, "not ''"},
        {{"--lang", "de", "--play", "S"}, "too many arguments"},
    };
    for (const auto& c : refused) {
        const CommandLineResult result = ReadCommandLine(c.args);
        EXPECT_FALSE(result.openWindow);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
    }
}

TEST(CommandLine, ListStandsAlone) {
    const CommandLineResult result = ReadCommandLine({"--list"});
    EXPECT_FALSE(result.openWindow);
    EXPECT_TRUE(result.list);
    EXPECT_FALSE(result.play);
    EXPECT_EQ(ReadCommandLine({"--list", "--play", "S"}).exitCode, 2);
}

// The options of a playback come in any order, each once, each with its value.
TEST(CommandLine, PlayTakesItsOptionsWithTheirValues) {
    const struct {
        std::vector<std::string> args;
        PlayRequest request;
    } cases[] = {
        {{"--play", "Sequence 1"}, {"Sequence 1", "", {}, {}, {}, {}}},
        {{"--play", "Sequence 1", "--repeat", "2"}, {"Sequence 1", "", 2, {}, {}, {}}},
        {{"--repeat", "9999", "--profile", "Work", "--play", "--play"},
         {"--play", "Work", 9999, {}, {}, {}}},
        {{"--play", "S", "--speed", "0.25", "--repeat", "1"}, {"S", "", 1, 0.25, {}, {}}},
        {{"--play", "S", "--speed", "10"}, {"S", "", {}, 10.0, {}, {}}},
        {{"--play", "S", "--speed", "1.5"}, {"S", "", {}, 1.5, {}, {}}},
        {{"--play", "S", "--target-exe", "notepad.exe", "--target-title", ""},
         {"S", "", {}, {}, "notepad.exe", ""}},
        {{"--target-title", "Caf\xC3\xA9 -- x", "--play", "\xE6\x97\xA5"},
         {"\xE6\x97\xA5", "", {}, {}, {}, "Caf\xC3\xA9 -- x"}},
        {{"--play", "S", "--repeat-gap", "3600000", "--jitter", "0"},
         {"S", "", {}, {}, {}, {}, 3600000, 0}},
        {{"--jitter", "50", "--play", "S", "--repeat-gap", "0"}, {"S", "", {}, {}, {}, {}, 0, 50}},
        {{"--play", "S", "--wait-target", "1"}, {"S", "", {}, {}, {}, {}, {}, {}, 1}},
        {{"--wait-target", "3600", "--play", "S"}, {"S", "", {}, {}, {}, {}, {}, {}, 3600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const CommandLineResult result = ReadCommandLine(c.args);
        EXPECT_FALSE(result.openWindow);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.output.empty() && result.error.empty()) << result.error;
        ASSERT_TRUE(result.play);
        EXPECT_EQ(result.play->sequence, c.request.sequence);
        EXPECT_EQ(result.play->profile, c.request.profile);
        EXPECT_EQ(result.play->repeat, c.request.repeat);
        EXPECT_EQ(result.play->speed, c.request.speed);
        EXPECT_EQ(result.play->targetExe, c.request.targetExe);
        EXPECT_EQ(result.play->targetTitle, c.request.targetTitle);
        EXPECT_EQ(result.play->repeatGapMs, c.request.repeatGapMs);
        EXPECT_EQ(result.play->jitterPercent, c.request.jitterPercent);
        EXPECT_EQ(result.play->waitTargetSeconds, c.request.waitTargetSeconds);
    }
}

TEST(CommandLine, AWrongPlayIsAUsageErrorNamingTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"--play"}, "option '--play' needs a sequence name (try"},
        {{"--play", ""}, "option '--play' needs a sequence name, not ''"},
        {{"--play", "S", "--play", "T"}, "option '--play' given twice"},
        {{"--profile", "Work"}, "option '--profile' needs '--play SEQUENCE'"},
        {{"--play", "S", "--profile", ""}, "'--profile' needs a profile name, not ''"},
        {{"--play", "S", "--repeat", "0"}, "needs a whole number from 1 to 9999, not '0'"},
        {{"--play", "S", "--repeat", "10000"}, "not '10000'"},
        {{"--play", "S", "--repeat", "2x"}, "not '2x'"},
        {{"--play", "S", "--repeat", "-1"}, "not '-1'"},
        {{"--play", "S", "--repeat", "1.0"}, "not '1.0'"},
        {{"--play", "S", "--repeat", "99999999999"}, "not '99999999999'"},
        {{"--play", "S", "--repeat"}, "option '--repeat' needs a whole number"},
        {{"--play", "S", "--speed", "0.2"}, "needs a number from 0.25 to 10, not '0.2'"},
        {{"--play", "S", "--speed", "10.01"}, "not '10.01'"},
        {{"--play", "S", "--speed", "0"}, "not '0'"},
        {{"--play", "S", "--speed", "-2"}, "not '-2'"},
        {{"--play", "S", "--speed", "1e0"}, "not '1e0'"},
        {{"--play", "S", "--speed", "inf"}, "not 'inf'"},
        {{"--play", "S", "--speed", "nan"}, "not 'nan'"},
        {{"--play", "S", "--speed", "1,5"}, "not '1,5'"},
        {{"--play", "S", "--repeat-gap", "3600001"},
         "needs a whole number from 0 to 3600000, not '3600001'"},
        {{"--play", "S", "--repeat-gap", "-1"}, "not '-1'"},
        {{"--play", "S", "--jitter", "51"}, "needs a whole number from 0 to 50, not '51'"},
        {{"--play", "S", "--jitter", "5%"}, "not '5%'"},
        {{"--play", "S", "--target-exe", ""}, "needs an executable's name, not ''"},
        {{"--play", "S", "--wait-target", "0"},
         "needs a whole number of seconds from 1 to 3600, not '0'"},
        {{"--play", "S", "--wait-target", "3601"}, "not '3601'"},
        {{"--play", "S", "--wait-target", "1.5"}, "not '1.5'"},
        {{"--play", "S", "--wait-target", "10s"}, "not '10s'"},
        {{"--play", "S", "--wait-target"}, "option '--wait-target' needs a whole number"},
        {{"--wait-target", "5"}, "option '--wait-target' needs '--play SEQUENCE'"},
        {{"--play", "S", "--loop"}, "unknown option '--loop'"},
        {{"--play", "S", "extra"}, "unknown option 'extra'"},
        {{"--play", "S", "--help"}, "unknown option '--help'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const CommandLineResult result = ReadCommandLine(c.args);
        EXPECT_FALSE(result.openWindow);
        EXPECT_FALSE(result.play);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.output.empty());
        EXPECT_EQ(result.error.rfind("Tapwright++: option", 0) == 0 ||
                      result.error.rfind("Tapwright++: unknown option", 0) == 0,
                  true)
            << result.error;
        EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
        EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1) << result.error;
    }
}

TEST(CommandLine, AnythingElseIsRefusedWithAHint) {
    const std::vector<std::string> refused[] = {
        {"--verison"}, {"-v"}, {"file.json"}, {""}, {"--version", "--help"}};
    for (const auto& args : refused) {
        SCOPED_TRACE(args.front());
        const CommandLineResult result = ReadCommandLine(args);
        EXPECT_FALSE(result.openWindow);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.output.empty());
        EXPECT_EQ(result.error.rfind("Tapwright++: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(" (try 'Tapwright++ --help')\n"), std::string::npos);
        EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1) << result.error;
    }
    EXPECT_NE(ReadCommandLine({"-v"}).error.find("unknown option '-v'"), std::string::npos);
}

} // namespace
