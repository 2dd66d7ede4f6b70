#include "cli/CommandLine.h"

#include <gtest/gtest.h>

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
    EXPECT_NE(result.output.find("\n  --help      show this help and exit\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("\n  --version   show the version and exit\n"), std::string::npos)
        << result.output;
    EXPECT_TRUE(result.error.empty());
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
        EXPECT_NE(result.error.find("Try 'Tapwright++ --help'"), std::string::npos);
    }
    EXPECT_NE(ReadCommandLine({"-v"}).error.find("unknown option '-v'"), std::string::npos);
}

} // namespace
