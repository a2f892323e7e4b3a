#pragma once

#include <atomic>
#include <cstddef>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/import/photo_source.h"
#include "core/photos/photo_copy.h"
#include "core/photos/photo_copy_queue.h"

namespace snapkeep::import {

// Which day folder of the dated tree an imported photo goes to.
enum class DayFolderRule {
    Today,         // the day of the copy (a run past midnight moves on to the new day's folder)
    ItemTime,      // the item's own time as the source reports it
    ShootingDate,  // the photo's EXIF shooting date, else the item's time
};

// What became of one item.
enum class ImportOutcome {
    Copied,        // written under its own name
    AlreadyFiled,  // the day folder already held these very bytes under its name (or a NAME_n of it)
    KeptBeside,    // a different photo had its name; written beside it under a free name
    Failed,        // not filed; error says why
};

struct ImportItemResult {
    ImportOutcome outcome = ImportOutcome::Failed;
    std::string filedAs;    // where the photo lies in the dated tree, unless Failed
    std::error_code error;  // why, for Failed
    // True only when the photo's bytes in the dated tree were read back from the disk (not from
    // the page cache) after being flushed, and hash the same as the bytes read from the source:
    // the one condition under which the item may be deleted from the source.
    bool verified = false;
};

// Imports items of one source into a dated tree, a group of items at a time, so that a window
// can pace the run step by step; ImportPhotos below runs a whole list.
//
// A group is read on the caller's thread, into hidden temporaries in its day folders; its flush,
// check and naming then run on a thread of their own, while the caller reads the next group: the
// disk writes one group as the source hands over the next. Groups are named in the order they
// were begun. The source must outlive the import, which waits for its groups when destroyed.
class PhotoImport {
public:
    // CopyCheck::ReadBack for a run whose items may be deleted from the source afterwards;
    // CopyCheck::FlushOnly for one that deletes nothing (no item is then reported verified).
    PhotoImport(PhotoSource& source, std::string basePath, DayFolderRule rule,
                CopyCheck check = CopyCheck::ReadBack);
    PhotoImport(const PhotoImport&) = delete;
    PhotoImport& operator=(const PhotoImport&) = delete;

    // Makes sure the item's day folder exists, copies the item into it through the safe copy
    // engine (never replacing another file), keeps the item's time on the copy and checks it.
    ImportItemResult ImportItem(const SourceItem& item);

    // ImportItem for a group of items at once, in their order: each day folder is made sure to
    // exist just before its item is read, and the whole group shares one flush of the disk and
    // one check, which is many times faster than one item at a time. A group of
    // ImportGroupEnd's size keeps the bytes waiting for the flush bounded. When cancel becomes
    // true no further item is read, and the results end with the last item read. Not to be
    // called while groups begun with BeginItems are still to be collected.
    std::vector<ImportItemResult> ImportItems(std::span<const SourceItem> items,
                                              const std::atomic<bool>* cancel = nullptr);

    // ImportItems in two halves: BeginItems reads the group and returns once the group is in its
    // temporaries; CollectItems waits for the oldest group begun and not yet collected and
    // returns its results. The items must stay in place until their group is collected.
    void BeginItems(std::span<const SourceItem> items, const std::atomic<bool>* cancel = nullptr);
    std::vector<ImportItemResult> CollectItems();
    std::size_t GroupsToCollect() const { return m_groups.Pending(); }

    // The clock that Today reads before each item (the system's by default).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    // The day folder an item goes to now: <base>/YYYY年/MM月/DD日. For ShootingDate, `bytes`
    // holds the item's bytes (its EXIF date is read from them).
    std::string DayFolderOf(const SourceItem& item, std::string_view bytes = {}) const;

private:
    PhotoSource& m_source;
    std::string m_basePath;
    DayFolderRule m_rule;
    CopyCheck m_check;
    std::function<std::time_t()> m_clock;
    // The groups begun and not yet collected; declared last, so it waits for them first.
    PhotoCopyQueue m_groups;
};

// The end of the group that starts at `first`: as many items as one flush of the disk should
// take (bounded in number and in the sizes the source reports), at least one.
std::size_t ImportGroupEnd(std::span<const SourceItem> items, std::size_t first);

// The outcome of every listed item, in the list's order.
struct ImportReport {
    std::error_code listError;  // the source could not be listed (nothing was imported)
    std::vector<SourceItem> items;
    std::vector<ImportItemResult> results;  // one per item tried; fewer than items when cancelled

    std::size_t CountOf(ImportOutcome outcome) const;
};

// Called after each item with the number of items done and the number listed.
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

// Lists the source and imports every item; stops between items when cancel becomes true.
// Progress is told as each group is filed.
ImportReport ImportPhotos(PhotoSource& source, const std::string& basePath, DayFolderRule rule,
                          const ImportProgress& progress = {}, const std::atomic<bool>* cancel = nullptr,
                          CopyCheck check = CopyCheck::ReadBack);

// Deletes from the source exactly the items of the report whose copy was verified; the others
// stay. Returns the items that could not be deleted, with why.
std::vector<std::pair<SourceItem, std::error_code>> DeleteVerifiedItems(PhotoSource& source,
                                                                        const ImportReport& report);

}  // namespace snapkeep::import
