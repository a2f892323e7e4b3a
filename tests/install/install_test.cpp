#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/jpeg_fixture.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = SNAPKEEP_SOURCE_DIR;
const fs::path kBuild = SNAPKEEP_BUILD_DIR;

// The keys of the [Desktop Entry] group of a .desktop file.
std::map<std::string, std::string> DesktopEntry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadWholeFile(file));
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (inEntry && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

bool IsExecutableFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR) != 0;
}

// Every file (and link) below a folder, relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink())
            files.push_back(fs::relative(entry.path(), folder).string());
    }
    return files;
}

// Installs this build into a fresh prefix as `make install` does (without building again), checks
// what lies where and that it works from there, then takes it away as `make uninstall` does.
TEST(Install, LaysOutProgramsEntryIconsAndHelpAndUninstallTakesThemAway) {
    TemporaryFolder folder;
    const fs::path prefix = folder.Path() / "prefix with blank";
    const ProcessResult installed =
        RunProcess({(kSource / "scripts/install").string(), "--no-build", prefix.string(), kBuild.string()});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;

    // Both programs; the tool with its profile module in one folder, reached through bin/.
    EXPECT_TRUE(IsExecutableFile(prefix / "bin/snapkeep"));
    EXPECT_TRUE(fs::is_symlink(prefix / "bin/snapkeep-cli"));
    EXPECT_TRUE(IsExecutableFile(prefix / "bin/snapkeep-cli"));
    EXPECT_EQ(fs::canonical(prefix / "bin/snapkeep-cli").parent_path(),
              fs::canonical(prefix / "lib/snapkeep/snapkeep-cli-profile.so").parent_path());

    // The entry, valid for the desktop, naming the program, its icon and the photo types it opens.
    const fs::path entryFile = prefix / "share/applications/snapkeep.desktop";
    ASSERT_TRUE(fs::is_regular_file(entryFile));
    // desktop-file-validate comes with desktop-file-utils, which scripts/install-deps installs.
    const ProcessResult validated = RunProcess({"/usr/bin/env", "desktop-file-validate", entryFile.string()});
    EXPECT_EQ(validated.status, 0) << validated.out << validated.err;
    EXPECT_EQ(validated.out + validated.err, "");  // not even a hint or a warning
    auto entry = DesktopEntry(entryFile);
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "すなっぷきーぷ");
    EXPECT_EQ(entry["Name[en]"], "Snapkeep");
    EXPECT_EQ(entry["Exec"], "snapkeep %f");
    EXPECT_EQ(entry["Icon"], "snapkeep");
    EXPECT_EQ(entry["Categories"], "Graphics;Photography;");
    EXPECT_EQ(entry["MimeType"], "image/jpeg;image/tiff;image/gif;");

    // The tool's manual page and its completion in bash.
    EXPECT_EQ(ReadWholeFile(prefix / "share/man/man1/snapkeep-cli.1").rfind(".TH SNAPKEEP\\-CLI 1", 0), 0u);
    EXPECT_NE(ReadWholeFile(prefix / "share/bash-completion/completions/snapkeep-cli").find("complete -F"),
              std::string::npos);

    // What software centres show, valid for them.
    const fs::path metainfo = prefix / "share/metainfo/com.vivudivova.snapkeep.metainfo.xml";
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    // appstreamcli comes with appstream, which scripts/install-deps installs.
    const ProcessResult listed = RunProcess({"/usr/bin/env", "appstreamcli", "validate", "--no-net", metainfo.string()});
    EXPECT_EQ(listed.status, 0) << listed.out << listed.err;
    EXPECT_NE(ReadWholeFile(metainfo).find("<launchable type=\"desktop-id\">snapkeep.desktop</launchable>"),
              std::string::npos);

    // The icon at the theme's usual sizes, each a PNG of its size, and the scalable one.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = prefix / "share/icons/hicolor" / name / "apps/snapkeep.png";
        SCOPED_TRACE(png.string());
        ASSERT_TRUE(fs::is_regular_file(png));
        const std::string bytes = ReadWholeFile(png);
        ASSERT_GE(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        const auto dimension = [&bytes](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        EXPECT_EQ(dimension(16), static_cast<unsigned>(size));
        EXPECT_EQ(dimension(20), static_cast<unsigned>(size));
    }
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/snapkeep.svg"));

    // The help pages, the contents page among them.
    const fs::path help = prefix / "share/doc/snapkeep/help/htm";
    EXPECT_EQ(ReadWholeFile(help / "snkp0.html"), ReadWholeFile(kSource / "res/help/htm/snkp0.html"));
    for (const auto& page : fs::directory_iterator(kSource / "res/help/htm"))
        EXPECT_TRUE(fs::is_regular_file(help / page.path().filename())) << page.path().filename();

    // The installed tool finds its profile module from bin/: shrinking reads the settings.
    TemporaryFolder home;
    const std::string photo = home.WriteFile("DSC00001.JPG", EncodeJpeg(FlatPicture(64, 48, 200, 100, 50))).string();
    const ProcessResult shrunk =
        RunProcess({(prefix / "bin/snapkeep-cli").string(), "shrink", "--scale", "2", photo},
                   {"HOME=" + home.Path().string(), "XDG_CONFIG_HOME=" + (home.Path() / "config").string()});
    EXPECT_EQ(shrunk.status, 0) << shrunk.err;
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "DSC00001s.jpg"));

    // Uninstalling leaves nothing the install made: no file, no cache, no folder.
    const ProcessResult removed = RunProcess({(kSource / "scripts/uninstall").string(), prefix.string()});
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        ADD_FAILURE() << "left behind: " << fs::relative(entry.path(), prefix).string();

    // A second uninstall finds nothing to remove and says so.
    const ProcessResult again = RunProcess({(kSource / "scripts/uninstall").string(), prefix.string()});
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.err.find("not installed"), std::string::npos) << again.err;
}

// A prefix that held other programs' files before keeps them, and the folders it had: only what
// the install made goes, however often it was installed.
TEST(Install, UninstallKeepsWhatThePrefixHeldBefore) {
    TemporaryFolder folder;
    const fs::path prefix = folder.Path() / "prefix";
    fs::create_directories(prefix / "share/icons/hicolor/48x48/apps");
    fs::create_directories(prefix / "share/applications");
    std::ofstream(prefix / "share/applications/other.desktop")
        << "[Desktop Entry]\nType=Application\nName=Other\nExec=other\nMimeType=image/png;\n";
    std::ofstream(prefix / "share/icons/hicolor/48x48/apps/other.png") << "not our icon";
    for (int time = 0; time < 2; ++time) {
        const ProcessResult installed =
            RunProcess({(kSource / "scripts/install").string(), "--no-build", prefix.string(), kBuild.string()});
        ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    }
    const ProcessResult removed = RunProcess({(kSource / "scripts/uninstall").string(), prefix.string()});
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;

    std::vector<std::string> left = FilesBelow(prefix);
    std::sort(left.begin(), left.end());
    // The desktop's cache of the folder that was there before is written again, without our entry.
    EXPECT_EQ(left, (std::vector<std::string>{"share/applications/mimeinfo.cache", "share/applications/other.desktop",
                                              "share/icons/hicolor/48x48/apps/other.png",
                                              "share/icons/hicolor/icon-theme.cache"}));
    EXPECT_EQ(ReadWholeFile(prefix / "share/applications/mimeinfo.cache").find("snapkeep"), std::string::npos);
    EXPECT_FALSE(fs::exists(prefix / "share/icons/hicolor/256x256"));
    EXPECT_FALSE(fs::exists(prefix / "share/metainfo"));
    EXPECT_FALSE(fs::exists(prefix / "bin"));
}

}  // namespace
}  // namespace snapkeep::testing
