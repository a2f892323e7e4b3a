#pragma once

#include <QString>
#include <QStringList>

namespace snapkeep {

// The photo or folder named on the command line, as the desktop passes it when a photo is opened
// with the program ("snapkeep %f"), made absolute; empty when none is given. Options (anything
// starting with '-') are skipped; Qt has already taken its own from the list.
QString StartPathFromArguments(const QStringList& arguments);

// Hands the start path to the folder tree, which selects it in place of the start-up folder as
// soon as it has listed the volumes; nothing happens for an empty path or before the tree exists.
// Returns whether the tree took it.
bool SelectStartPath(const QString& path);

}  // namespace snapkeep
