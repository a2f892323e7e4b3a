/*
 * Fits a 24-bit picture into the retouch preview. PreviewPlacement computes the fitted rectangle
 * and ScaledPreview makes an upright image of that size. PreviewFrame scales once in SetPicture,
 * so painting only draws the stored image.
 */
#include "pads/brushwork_preview.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/image/dib24.h"

namespace snapkeep::pads {

QRect PreviewPlacement(QSize picture, const QRect& target) {
    if (picture.isEmpty() || target.isEmpty())
        return {};
    // Example: 400×300 into 200×200 gives scale 0.5, so 200×150 at the top left; 300×600 gives
    // 1/3, so 100×200 shifted 50 across.
    const double scale = std::min(static_cast<double>(target.width()) / picture.width(),
                                  static_cast<double>(target.height()) / picture.height());
    // At least 1, so a very thin picture still gets a drawable size.
    const int width = std::max(1, static_cast<int>(std::lround(picture.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(picture.height() * scale)));
    return QRect(target.x() + (target.width() - width) / 2, target.y(), width, height);
}

QImage ScaledPreview(const Dib24& picture, QSize size) {
    if (picture.Empty() || size.isEmpty())
        return {};
    const QImage bottomUp(picture.Bits(), picture.Width(), picture.Height(), static_cast<qsizetype>(picture.Stride()),
                          QImage::Format_BGR888);
    // Flipped vertically because the rows are stored bottom-up.
    return bottomUp.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).mirrored(false, true);
}

PreviewFrame::PreviewFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
}

void PreviewFrame::SetPicture(const Dib24& picture) {
    m_pictureSize = picture.Empty() ? QSize() : QSize(picture.Width(), picture.Height());
    m_shown = ScaledPreview(picture, PreviewPlacement(m_pictureSize, contentsRect()).size());
    update();
}

void PreviewFrame::paintEvent(QPaintEvent* event) {
    // The base draws the box first; with no picture only the box shows.
    QFrame::paintEvent(event);
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    const QRect target = contentsRect();
    painter.fillRect(target, palette().color(QPalette::Button));
    painter.drawImage(PreviewPlacement(m_pictureSize, target), m_shown);
}

}  // namespace snapkeep::pads
