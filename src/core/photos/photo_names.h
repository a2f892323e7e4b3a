#pragma once

#include <string>
#include <string_view>

namespace snapkeep {

// Three different photo tests are used in different places; they are deliberately not
// interchangeable, because each flow has always counted photos its own way.

// True when the text from the path's last "." to its end, upper-cased, is ".JPG", ".TIF",
// ".RAW", ".GIF" or ".MPG" (so ".jpg" and ".Jpg" count, ".JPEG" does not). Used when listing
// photos to organize by shooting date.
bool IsPhotoExtension(const std::string& path);

// True when the file name holds "jpg", "JPG", "gif", "GIF", "mpg" or "MPG" anywhere (case-sensitive:
// "Jpg" does not count, "x.jpgz" does). Used for camera folder listings.
bool IsCameraPhotoName(const std::string& fileName);

// The test FindPhotoFolder applies to a file's full path: "jpg", "JPG", "gif" or "GIF" anywhere,
// so a file inside a folder whose name holds "JPG" counts too.
bool PassesPhotoFolderTest(const std::string& path);

// The file name part of a path: what follows its last "/" (all of it when there is none).
std::string_view FileNameOf(const std::string& path);

// True when a name from a source (a card, a camera) names a file and nothing else: not empty, no
// "/" or NUL, not "." or "..". Only such names are filed as they are.
bool IsPlainFileName(const std::string& name);

// True for the names of the folders where desktops and other systems keep what was deleted from
// a removable drive (".Trash", ".Trash-1000", ".Trashes"): the photos below them were deleted by
// the user, and neither the camera listings nor the folder scans offer them again.
bool IsCardTrashName(const std::string& name);

// True when a folder of the path (a whole component) is such a trash folder.
bool IsInCardTrash(const std::string& path);

}  // namespace snapkeep
