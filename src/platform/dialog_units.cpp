/*
 * Converts dialog-unit sizes and rectangles into pixels for a given font: DialogBaseUnits measures
 * the font on each call, and ScaleX and ScaleY scale each coordinate, rounding to the nearest
 * pixel.
 */
#include "platform/dialog_units.h"

#include <QFontMetrics>

namespace snapkeep::platform {
namespace {

int ScaleX(int units, const QSize& base) {
    // Rounds units × width / 4 to the nearest pixel: with a width of 7, 255 units become (1785 +
    // 2) / 4 = 446 pixels.
    return (units * base.width() + 2) / 4;
}

int ScaleY(int units, const QSize& base) {
    // Eighths, rounded in the same way: with a height of 16, 89 units become (1424 + 4) / 8 = 178
    // pixels.
    return (units * base.height() + 4) / 8;
}

}  // namespace

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average over the Latin letters, rounded, as dialog templates have always measured it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return QSize(width, metrics.height());
}

QSize DialogUnitsToPixels(QSize units, const QFont& font) {
    const QSize base = DialogBaseUnits(font);
    return QSize(ScaleX(units.width(), base), ScaleY(units.height(), base));
}

QRect DialogUnitsToPixels(QRect units, const QFont& font) {
    const QSize base = DialogBaseUnits(font);
    return QRect(QPoint(ScaleX(units.x(), base), ScaleY(units.y(), base)),
                 QSize(ScaleX(units.width(), base), ScaleY(units.height(), base)));
}

}  // namespace snapkeep::platform
