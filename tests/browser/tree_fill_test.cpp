#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

#include "browser/tree_fill.h"
#include "core/photos/folder_scanner.h"
#include "platform/folder_model.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

using snapkeep::testing::Q;

// The folder tree, the folder view and the scanners list one folder in one order: folders first,
// hidden ones too, then the files that are not hidden, by name without regard to case and, for
// names equal but for case, by their exact bytes.
TEST(FolderListingOrder, TreeFolderViewAndScannerListOneFolderAlike) {
    TemporaryFolder folder;
    for (const char* name : {"b.jpg", "B.jpg", "_draft.jpg", "a.txt", ".hidden.jpg", "ÉTÉ.jpg", "été.jpg",
                             "写真.jpg", "Ｂ.jpg", "DSC00010.JPG", "dsc00009.jpg"})
        folder.WriteFile(name, "x");
    for (const char* name : {"Zeta", ".cache", "alpha", "Alpha"})
        fs::create_directories(folder.Path() / name);
    fs::create_directory_symlink(folder.Path() / "alpha", folder.Path() / "linked");

    const QStringList folders{".cache", "Alpha", "alpha", "linked", "Zeta"};
    const QStringList files{"_draft.jpg", "a.txt", "B.jpg", "b.jpg", "dsc00009.jpg", "DSC00010.JPG",
                            "ÉTÉ.jpg", "été.jpg", "写真.jpg", "Ｂ.jpg"};

    const FolderEntries tree = ReadFolderEntries(Q(folder.Path()));
    EXPECT_EQ(tree.folders, folders);
    EXPECT_EQ(tree.files, files);

    platform::FolderModel view;
    view.SetFolder(Q(folder.Path()));
    QStringList rows;
    for (int row = 0; row < view.rowCount(); ++row)
        rows.append(view.index(row).data(Qt::DisplayRole).toString());
    EXPECT_EQ(rows, folders + files);
    EXPECT_EQ(view.index(folders.size() + 2).data(platform::FolderModel::PathRole).toString(),
              Q(folder.Path() / "B.jpg"));

    // The sub-folders hold nothing, so the scan yields this folder's own files, in the same order.
    CFolderScanner scanner;
    scanner.Scan(folder.Path().string());
    QStringList scanned;
    for (const std::string& path : scanner.GetFiles())
        scanned.append(QString::fromStdString(fs::path(path).filename().string()));
    EXPECT_EQ(scanned, files);
}

TEST(FolderListingOrder, FolderHasEntriesCountsWhatTheTreeWouldShow) {
    TemporaryFolder folder;
    folder.WriteFile("hiddenfiles/.x", "x");
    folder.WriteFile("hiddenfolder/.sub/deep.jpg", "x");
    folder.WriteFile("file/a.jpg", "x");
    fs::create_directories(folder.Path() / "empty");
    EXPECT_FALSE(FolderHasEntries(Q(folder.Path() / "hiddenfiles")));
    EXPECT_TRUE(FolderHasEntries(Q(folder.Path() / "hiddenfolder")));
    EXPECT_TRUE(FolderHasEntries(Q(folder.Path() / "file")));
    EXPECT_FALSE(FolderHasEntries(Q(folder.Path() / "empty")));
    EXPECT_FALSE(FolderHasEntries(Q(folder.Path() / "file/a.jpg")));
    EXPECT_FALSE(FolderHasEntries(Q(folder.Path() / "missing")));
}

TEST(FolderListingOrder, JoinsPathsLikeTheCore) {
    EXPECT_EQ(JoinPath(QStringLiteral("/save/2004年"), QStringLiteral("07月")), QStringLiteral("/save/2004年/07月"));
    EXPECT_EQ(JoinPath(QStringLiteral("/save/2004年/"), QStringLiteral("07月")), QStringLiteral("/save/2004年/07月"));
    EXPECT_EQ(JoinPath(QStringLiteral("/"), QStringLiteral("media")), QStringLiteral("/media"));
}

}  // namespace
}  // namespace snapkeep
