#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/photos/photo_copy.h"
#include "core/photos/shooting_date.h"

namespace snapkeep {

// Re-filing a folder tree into the dated tree by each photo's shooting date: an analysis that
// lists the photos with their dates, then one step per photo that files it.

// One photo of an analysis and the date it is filed under.
struct OrganizeItem {
    std::string path;
    ShootingDate date;
};

// The files whose extension is a photo's, in their order, each with its shooting date.
std::vector<OrganizeItem> OrganizeItemsOf(const std::vector<std::string>& files);

// OrganizeItemsOf every non-hidden file of the tree, in the scan's order.
std::vector<OrganizeItem> AnalyzeForOrganize(const std::string& source);

// True when path is folder itself or lies inside it, comparing whole path components after
// removing "." and ".." and doubled separators: /p/Snapkeep/2004年 is inside /p/Snapkeep,
// /p/Snapkeep2 is not. Both paths are taken as they are written (no links are resolved).
bool IsSameOrInsideFolder(const std::string& path, const std::string& folder);

// What became of one photo handed to OrganizePhoto.
enum class OrganizeOutcome {
    Copied,          // the copy engine wrote it under its own name
    AlreadyThere,    // the day folder already held this photo
    WrittenBeside,   // another photo had its name; written beside it under a free name
    Skipped,         // no date could be found (source Error): not copied
    FolderFailed,    // its day folder could not be made; nothing was copied
    CopyFailed,      // the copy failed; nothing was filed
};

struct OrganizeStepResult {
    OrganizeOutcome outcome = OrganizeOutcome::Skipped;
    std::string filedAs;   // where the photo lies in the dated tree, when it was filed
    std::error_code error;  // why, for FolderFailed and CopyFailed
    // The copy in the dated tree was read back from the disk and found to hold the photo's bytes
    // (see PhotoCopyResult): only then may the photo be deleted where it came from.
    bool verified = false;
};

// Files one photo under <basePath>/YYYY年/MM月/DD日/, making the day folder first (each time, so a
// run never depends on a folder made earlier still being there), and verifies the copy.
OrganizeStepResult OrganizePhoto(const OrganizeItem& item, const std::string& basePath);

// The organize copy as steps of one photo each, for a window that paces the copy: a step that
// finds no result ready files the next photos together as one group (one flush of the disk for
// all, see PhotoCopyBatch), and the steps after it hand out their results. A group never reaches
// past a photo whose day folder cannot be made: that photo's step returns FolderFailed without
// moving on, so the next step tries it again, unless Skip is called.
class OrganizeRun {
public:
    // An import run, whose photos are deleted from the camera afterwards, needs CopyCheck::ReadBack.
    OrganizeRun(std::vector<OrganizeItem> items, std::string basePath, CopyGroupLimits limits = {},
                CopyCheck check = CopyCheck::ReadBack);

    OrganizeStepResult Step();
    // Moves past the photo whose step returned FolderFailed.
    void Skip();

    // Files the next group now unless a result is ready, so that a caller can do the writing,
    // flushing and checking off its own thread; the steps after it only hand out results.
    void FileNextGroup();

    bool Finished() const { return m_next >= m_items.size(); }
    // The photo the next step files.
    std::size_t Next() const { return m_next; }
    // Whether the next step only hands out a result filed already.
    bool HasReadyResult() const { return !m_ready.empty(); }

private:
    void FileGroup();

    std::vector<OrganizeItem> m_items;
    std::string m_basePath;
    CopyGroupLimits m_limits;
    CopyCheck m_check;
    std::size_t m_next = 0;
    std::deque<OrganizeStepResult> m_ready;  // the results of m_next, m_next + 1, ...
};

// Called with each photo's index and result, in list order.
using OrganizeReport = std::function<void(std::size_t index, const OrganizeStepResult& result)>;

// Files many photos as OrganizePhoto does, in groups that share one flush of the disk (many times
// faster than a flush per photo), as large as the open files the process may have allow; each
// group is flushed and named on a thread of its own while the next one is written. A photo whose
// day folder cannot be made is reported FolderFailed and the run goes on. Each result is reported
// (on the calling thread) when its group is complete; a run cancelled (checked between groups)
// reports the photos of the group filed last and stops, and a group written meanwhile is dropped.
// Returns the number of photos reported.
std::size_t OrganizePhotos(const std::vector<OrganizeItem>& items, const std::string& basePath,
                           const OrganizeReport& report, const std::atomic<bool>* cancel = nullptr,
                           CopyCheck check = CopyCheck::ReadBack);

// True for the outcomes where the photo lies in the dated tree afterwards.
bool IsFiled(OrganizeOutcome outcome);

}  // namespace snapkeep
