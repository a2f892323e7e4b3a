#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "shell/resources.h"
#include "support/temporary_folder.h"

// The windows run on the offscreen platform, and everything they write (the profile, the
// pictures folder, the trash) goes to a temporary home, never the real user's.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    snapkeep::testing::TemporaryFolder home;
    const std::filesystem::path root = home.Path();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vivudivova"));
    QApplication::setApplicationName(QStringLiteral("snapkeep"));
    snapkeep::InitializeResources();
    return RUN_ALL_TESTS();
}
