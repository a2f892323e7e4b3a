#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPixmap>

#include "platform/photo_page.h"

namespace snapkeep::platform {

// Shows a photo page: the photo drawn where the page layout puts it, on the page's background,
// scrolled with scroll bars only when the page is larger than the pane.
class PhotoPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PhotoPageView(QWidget* parent = nullptr);

    // A page whose photo is still being read shows its background only.
    void SetPage(const PhotoPage& page, const QImage& photo);
    void Clear();
    const PhotoLayout& Layout() const { return m_layout; }
    const PhotoPage& Page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();

    PhotoPage m_page;
    QImage m_photo;
    QPixmap m_scaled;  // the photo at its drawn size, made when the size changes
    PhotoLayout m_layout;
    bool m_hasPage = false;
};

}  // namespace snapkeep::platform
