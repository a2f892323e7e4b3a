#pragma once

#include <QString>
#include <QStringList>

// What the folder tree lists of one folder, in the core's one listing order.
namespace snapkeep {

struct FolderEntries {
    QStringList folders;  // every sub-folder, hidden ones and links to folders too
    QStringList files;    // the files that are not hidden
};

// The names of the entries of folder, each list in the core's name order (ListFolder): without
// regard to case, names equal but for case by their exact bytes. A hidden entry is one whose name
// starts with a period. A link to a folder counts as a folder; any other link, one that points
// nowhere included, as a file. A folder that cannot be read gives empty lists.
FolderEntries ReadFolderEntries(const QString& folder);

// Whether the folder holds a sub-folder or a file that is not hidden; false for a file. Reads no
// further than the first such entry.
bool FolderHasEntries(const QString& folder);

// The core's JoinPath for paths held as QString.
QString JoinPath(const QString& folder, const QString& name);

}  // namespace snapkeep
