#include "core/photos/camera_folder.h"

#include <utility>

#include "core/photos/folder_entries.h"
#include "core/photos/photo_names.h"

namespace snapkeep {

std::vector<CameraFolderEntry> ListCameraFolder(const std::string& folder, std::error_code* error) {
    std::vector<CameraFolderEntry> photos;
    std::error_code listError;
    if (!IsInCardTrash(folder)) {
        FolderListing listing = ListFolder(folder, HiddenFiles::Kept);
        listError = listing.error;
        for (FolderEntry& entry : listing.entries) {
            if (IsCameraPhotoName(entry.name) && !IsCardTrashName(entry.name))
                photos.push_back({std::move(entry.name), std::move(entry.path)});
        }
    }
    if (error != nullptr)
        *error = listError;
    return photos;
}

std::string FindPhotoFolder(const std::string& folder) {
    for (const FolderEntry& entry : ListFolder(folder, HiddenFiles::LeftOut).entries) {
        switch (entry.kind) {
        case FolderEntryKind::Folder:
            if (!IsCardTrashName(entry.name)) {
                if (std::string found = FindPhotoFolder(entry.path); !found.empty())
                    return found;
            }
            break;
        case FolderEntryKind::LinkedFolder:
            break;
        case FolderEntryKind::File:
            if (PassesPhotoFolderTest(entry.path))
                return entry.path.substr(0, entry.path.rfind('/'));
            break;
        }
    }
    return std::string();
}

}  // namespace snapkeep
