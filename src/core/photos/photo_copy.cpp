#include "core/photos/photo_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <vector>

#include "core/batch/batch_runner.h"
#include "core/files/disk_read_back.h"
#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"
#include "core/files/open_file_limit.h"
#include "core/files/read_write.h"
#include "core/photos/folder_entries.h"
#include "core/photos/photo_names.h"
#include "core/photos/tree_folder.h"

namespace snapkeep {
namespace {

constexpr std::uint64_t kEarlyWriteSize = std::uint64_t{1} << 20;
// Read-backs in flight at once: enough to hide the disk's latency behind each other.
constexpr unsigned kReadBackWorkers = 8;
// Far more same-named photos than any day folder holds; only a bound against a folder gone wrong.
constexpr int kMaxNamesBeside = 10000;

// NAME_n.EXT for NAME.EXT; NAME_n for a name without an extension.
std::string NameBeside(const std::string& name, int number) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + "_" + std::to_string(number);
    return name.substr(0, dot) + "_" + std::to_string(number) + name.substr(dot);
}

// Flushes what was written to the file systems of the descriptors: one fsync where a file system
// holds one file of the group, else one syncfs for all of its files at once.
std::map<dev_t, std::error_code> FlushFileSystems(const std::multimap<dev_t, int>& descriptors) {
    std::map<dev_t, std::error_code> errors;
    for (auto first = descriptors.begin(); first != descriptors.end();) {
        const auto end = descriptors.upper_bound(first->first);
        const bool single = std::next(first) == end;
        const int result = single ? ::fsync(first->second) : ::syncfs(first->second);
        errors[first->first] = result == 0 ? std::error_code() : files::LastError();
        first = end;
    }
    return errors;
}

// The folders of one file system that a group gave names in.
struct NamedFolders {
    std::string first;
    bool many = false;  // more than the first
};

// Flushes the names given to the disk: the one folder of a file system that holds one, else the
// whole file system with one sync, which needs no more than one of its folders open.
std::map<dev_t, std::error_code> FlushNames(const std::map<dev_t, NamedFolders>& named) {
    std::map<dev_t, std::error_code> errors;
    for (const auto& [device, folders] : named) {
        std::error_code error;
        const files::FileDescriptor folder = files::OpenFile(folders.first, O_RDONLY | O_DIRECTORY, error);
        if (!error && (folders.many ? ::syncfs(folder.Get()) : ::fsync(folder.Get())) != 0)
            error = files::LastError();
        errors[device] = error;
    }
    return errors;
}

std::error_code HashOf(int descriptor, CopyCheck check, files::ContentHash& hash, std::uint64_t& size) {
    if (check == CopyCheck::ReadBack)
        return files::HashAsOnDisk(descriptor, hash, size);
    files::ContentHasher hasher;
    off_t count = 0;
    const std::error_code error = files::ReadToSink(descriptor, [&hasher](std::string_view bytes) {
        hasher.Add(bytes);
        return std::error_code();
    }, count);
    hash = hasher.Result();
    size = hasher.Size();
    return error;
}

}  // namespace

CopyGroupLimits FitToOpenFiles(CopyGroupLimits wanted, std::size_t openFilesAllowed) {
    constexpr std::size_t kDescriptorsPerPhoto = 2;
    constexpr std::size_t kGroupsAtOnce = 2;
    constexpr std::size_t kMostDescriptorsKept = 256;
    if (openFilesAllowed == 0)
        return wanted;
    const std::size_t kept = std::min(kMostDescriptorsKept, openFilesAllowed / 2);
    const std::size_t photos = (openFilesAllowed - kept) / (kDescriptorsPerPhoto * kGroupsAtOnce);
    wanted.photos = std::max<std::size_t>(1, std::min(wanted.photos, photos));
    return wanted;
}

CopyGroupLimits FitToOpenFiles(CopyGroupLimits wanted) {
    return FitToOpenFiles(wanted, files::OpenFileLimit());
}

void PhotoCopyBatch::AddFailure(std::error_code error) {
    FilingResult failed;
    failed.error = error;
    AddResult(std::move(failed));
}

void PhotoCopyBatch::AddResult(FilingResult known) {
    Staged staged;
    staged.result = std::move(known);
    m_photos.push_back(std::move(staged));
}

void PhotoCopyBatch::Add(PhotoToFile photo) {
    Staged staged;
    staged.folder = std::move(photo.folder);
    staged.name = std::move(photo.name);
    staged.isSource = std::move(photo.isSource);
    staged.tree = std::move(photo.tree);
    staged.partners = photo.partners;
    staged.stem = std::move(photo.stem);
    FilingResult& result = staged.result;
    const auto fail = [&](std::error_code error) {
        result.error = error;
        staged.file = files::StagedFile();  // removes the temporary
        staged.inPlace = PhotoInPlace();
        m_photos.push_back(std::move(staged));
    };
    if (!IsPlainFileName(staged.name))
        return fail(files::FileError::NotPlainName);
    if (!staged.name.starts_with(staged.stem))
        return fail(std::make_error_code(std::errc::invalid_argument));
    if (!staged.tree.empty()) {
        if (const std::error_code error = CheckTreeFolder(staged.tree, staged.folder))
            return fail(error);
    }
    const std::string destination = JoinPath(staged.folder, staged.name);
    if (photo.size) {
        staged.inPlace = PhotoInPlace(destination, *photo.size);
        // The source itself reached through the tree is left to Place, which never counts it.
        if (staged.inPlace.Matching() && staged.isSource && staged.isSource(destination))
            staged.inPlace = PhotoInPlace();
    }
    files::ContentHasher hasher;
    int descriptor = -1;
    // The copy is begun when the photo is first known not to be the file in place; the bytes
    // compared with that file so far are written from it.
    const auto beginCopy = [&]() -> std::error_code {
        if (const std::error_code error = staged.file.CreateUnnamed(destination))
            return error;
        descriptor = staged.file.Descriptor();
        if (staged.inPlace.Compared() == 0)
            return {};
        return staged.inPlace.CopyComparedTo(
            [descriptor](std::string_view bytes) { return files::WriteAll(descriptor, bytes); }, hasher.Result());
    };
    if (!staged.inPlace.Matching()) {
        if (const std::error_code error = beginCopy())
            return fail(error);
    }
    const files::ByteSink sink = [&](std::string_view bytes) -> std::error_code {
        if (descriptor < 0) {
            if (staged.inPlace.Match(bytes)) {
                hasher.Add(bytes);
                return {};
            }
            if (const std::error_code error = beginCopy())
                return error;
        }
        hasher.Add(bytes);
        return files::WriteAll(descriptor, bytes);
    };
    if (const std::error_code error = photo.read(sink))
        return fail(error);
    if (descriptor < 0) {
        if (staged.inPlace.Whole()) {
            staged.hash = hasher.Result();
            staged.size = hasher.Size();
            result.outcome = FilingOutcome::AlreadyFiled;
            result.filedAs = destination;
            result.copy = files::IdentityOf(staged.inPlace.Status());
            result.hash = staged.hash;
            result.size = staged.size;
            result.error.clear();
            m_photos.push_back(std::move(staged));
            return;
        }
        // The photo ended before the file in place did.
        if (const std::error_code error = beginCopy())
            return fail(error);
    }
    staged.inPlace = PhotoInPlace();
    const struct timespec times[2] = {photo.accessTime, photo.modifyTime};
    if (::futimens(descriptor, times) != 0)
        return fail(files::LastError());
    // The disk starts writing a large photo now, while the next photos are read, so that the
    // group's sync has little left to wait for; small ones are left to the sync, which writes
    // them together.
    if (hasher.Size() >= kEarlyWriteSize)
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    staged.device = staged.file.Device();
    staged.hash = hasher.Result();
    staged.size = hasher.Size();
    m_bytes += staged.size;
    result.error.clear();
    m_photos.push_back(std::move(staged));
}

std::error_code PhotoCopyBatch::Verify(const Staged& photo) {
    files::ContentHash onDisk;
    std::uint64_t size = 0;
    const bool inPlace = photo.inPlace.Matching();
    const int descriptor = inPlace ? photo.inPlace.Descriptor() : photo.file.Descriptor();
    // A file found in place may hold bytes still waiting for the disk (another program wrote it):
    // they go to the disk first, so that what is read back is what the disk holds.
    if (inPlace && ::fsync(descriptor) != 0)
        return files::LastError();
    std::error_code error = files::HashAsOnDisk(descriptor, onDisk, size);
    if (!error && (size != photo.size || !(onDisk == photo.hash)))
        error = std::make_error_code(std::errc::io_error);
    return error;
}

bool PhotoCopyBatch::StillInPlace(const Staged& photo) {
    struct stat now {};
    const struct stat& found = photo.inPlace.Status();
    return ::lstat(photo.result.filedAs.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == found.st_dev &&
           now.st_ino == found.st_ino;
}

std::error_code PhotoCopyBatch::StageFromInPlace(Staged& photo) const {
    const std::string destination = JoinPath(photo.folder, photo.name);
    std::error_code error = photo.file.CreateUnnamed(destination);
    if (error == std::errc::no_such_file_or_directory) {
        if (const std::error_code folderError = MakeFolder(photo))
            return folderError;
        error = photo.file.CreateUnnamed(destination);
    }
    if (error)
        return error;
    const int descriptor = photo.file.Descriptor();
    // The open file still holds the bytes that were compared, wherever its name went.
    error = photo.inPlace.CopyComparedTo([descriptor](std::string_view bytes) { return files::WriteAll(descriptor, bytes); },
                                         photo.hash);
    photo.inPlace = PhotoInPlace();
    if (error)
        return error;
    if (::fsync(descriptor) != 0)
        return files::LastError();
    photo.file.MarkFlushed();
    photo.device = photo.file.Device();
    if (m_check == CopyCheck::ReadBack) {
        if (const std::error_code readError = Verify(photo))
            return readError;
    }
    photo.result = FilingResult();
    return {};
}

std::error_code PhotoCopyBatch::MakeFolder(const Staged& photo) {
    if (!photo.tree.empty())
        return MakeTreeFolder(photo.tree, photo.folder);
    std::error_code error;
    std::filesystem::create_directories(photo.folder, error);
    return error;
}

std::string PhotoCopyBatch::NameNumbered(const Staged& photo, int number) {
    if (number == 0)
        return photo.name;
    if (photo.stem.empty())
        return NameBeside(photo.name, number);
    return photo.stem + "_" + std::to_string(number) + photo.name.substr(photo.stem.size());
}

bool PhotoCopyBatch::NameFits(const Staged& photo, const std::string& path) const {
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) != 0)
        return errno == ENOENT;
    if (!S_ISREG(existing.st_mode))
        return false;
    if (photo.inPlace.Matching() && path == JoinPath(photo.folder, photo.name) && StillInPlace(photo))
        return true;
    if (photo.isSource && photo.isSource(path))
        return true;
    if (static_cast<std::uint64_t>(existing.st_size) != photo.size)
        return false;
    std::error_code openError;
    const files::FileDescriptor file = files::OpenRegularFileNoFollow(path, openError);
    files::ContentHash found;
    std::uint64_t size = 0;
    return !openError && !HashOf(file.Get(), m_check, found, size) && size == photo.size && found == photo.hash;
}

int PhotoCopyBatch::FirstNumberForAll(const std::vector<Staged*>& partners) const {
    for (int number = 0; number < kMaxNamesBeside; ++number) {
        const bool allFit = std::all_of(partners.begin(), partners.end(), [&](const Staged* photo) {
            return NameFits(*photo, JoinPath(photo->folder, NameNumbered(*photo, number)));
        });
        if (allFit)
            return number;
    }
    // Each is then named on its own, from its own name on.
    return 0;
}

bool PhotoCopyBatch::Name(Staged& photo, int firstNumber) const {
    // A photo found in place is filed there only while its name still holds that file, which
    // is told here, in the group's order, as a copy's name is given.
    if (photo.inPlace.Matching()) {
        if (firstNumber == 0 && StillInPlace(photo)) {
            photo.inPlace = PhotoInPlace();
            return false;
        }
        if (const std::error_code error = StageFromInPlace(photo)) {
            photo.result = FilingResult();
            photo.result.error = error;
            photo.file = files::StagedFile();
            return false;
        }
    }
    if (!photo.file.IsStaged())
        return false;
    Place(photo, firstNumber);
    return photo.result.outcome == FilingOutcome::Copied || photo.result.outcome == FilingOutcome::KeptBeside;
}

void PhotoCopyBatch::Place(Staged& photo, int firstNumber) const {
    FilingResult& result = photo.result;
    result.hash = photo.hash;
    result.size = photo.size;
    const auto fail = [&](std::error_code error) {
        result.error = error;
        photo.file = files::StagedFile();
    };
    // The checked bytes are this very file; naming it changes none of what identifies it.
    struct stat staged {};
    if (::fstat(photo.file.Descriptor(), &staged) != 0)
        return fail(files::LastError());
    bool madeAgain = false;
    if (!photo.tree.empty()) {
        // A link planted at a level of the tree since the photo was written is never named through.
        std::error_code error = CheckTreeFolder(photo.tree, photo.folder);
        if (error == std::errc::no_such_file_or_directory) {
            madeAgain = true;
            error = MakeFolder(photo);
        }
        if (error)
            return fail(error);
    }
    for (int number = firstNumber; number <= kMaxNamesBeside; ++number) {
        const std::string destination = JoinPath(photo.folder, NameNumbered(photo, number));
        // The placing fails on a taken name without replacing anything, so a free name (by far the
        // most common) is given without looking at it first.
        std::error_code error = photo.file.Place(destination, files::Placement::NeverReplace);
        if (error == std::errc::no_such_file_or_directory && !madeAgain) {
            // The folder was removed while the group waited for the disk: the bytes, read back
            // already, are given their name in the folder made again.
            madeAgain = true;
            if (const std::error_code folderError = MakeFolder(photo))
                return fail(folderError);
            error = photo.file.Place(destination, files::Placement::NeverReplace);
        }
        if (!error) {
            result.outcome = number == 0 ? FilingOutcome::Copied : FilingOutcome::KeptBeside;
            result.filedAs = destination;
            result.copy = files::IdentityOf(staged);
            result.verified = m_check == CopyCheck::ReadBack;
            return;
        }
        if (error != std::errc::file_exists) {
            result.error = error;
            return;
        }
        // Only a regular file of its own holds a photo: a name that a link, a folder or anything
        // else has is passed over, and what a link names is never taken for a copy.
        struct stat existing {};
        if (::lstat(destination.c_str(), &existing) != 0) {
            if (errno == ENOENT)
                continue;
            return fail(files::LastError());
        }
        if (!S_ISREG(existing.st_mode))
            continue;
        if (photo.isSource && photo.isSource(destination)) {
            // Its own source: filed, but the source is the only copy.
            result.outcome = FilingOutcome::AlreadyFiled;
            result.filedAs = destination;
            result.copy = files::IdentityOf(existing);
            photo.file = files::StagedFile();
            return;
        }
        if (static_cast<std::uint64_t>(existing.st_size) != photo.size)
            continue;
        std::error_code openError;
        struct stat opened {};
        const files::FileDescriptor file = files::OpenRegularFileNoFollow(destination, openError, &opened);
        // Read back from the disk where the photo's source is to be deleted; else at the page
        // cache's speed, as a file found at the photo's own name is.
        files::ContentHash found;
        std::uint64_t size = 0;
        if (!openError && !HashOf(file.Get(), m_check, found, size) && size == photo.size && found == photo.hash) {
            result.outcome = FilingOutcome::AlreadyFiled;
            result.filedAs = destination;
            result.copy = files::IdentityOf(opened);
            result.verified = m_check == CopyCheck::ReadBack;
            photo.file = files::StagedFile();
            return;
        }
    }
    fail(std::make_error_code(std::errc::file_exists));
}

std::vector<FilingResult> PhotoCopyBatch::Finish() {
    const auto staged = [](const Staged& photo) { return photo.file.IsStaged(); };

    // The bytes of the whole group to the disk.
    std::multimap<dev_t, int> written;
    for (const Staged& photo : m_photos)
        if (staged(photo))
            written.emplace(photo.device, photo.file.Descriptor());
    const std::map<dev_t, std::error_code> flushErrors = FlushFileSystems(written);
    std::vector<Staged*> flushed;
    for (Staged& photo : m_photos) {
        // A file found in place is read back as a copy is; it was flushed when it was filed.
        if (photo.inPlace.Matching()) {
            flushed.push_back(&photo);
            continue;
        }
        if (!staged(photo))
            continue;
        if (const std::error_code error = flushErrors.at(photo.device)) {
            photo.result.error = error;
            photo.file = files::StagedFile();
            continue;
        }
        photo.file.MarkFlushed();
        flushed.push_back(&photo);
    }
    // Each read back waits for the disk, small photos mostly for its latency: many at once keep
    // the disk busy.
    if (m_check == CopyCheck::ReadBack) {
        BatchOptions options;
        options.workers = kReadBackWorkers;
        RunBatch(
            flushed, kNoPlan, [](const Staged* photo) { return Verify(*photo); },
            [&flushed](std::size_t index, std::optional<std::error_code> error) {
                if (error && *error) {
                    flushed[index]->result.outcome = FilingOutcome::Failed;
                    flushed[index]->result.error = *error;
                    flushed[index]->file = files::StagedFile();
                }
            },
            options);
    }
    for (Staged& photo : m_photos) {
        if (photo.inPlace.Matching() && photo.result.outcome == FilingOutcome::AlreadyFiled)
            photo.result.verified = m_check == CopyCheck::ReadBack;
    }

    // Names only for bytes that passed the check; then the names to the disk as well: the folder
    // itself where a file system holds one folder of the group, else the whole file system.
    std::map<dev_t, NamedFolders> named;
    const auto noteNamed = [&named](const Staged& photo) {
        const auto [folders, added] = named.try_emplace(photo.device, NamedFolders{photo.folder});
        if (!added && folders->second.first != photo.folder)
            folders->second.many = true;
    };
    std::set<std::size_t> partnersNamed;
    for (Staged& photo : m_photos) {
        if (photo.partners == 0) {
            if (Name(photo, 0))
                noteNamed(photo);
            continue;
        }
        // The first of a photo's partner files names them all.
        if (!partnersNamed.insert(photo.partners).second)
            continue;
        std::vector<Staged*> partners;
        for (Staged& other : m_photos) {
            if (other.partners == photo.partners && (other.inPlace.Matching() || staged(other)))
                partners.push_back(&other);
        }
        const int number = FirstNumberForAll(partners);
        for (Staged* partner : partners) {
            if (Name(*partner, number))
                noteNamed(*partner);
        }
    }
    const std::map<dev_t, std::error_code> nameErrors = FlushNames(named);
    for (Staged& photo : m_photos) {
        const auto error = nameErrors.find(photo.device);
        if (photo.result.verified && error != nameErrors.end() && error->second)
            photo.result.verified = false;
    }

    std::vector<FilingResult> results;
    results.reserve(m_photos.size());
    for (Staged& photo : m_photos) {
        if (photo.result.outcome == FilingOutcome::Failed)
            photo.result.filedAs.clear();
        results.push_back(std::move(photo.result));
    }
    m_photos.clear();
    m_bytes = 0;
    return results;
}

void AddPhotoFile(PhotoCopyBatch& batch, const std::string& source, const std::string& folder) {
    PhotoToFile photo;
    photo.folder = folder;
    photo.name = source.substr(source.rfind('/') + 1);
    if (!IsPlainFileName(photo.name))
        return batch.AddFailure(std::make_error_code(std::errc::invalid_argument));
    // Not blocking: a pipe that only looks like a photo must fail here, not hang the caller. A
    // link at the name is not followed: the photo is the file that has it.
    std::error_code error;
    auto file = std::make_shared<files::FileDescriptor>(
        files::OpenFile(source, O_RDONLY | O_NONBLOCK | O_NOFOLLOW, error));
    if (error == std::errc::too_many_symbolic_link_levels)
        error = files::FileError::SymbolicLink;
    if (error)
        return batch.AddFailure(error);
    struct stat status {};
    if (::fstat(file->Get(), &status) != 0)
        return batch.AddFailure(files::LastError());
    if (!S_ISREG(status.st_mode))
        return batch.AddFailure(std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                                             : std::errc::invalid_argument));
    photo.accessTime = status.st_atim;
    photo.modifyTime = status.st_mtim;
    photo.size = static_cast<std::uint64_t>(status.st_size);
    photo.read = [file, size = status.st_size](const files::ByteSink& sink) -> std::error_code {
        off_t copied = 0;
        if (const std::error_code error = files::ReadToSink(file->Get(), sink, copied))
            return error;
        // A photo that changed size while it was copied is not the photo that was asked for.
        if (copied != size)
            return std::make_error_code(std::errc::io_error);
        return {};
    };
    photo.isSource = [device = status.st_dev, inode = status.st_ino](const std::string& path) {
        struct stat other {};
        return ::stat(path.c_str(), &other) == 0 && other.st_dev == device && other.st_ino == inode;
    };
    batch.Add(std::move(photo));
}

FilingResult CopyPhotoFile(const std::string& source, const std::string& folder) {
    PhotoCopyBatch batch;
    AddPhotoFile(batch, source, folder);
    return std::move(batch.Finish().front());
}

FilingOutcome CopyPhotoInto(const std::string& source, const std::string& folder, std::string* filedAs,
                         std::error_code* failure) {
    FilingResult result = CopyPhotoFile(source, folder);
    if (failure != nullptr)
        *failure = result.error;
    if (filedAs != nullptr && result.outcome != FilingOutcome::Failed)
        *filedAs = std::move(result.filedAs);
    return result.outcome;
}

}  // namespace snapkeep
