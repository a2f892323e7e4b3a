#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "core/photos/photo_kinds.h"

namespace snapkeep {

struct CameraFolderEntry {
    std::string name;  // the file name alone
    std::string path;  // the folder, "/", the name
};

// The entries of one folder (not its sub-folders) that the kinds take from a camera folder
// (PhotoListing::CameraFolder; classic: IsCameraPhotoName), in the one listing order (ListFolder:
// folders first, then files, by name without regard to case). Neither hidden names nor folders are
// filtered out: with classic kinds a sub-folder whose name holds "JPG" is listed like a file. A
// folder that cannot be listed yields nothing (or what was listed before the failure), and
// `error`, when given, says why. A card's trash folders are never listed: a folder inside one
// yields nothing, and an entry that is one is left out.
std::vector<CameraFolderEntry> ListCameraFolder(const std::string& folder, PhotoKinds kinds,
                                                std::error_code* error = nullptr);

// The folder that directly holds the first photo met in a depth-first walk in the one listing
// order (ListFolder: sub-folders, hidden ones included, before the folder's own files; hidden files
// skipped), or "" when there is none or the folder cannot be listed. A photo is a file the kinds
// take in a photo folder search (classic: a path holding "jpg", "JPG", "gif" or "GIF"). Camera
// detection calls it with a volume's DCIM folder. A card's trash folders are not walked. Links to
// folders are not followed, so a card with a link back to its parent cannot make the walk endless.
std::string FindPhotoFolder(const std::string& folder, PhotoKinds kinds);

// True for the name of a DCF folder, where cameras keep their photos below DCIM: three digits,
// then five letters, digits or underscores ("100CANON", "101_PANA").
bool IsDcfFolderName(const std::string& name);

// The folders a card import takes for a camera path. A camera starts a new DCF folder every 9,999
// photos or on a new day, so a camera path that is one DCF folder of a DCIM folder stands for all
// of them; a card's DCIM folder, or the card's root holding one, stands for the DCF folders below
// it. They come in the one listing order (by name). Any other path, or a DCIM folder holding no
// DCF folder, is the one folder itself.
std::vector<std::string> CameraFoldersOf(const std::string& cameraPath);

// ListCameraFolder over every folder of CameraFoldersOf, one folder after the other. `error`, when
// given, says why the first folder that could not be listed whole failed; the others are listed
// all the same.
std::vector<CameraFolderEntry> ListCardPhotos(const std::string& cameraPath, PhotoKinds kinds,
                                              std::error_code* error = nullptr);

}  // namespace snapkeep
