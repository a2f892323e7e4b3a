#include "core/library/organize.h"

#include <filesystem>
#include <utility>

#include "core/import/folder_photo_source.h"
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

std::vector<OrganizeItem> OrganizeItemsOf(const std::vector<std::string>& files, PhotoKinds kinds) {
    std::vector<std::string> photos = TreePhotosOf(files, kinds);
    std::vector<ShootingDate> dates = GetShootingDates(photos);
    std::vector<OrganizeItem> items;
    items.reserve(photos.size());
    for (std::size_t index = 0; index < photos.size(); ++index)
        items.push_back({std::move(photos[index]), std::move(dates[index])});
    return items;
}

std::vector<OrganizeItem> AnalyzeForOrganize(const std::string& source, PhotoKinds kinds,
                                             std::vector<UnreadFolder>* unreadFolders) {
    CFolderScanner scanner;
    scanner.Scan(source);
    if (unreadFolders != nullptr)
        *unreadFolders = scanner.GetUnreadFolders();
    return OrganizeItemsOf(scanner.GetFiles(), kinds);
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

// Enough that the flushes of a run of small photos cost little beside the writing, and few
// enough that the flush of one group and the writing of the next overlap well. The pipeline makes
// the groups smaller where the open files allowed do not leave room for them.
constexpr std::size_t kMostPhotosPerGroup = 1024;

}  // namespace

std::vector<import::SourceItem> OrganizeSourceItems(const std::vector<OrganizeItem>& items) {
    std::vector<import::SourceItem> sourceItems;
    sourceItems.reserve(items.size());
    for (const OrganizeItem& item : items) {
        // The identity lets an import run's photos be deleted later only while they are still the
        // files that were copied.
        import::SourceItem sourceItem = import::FolderItemOf(item.path, std::string(FileNameOf(item.path)));
        sourceItem.date = item.date;
        sourceItems.push_back(std::move(sourceItem));
    }
    return sourceItems;
}

import::FilingOptions OrganizeFilingOptions(CopyCheck check) {
    import::FilingOptions options;
    options.rule = import::DayFolderRule::ShootingDate;
    options.check = check;
    options.limits.photos = kMostPhotosPerGroup;
    return options;
}

}  // namespace snapkeep
