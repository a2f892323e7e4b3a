#include "core/library/organize.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/photos/dated_tree.h"
#include "core/photos/folder_scanner.h"
#include "core/photos/photo_copy_queue.h"
#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

// The components of a path after lexical normalisation, without the empty one a trailing
// separator leaves.
std::vector<std::filesystem::path> ComponentsOf(const std::string& path) {
    std::vector<std::filesystem::path> components;
    for (const std::filesystem::path& component : std::filesystem::path(path).lexically_normal()) {
        if (!component.empty())
            components.push_back(component);
    }
    return components;
}

}  // namespace

std::vector<OrganizeItem> OrganizeItemsOf(const std::vector<std::string>& files) {
    std::vector<std::string> photos;
    for (const std::string& path : files) {
        if (IsPhotoExtension(path))
            photos.push_back(path);
    }
    std::vector<ShootingDate> dates = GetShootingDates(photos);
    std::vector<OrganizeItem> items;
    items.reserve(photos.size());
    for (std::size_t index = 0; index < photos.size(); ++index)
        items.push_back({std::move(photos[index]), std::move(dates[index])});
    return items;
}

std::vector<OrganizeItem> AnalyzeForOrganize(const std::string& source) {
    CFolderScanner scanner;
    scanner.Scan(source);
    return OrganizeItemsOf(scanner.GetFiles());
}

bool IsSameOrInsideFolder(const std::string& path, const std::string& folder) {
    const std::vector<std::filesystem::path> pathComponents = ComponentsOf(path);
    const std::vector<std::filesystem::path> folderComponents = ComponentsOf(folder);
    if (folderComponents.size() > pathComponents.size())
        return false;
    for (std::size_t index = 0; index < folderComponents.size(); ++index) {
        if (folderComponents[index] != pathComponents[index])
            return false;
    }
    return true;
}

namespace {

// Descriptors a photo holds open while its group waits for the flush: its temporary, and the
// lock of a temporary that has a name.
constexpr std::size_t kDescriptorsPerPhoto = 2;
// A run's groups in the air at once: one flushed and named while the next is written.
constexpr std::size_t kGroupsAtOnce = 2;
// Descriptors left for the rest of the program while groups hold their photos' open.
constexpr std::size_t kDescriptorsKept = 256;
constexpr std::size_t kFewestPhotosPerGroup = 32;
// Enough that the flushes of a run of small photos cost little beside the writing, and few
// enough that the flush of one group and the writing of the next overlap well.
constexpr std::size_t kMostPhotosPerGroup = 1024;

// The day folder of a photo that has a date, made sure to exist unless `made` holds it already
// (then it is added); a result that is final already (Skipped or FolderFailed) otherwise.
bool PrepareDayFolder(const OrganizeItem& item, const std::string& basePath, std::unordered_set<std::string>& made,
                      std::string& folder, OrganizeStepResult& result) {
    if (item.date.source == DateSource::Error || item.date.date.empty()) {
        result.outcome = OrganizeOutcome::Skipped;
        return false;
    }
    folder = DateFolderOf(basePath, item.date.date);
    if (made.count(folder) != 0)
        return true;
    // DateFolderOf ends in a separator; the folder to make is the part before it.
    std::filesystem::create_directories(folder.substr(0, folder.size() - 1), result.error);
    if (result.error) {
        result.outcome = OrganizeOutcome::FolderFailed;
        return false;
    }
    made.insert(folder);
    return true;
}

// The groups of a whole run: each flush of the disk waits about as long as writing a couple of
// hundred small photos takes, so a group takes as many as the open files the process may have
// allow, up to a bound.
CopyGroupLimits RunGroupLimits() {
    CopyGroupLimits limits;
    limits.photos = kFewestPhotosPerGroup;
    struct rlimit open {};
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0)
        return limits;
    constexpr std::size_t kPerPhoto = kDescriptorsPerPhoto * kGroupsAtOnce;
    const std::size_t allowed =
        open.rlim_cur == RLIM_INFINITY ? kMostPhotosPerGroup * kPerPhoto : static_cast<std::size_t>(open.rlim_cur);
    const std::size_t photos = allowed > kDescriptorsKept ? (allowed - kDescriptorsKept) / kPerPhoto : 0;
    limits.photos = std::clamp(photos, kFewestPhotosPerGroup, kMostPhotosPerGroup);
    return limits;
}

// One group of a whole run, and the results known without the copy engine.
struct RunGroup {
    explicit RunGroup(CopyCheck check) : batch(check) {}
    PhotoCopyBatch batch;
    std::size_t first = 0;
    std::vector<std::optional<OrganizeStepResult>> known;
};

// Adds the photos from `next` on until the group is full; a photo whose day folder cannot be made
// is a result of its own, and the group goes on past it.
void FillGroup(RunGroup& group, const std::vector<OrganizeItem>& items, const std::string& basePath,
               const CopyGroupLimits& limits, std::size_t& next) {
    std::unordered_set<std::string> made;
    group.first = next;
    for (; next < items.size() && !group.batch.Full(limits); ++next) {
        OrganizeStepResult result;
        std::string folder;
        if (PrepareDayFolder(items[next], basePath, made, folder, result)) {
            AddPhotoFile(group.batch, items[next].path, folder);
            group.known.emplace_back();
        } else {
            group.known.emplace_back(std::move(result));
        }
    }
}

OrganizeStepResult StepResultOf(PhotoCopyResult copy) {
    OrganizeStepResult result;
    switch (copy.result) {
        case CopyResult::Copied:
            result.outcome = OrganizeOutcome::Copied;
            break;
        case CopyResult::AlreadyThere:
            result.outcome = OrganizeOutcome::AlreadyThere;
            break;
        case CopyResult::WrittenBeside:
            result.outcome = OrganizeOutcome::WrittenBeside;
            break;
        case CopyResult::Failed:
            result.outcome = OrganizeOutcome::CopyFailed;
            break;
    }
    result.filedAs = std::move(copy.filedAs);
    result.error = copy.error;
    result.verified = copy.verified;
    return result;
}

}  // namespace

OrganizeStepResult OrganizePhoto(const OrganizeItem& item, const std::string& basePath) {
    OrganizeStepResult result;
    std::string folder;
    std::unordered_set<std::string> made;
    if (!PrepareDayFolder(item, basePath, made, folder, result))
        return result;
    return StepResultOf(CopyPhotoFile(item.path, folder));
}

OrganizeRun::OrganizeRun(std::vector<OrganizeItem> items, std::string basePath, CopyGroupLimits limits,
                         CopyCheck check)
    : m_items(std::move(items)), m_basePath(std::move(basePath)), m_limits(limits), m_check(check) {}

void OrganizeRun::FileGroup() {
    PhotoCopyBatch batch(m_check);
    // A result known without the batch (a photo skipped), or none for a photo in the batch.
    std::vector<std::optional<OrganizeStepResult>> group;
    // Each day folder is made sure of once a group, the first time a photo goes to it; the next
    // group makes sure again, so a folder removed meanwhile is made again.
    std::unordered_set<std::string> made;
    for (std::size_t index = m_next; index < m_items.size() && !batch.Full(m_limits); ++index) {
        OrganizeStepResult result;
        std::string folder;
        if (PrepareDayFolder(m_items[index], m_basePath, made, folder, result)) {
            AddPhotoFile(batch, m_items[index].path, folder);
            group.emplace_back();
        } else if (result.outcome == OrganizeOutcome::FolderFailed) {
            // Its own step reports it (and tries again): the group ends before it.
            if (group.empty())
                group.emplace_back(std::move(result));
            break;
        } else {
            group.emplace_back(std::move(result));
        }
    }
    std::vector<PhotoCopyResult> copies = batch.Finish();
    std::size_t nextCopy = 0;
    for (std::optional<OrganizeStepResult>& known : group)
        m_ready.push_back(known ? std::move(*known) : StepResultOf(std::move(copies[nextCopy++])));
}

void OrganizeRun::FileNextGroup() {
    if (!Finished() && m_ready.empty())
        FileGroup();
}

OrganizeStepResult OrganizeRun::Step() {
    if (Finished())
        return {};
    FileNextGroup();
    OrganizeStepResult result = std::move(m_ready.front());
    m_ready.pop_front();
    if (result.outcome != OrganizeOutcome::FolderFailed)
        ++m_next;
    return result;
}

void OrganizeRun::Skip() {
    if (!Finished() && m_ready.empty())
        ++m_next;
}

std::size_t OrganizePhotos(const std::vector<OrganizeItem>& items, const std::string& basePath,
                           const OrganizeReport& report, const std::atomic<bool>* cancel, CopyCheck check) {
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    if (items.empty() || cancelled())
        return 0;
    const CopyGroupLimits limits = RunGroupLimits();
    std::size_t next = 0;
    std::size_t reported = 0;
    PhotoCopyQueue filing;
    auto current = std::make_unique<RunGroup>(check);
    FillGroup(*current, items, basePath, limits, next);
    for (;;) {
        // A group waits for the disk while it is flushed: meanwhile the next one is read and written.
        filing.Start(std::move(current->batch));
        std::unique_ptr<RunGroup> following;
        if (next < items.size() && !cancelled()) {
            following = std::make_unique<RunGroup>(check);
            FillGroup(*following, items, basePath, limits, next);
        }
        std::vector<PhotoCopyResult> copies = filing.Collect();
        std::size_t nextCopy = 0;
        for (std::size_t offset = 0; offset < current->known.size(); ++offset) {
            std::optional<OrganizeStepResult>& known = current->known[offset];
            report(current->first + offset, known ? *known : StepResultOf(std::move(copies[nextCopy++])));
            ++reported;
        }
        // Cancelled: a group written meanwhile is dropped unnamed, its temporaries with it.
        if (!following || cancelled())
            break;
        current = std::move(following);
    }
    return reported;
}

bool IsFiled(OrganizeOutcome outcome) {
    return outcome == OrganizeOutcome::Copied || outcome == OrganizeOutcome::AlreadyThere ||
           outcome == OrganizeOutcome::WrittenBeside;
}

}  // namespace snapkeep
