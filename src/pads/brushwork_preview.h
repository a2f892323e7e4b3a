#pragma once

#include <QFrame>
#include <QImage>
#include <QRect>
#include <QSize>

namespace snapkeep {

class Dib24;

namespace pads {

// Where a picture of `picture` size is drawn in `target`: scaled by the smaller of the two
// ratios, centred across and aligned to the top.
QRect PreviewPlacement(QSize picture, const QRect& target);

// The picture (bottom-up blue-green-red rows) scaled smoothly to `size`, the right way up.
QImage ScaledPreview(const Dib24& picture, QSize size);

// The retouch window's preview frame: the work picture fitted into it on the button-face colour.
class PreviewFrame : public QFrame {
public:
    explicit PreviewFrame(QWidget* parent = nullptr);

    // Scales the picture for the frame now, so painting only copies it; an empty picture shows
    // nothing.
    void SetPicture(const Dib24& picture);
    const QImage& Shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_shown;
    QSize m_pictureSize;
};

}  // namespace pads
}  // namespace snapkeep
