#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "core/library/duplicates.h"

namespace snapkeep {

// What became of one listed repeat when the list was deleted.
enum class DeletionOutcome {
    Deleted,
    OriginalMissing,   // the file it repeats is gone (or not a file): the repeat is the only copy left
    NoLongerSame,      // the two are no longer the same by the rule, or are one file by two paths
    DifferentPicture,  // the same by the rule, but its bytes are not the kept file's
    Failed,            // the two could not be read to compare them, or the deletion itself failed
};

struct DeletionResult {
    std::string path;
    DeletionOutcome outcome = DeletionOutcome::Failed;
    std::error_code error;  // why, for Failed
};

// Deletes the listed repeats in order, each only after checking again that the file it repeats
// still exists as a regular file, that the two are not one file reached by two paths, that they
// are still the same by the rule the list was found with, and that the repeat holds exactly the
// kept file's bytes: whatever rule listed it, a different picture is never deleted. Deletion is
// final (no trash).
std::vector<DeletionResult> DeleteDuplicates(const std::vector<Duplicate>& duplicates, DuplicateRule rule);

}  // namespace snapkeep
