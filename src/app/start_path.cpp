/*
 * Finds the start path on the command line and has the folder tree select it, without expanding
 * it.
 */
#include "app/start_path.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_globals.h"
#include "app/left_view.h"

namespace snapkeep {

QString StartPathFromArguments(const QStringList& arguments) {
    // Index 0, the program itself, is skipped; options starting with '-' are passed over.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
    }
    return QString();
}

bool SelectStartPath(const QString& path) {
    if (path.isEmpty() || FolderTree == nullptr)
        return false;
    return FolderTree->SelectPath(path, false);
}

}  // namespace snapkeep
