#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog layouts are given in dialog units: a quarter of the font's average character width
// across, an eighth of its height down, so a dialog grows with its font.
//
//     dialog->resize(platform::DialogUnitsToPixels(QSize(255, 89), dialog->font()));
namespace snapkeep::platform {

// The font's base units: its average character width and its height, in pixels.
QSize DialogBaseUnits(const QFont& font);
QSize DialogUnitsToPixels(QSize units, const QFont& font);
QRect DialogUnitsToPixels(QRect units, const QFont& font);

}  // namespace snapkeep::platform
