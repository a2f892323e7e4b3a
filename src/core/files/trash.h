#pragma once

#include <string>
#include <system_error>

namespace snapkeep::files {

// Moves the file, folder or symbolic link at `path` (a link itself, never what it points to) into
// the freedesktop trash of the volume it is on, with its info/NAME.trashinfo, so the desktop's
// trash can list and restore it; `trashedPath` receives its new path. The home trash
// (HomeTrashFolder) takes what lies on its own file system; anything else goes to its volume's
// trash (VolumeTrashFolder). Nothing is ever copied between file systems: where no trash of the
// volume may be used, the reason is returned and the file stays where it was, as on any failure.
std::error_code MoveToTrash(const std::string& path, std::string& trashedPath);

// $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash; empty when no home folder is known.
std::string HomeTrashFolder();

// The trash for the current user on the volume whose top folder is `top`: `top/.Trash/UID` when
// the administrator made `top/.Trash` (a real folder, not a link, with the sticky bit), else
// `top/.Trash-UID`. The user's folder is created (mode 0700) when missing; one that is a link, not
// a folder, or someone else's is never used.
std::error_code VolumeTrashFolder(const std::string& top, std::string& trashFolder);

}  // namespace snapkeep::files
