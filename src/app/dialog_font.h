#pragma once

#include <QFont>

namespace snapkeep {

// The font of the program's own dialogs: a proportional Japanese Gothic at 9 points.
QFont DialogFont();

}  // namespace snapkeep
