#include "platform/photo_page_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace snapkeep::platform {
namespace {

// Pixels of the largest scaled copy kept for drawing (a photo zoomed beyond is scaled as drawn).
constexpr qint64 kLargestScaledCopy = 4096 * 4096;

}  // namespace

PhotoPageView::PhotoPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PhotoPageView::SetPage(const PhotoPage& page, const QImage& photo) {
    m_page = page;
    m_photo = photo;
    m_scaled = QPixmap();
    m_hasPage = true;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Relayout();
}

void PhotoPageView::Clear() {
    m_hasPage = false;
    m_photo = QImage();
    m_scaled = QPixmap();
    m_layout = PhotoLayout();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

void PhotoPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void PhotoPageView::Relayout() {
    if (!m_hasPage)
        return;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The whole widget is the pane: the layout decides which scroll bars it needs.
    m_layout = LayoutPhotoPage(m_page, m_photo.isNull() ? QSize() : m_photo.size(), size(), extent);
    setHorizontalScrollBarPolicy(m_layout.horizontalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_layout.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setRange(0, m_layout.pageSize.width() - m_layout.viewportSize.width());
    horizontalScrollBar()->setPageStep(m_layout.viewportSize.width());
    horizontalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setRange(0, m_layout.pageSize.height() - m_layout.viewportSize.height());
    verticalScrollBar()->setPageStep(m_layout.viewportSize.height());
    verticalScrollBar()->setSingleStep(40);
    const QSize drawn = m_layout.imageRect.size();
    const bool small = static_cast<qint64>(drawn.width()) * drawn.height() <= kLargestScaledCopy;
    if (m_photo.isNull() || drawn.isEmpty() || !small)
        m_scaled = QPixmap();
    else if (m_scaled.size() != drawn)
        m_scaled = QPixmap::fromImage(m_photo.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    viewport()->update();
}

void PhotoPageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_hasPage ? m_page.background : palette().color(QPalette::Base));
    if (!m_hasPage || m_photo.isNull() || m_layout.imageRect.isEmpty())
        return;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect target = m_layout.imageRect.translated(-scroll);
    if (!m_scaled.isNull()) {
        painter.drawPixmap(target.topLeft(), m_scaled);
    } else {
        // Too large to keep scaled: scale just the visible part from the photo.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(viewport()->rect());
        painter.drawImage(target, m_photo);
    }
}

}  // namespace snapkeep::platform
