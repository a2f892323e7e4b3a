// The slideshow: a timer of the folder tree that moves the selection down one item at a time,
// so every photo is shown exactly as a click on it would show it.
#include <QCoreApplication>
#include <QKeyEvent>

#include "browser/left_view.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

// A path without a period is no photo (a folder, a volume, or nothing at all).
bool MayBePhoto(const QString& path) {
    return path.contains(QLatin1Char('.'));
}

}  // namespace

void CLeftView::StartSlideshow(int seconds) {
    if (!MayBePhoto(GetSelectedPath())) {
        platform::MessageBox(this, QStringLiteral("スライドショーで最初の写真を選択してください。"),
                             QStringLiteral("通知"), platform::MB_OK);
        return;
    }
    // Starting again while running takes the new interval.
    m_slideTimer.start(seconds * 1000);
}

void CLeftView::StopSlideshow() {
    m_slideTimer.stop();
}

void CLeftView::SlideTimer() {
    if (!MayBePhoto(GetSelectedPath())) {
        m_slideTimer.stop();
        return;
    }
    // The key a user would press: the tree moves to the next visible item and shows it.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

}  // namespace snapkeep
