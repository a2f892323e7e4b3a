#pragma once

#include <atomic>
#include <string>
#include <system_error>
#include <type_traits>

namespace snapkeep::files {

// Copying and moving a file, a symbolic link or a whole folder tree into a destination folder,
// under its own name, so that a crash or a power cut at any moment never leaves a partial copy
// under a real name and never loses the source:
//
//     files::TransferResult check = files::CheckTransfer(source, folder);
//     if (check.error == std::errc::file_exists) …ask whether to replace…
//     files::TransferResult result = files::MoveTree(source, folder, files::NameTaken::Replace, &cancel);
//
// The copy is built under a hidden name beside its real name (see BuildTreeCopy: every file
// staged, flushed and read back from the disk), then renamed into place and the destination
// folder flushed. A move within one file system is a rename, which moves everything at once; a
// move across file systems removes the source only after the whole copy is on the disk, verified
// and in place. A transfer that fails or is cancelled removes whatever it created and leaves
// everything that existed before as it was, except as TransferResult::sourcePartlyRemoved says.

// Why a transfer was refused before anything was done, where the system has no error number that says it.
enum class TransferError {
    DestinationNotFolder = 1,  // the destination folder is missing or is not a folder
    SameEntry,                 // the copy would land on its own source
    IntoItself,                // a folder into itself or into one of its own sub-folders
    FolderNameTaken,           // a folder would replace or be replaced: folders are never merged
};

const std::error_category& TransferErrorCategory();

inline std::error_code make_error_code(TransferError error) {
    return {static_cast<int>(error), TransferErrorCategory()};
}

// What the caller decided about a file or link that already has the name.
enum class NameTaken {
    Refuse,   // the transfer fails with std::errc::file_exists and changes nothing
    Replace,  // replaced by the new entry once that is complete, in one step
};

struct TransferResult {
    std::error_code error;  // empty when the transfer was carried out
    std::string path;       // the path the error is about
    // A move across file systems whose copy is complete and in place, but whose source folder
    // could not be removed whole (error says why): part of the source may remain.
    bool sourcePartlyRemoved = false;
};

// What a transfer of `source` into `folder` meets before anything is done: the source missing
// (no_such_file_or_directory), a TransferError, or std::errc::file_exists when a file or link
// already has the name, which the caller may decide to replace. Success when the name is free.
TransferResult CheckTransfer(const std::string& source, const std::string& folder);

// Copies `source` into `folder`. Checks as CheckTransfer does first; a taken name is replaced
// only with NameTaken::Replace. When `cancel` is set the copy stops before its next entry and
// fails with std::errc::operation_canceled.
TransferResult CopyTree(const std::string& source, const std::string& folder, NameTaken whenTaken,
                        const std::atomic<bool>* cancel = nullptr);

// Moves `source` into `folder`, as CopyTree for its checks, its taken name and its cancellation,
// which can stop it only before the copy across file systems is in place.
TransferResult MoveTree(const std::string& source, const std::string& folder, NameTaken whenTaken,
                        const std::atomic<bool>* cancel = nullptr);

}  // namespace snapkeep::files

template <>
struct std::is_error_code_enum<snapkeep::files::TransferError> : std::true_type {};
