#include "app/dialog_font.h"

namespace snapkeep {

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace snapkeep
