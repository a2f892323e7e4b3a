#pragma once

#include <QString>
#include <QStringList>

// What the folder tree lists of one folder, read straight from the directory (no look-up per
// entry where the directory already says what an entry is).
namespace snapkeep {

struct FolderEntries {
    QStringList folders;  // every sub-folder, hidden ones too
    QStringList files;    // the files that are not hidden
};

// The names of the entries of folder, each list sorted by name without regard to case. A hidden
// entry is one whose name starts with a period. Links count as what they point at; a link that
// points nowhere counts as a file. A folder that cannot be read gives empty lists.
FolderEntries ReadFolderEntries(const QString& folder);

// Whether the folder holds a sub-folder or a file that is not hidden; false for a file.
bool FolderHasEntries(const QString& folder);

// Orders names the way the tree lists them: without regard to case, and names that differ
// in case only by their exact text, so the order never depends on the directory's order.
bool TreeNameLess(const QString& left, const QString& right);

// folder joined with name by one separator.
QString JoinPath(const QString& folder, const QString& name);

}  // namespace snapkeep
