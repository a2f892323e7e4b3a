#include "core/photos/camera_folder.h"

#include <utility>

#include "core/photos/folder_entries.h"
#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

bool IsAsciiDigit(char character) { return character >= '0' && character <= '9'; }

bool IsDcfCharacter(char character) {
    return IsAsciiDigit(character) || (character >= 'A' && character <= 'Z') ||
           (character >= 'a' && character <= 'z') || character == '_';
}

// Cards formatted elsewhere, or mounted with lower-case short names, show the folder as "dcim".
bool IsDcimName(std::string_view name) {
    if (name.size() != 4)
        return false;
    static constexpr std::string_view kDcim = "DCIM";
    for (std::size_t index = 0; index < name.size(); ++index) {
        const char character = name[index];
        if (character != kDcim[index] && character != kDcim[index] - 'A' + 'a')
            return false;
    }
    return true;
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The DCF folders directly below a DCIM folder, in the one listing order. Links to folders are
// not taken: a walk never follows them either.
std::vector<std::string> DcfFoldersIn(const std::string& dcim) {
    std::vector<std::string> folders;
    for (FolderEntry& entry : ListFolder(dcim, HiddenFiles::LeftOut).entries) {
        if (entry.kind == FolderEntryKind::Folder && IsDcfFolderName(entry.name))
            folders.push_back(std::move(entry.path));
    }
    return folders;
}

// The DCIM folder directly below a card's root, or "" when it has none.
std::string DcimFolderIn(const std::string& root) {
    for (FolderEntry& entry : ListFolder(root, HiddenFiles::LeftOut).entries) {
        if (entry.kind == FolderEntryKind::Folder && IsDcimName(entry.name))
            return std::move(entry.path);
    }
    return {};
}

}  // namespace

std::vector<CameraFolderEntry> ListCameraFolder(const std::string& folder, PhotoKinds kinds, std::error_code* error) {
    std::vector<CameraFolderEntry> photos;
    std::error_code listError;
    if (!IsInCardTrash(folder)) {
        FolderListing listing = ListFolder(folder, HiddenFiles::Kept);
        listError = listing.error;
        for (FolderEntry& entry : listing.entries) {
            if (IsTakenFile(entry.name, kinds, PhotoListing::CameraFolder) && !IsCardTrashName(entry.name))
                photos.push_back({std::move(entry.name), std::move(entry.path)});
        }
    }
    if (error != nullptr)
        *error = listError;
    return photos;
}

std::string FindPhotoFolder(const std::string& folder, PhotoKinds kinds) {
    for (const FolderEntry& entry : ListFolder(folder, HiddenFiles::LeftOut).entries) {
        switch (entry.kind) {
        case FolderEntryKind::Folder:
            if (!IsCardTrashName(entry.name)) {
                if (std::string found = FindPhotoFolder(entry.path, kinds); !found.empty())
                    return found;
            }
            break;
        case FolderEntryKind::LinkedFolder:
            break;
        case FolderEntryKind::File:
            if (IsTakenFile(entry.path, kinds, PhotoListing::PhotoFolderSearch))
                return entry.path.substr(0, entry.path.rfind('/'));
            break;
        }
    }
    return std::string();
}

bool IsDcfFolderName(const std::string& name) {
    if (name.size() != 8)
        return false;
    for (std::size_t index = 0; index < name.size(); ++index) {
        if (!(index < 3 ? IsAsciiDigit(name[index]) : IsDcfCharacter(name[index])))
            return false;
    }
    return true;
}

std::vector<std::string> CameraFoldersOf(const std::string& cameraPath) {
    const std::string path = WithoutTrailingSeparators(cameraPath);
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string dcim;
    if (IsDcimName(name)) {
        dcim = path;
    } else if (IsDcfFolderName(name) && slash != std::string::npos) {
        const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
        if (IsDcimName(FileNameOf(parent)))
            dcim = parent;
    } else {
        dcim = DcimFolderIn(path);
    }
    if (!dcim.empty()) {
        if (std::vector<std::string> folders = DcfFoldersIn(dcim); !folders.empty())
            return folders;
    }
    return {cameraPath};
}

std::vector<CameraFolderEntry> ListCardPhotos(const std::string& cameraPath, PhotoKinds kinds, std::error_code* error) {
    std::vector<CameraFolderEntry> photos;
    std::error_code firstError;
    for (const std::string& folder : CameraFoldersOf(cameraPath)) {
        std::error_code listError;
        for (CameraFolderEntry& entry : ListCameraFolder(folder, kinds, &listError))
            photos.push_back(std::move(entry));
        if (listError && !firstError)
            firstError = listError;
    }
    if (error != nullptr)
        *error = firstError;
    return photos;
}

}  // namespace snapkeep
