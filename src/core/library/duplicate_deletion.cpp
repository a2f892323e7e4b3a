#include "core/library/duplicate_deletion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "core/exif/exif_reader.h"
#include "core/files/file_comparison.h"
#include "core/files/file_descriptor.h"
#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

DeletionOutcome Recheck(const Duplicate& duplicate, DuplicateRule rule, CExifReader& reader) {
    struct stat original {};
    if (::stat(duplicate.original.c_str(), &original) != 0 || !S_ISREG(original.st_mode))
        return DeletionOutcome::OriginalMissing;
    struct stat repeat {};
    if (::stat(duplicate.repeat.c_str(), &repeat) == 0 && repeat.st_dev == original.st_dev &&
        repeat.st_ino == original.st_ino)
        return DeletionOutcome::NoLongerSame;
    if (FileNameOf(duplicate.repeat) != FileNameOf(duplicate.original))
        return DeletionOutcome::NoLongerSame;
    if (rule == DuplicateRule::NameAndExif && !CompareExif(reader, duplicate.original, duplicate.repeat))
        return DeletionOutcome::NoLongerSame;
    return DeletionOutcome::Deleted;
}

// Whether the repeat holds the kept file's bytes, and is still the file that was compared. The
// rule that listed it may take two different pictures for one (the EXIF of one may be the first
// entries of the other's), so only a byte-for-byte copy is ever deleted.
DeletionOutcome CompareContent(const Duplicate& duplicate, std::error_code& error) {
    const files::FileDescriptor original = files::OpenRegularFile(duplicate.original, error);
    if (error)
        return DeletionOutcome::Failed;
    struct stat compared {};
    const files::FileDescriptor repeat = files::OpenRegularFile(duplicate.repeat, error, &compared);
    if (error)
        return DeletionOutcome::Failed;
    bool same = false;
    if ((error = files::HoldSameBytes(original.Get(), repeat.Get(), same)))
        return DeletionOutcome::Failed;
    if (!same)
        return DeletionOutcome::DifferentPicture;
    struct stat now {};
    if (::stat(duplicate.repeat.c_str(), &now) != 0 || now.st_dev != compared.st_dev || now.st_ino != compared.st_ino)
        return DeletionOutcome::NoLongerSame;
    return DeletionOutcome::Deleted;
}

}  // namespace

std::vector<DeletionResult> DeleteDuplicates(const std::vector<Duplicate>& duplicates, DuplicateRule rule) {
    CExifReader reader;
    std::vector<DeletionResult> results;
    results.reserve(duplicates.size());
    for (const Duplicate& duplicate : duplicates) {
        DeletionResult result{duplicate.repeat, Recheck(duplicate, rule, reader), {}};
        if (result.outcome == DeletionOutcome::Deleted)
            result.outcome = CompareContent(duplicate, result.error);
        if (result.outcome == DeletionOutcome::Deleted && ::unlink(duplicate.repeat.c_str()) != 0) {
            result.outcome = DeletionOutcome::Failed;
            result.error = std::error_code(errno, std::generic_category());
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace snapkeep
