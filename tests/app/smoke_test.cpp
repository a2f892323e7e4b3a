#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <filesystem>
#include <string>

#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

// The full path of a program found on PATH, or empty.
std::string FindProgram(const std::string& program) {
    const ProcessResult found = RunProcess({"/bin/sh", "-c", "command -v " + program});
    if (found.status != 0)
        return {};
    return found.out.substr(0, found.out.find('\n'));
}

// The real program under a virtual X server: its window appears with its title, and a
// termination signal ends it through the normal shutdown, which writes the whole profile.
class SmokeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SmokeTest, ProgramShowsItsWindowAndEndsCleanlyOnSignal) {
    const std::string xvfbRun = FindProgram("xvfb-run");
    if (xvfbRun.empty() || FindProgram("xwininfo").empty())
        GTEST_SKIP() << "xvfb-run or xwininfo is not installed";
    TemporaryFolder home;
    // An existing save folder, so no question waits for an answer at start-up.
    fs::create_directories(home.Path() / "Pictures" / "Snapkeep");
    fs::create_directories(home.Path() / "runtime");
    fs::permissions(home.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    const ProcessResult result =
        RunProcess({xvfbRun, "-a", SNAPKEEP_SMOKE_SCRIPT, SNAPKEEP_APP_PATH, home.Path().string(), GetParam()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("window: yes"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("status: 0"), std::string::npos) << result.out
                                                               << ReadWholeFile(home.Path() / "program.log");

    const fs::path profile = home.Path() / "config" / "Vivudivova" / "snapkeep.ini";
    ASSERT_TRUE(fs::exists(profile));
    QSettings stored(QString::fromStdString(profile.string()), QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("VivudivovaSettings"));
    EXPECT_EQ(stored.childKeys().size(), 23);
    EXPECT_EQ(stored.value(QStringLiteral("BasePath")).toString().toStdString(),
              (home.Path() / "Pictures" / "Snapkeep").string());
}

INSTANTIATE_TEST_SUITE_P(Signals, SmokeTest, ::testing::Values("TERM", "INT"));

}  // namespace
}  // namespace snapkeep::testing
