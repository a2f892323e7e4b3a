#include <gtest/gtest.h>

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

}  // namespace
}  // namespace snapkeep::testing
