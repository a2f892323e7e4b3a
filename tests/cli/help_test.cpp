#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace snapkeep::testing {
namespace {

TEST(CliHelp, ListsCommandsAndSucceeds) {
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Usage: snapkeep-cli COMMAND"), std::string::npos);
}

TEST(CliHelp, UnknownCommandFailsWithMessage) {
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "no-such-command"});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("unknown command 'no-such-command'"), std::string::npos);
}

TEST(CliHelp, NoCommandPrintsUsageAndFails) {
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("Usage:"), std::string::npos);
}

// The commands the overall help lists, by name.
std::vector<std::string> ListedCommands() {
    const ProcessResult help = RunProcess({SNAPKEEP_CLI_PATH, "--help"});
    std::vector<std::string> names;
    const std::regex line(R"(^  snapkeep-cli ([a-z][a-z-]*))");
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::smatch match;
        const std::string text = help.out.substr(start, end - start);
        if (std::regex_search(text, match, line))
            names.push_back(match[1]);
    }
    return names;
}

// Every command answers its --help (or -h, wherever among its options) on standard output, and
// does nothing else; after "--" the word is a file's name like any other.
TEST(CliHelp, EveryCommandAnswersItsOwnHelp) {
    const std::vector<std::string> commands = ListedCommands();
    ASSERT_GE(commands.size(), 8u);
    for (const std::string& command : commands) {
        for (const std::vector<std::string>& asked :
             {std::vector<std::string>{"--help"}, {"-h"}, {"--out", "somewhere", "--help"}}) {
            std::vector<std::string> arguments{SNAPKEEP_CLI_PATH, command};
            arguments.insert(arguments.end(), asked.begin(), asked.end());
            const ProcessResult result = RunProcess(arguments);
            EXPECT_EQ(result.status, 0) << command << " " << asked.back() << ": " << result.err;
            EXPECT_EQ(result.out.rfind("Usage: snapkeep-cli " + command, 0), 0u) << command << ": " << result.out;
            EXPECT_EQ(result.err, "") << command;
        }
    }
    const ProcessResult fileNamed = RunProcess({SNAPKEEP_CLI_PATH, "exif", "--", "--help"});
    EXPECT_NE(fileNamed.status, 0);
    EXPECT_EQ(fileNamed.out.find("Usage:"), std::string::npos) << fileNamed.out;
}

// The manual page is made from the same texts: every command is in it, as a troff page.
TEST(CliHelp, TheManualPageNamesEveryCommand) {
    const ProcessResult page = RunProcess({SNAPKEEP_CLI_PATH, "--manual-page"});
    ASSERT_EQ(page.status, 0);
    EXPECT_EQ(page.out.rfind(".TH SNAPKEEP\\-CLI 1", 0), 0u);
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH COMMANDS", ".SH EXIT STATUS"})
        EXPECT_NE(page.out.find(section), std::string::npos) << section;
    for (const std::string& command : ListedCommands())
        EXPECT_NE(page.out.find("\n.B " + command), std::string::npos) << command;
}

// The bash completion offers the commands, then a command's own options, then file names.
TEST(CliHelp, BashCompletesCommandsAndTheirOptions) {
    const std::string script = std::string(SNAPKEEP_SOURCE_DIR) + "/res/snapkeep-cli.bash-completion";
    const auto complete = [&script](const std::string& words, int current) {
        const ProcessResult result = RunProcess(
            {"/bin/bash", "-c",
             "source \"$0\"; COMP_WORDS=(" + words + "); COMP_CWORD=" + std::to_string(current) +
                 "; _snapkeep_cli; printf '%s\\n' \"${COMPREPLY[@]}\"",
             script});
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    const std::string cli = SNAPKEEP_CLI_PATH;
    EXPECT_EQ(complete(cli + " im", 1), "import\n");
    EXPECT_EQ(complete(cli + " import --c", 2), "--camera\n--classic\n");
    const std::string shrink = complete(cli + " shrink --", 2);
    for (const char* option : {"--scale\n", "--quality\n", "--out\n", "--help\n"})
        EXPECT_NE(shrink.find(option), std::string::npos) << option << " in " << shrink;
}

}  // namespace
}  // namespace snapkeep::testing
