#pragma once

#include <QString>

namespace snapkeep::platform {

// Whether path is the file system's root or the top folder of a mounted volume, what the folder
// tree shows as a drive.
bool IsVolumeRoot(const QString& path);

}  // namespace snapkeep::platform
