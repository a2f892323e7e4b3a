/*
 * Carries out rename, delete, move and copy of one path with the dialogs around them, leaving the
 * tree work to the core's file functions. Each public function first normalises its paths, refuses
 * volume roots where that applies, asks its question through MessageBox, and only then acts.
 * Errors go through Fail, which shows an error box and returns Failed; errno-style codes become a
 * reason line through ReasonText or TransferReasonText. Move and copy share TransferPath. Copying,
 * moving and deleting run inside RunLongWork, and only transfers pass a cancel flag on.
 */
#include "platform/file_operations.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "core/files/staged_file.h"
#include "core/files/trash.h"
#include "core/files/tree_transfer.h"
#include "platform/long_work.h"
#include "platform/user_dialogs.h"
#include "platform/volume_root.h"

namespace snapkeep::platform {
namespace fs = std::filesystem;
namespace {

const QString kRenameErrorCaption = QStringLiteral("名前の変更エラー");
const QString kDeleteErrorCaption = QStringLiteral("削除エラー");
const QString kMoveErrorCaption = QStringLiteral("移動エラー");
const QString kCopyErrorCaption = QStringLiteral("コピーエラー");

fs::path PathOf(const QString& path) {
    // Goes through Qt's file-name encoding, so names reach the system in the same bytes QFile
    // would use.
    return fs::path(QFile::encodeName(path).toStdString());
}

// The path in plain form: no "." or ".." steps and no separator at the end.
fs::path NormalPathOf(const QString& path) {
    fs::path normal = PathOf(path).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty file name: "/a/b/./c/" becomes
    // "/a/b/c/", then its parent "/a/b/c"; the root "/" is left alone.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

const QString kVolumeRefused = QStringLiteral("ドライブそのものは削除も移動もできません。");

QString TextOf(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString NameOf(const fs::path& path) {
    return TextOf(path.filename());
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still exists and a link to a folder
    // is not a real folder; remove_all later deletes such a link, not its target.
    return fs::exists(fs::symlink_status(path, error));
}

bool IsRealFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool SameEntry(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // Any error, such as a missing destination, counts as not the same entry.
    return fs::equivalent(a, b, error);
}

// Why an operation failed, in words the user can act on.
QString ReasonText(const std::error_code& error) {
    // The switch looks at the number alone, not the error's category; an unlisted code shows the
    // library's own message inside the generic text.
    switch (error.value()) {
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("同じ名前のファイルまたはフォルダが既にあります。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き領域が足りません。");
    case EROFS:
        return QStringLiteral("ディスクは書き込み禁止になっています。");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます。");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダではないものがあります。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case EBUSY:
        return QStringLiteral("ファイルまたはフォルダは使用中です。");
    case EINVAL:
        return QStringLiteral("この名前は使えません。");
    default:
        return QStringLiteral("エラーが発生しました（%1）。").arg(QString::fromStdString(error.message()));
    }
}

FileOperationResult Fail(QWidget* owner, const QString& caption, const QString& text) {
    MessageBox(owner, text, caption, MB_OK | MB_ICONERROR);
    return FileOperationResult::Failed;
}

// The reason goes on its own line under the sentence naming the entry.
FileOperationResult Fail(QWidget* owner, const QString& caption, const QString& what, const std::error_code& error) {
    return Fail(owner, caption, what + QLatin1Char('\n') + ReasonText(error));
}

// Renames without ever replacing an entry that appeared at the destination meanwhile.
bool RenameNoReplace(const fs::path& source, const fs::path& destination, std::error_code& error) {
    // The core's error code is kept so the caller can tell a taken name from other failures.
    error = files::RenameWithoutReplacing(source.string(), destination.string());
    return !error;
}

QString DescribeFile(const fs::path& path) {
    std::error_code error;
    // An unreadable size is shown as 0. The size gets Japanese digit grouping (1234567 bytes as
    // "1,234,567"), and the time is given to the minute.
    const std::uintmax_t size = fs::file_size(path, error);
    const QDateTime modified = QFileInfo(TextOf(path)).lastModified();
    return QStringLiteral("%1 バイト、更新日時 %2")
        .arg(QLocale(QLocale::Japanese).toString(static_cast<qulonglong>(error ? 0 : size)),
             modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
}

// Why a transfer was refused, in the same words for both verbs.
QString TransferReasonText(const std::error_code& error, const QString& verb) {
    // The core's own transfer errors get wording with the verb filled in; every other code falls
    // back to ReasonText.
    if (error == files::TransferError::DestinationNotFolder)
        return QStringLiteral("%1先のフォルダが見つかりません。").arg(verb);
    if (error == files::TransferError::SameEntry)
        return QStringLiteral("%1元と%1先が同じです。").arg(verb);
    if (error == files::TransferError::IntoItself)
        return QStringLiteral("%1先のフォルダは、%1元のフォルダの中にあります。").arg(verb);
    if (error == files::TransferError::FolderNameTaken)
        return QStringLiteral("%1先に同じ名前のフォルダまたはファイルがあります。").arg(verb);
    return ReasonText(error);
}

enum class Transfer { Move, Copy };

// The questions and messages of a move or copy; the core's tree transfer does the work.
FileOperationResult TransferPath(QWidget* owner, const QString& sourceText, const QString& folderText, Transfer kind) {
    const bool move = kind == Transfer::Move;
    const QString caption = move ? kMoveErrorCaption : kCopyErrorCaption;
    const fs::path source = NormalPathOf(sourceText);
    const fs::path folder = NormalPathOf(folderText);
    const QString verb = move ? QStringLiteral("移動") : QStringLiteral("コピー");
    const QString what = QStringLiteral("「%1」を%2できません。").arg(NameOf(source), verb);
    const auto fail = [&](const std::error_code& error) {
        return Fail(owner, caption, what + QLatin1Char('\n') + TransferReasonText(error, verb));
    };

    // Only a move refuses a volume root; a copy leaves that case to the core's checks.
    if (move && Exists(source) && IsVolumeRoot(TextOf(source)))
        return Fail(owner, caption, what + QLatin1Char('\n') + kVolumeRefused);
    const files::TransferResult check = files::CheckTransfer(source.string(), folder.string());
    files::NameTaken whenTaken = files::NameTaken::Refuse;
    // file_exists means an entry of the same name is already in the folder; check.path names it,
    // and its size and time are shown beside the source's so the user can choose.
    if (check.error == std::errc::file_exists) {
        const fs::path target = check.path;
        const QString question =
            QStringLiteral("この場所には既に「%1」という名前のファイルがあります。\n\n既存のファイル（%2）を\n%3するファイル（%4）で置き換えますか？")
                .arg(NameOf(target), DescribeFile(target), verb, DescribeFile(source));
        if (MessageBox(owner, question, QStringLiteral("ファイルの置き換えの確認"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FileOperationResult::Cancelled;
        // Replace is chosen only after a yes; any other taken name stays refused.
        whenTaken = files::NameTaken::Replace;
    } else if (check.error) {
        return fail(check.error);
    }

    files::TransferResult result;
    RunLongWork(owner, QStringLiteral("「%1」を%2しています…").arg(NameOf(source), verb), Cancellable::Yes,
                [&](const std::atomic<bool>& cancel) {
                    // The cancel flag is handed to the core, and its result is kept for the checks
                    // below, whatever RunLongWork returns.
                    result = move ? files::MoveTree(source.string(), folder.string(), whenTaken, &cancel)
                                  : files::CopyTree(source.string(), folder.string(), whenTaken, &cancel);
                    return !result.error;
                });
    // Order matters: a cancel ends quietly, and a partly removed source is reported before any
    // other error, since the target is then complete.
    if (result.error == std::errc::operation_canceled)
        return FileOperationResult::Cancelled;
    if (result.sourcePartlyRemoved)
        return Fail(owner, caption, what + QLatin1Char('\n') + QStringLiteral("移動元の一部を削除できませんでした。"));
    if (result.error)
        return fail(result.error);
    return FileOperationResult::Done;
}

}  // namespace

FileOperationResult RenamePath(QWidget* owner, const QString& sourceText, const QString& destinationText) {
    const fs::path source = NormalPathOf(sourceText);
    const fs::path destination = NormalPathOf(destinationText);
    const QString what = QStringLiteral("「%1」の名前を変更できません。").arg(NameOf(source));
    // Checks run in this order: existence, volume root, a usable new name in the same folder, and
    // only then the disk.
    if (!Exists(source))
        return Fail(owner, kRenameErrorCaption, what, std::make_error_code(std::errc::no_such_file_or_directory));
    if (IsVolumeRoot(TextOf(source)))
        return Fail(owner, kRenameErrorCaption, what + QLatin1Char('\n') + kVolumeRefused);
    const fs::path newName = destination.filename();
    // Comparing parent paths keeps a rename from becoming a move: "/a/x" to "/b/y" is refused
    // here.
    if (newName.empty() || newName == "." || newName == ".." || destination.parent_path() != source.parent_path())
        return Fail(owner, kRenameErrorCaption,
                    what + QLatin1Char('\n') + QStringLiteral("ファイル名には「/」や「.」だけの名前は使えません。"));
    // An unchanged name succeeds without touching the disk.
    if (source == destination)
        return FileOperationResult::Done;
    std::error_code error;
    // A name that differs only in case may be the same entry on a case-insensitive disk.
    if (SameEntry(source, destination)) {
        // For "IMG.jpg" to "img.jpg" on a case-insensitive disk, both names are the same entry and
        // the no-replace rename would refuse, so the plain rename is used there.
        fs::rename(source, destination, error);
    } else {
        RenameNoReplace(source, destination, error);
    }
    if (error) {
        // Both codes mean the destination name is taken, by a file or a non-empty folder, and both
        // get one message naming it.
        if (error == std::errc::file_exists || error == std::errc::directory_not_empty)
            return Fail(owner, kRenameErrorCaption,
                        what + QLatin1Char('\n') +
                            QStringLiteral("「%1」という名前のファイルまたはフォルダが既にあります。別の名前を指定してください。")
                                .arg(NameOf(destination)));
        return Fail(owner, kRenameErrorCaption, what, error);
    }
    return FileOperationResult::Done;
}

FileOperationResult DeletePath(QWidget* owner, const QString& pathText, DeleteMode mode) {
    const fs::path path = NormalPathOf(pathText);
    const QString name = NameOf(path);
    const QString what = QStringLiteral("「%1」を削除できません。").arg(name);
    if (!Exists(path))
        return Fail(owner, kDeleteErrorCaption, what, std::make_error_code(std::errc::no_such_file_or_directory));
    if (IsVolumeRoot(TextOf(path)))
        return Fail(owner, kDeleteErrorCaption, what + QLatin1Char('\n') + kVolumeRefused);
    // A link to a folder counts as a file here, so its question does not speak of contents.
    const bool folder = IsRealFolder(path);
    const QString caption = folder ? QStringLiteral("フォルダの削除の確認") : QStringLiteral("ファイルの削除の確認");
    const QString subject = folder ? QStringLiteral("フォルダ「%1」とその内容すべて").arg(name) : QStringLiteral("「%1」").arg(name);

    if (mode == DeleteMode::ToTrash) {
        if (MessageBox(owner, QStringLiteral("%1をごみ箱に移しますか？").arg(subject), caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FileOperationResult::Cancelled;
        std::string trashedPath;
        // A false result from MoveToTrash ends as Done; a true one leads to the offer to delete
        // for good, and a yes there falls through to the removal below.
        if (!files::MoveToTrash(path.string(), trashedPath))
            return FileOperationResult::Done;
        // No trash for this disk: offer what the file manager offers, deleting for good.
        if (MessageBox(owner, QStringLiteral("%1はごみ箱に移せません。完全に削除しますか？").arg(subject), caption,
                       MB_YESNO | MB_ICONWARNING) != IDYES)
            return FileOperationResult::Cancelled;
    } else if (MessageBox(owner, QStringLiteral("%1を完全に削除しますか？").arg(subject), caption,
                          MB_YESNO | MB_ICONWARNING) != IDYES) {
        return FileOperationResult::Cancelled;
    }

    std::error_code error;
    // Cancellable::No, so a removal cannot be stopped once started.
    RunLongWork(owner, QStringLiteral("「%1」を削除しています…").arg(name), Cancellable::No, [&](const std::atomic<bool>&) {
        fs::remove_all(path, error);
        return !error;
    });
    // An entry still present without an error is reported as an input/output error, so Done is
    // returned only when the path is gone.
    if (error || Exists(path))
        return Fail(owner, kDeleteErrorCaption, what, error ? error : std::make_error_code(std::errc::io_error));
    return FileOperationResult::Done;
}

FileOperationResult MovePath(QWidget* owner, const QString& source, const QString& destinationFolder) {
    return TransferPath(owner, source, destinationFolder, Transfer::Move);
}

FileOperationResult CopyPath(QWidget* owner, const QString& source, const QString& destinationFolder) {
    return TransferPath(owner, source, destinationFolder, Transfer::Copy);
}

bool ShiftHeld() {
    // queryKeyboardModifiers asks for the current state, not the state of the last event handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

}  // namespace snapkeep::platform
