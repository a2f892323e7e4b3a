#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The small "about:" pages that show one photo, and where a standards browser puts the photo on
// them. The pages carry no doctype, so they are laid out in quirks mode: the body has margins of
// 8 pixels, a paragraph that opens the body has no top margin but keeps its bottom margin of
// 16 pixels, and a line that holds only the image is exactly as high as the image.
namespace snapkeep::platform {

// A CSS length: pixels or a percentage of the containing block.
struct CssLength {
    double value = 0;
    bool percent = false;
    double Resolve(double containing) const { return percent ? containing * value / 100.0 : value; }
};

struct PhotoPage {
    QString imagePath;  // the img's src as a local path ("%20" and the like decoded)
    QColor background = Qt::white;
    // From the img's style attribute; when an element carries several, the first one counts.
    std::optional<CssLength> width;
    std::optional<CssLength> height;
    std::optional<CssLength> maxWidth;
    std::optional<CssLength> maxHeight;
    double zoom = 1.0;
    bool inParagraph = false;  // the img sits in a <p>
};

// The three photo pages: the photo on black, fitted by the width or by the height of the pane,
// or magnified by a zoom factor.
enum class PhotoPageTemplate { FitWidth, FitHeight, Zoom };

// The "about:" location of a photo page. The image source goes into the page exactly as given
// (a path, in which the caller may have written spaces as "%20"); zoom is the factor as text
// ("1.05"), used by the Zoom page only. Nothing is escaped.
QString PhotoPageLocation(PhotoPageTemplate page, const QString& imageSource, const QString& zoom = {});

// The photo page held in an "about:" location; nothing when the location is not an "about:" page
// with an image.
std::optional<PhotoPage> ParsePhotoPage(const QString& location);

// The local path an img src (or a location) names: a file URL or a plain path, with percent
// escapes decoded; when the decoded path does not exist but the text as written does, the text
// as written.
QString ImagePathFromSource(const QString& source);

struct PhotoLayout {
    QRect imageRect;         // where the photo is drawn, in page coordinates
    QSize pageSize;          // the scrollable page, at least the viewport
    QSize viewportSize;      // the pane less the scroll bars shown
    bool horizontalScrollBar = false;
    bool verticalScrollBar = false;
};

// Lays the page out in a pane of the given size, for a photo of the given natural size (an
// invalid size when the photo could not be read), with scroll bars of the given thickness shown
// only where the page does not fit.
PhotoLayout LayoutPhotoPage(const PhotoPage& page, QSize natural, QSize pane, int scrollBarExtent);

}  // namespace snapkeep::platform
