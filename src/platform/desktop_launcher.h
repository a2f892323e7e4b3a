#pragma once

#include <QString>

namespace snapkeep::platform {

// Opens a file or folder with the desktop's default program for it (a folder in the file manager).
// False when no program could be started, without a word on the terminal: the callers go on
// without it (the browser's paths ignore the result, the shrink pad keeps its output folder).
bool OpenWithDefaultProgram(const QString& path);

}  // namespace snapkeep::platform
