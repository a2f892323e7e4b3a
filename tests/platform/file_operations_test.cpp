#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_operations.h"
#include "platform/folder_path.h"
#include "platform/scripted_dialogs.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep::platform {
namespace {

namespace fs = std::filesystem;
using Result = FileOperationResult;
using snapkeep::testing::ReadWholeFile;
using snapkeep::testing::TemporaryFolder;

using snapkeep::testing::Q;

fs::path TrashFolder() {
    return fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";
}

class FileOperations : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ScriptedDialogs dialogs;
    fs::path Write(const fs::path& relative, std::string_view bytes) { return folder.WriteFile(relative, bytes); }
};

TEST_F(FileOperations, RenameChangesTheNameAndNeverReplaces) {
    const fs::path photo = Write("DSC08246.JPG", "photo");
    const fs::path other = Write("IMG.JPG", "other");

    EXPECT_EQ(RenamePath(nullptr, Q(photo), Q(folder.Path() / "写真.JPG")), Result::Done);
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "写真.JPG"), "photo");
    EXPECT_TRUE(dialogs.MessageBoxes().empty());

    EXPECT_EQ(RenamePath(nullptr, Q(folder.Path() / "写真.JPG"), Q(other)), Result::Failed);
    EXPECT_EQ(ReadWholeFile(other), "other");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "写真.JPG"), "photo");
    ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MessageBoxes()[0].caption, QStringLiteral("名前の変更エラー"));
    EXPECT_TRUE(dialogs.MessageBoxes()[0].text.contains(QStringLiteral("「IMG.JPG」という名前")));
}

TEST_F(FileOperations, RenameRefusesNamesThatLeaveTheFolderAndReportsMissingSources) {
    const fs::path photo = Write("a.jpg", "photo");
    fs::create_directory(folder.Path() / "sub");
    const struct {
        fs::path source;
        fs::path destination;
    } refused[] = {
        {photo, folder.Path() / "sub/b.jpg"},   // a name with a separator
        {photo, folder.Path() / ".."},
        {folder.Path() / "missing.jpg", folder.Path() / "b.jpg"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(RenamePath(nullptr, Q(c.source), Q(c.destination)), Result::Failed) << c.destination;
    }
    EXPECT_EQ(dialogs.MessageBoxes().size(), 3u);
    EXPECT_EQ(ReadWholeFile(photo), "photo");
    EXPECT_FALSE(fs::exists(folder.Path() / "sub/b.jpg"));
    // The same name is nothing to do.
    EXPECT_EQ(RenamePath(nullptr, Q(photo), Q(photo)), Result::Done);
    EXPECT_EQ(dialogs.MessageBoxes().size(), 3u);
}

TEST_F(FileOperations, DeleteToTrashAsksAndKeepsTheFileInTheTrash) {
    const fs::path photo = Write("ごみ.jpg", "photo");
    dialogs.AnswerMessageBox(IDNO);
    EXPECT_EQ(DeletePath(nullptr, Q(photo), DeleteMode::ToTrash), Result::Cancelled);
    EXPECT_TRUE(fs::exists(photo));
    ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MessageBoxes()[0].text, QStringLiteral("「ごみ.jpg」をごみ箱に移しますか？"));
    EXPECT_EQ(dialogs.MessageBoxes()[0].flags & 0xF, MB_YESNO);

    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(DeletePath(nullptr, Q(photo), DeleteMode::ToTrash), Result::Done);
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_EQ(ReadWholeFile(TrashFolder() / "files" / "ごみ.jpg"), "photo");
    EXPECT_TRUE(fs::exists(TrashFolder() / "info" / "ごみ.jpg.trashinfo"));
    fs::remove_all(TrashFolder());
}

TEST_F(FileOperations, FileOnAnotherVolumeGoesToThatVolumesTrash) {
    struct stat shm {}, tmp {};
    if (stat("/dev/shm", &shm) != 0 || stat(folder.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path volumeTrash = "/dev/shm/.Trash-" + std::to_string(getuid());
    const bool trashExisted = fs::exists(volumeTrash);
    char pattern[] = "/dev/shm/snapkeep-trash-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path photo = fs::path(pattern) / "far.jpg";
    std::ofstream(photo) << "far";

    dialogs.AnswerMessageBox(IDYES);
    const Result result = DeletePath(nullptr, Q(photo), DeleteMode::ToTrash);
    const bool inVolumeTrash = fs::exists(volumeTrash / "files" / "far.jpg");
    const bool inHomeTrash = fs::exists(TrashFolder() / "files" / "far.jpg");
    fs::remove_all(pattern);
    if (trashExisted) {
        fs::remove(volumeTrash / "files" / "far.jpg");
        fs::remove(volumeTrash / "info" / "far.jpg.trashinfo");
    } else {
        fs::remove_all(volumeTrash);
    }
    fs::remove_all(TrashFolder());

    EXPECT_EQ(result, Result::Done);
    EXPECT_TRUE(inVolumeTrash || inHomeTrash);
    EXPECT_EQ(dialogs.MessageBoxes().size(), 1u);  // only the question, no second offer
}

TEST_F(FileOperations, DeleteWithShiftRemovesAFolderForGood) {
    Write("album/a.jpg", "a");
    Write("album/inner/b.jpg", "b");
    const fs::path album = folder.Path() / "album";
    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(DeletePath(nullptr, Q(album), DeleteMode::Permanently), Result::Done);
    EXPECT_FALSE(fs::exists(album));
    EXPECT_FALSE(fs::exists(TrashFolder() / "files" / "album"));
    ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MessageBoxes()[0].text, QStringLiteral("フォルダ「album」とその内容すべてを完全に削除しますか？"));
    EXPECT_EQ(DeletePath(nullptr, Q(album), DeleteMode::Permanently), Result::Failed);
    EXPECT_EQ(dialogs.MessageBoxes().back().caption, QStringLiteral("削除エラー"));
}

TEST_F(FileOperations, WithoutATrashTheUserMayDeleteForGoodOrKeepTheFile) {
    // A data folder under a regular file: no trash can be made there, even by root.
    const fs::path blocker = Write("blocker", "not a folder");
    const std::string savedDataHome = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", (blocker / "share").c_str(), 1);
    const fs::path photo = Write("keep.jpg", "photo");

    dialogs.AnswerMessageBox(IDYES);
    dialogs.AnswerMessageBox(IDNO);
    const Result kept = DeletePath(nullptr, Q(photo), DeleteMode::ToTrash);
    dialogs.AnswerMessageBox(IDYES);
    dialogs.AnswerMessageBox(IDYES);
    const Result deleted = DeletePath(nullptr, Q(photo), DeleteMode::ToTrash);
    setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);

    EXPECT_EQ(kept, Result::Cancelled);
    EXPECT_EQ(deleted, Result::Done);
    EXPECT_FALSE(fs::exists(photo));
    ASSERT_EQ(dialogs.MessageBoxes().size(), 4u);
    EXPECT_EQ(dialogs.MessageBoxes()[1].text, QStringLiteral("「keep.jpg」はごみ箱に移せません。完全に削除しますか？"));
}

TEST_F(FileOperations, MoveAsksBeforeReplacingAndNoLeavesBothFiles) {
    const fs::path source = Write("from/a.jpg", "new photo");
    const fs::path existing = Write("to/a.jpg", "old photo");
    dialogs.AnswerMessageBox(IDNO);
    EXPECT_EQ(MovePath(nullptr, Q(source), Q(folder.Path() / "to")), Result::Cancelled);
    EXPECT_EQ(ReadWholeFile(source), "new photo");
    EXPECT_EQ(ReadWholeFile(existing), "old photo");
    ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MessageBoxes()[0].caption, QStringLiteral("ファイルの置き換えの確認"));
    EXPECT_TRUE(dialogs.MessageBoxes()[0].text.startsWith(QStringLiteral("この場所には既に「a.jpg」という名前のファイルがあります。")));
    EXPECT_TRUE(dialogs.MessageBoxes()[0].text.contains(QStringLiteral("移動するファイル（9 バイト")));

    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(MovePath(nullptr, Q(source), Q(folder.Path() / "to")), Result::Done);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadWholeFile(existing), "new photo");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "to"), fs::directory_iterator()), 1);
}

TEST_F(FileOperations, ImpossibleMovesAndCopiesChangeNothing) {
    Write("album/inner/a.jpg", "a");
    Write("other/album/x.jpg", "x");
    const fs::path plainFile = Write("plain", "file");
    const fs::path album = folder.Path() / "album";
    // Each reason is the last line of the box, %1 the verb.
    const struct {
        const char* name;
        fs::path source;
        fs::path destination;
        QString reason;
    } cases[] = {
        {"into itself", album, album, QStringLiteral("%1先のフォルダは、%1元のフォルダの中にあります。")},
        {"into its own sub-folder", album, album / "inner", QStringLiteral("%1先のフォルダは、%1元のフォルダの中にあります。")},
        {"onto itself", album / "inner" / "a.jpg", album / "inner", QStringLiteral("%1元と%1先が同じです。")},
        {"onto a folder of the same name", album, folder.Path() / "other",
         QStringLiteral("%1先に同じ名前のフォルダまたはファイルがあります。")},
        {"into a file", album, plainFile, QStringLiteral("%1先のフォルダが見つかりません。")},
        {"from nowhere", folder.Path() / "missing", folder.Path() / "other", QStringLiteral("ファイルまたはフォルダが見つかりません。")},
    };
    const auto lastLine = [](const QString& reason, const char* verb) {
        return QLatin1Char('\n') + QString(reason).replace(QStringLiteral("%1"), QString::fromUtf8(verb));
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MovePath(nullptr, Q(c.source), Q(c.destination)), Result::Failed) << c.name;
        EXPECT_EQ(CopyPath(nullptr, Q(c.source), Q(c.destination)), Result::Failed) << c.name;
        const std::size_t shown = dialogs.MessageBoxes().size();
        ASSERT_GE(shown, 2u);
        EXPECT_TRUE(dialogs.MessageBoxes()[shown - 2].text.endsWith(lastLine(c.reason, "移動")))
            << c.name << ": " << dialogs.MessageBoxes()[shown - 2].text.toStdString();
        EXPECT_TRUE(dialogs.MessageBoxes()[shown - 1].text.endsWith(lastLine(c.reason, "コピー")))
            << c.name << ": " << dialogs.MessageBoxes()[shown - 1].text.toStdString();
    }
    EXPECT_EQ(dialogs.MessageBoxes().size(), 12u);
    EXPECT_EQ(dialogs.MessageBoxes()[0].caption, QStringLiteral("移動エラー"));
    EXPECT_EQ(dialogs.MessageBoxes()[1].caption, QStringLiteral("コピーエラー"));
    EXPECT_EQ(ReadWholeFile(album / "inner" / "a.jpg"), "a");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "other/album/x.jpg"), "x");
    EXPECT_FALSE(fs::exists(folder.Path() / "other/album/inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
}

TEST_F(FileOperations, DrivesAreNeverDeletedMovedOrRenamed) {
    EXPECT_EQ(DeletePath(nullptr, QStringLiteral("/"), DeleteMode::Permanently), Result::Failed);
    EXPECT_EQ(DeletePath(nullptr, QStringLiteral("/./"), DeleteMode::ToTrash), Result::Failed);
    EXPECT_EQ(MovePath(nullptr, QStringLiteral("/"), Q(folder.Path())), Result::Failed);
    EXPECT_EQ(RenamePath(nullptr, QStringLiteral("/"), QStringLiteral("/x")), Result::Failed);
    // Refused before any question: each box is the error, not a confirmation.
    ASSERT_EQ(dialogs.MessageBoxes().size(), 4u);
    for (const ShownMessageBox& shown : dialogs.MessageBoxes()) {
        EXPECT_EQ(shown.flags, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("ドライブそのものは削除も移動もできません。"))) << shown.text.toStdString();
    }
    EXPECT_TRUE(fs::exists("/tmp"));
}

TEST_F(FileOperations, TrailingSeparatorsNameTheFolderItself) {
    Write("album/a.jpg", "a");
    fs::create_directory(folder.Path() / "to");
    EXPECT_EQ(MovePath(nullptr, Q(folder.Path() / "album") + QStringLiteral("/"), Q(folder.Path() / "to") + QStringLiteral("/")),
              Result::Done);
    EXPECT_EQ(ReadWholeFile(folder.Path() / "to/album/a.jpg"), "a");
    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(DeletePath(nullptr, Q(folder.Path() / "to/album") + QStringLiteral("/"), DeleteMode::Permanently), Result::Done);
    EXPECT_TRUE(fs::is_empty(folder.Path() / "to"));
    EXPECT_TRUE(dialogs.MessageBoxes().at(0).text.startsWith(QStringLiteral("フォルダ「album」")));
    // To the trash too: the folder arrives there whole, under its own name.
    Write("old/b.jpg", "b");
    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(DeletePath(nullptr, Q(folder.Path() / "old") + QStringLiteral("/"), DeleteMode::ToTrash), Result::Done);
    EXPECT_FALSE(fs::exists(folder.Path() / "old"));
    EXPECT_EQ(ReadWholeFile(TrashFolder() / "files" / "old" / "b.jpg"), "b");
    EXPECT_EQ(dialogs.MessageBoxes().back().text, QStringLiteral("フォルダ「old」とその内容すべてをごみ箱に移しますか？"));
    fs::remove_all(TrashFolder());
}

TEST_F(FileOperations, CopyTakesTheWholeFolderAndKeepsTimes) {
    const fs::path a = Write("album/a.jpg", "a");
    Write("album/inner/b.jpg", "bb");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(a, old);
    fs::create_directory(folder.Path() / "to");
    EXPECT_EQ(CopyPath(nullptr, Q(folder.Path() / "album"), Q(folder.Path() / "to")), Result::Done);
    EXPECT_EQ(ReadWholeFile(folder.Path() / "to/album/a.jpg"), "a");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "to/album/inner/b.jpg"), "bb");
    EXPECT_EQ(fs::last_write_time(folder.Path() / "to/album/a.jpg"), old);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

// A single file is staged: it takes its name complete, with its permission bits and time, and
// replaces a file of that name only when the user agrees.
TEST_F(FileOperations, CopyOfAFileKeepsItsPermissionsAndTimeAndReplacesWhenAsked) {
    const fs::path source = Write("from/a.jpg", "new photo");
    ::chmod(source.c_str(), 0640);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(source, old);
    const fs::path existing = Write("to/a.jpg", "old photo");
    ::chmod(existing.c_str(), 0600);
    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(CopyPath(nullptr, Q(source), Q(folder.Path() / "to")), Result::Done);
    EXPECT_EQ(ReadWholeFile(existing), "new photo");
    EXPECT_EQ(fs::last_write_time(existing), old);
    struct stat status {};
    ASSERT_EQ(::stat(existing.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWholeFile(source), "new photo");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "to"), fs::directory_iterator()), 1);

    const fs::path fresh = Write("from/b.jpg", "b");
    EXPECT_EQ(CopyPath(nullptr, Q(fresh), Q(folder.Path() / "to")), Result::Done);
    EXPECT_EQ(ReadWholeFile(folder.Path() / "to/b.jpg"), "b");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "to"), fs::directory_iterator()), 2);
}

TEST_F(FileOperations, FailedCopyLeavesNoTraceAtTheDestination) {
    // A named pipe cannot be copied as a file, so the copy fails after its first file.
    Write("album/a.jpg", "a");
    ASSERT_EQ(mkfifo((folder.Path() / "album" / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder.Path() / "to");
    EXPECT_EQ(CopyPath(nullptr, Q(folder.Path() / "album"), Q(folder.Path() / "to")), Result::Failed);
    EXPECT_TRUE(fs::is_empty(folder.Path() / "to"));
    ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
    EXPECT_TRUE(dialogs.MessageBoxes()[0].text.startsWith(QStringLiteral("「album」をコピーできません。")));
}

TEST_F(FileOperations, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    std::error_code error;
    if (!fs::is_directory("/dev/shm", error))
        GTEST_SKIP() << "no second file system at /dev/shm";
    struct stat shm {}, tmp {};
    stat("/dev/shm", &shm);
    stat(folder.Path().c_str(), &tmp);
    if (shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";
    char pattern[] = "/dev/shm/snapkeep-move-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path other(pattern);
    {
        std::ofstream(other / "far.jpg") << "far";
        fs::create_directories(other / "album/inner");
        std::ofstream(other / "album/inner/b.jpg") << "b";
    }
    const fs::path existing = Write("far.jpg", "near");
    dialogs.AnswerMessageBox(IDYES);
    EXPECT_EQ(MovePath(nullptr, Q(other / "far.jpg"), Q(folder.Path())), Result::Done);
    EXPECT_EQ(MovePath(nullptr, Q(other / "album"), Q(folder.Path())), Result::Done);
    EXPECT_EQ(ReadWholeFile(existing), "far");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "album/inner/b.jpg"), "b");
    EXPECT_TRUE(fs::is_empty(other));
    fs::remove_all(other);
    // Only the two entries: no staging or backup names left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(MakeSureDirectoryPathExists, CreatesTheFoldersBeforeTheLastSeparator) {
    TemporaryFolder folder;
    const std::string base = folder.Path().string();
    EXPECT_TRUE(MakeSureDirectoryPathExists(base + "/2004年/07月/12日/photo.jpg"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "2004年/07月/12日"));
    EXPECT_FALSE(fs::exists(folder.Path() / "2004年/07月/12日/photo.jpg"));
    EXPECT_TRUE(MakeSureDirectoryPathExists(base + "/2005年/01月/"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "2005年/01月"));
    // Already there, or nothing to create.
    EXPECT_TRUE(MakeSureDirectoryPathExists(base + "/2004年/x"));
    EXPECT_TRUE(MakeSureDirectoryPathExists("file-name-only"));
    // A regular file in the way: the folders cannot exist.
    folder.WriteFile("plain", "x");
    EXPECT_FALSE(MakeSureDirectoryPathExists(base + "/plain/sub/photo.jpg"));
    EXPECT_FALSE(fs::exists(folder.Path() / "plain/sub"));
}

}  // namespace
}  // namespace snapkeep::platform
