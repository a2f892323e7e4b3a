#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "core/import/folder_photo_source.h"
#include "core/import/photo_import.h"
#include "core/photos/folder_scanner.h"
#include "core/photos/photo_copy.h"
#include "core/photos/shooting_date.h"

namespace snapkeep {

// Re-filing a folder tree into the dated tree by each photo's shooting date: an analysis that
// lists the photos with their dates, then the filing pipeline that files them.

// One photo of an analysis and the date it is filed under.
struct OrganizeItem {
    std::string path;
    ShootingDate date;
};

// The files the kinds take as photos of a folder tree (TreePhotosOf), in their order, each with
// its shooting date.
std::vector<OrganizeItem> OrganizeItemsOf(const std::vector<std::string>& files, PhotoKinds kinds);

// OrganizeItemsOf every non-hidden file of the tree, in the scan's order. The folders of the tree
// that could not be listed go to `unreadFolders`, when given.
std::vector<OrganizeItem> AnalyzeForOrganize(const std::string& source, PhotoKinds kinds,
                                             std::vector<UnreadFolder>* unreadFolders = nullptr);

// True when path is folder itself or lies inside it, comparing whole path components after
// removing "." and ".." and doubled separators: /p/Snapkeep/2004年 is inside /p/Snapkeep,
// /p/Snapkeep2 is not. Both paths are taken as they are written (no links are resolved).
bool IsSameOrInsideFolder(const std::string& path, const std::string& folder);

// A folder tree to organize is a photo source: the items of its analysis, in their order, each
// with its path as locator (a FolderPhotoSource reads and recognises them), its size and time,
// and the date it is filed under; the filing pipeline skips the items without a date.
std::vector<import::SourceItem> OrganizeSourceItems(const std::vector<OrganizeItem>& items);

// How an organize run files its items: by the date the analysis found, in groups as large as the
// open files the process may have allow (each flush of the disk waits about as long as writing a
// couple of hundred small photos takes).
import::FilingOptions OrganizeFilingOptions(CopyCheck check);

}  // namespace snapkeep
