/*
 * Picks the first argument that is neither empty nor an option, makes it an absolute, cleaned
 * path, and hands such a path to the folder tree.
 */
#include "shell/start_path.h"

#include <QDir>
#include <QFileInfo>

#include "app/snapkeep_app.h"
#include "browser/left_view.h"

namespace snapkeep {

QString StartPathFromArguments(const QStringList& arguments) {
    // Starts at 1 to skip the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
    }
    return QString();
}

bool SelectStartPath(const QString& path) {
    CLeftView* tree = App().FolderTree().Get();
    if (path.isEmpty() || tree == nullptr)
        return false;
    tree->SetStartPath(path);
    return true;
}

}  // namespace snapkeep
