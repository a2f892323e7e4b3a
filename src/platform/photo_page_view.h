#pragma once

#include <QAbstractScrollArea>
#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>

#include "platform/photo_page.h"

namespace snapkeep::platform {

// A photo read for a pane: the picture, upright, perhaps smaller than the photo, and the
// photo's whole upright size, by which the page is laid out.
struct ShownPhoto {
    QImage image;    // null when the photo could not be read
    QSize natural;   // invalid when the photo could not be read
};

// Reads the page's photo at the scale its layout in a pane of the given size needs: a JPEG at the
// smallest of the decoder's scales that still covers the size it is drawn at (in device pixels),
// any other image whole. Both are turned upright as their EXIF orientation says. Safe on any thread.
ShownPhoto ReadPhotoForPane(const PhotoPage& page, QSize pane, int scrollBarExtent, qreal devicePixelRatio);

// Shows a photo page: the photo drawn where the page layout puts it, on the page's background,
// scrolled with scroll bars only when the page is larger than the pane. The photo is read on a
// worker; when the pane grows beyond what the picture read covers, it is read again, sharper.
class PhotoPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PhotoPageView(QWidget* parent = nullptr);
    ~PhotoPageView() override;

    // Shows the page at once on its background and starts reading its photo; PhotoLoaded follows.
    void LoadPage(const PhotoPage& page);
    void Clear();
    const PhotoLayout& Layout() const { return m_layout; }
    const PhotoPage& Page() const { return m_page; }
    // The picture drawn (smaller than the photo when a scale sufficed).
    const QImage& ShownImage() const { return m_photo; }

signals:
    // The page's photo is in place, or could not be read; once per LoadPage.
    void PhotoLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartRead();
    void FinishRead();
    void Relayout();
    int ScrollBarExtent() const;
    // Whether the picture read is smaller than the photo and than what the layout draws.
    bool NeedsSharperPhoto() const;

    PhotoPage m_page;
    QImage m_photo;
    QSize m_natural;
    QPixmap m_scaled;  // the photo at its drawn size, made when the size changes
    PhotoLayout m_layout;
    bool m_hasPage = false;
    bool m_announced = false;  // PhotoLoaded was emitted for this page
    quint64 m_pageGeneration = 0;  // counts the pages shown, so a read for a page left is dropped
    struct Read {
        quint64 pageGeneration = 0;
        ShownPhoto photo;
    };
    QFutureWatcher<Read> m_reader;
    bool m_reading = false;
};

}  // namespace snapkeep::platform
