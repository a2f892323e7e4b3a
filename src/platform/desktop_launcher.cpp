#include "platform/desktop_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace snapkeep::platform {

bool OpenWithDefaultProgram(const QString& path) {
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace snapkeep::platform
