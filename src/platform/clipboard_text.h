#pragma once

#include <QString>

namespace snapkeep::platform {

// Puts text on the clipboard (and, on X11, the selection as well) for other programs to paste.
void SetClipboardText(const QString& text);
QString ClipboardText();

}  // namespace snapkeep::platform
