#pragma once

#include <QtGlobal>

class QWidget;

namespace snapkeep {

// The main frame's answer to a device change from the volume watcher. On a volume's arrival:
// finds the photo folder below the first new volume's DCIM folder, offers to register it as the
// camera path (putting it into an open import wizard or settings dialog), then offers the import,
// which runs at once through the import command. On a removal: remembers the volumes mounted now,
// so that the next arrival is compared with them.
void OnDeviceChange(QWidget* frame, qintptr event, qintptr deviceType);

}  // namespace snapkeep
