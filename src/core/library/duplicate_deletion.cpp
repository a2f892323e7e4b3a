#include "core/library/duplicate_deletion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "core/exif/exif_reader.h"

namespace snapkeep {
namespace {

std::string_view NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

DeletionOutcome Recheck(const Duplicate& duplicate, DuplicateRule rule, CExifReader& reader) {
    struct stat original {};
    if (::stat(duplicate.original.c_str(), &original) != 0 || !S_ISREG(original.st_mode))
        return DeletionOutcome::OriginalMissing;
    struct stat repeat {};
    if (::stat(duplicate.repeat.c_str(), &repeat) == 0 && repeat.st_dev == original.st_dev &&
        repeat.st_ino == original.st_ino)
        return DeletionOutcome::NoLongerSame;
    if (NameOf(duplicate.repeat) != NameOf(duplicate.original))
        return DeletionOutcome::NoLongerSame;
    if (rule == DuplicateRule::NameAndExif && !CompareExif(reader, duplicate.original, duplicate.repeat))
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
        if (result.outcome == DeletionOutcome::Deleted && ::unlink(duplicate.repeat.c_str()) != 0) {
            result.outcome = DeletionOutcome::Failed;
            result.error = std::error_code(errno, std::generic_category());
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace snapkeep
