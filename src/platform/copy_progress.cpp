/*
 * Draws a copy's progress in a box-framed bar found on a page by its control number.
 * DrawCopyProgress stores done and total in the bar and repaints it at once. paintEvent fills the
 * whole bar with white text on the bar colour, then repaints the finished left part in the
 * inverted colours, clipped to that width, so the text changes colour where the progress edge
 * crosses it.
 */
#include "platform/copy_progress.h"

#include <QPainter>

#include "platform/control_name.h"

namespace snapkeep {
namespace {

const QColor kBarColor(0, 0, 192);
const QColor kTextColor(255, 255, 255);

QColor Inverted(const QColor& colour) { return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()); }

}  // namespace

CCopyProgressBar::CCopyProgressBar(QWidget* parent) : QFrame(parent) {
    setObjectName(platform::ControlName(kCopyProgressBar));
    setFrameShape(QFrame::Box);
}

void CCopyProgressBar::SetProgress(int done, int total) {
    m_done = done;
    m_total = total;
}

// 3 of 8 done gives 300 / 8 = 37, shown as " 37 ％"; the product is taken in long long so that
// large counts cannot overflow int.
QString CCopyProgressBar::Text() const {
    if (m_total <= 0)
        return {};
    // The space flag: a blank where a sign would stand, within a width of three.
    return QString::asprintf("% 3d ％", static_cast<int>(static_cast<long long>(m_done) * 100 / m_total));
}

void CCopyProgressBar::paintEvent(QPaintEvent* event) {
    // Until a total is set, the bar paints as a plain empty frame.
    if (m_total <= 0) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect bar = rect();
    // The text stands half the bar's width from the page's left edge, 5 pixels below the bar's top.
    const QPoint textOrigin(width() / 2 - x(), 5);
    const auto drawBar = [&](const QColor& fill, const QColor& text) {
        painter.fillRect(bar, fill);
        painter.setPen(text);
        painter.drawText(QRect(textOrigin, bar.bottomRight()), Qt::AlignLeft | Qt::AlignTop, Text());
    };
    painter.setClipRect(bar);
    drawBar(kBarColor, kTextColor);
    // 3 of 8 on a 200-pixel bar gives 75 pixels in inverted colours.
    const int finished = static_cast<int>(static_cast<long long>(bar.width()) * m_done / m_total);
    painter.setClipRect(QRect(bar.left(), bar.top(), finished, bar.height()));
    drawBar(Inverted(kBarColor), Inverted(kTextColor));
}

void DrawCopyProgress(QWidget* page, int done, int total) {
    if (total <= 0 || page == nullptr)
        return;
    auto* bar = page->findChild<CCopyProgressBar*>(platform::ControlName(kCopyProgressBar));
    if (bar == nullptr)
        return;
    bar->SetProgress(done, total);
    // repaint paints immediately, unlike update, which waits for the event loop.
    bar->repaint();
}

}  // namespace snapkeep
