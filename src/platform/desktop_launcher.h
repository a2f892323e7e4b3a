#pragma once

#include <QString>

namespace snapkeep::platform {

// Opens a file or folder with the desktop's default program for it (a folder in the file manager).
// False when no program could be started; callers on the browser's paths ignore the result.
bool OpenWithDefaultProgram(const QString& path);

}  // namespace snapkeep::platform
