/*
 * Writes text to the system clipboard and, where the platform has one, the selection; reading uses
 * the clipboard only.
 */
#include "platform/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace snapkeep::platform {

void SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    // Without this write, pasting with the middle button on X11 would give older text.
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

QString ClipboardText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

}  // namespace snapkeep::platform
