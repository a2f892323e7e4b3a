#pragma once

#include <QString>

class QWidget;

// Rename, delete, move and copy of one file or folder, the way the desktop's file manager does
// them: each asks its own questions (in Japanese, through MessageBox) before deleting or replacing
// anything, and reports its own errors, with owner as the parent of those boxes. The result is
// Done only when the operation has really been carried out; Cancelled when the user said no;
// Failed after an error was reported. Copying and removing run on a worker thread while the
// caller waits (windows keep painting, a progress window appears when it takes long); a copy's
// cancel button ends it as Cancelled. A Cancelled or Failed operation leaves the files as they
// were, except that a permanent deletion failing half-way cannot bring back what it removed, and
// a folder moved between disks whose source cannot be fully removed stays complete at the target.
//
//     if (platform::DeletePath(frame, path, platform::ShiftHeld() ? platform::DeleteMode::Permanently
//                                                                 : platform::DeleteMode::ToTrash)
//         == platform::FileOperationResult::Done) …remove the tree item…
namespace snapkeep::platform {

enum class FileOperationResult { Done, Cancelled, Failed };

enum class DeleteMode {
    ToTrash,      // the freedesktop trash, so the user can bring it back
    Permanently,  // gone for good
};

// Renames source to destination, which must name the same folder; an existing destination is an
// error (never replaced).
FileOperationResult RenamePath(QWidget* owner, const QString& source, const QString& destination);
FileOperationResult DeletePath(QWidget* owner, const QString& path, DeleteMode mode);
// Moves or copies source into destinationFolder under its own name. A file of that name there is
// replaced only when the user agrees; the new file is complete before the old one goes.
FileOperationResult MovePath(QWidget* owner, const QString& source, const QString& destinationFolder);
FileOperationResult CopyPath(QWidget* owner, const QString& source, const QString& destinationFolder);

// Whether the Shift key is held at this moment (deletion without the trash).
bool ShiftHeld();

}  // namespace snapkeep::platform
