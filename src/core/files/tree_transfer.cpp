#include "core/files/tree_transfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/files/file_descriptor.h"
#include "core/files/staged_file.h"
#include "core/files/tree_builder.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;

class TransferErrorCategoryImpl final : public std::error_category {
public:
    const char* name() const noexcept override { return "transfer"; }
    std::string message(int value) const override {
        switch (static_cast<TransferError>(value)) {
        case TransferError::DestinationNotFolder: return "the destination folder does not exist";
        case TransferError::SameEntry: return "the source and the destination are the same";
        case TransferError::IntoItself: return "the destination folder is inside the source folder";
        case TransferError::FolderNameTaken: return "a folder and an entry of the same name would meet";
        }
        return "transfer error " + std::to_string(value);
    }
};

// The path in plain form: no "." or ".." steps and no separator at the end.
std::string NormalPath(const std::string& path) {
    fs::path normal = fs::path(path).lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal.string();
}

// A transfer that passed its checks.
struct Plan {
    std::string source;
    std::string folder;
    std::string target;       // the source's name in the folder
    bool sourceIsFolder = false;
    bool nameTaken = false;   // a file or link has the target's name
};

bool IsInside(const std::string& folder, const std::string& path) {
    std::error_code error;
    const fs::path realFolder = fs::canonical(folder, error);
    const fs::path realPath = error ? fs::path() : fs::canonical(path, error);
    if (error)
        return false;
    return std::mismatch(realFolder.begin(), realFolder.end(), realPath.begin(), realPath.end()).first == realFolder.end();
}

TransferResult Check(const std::string& sourceText, const std::string& folderText, Plan& plan) {
    plan.source = NormalPath(sourceText);
    plan.folder = NormalPath(folderText);
    struct stat source {};
    if (::lstat(plan.source.c_str(), &source) != 0)
        return {LastError(), plan.source};
    struct stat folder {};
    if (::stat(plan.folder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return {TransferError::DestinationNotFolder, plan.folder};
    plan.sourceIsFolder = S_ISDIR(source.st_mode);
    if (plan.sourceIsFolder && IsInside(plan.source, plan.folder))
        return {TransferError::IntoItself, plan.folder};
    const fs::path name = fs::path(plan.source).filename();
    if (name.empty() || name == "." || name == "..")
        return {std::make_error_code(std::errc::invalid_argument), plan.source};
    plan.target = (fs::path(plan.folder) / name).string();
    struct stat followed {};
    struct stat target {};
    if (::stat(plan.source.c_str(), &followed) == 0 && ::stat(plan.target.c_str(), &target) == 0 &&
        followed.st_dev == target.st_dev && followed.st_ino == target.st_ino)
        return {TransferError::SameEntry, plan.target};
    if (::lstat(plan.target.c_str(), &target) != 0)
        return errno == ENOENT ? TransferResult{} : TransferResult{LastError(), plan.target};
    if (plan.sourceIsFolder || S_ISDIR(target.st_mode))
        return {TransferError::FolderNameTaken, plan.target};
    plan.nameTaken = true;
    return {std::make_error_code(std::errc::file_exists), plan.target};
}

// Checks, and lets a taken name pass when the caller decided to replace it.
TransferResult CheckToAct(const std::string& source, const std::string& folder, NameTaken whenTaken, Plan& plan) {
    TransferResult result = Check(source, folder, plan);
    if (plan.nameTaken && whenTaken == NameTaken::Replace)
        result = {};
    return result;
}

std::string ParentFolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// Flushes a folder's entries (names given, renamed or removed) to the disk.
std::error_code FlushFolder(const std::string& path) {
    std::error_code error;
    const FileDescriptor folder = OpenFile(path, O_RDONLY | O_DIRECTORY, error);
    if (!error && ::fsync(folder.Get()) != 0)
        error = LastError();
    return error;
}

// Gives the built copy its real name. The file or link it replaces is kept under the name
// `displaced` until the transfer is sure, so that it can come back.
std::error_code PutInPlace(const std::string& built, const std::string& target, bool replace, std::string& displaced) {
    displaced.clear();
    if (!replace)
        return RenameWithoutReplacing(built, target);
    // One step: the copy takes the name, and the old entry the copy's hidden name.
    if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        displaced = built;
        return {};
    }
    if (errno == ENOENT)
        return RenameWithoutReplacing(built, target);
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    // File systems without the exchange: the old entry steps aside first.
    displaced = TemporaryPathBeside(target);
    if (std::error_code error = RenameWithoutReplacing(target, displaced)) {
        displaced.clear();
        return error;
    }
    if (std::error_code error = RenameWithoutReplacing(built, target)) {
        ::rename(displaced.c_str(), target.c_str());
        displaced.clear();
        return error;
    }
    return {};
}

// Takes the placed copy away again and gives the name back to what it replaced.
void UndoPlacement(const std::string& target, const std::string& displaced) {
    if (displaced.empty())
        RemoveTreeQuietly(target);
    else
        ::rename(displaced.c_str(), target.c_str());
}

// Only a file or link is ever displaced; a folder that took its place meanwhile is left alone.
void DropDisplaced(const std::string& displaced) {
    if (!displaced.empty())
        ::unlink(displaced.c_str());
}

// Builds the copy beside its real name and puts it in place, flushed; `displaced` as PutInPlace.
TransferResult CopyIntoPlace(const Plan& plan, const std::atomic<bool>* cancel, std::string& displaced) {
    const std::string built = TemporaryPathBeside(plan.target);
    if (TransferResult result = BuildTreeCopy(plan.source, built, plan.target, cancel); result.error)
        return result;
    if (cancel != nullptr && *cancel) {
        RemoveTreeQuietly(built);
        return {std::make_error_code(std::errc::operation_canceled), plan.source};
    }
    if (const std::error_code error = PutInPlace(built, plan.target, plan.nameTaken, displaced)) {
        RemoveTreeQuietly(built);
        return {error, plan.target};
    }
    if (const std::error_code error = FlushFolder(plan.folder)) {
        UndoPlacement(plan.target, displaced);
        return {error, plan.folder};
    }
    return {};
}

}  // namespace

const std::error_category& TransferErrorCategory() {
    static const TransferErrorCategoryImpl category;
    return category;
}

TransferResult CheckTransfer(const std::string& source, const std::string& folder) {
    Plan plan;
    return Check(source, folder, plan);
}

TransferResult CopyTree(const std::string& source, const std::string& folder, NameTaken whenTaken,
                        const std::atomic<bool>* cancel) {
    Plan plan;
    if (TransferResult result = CheckToAct(source, folder, whenTaken, plan); result.error)
        return result;
    std::string displaced;
    if (TransferResult result = CopyIntoPlace(plan, cancel, displaced); result.error)
        return result;
    DropDisplaced(displaced);
    return {};
}

TransferResult MoveTree(const std::string& source, const std::string& folder, NameTaken whenTaken,
                        const std::atomic<bool>* cancel) {
    Plan plan;
    if (TransferResult result = CheckToAct(source, folder, whenTaken, plan); result.error)
        return result;
    if (cancel != nullptr && *cancel)
        return {std::make_error_code(std::errc::operation_canceled), plan.source};

    // Within one file system a rename moves everything at once, replacing a file in one step.
    std::error_code error;
    if (plan.nameTaken)
        error = ::rename(plan.source.c_str(), plan.target.c_str()) == 0 ? std::error_code() : LastError();
    else
        error = RenameWithoutReplacing(plan.source, plan.target);
    if (!error) {
        // The move has happened whatever the flushes say; they only hurry it to the disk.
        FlushFolder(plan.folder);
        FlushFolder(ParentFolderOf(plan.source));
        return {};
    }
    if (error != std::errc::cross_device_link)
        return {error, plan.source};

    // Across file systems the source goes only once its copy is complete, verified and in place.
    std::string displaced;
    if (TransferResult result = CopyIntoPlace(plan, cancel, displaced); result.error)
        return result;
    fs::remove_all(plan.source, error);
    if (error && !plan.sourceIsFolder) {
        // A file or link is still whole at the source: the copy goes, what it replaced comes back.
        UndoPlacement(plan.target, displaced);
        FlushFolder(plan.folder);
        return {error, plan.source};
    }
    DropDisplaced(displaced);
    if (error)
        return {error, plan.source, true};
    FlushFolder(ParentFolderOf(plan.source));
    return {};
}

}  // namespace snapkeep::files
