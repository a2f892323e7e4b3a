#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

#include "core/files/file_descriptor.h"
#include "core/files/file_lock.h"

namespace snapkeep::files {

// How a finished file takes its name.
enum class Placement {
    Replace,       // whatever has the name is replaced in one step; a file replaced passes its owner,
                   // group and permission bits on (FileError::OwnerNotKept when that is not allowed)
    NeverReplace,  // a name that is taken fails with "file exists", and nothing is replaced
};

// A file written under a hidden temporary name in the folder of the file it is to become, and
// given its real name only when complete and flushed to the disk, so that no one ever sees a
// partial file under a real name:
//
//     StagedFile staged;
//     std::error_code error = staged.Create(path);
//     if (!error) error = staged.Write(bytes);
//     if (!error) error = staged.Place(path, Placement::Replace);
//
// The temporary is named ".NAME.snapkeep-XXXXXXXX" after the target's name, so that folder walks
// skip it and the temporaries of one target can be told apart. Whatever has not been placed when
// the object goes away is removed. The temporary carries an advisory lock until it is placed or
// removed, by which RemoveStaleTemporaries tells a live one from one a killed writer left.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates a new empty temporary beside `target` (never touching an existing file).
    std::error_code Create(const std::string& target);

    // Creates a new empty temporary without a name in the folder of `target` where the file
    // system allows it, else a hidden one as Create does. Having no name, it needs no lock, a
    // writer that is killed leaves nothing behind, and no cleaner can take it. Such a file is
    // placed with Placement::NeverReplace only; it stays open until it is placed.
    std::error_code CreateUnnamed(const std::string& target);

    // Whether there is a file to place: created and neither placed nor removed.
    bool IsStaged() const { return !m_temporary.empty() || m_unnamed; }

    // The open temporary, for writers that produce their bytes piece by piece.
    int Descriptor() const { return m_file.Get(); }
    // Empty for a temporary without a name.
    const std::string& TemporaryPath() const { return m_temporary; }
    // The file system the temporary is on.
    dev_t Device() const { return m_device; }

    std::error_code Write(std::string_view bytes);

    // Flushes the bytes to the disk (fsync) and closes the temporary (one without a name stays
    // open, as it can be reached no other way). Place does it when needed.
    std::error_code Finish();

    // For writers that flush many files with one sync of their file system instead of one fsync
    // each: says that the file system was synced after the last write, so that Finish and Place
    // only close the temporary.
    void MarkFlushed() { m_flushed = true; }

    // For files that can be made again at any time (cache entries): Finish and Place do not wait
    // for the disk. Readers still never see a partial file under the real name; after a crash
    // the name may hold an empty or cut file, which such a reader must take as missing.
    void SkipFlush() { m_flushed = true; }

    // Gives the finished file the name `path`, which must be in the temporary's folder. With
    // NeverReplace a taken name fails with std::errc::file_exists and the staged file stays, to
    // be placed under another name.
    std::error_code Place(const std::string& path, Placement placement);

private:
    void Remove();
    std::error_code PlaceUnnamed(const std::string& path);

    FileDescriptor m_file;
    FileLock m_lock;          // held on the temporary while it is ours
    std::string m_temporary;  // empty when there is nothing to remove
    bool m_flushed = false;   // the bytes are on the disk already, or need not be
    dev_t m_device = 0;
    bool m_unnamed = false;   // m_file is a temporary without a name
};

// The whole staged write in one call: `bytes` become the file at `path`, or on failure whatever
// was at `path` stays as it was and no temporary remains.
std::error_code WriteFileStaged(const std::string& path, std::string_view bytes, Placement placement);

// Renames `from` to `to` (any kind of entry, in one file system) unless something has the name
// `to`, in which case it fails with std::errc::file_exists; the check and the rename are one step
// where the file system allows it.
std::error_code RenameWithoutReplacing(const std::string& from, const std::string& to);

// A free hidden name beside `target` in the form the staged writes use, for work that builds a
// whole folder before placing it.
std::string TemporaryPathBeside(const std::string& target);

// Removes the temporaries of `target` (hidden files named as StagedFile names them) that no live
// writer holds: those of a writer that was killed. Only the current user's regular files are
// touched. The number removed is returned.
int RemoveStaleTemporaries(const std::string& target);
// The same for every target in `folder`: the temporaries of any name there that no live writer
// holds.
int RemoveStaleTemporariesIn(const std::string& folder);

// When a symbolic link has the name, the path of the file it finally names; otherwise the path
// itself (also for a link whose target is missing).
std::string FollowLinkAtName(const std::string& path);

}  // namespace snapkeep::files
