#include "platform/photo_page_view.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "core/image/image_error.h"
#include "core/image/photo_decode.h"

namespace snapkeep::platform {
namespace {

// Pixels of the largest scaled copy kept for drawing (a photo zoomed beyond is scaled as drawn).
constexpr qint64 kLargestScaledCopy = 4096 * 4096;

QImage ImageOf(const Dib24& bitmap) {
    // The bitmap's rows run bottom-up; the copy made by mirroring runs top-down, as QImage does.
    const QImage bottomUp(bitmap.Bits(), bitmap.Width(), bitmap.Height(), static_cast<qsizetype>(bitmap.Stride()),
                          QImage::Format_BGR888);
    return bottomUp.mirrored(false, true);
}

QSize DrawnSize(const PhotoPage& page, QSize natural, QSize pane, int scrollBarExtent, qreal devicePixelRatio) {
    const QSize drawn = LayoutPhotoPage(page, natural, pane, scrollBarExtent).imageRect.size();
    return QSize(static_cast<int>(std::ceil(drawn.width() * devicePixelRatio)),
                 static_cast<int>(std::ceil(drawn.height() * devicePixelRatio)));
}

}  // namespace

ShownPhoto ReadPhotoForPane(const PhotoPage& page, QSize pane, int scrollBarExtent, qreal devicePixelRatio) {
    DecodedPhoto decoded;
    const std::error_code error = DecodePhotoForShowing(
        QFile::encodeName(page.imagePath).toStdString(),
        [&](int fullWidth, int fullHeight) {
            const QSize drawn = DrawnSize(page, QSize(fullWidth, fullHeight), pane, scrollBarExtent, devicePixelRatio);
            return ShownSize{drawn.width(), drawn.height()};
        },
        decoded);
    // A damaged photo is shown as far as it could be decoded, as a browser shows it.
    if (!decoded.bitmap.Empty() && (!error || error == ImageError::Damaged))
        return {ImageOf(decoded.bitmap), QSize(decoded.fullWidth, decoded.fullHeight)};
    // Not a JPEG (or not one the decoder takes): the image readers of Qt read it whole.
    QImageReader reader(page.imagePath);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize natural = image.size();
    return {std::move(image), natural};
}

PhotoPageView::PhotoPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(&m_reader, &QFutureWatcher<Read>::finished, this, &PhotoPageView::FinishRead);
}

PhotoPageView::~PhotoPageView() {
    m_reader.disconnect(this);
}

void PhotoPageView::LoadPage(const PhotoPage& page) {
    ++m_pageGeneration;
    m_page = page;
    m_photo = QImage();
    m_natural = QSize();
    m_scaled = QPixmap();
    m_hasPage = true;
    m_announced = false;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Relayout();
    StartRead();
}

void PhotoPageView::Clear() {
    ++m_pageGeneration;
    m_hasPage = false;
    m_photo = QImage();
    m_natural = QSize();
    m_scaled = QPixmap();
    m_layout = PhotoLayout();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

int PhotoPageView::ScrollBarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void PhotoPageView::StartRead() {
    const quint64 generation = m_pageGeneration;
    const PhotoPage page = m_page;
    const QSize pane = size();
    const int extent = ScrollBarExtent();
    const qreal ratio = devicePixelRatioF();
    m_reading = true;
    m_reader.setFuture(QtConcurrent::run([generation, page, pane, extent, ratio] {
        return Read{generation, ReadPhotoForPane(page, pane, extent, ratio)};
    }));
}

void PhotoPageView::FinishRead() {
    m_reading = false;
    Read read = m_reader.result();
    // A photo read for a page left meanwhile is dropped.
    if (read.pageGeneration != m_pageGeneration)
        return;
    m_photo = std::move(read.photo.image);
    m_natural = read.photo.natural;
    m_scaled = QPixmap();
    Relayout();
    if (!m_announced) {
        m_announced = true;
        emit PhotoLoaded();
    }
    // The pane grew while the photo was read.
    if (NeedsSharperPhoto())
        StartRead();
}

bool PhotoPageView::NeedsSharperPhoto() const {
    if (m_photo.isNull() || m_photo.size() == m_natural)
        return false;
    const qreal ratio = devicePixelRatioF();
    const QSize drawn = m_layout.imageRect.size();
    return m_photo.width() < std::ceil(drawn.width() * ratio) || m_photo.height() < std::ceil(drawn.height() * ratio);
}

void PhotoPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
    // The pane grew beyond what was read: read again at a scale that covers it.
    if (m_hasPage && !m_reading && NeedsSharperPhoto())
        StartRead();
}

void PhotoPageView::Relayout() {
    if (!m_hasPage)
        return;
    // The whole widget is the pane: the layout decides which scroll bars it needs.
    m_layout = LayoutPhotoPage(m_page, m_photo.isNull() ? QSize() : m_natural, size(), ScrollBarExtent());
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
        m_scaled = QPixmap::fromImage(
            m_photo.size() == drawn ? m_photo : m_photo.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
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
