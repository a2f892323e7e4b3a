#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace snapkeep {

struct CameraFolderEntry {
    std::string name;  // the file name alone
    std::string path;  // the folder, "/", the name
};

// The entries of one folder (not its sub-folders) whose names pass IsCameraPhotoName, in the one
// listing order (ListFolder: folders first, then files, by name without regard to case). Neither
// hidden names nor folders are filtered out: a sub-folder whose name holds "JPG" is listed like a
// file. A folder that cannot be listed yields nothing (or what was listed before the failure), and
// `error`, when given, says why. A card's trash folders are never listed: a folder inside one
// yields nothing, and an entry that is one is left out.
std::vector<CameraFolderEntry> ListCameraFolder(const std::string& folder, std::error_code* error = nullptr);

// The folder that directly holds the first photo met in a depth-first walk in the one listing
// order (ListFolder: sub-folders, hidden ones included, before the folder's own files; hidden files
// skipped), or "" when there is none or the folder cannot be listed. Camera detection calls it
// with a volume's DCIM folder. A card's trash folders are not walked. Links to folders are not
// followed, so a card with a link back to its parent cannot make the walk endless.
std::string FindPhotoFolder(const std::string& folder);

}  // namespace snapkeep
