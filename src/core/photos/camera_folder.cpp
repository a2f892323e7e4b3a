#include "core/photos/camera_folder.h"

#include "core/photos/folder_entries.h"
#include "core/photos/photo_names.h"

namespace snapkeep {

std::vector<CameraFolderEntry> ListCameraFolder(const std::string& folder, std::error_code* error) {
    std::vector<CameraFolderEntry> photos;
    std::error_code listError;
    if (!IsInCardTrash(folder)) {
        listError = ForEachFolderEntry(folder, [&photos](const FolderEntry& entry) {
            if (IsCameraPhotoName(entry.name) && !IsCardTrashName(entry.name))
                photos.push_back({entry.name, entry.path});
            return true;
        });
    }
    if (error != nullptr)
        *error = listError;
    return photos;
}

std::string FindPhotoFolder(const std::string& folder) {
    std::string found;
    ForEachFolderEntry(folder, [&found](const FolderEntry& entry) {
        switch (entry.kind) {
        case FolderEntryKind::Folder:
            if (!IsCardTrashName(entry.name))
                found = FindPhotoFolder(entry.path);
            break;
        case FolderEntryKind::LinkedFolder:
            break;
        case FolderEntryKind::File:
            if (!entry.IsHidden() && PassesPhotoFolderTest(entry.path))
                found = entry.path.substr(0, entry.path.rfind('/'));
            break;
        }
        return found.empty();
    });
    return found;
}

}  // namespace snapkeep
