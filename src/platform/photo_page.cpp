/*
 * Builds the three "about:" photo page locations from format templates, reads such a location back
 * into a PhotoPage with the shared HTML tokenizer, and lays the page out as a quirks-mode browser
 * would. Parsing takes the body's bgcolor, tracks open paragraphs, and reads the first img's src
 * and style lengths. Layout then sizes that image by the rules for replaced elements, adds the
 * body and paragraph margins, and settles which scroll bars the pane needs. Unreadable or negative
 * style values leave their property absent.
 */
#include "platform/photo_page.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "platform/html_tokens.h"

namespace snapkeep::platform {
namespace {

// Each body margin, on every side, in quirks mode.
constexpr int kBodyMargin = 8;
// A paragraph's bottom margin.
constexpr int kParagraphMargin = 16;

// The pages as format strings: "%s" takes the image source (and then the zoom), "%%" is "%".
// The doubled style attributes are part of the pages: the first of each pair is the one that counts.
constexpr const char* TemplateFitWidth =
    "about:<html><body bgcolor=#000000><img border=0 src='%s'  style=width:100%%  style=max-height:100%%; "
    "></body></html>";
constexpr const char* TemplateFitHeight =
    "about:<html><body bgcolor=#000000><img border=0 src='%s' style=max-width:100%%  style=height:100%%; "
    "></body></html>";
// Only this page puts the img inside a P, so only its layout adds the paragraph's bottom margin;
// the zoom text goes in as given.
constexpr const char* TemplateZoom =
    "about:<HTML><BODY bgcolor=#000000><P><IMG src='%s' style=zoom:%s; border=0 align=middle ></P></BODY></HTML>";

// "50%" gives {50, percent}; "120px" and "120" give {120, pixels}; negative or unreadable text
// gives nothing, so the property counts as not given.
std::optional<CssLength> ParseLength(QString text) {
    text = text.trimmed().toLower();
    bool ok = false;
    if (text.endsWith(u'%')) {
        const double value = text.chopped(1).trimmed().toDouble(&ok);
        return ok && value >= 0 ? std::optional<CssLength>(CssLength{value, true}) : std::nullopt;
    }
    if (text.endsWith(QStringLiteral("px")))
        text.chop(2);
    const double value = text.trimmed().toDouble(&ok);
    return ok && value >= 0 ? std::optional<CssLength>(CssLength{value, false}) : std::nullopt;
}

// "150%" gives 1.5 and "1.05" gives 1.05.
double ParseZoom(QString text) {
    text = text.trimmed();
    bool ok = false;
    double value = 0;
    if (text.endsWith(u'%'))
        value = text.chopped(1).toDouble(&ok) / 100.0;
    else
        value = text.toDouble(&ok);
    // Zero, negative and unreadable zooms are not applied.
    return ok && value > 0 ? value : 1.0;
}

// A value that Qt cannot read and that lacks a leading '#' is tried again as hex digits with '#'
// put in front; an invalid result leaves the page's background as it was.
QColor ParseColor(const QString& text) {
    QColor color = QColor::fromString(text.trimmed());
    if (!color.isValid() && !text.startsWith(u'#'))
        color = QColor::fromString(QLatin1Char('#') + text.trimmed());
    return color;
}

}  // namespace

// The source is an asprintf argument, not part of the format, so a '%' in a path such as "%20" is
// copied as is.
QString PhotoPageLocation(PhotoPageTemplate page, const QString& imageSource, const QString& zoom) {
    const QByteArray source = imageSource.toUtf8();
    switch (page) {
    case PhotoPageTemplate::FitWidth:
        return QString::asprintf(TemplateFitWidth, source.constData());
    case PhotoPageTemplate::FitHeight:
        return QString::asprintf(TemplateFitHeight, source.constData());
    case PhotoPageTemplate::Zoom:
        return QString::asprintf(TemplateZoom, source.constData(), zoom.toUtf8().constData());
    }
    return QString();
}

// Example: "C:/My%20Photos/a.jpg" decodes to "C:/My Photos/a.jpg"; when only a file literally
// named with "%20" exists, the text as written is kept. "file:" locations are converted by QUrl
// instead.
QString ImagePathFromSource(const QString& source) {
    QString path = source.trimmed();
    if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return QUrl(path).toLocalFile();
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()));
    if (decoded != path && !QFileInfo::exists(decoded) && QFileInfo::exists(path))
        return path;
    return decoded;
}

std::optional<PhotoPage> ParsePhotoPage(const QString& location) {
    if (!location.startsWith(QStringLiteral("about:"), Qt::CaseInsensitive))
        return std::nullopt;
    PhotoPage page;
    bool found = false;
    int paragraphs = 0;
    // mid(6) skips "about:". The paragraph count goes down only while above zero, so a stray </p>
    // never makes it negative.
    for (const HtmlToken& token : TokenizeHtml(QStringView(location).mid(6))) {
        if (token.kind == HtmlToken::Kind::EndTag && token.name == u"p" && paragraphs > 0)
            --paragraphs;
        if (token.kind != HtmlToken::Kind::StartTag)
            continue;
        if (token.name == u"body") {
            const QColor color = ParseColor(AttributeValue(token, u"bgcolor"));
            if (color.isValid())
                page.background = color;
        } else if (token.name == u"p") {
            ++paragraphs;
        } else if (token.name == u"img" && !found) {
            found = true;
            page.imagePath = ImagePathFromSource(AttributeValue(token, u"src"));
            page.inParagraph = paragraphs > 0;
            // In the FitWidth page this yields width 100% and no max-height, since only the first
            // style attribute is read.
            const StyleDeclarations style = ParseStyleDeclarations(AttributeValue(token, u"style"));
            page.width = ParseLength(StyleValue(style, u"width"));
            page.height = ParseLength(StyleValue(style, u"height"));
            page.maxWidth = ParseLength(StyleValue(style, u"max-width"));
            page.maxHeight = ParseLength(StyleValue(style, u"max-height"));
            const QString zoom = StyleValue(style, u"zoom");
            if (!zoom.isEmpty())
                page.zoom = ParseZoom(zoom);
        }
    }
    // A page with a background but no img is not a photo page.
    if (!found)
        return std::nullopt;
    return page;
}

namespace {

// The used size of the image in a containing block of the given width and height, as CSS sizes
// a replaced element: a missing width or height follows from the other by the photo's ratio,
// and max-width / max-height shrink it keeping the ratio unless the other side was given.
QSizeF ImageSize(const PhotoPage& page, QSizeF natural, double containingWidth, double containingHeight) {
    // When the natural size is unknown, the ratio is 1, so a single given side makes a square.
    const bool known = natural.width() > 0 && natural.height() > 0;
    const double ratio = known ? natural.width() / natural.height() : 1.0;
    std::optional<double> width;
    std::optional<double> height;
    if (page.width)
        width = page.width->Resolve(containingWidth);
    if (page.height)
        height = page.height->Resolve(containingHeight);
    if (!width && !height) {
        width = natural.width();
        height = natural.height();
    } else if (!width) {
        // Example: a 4000x3000 photo with height 600 gets width 600 × 4000/3000 = 800.
        width = *height * ratio;
    } else if (!height) {
        height = *width / ratio;
    }
    double w = *width;
    double h = *height;
    const double maxWidth = page.maxWidth ? page.maxWidth->Resolve(containingWidth) : INFINITY;
    const double maxHeight = page.maxHeight ? page.maxHeight->Resolve(containingHeight) : INFINITY;
    // Example for FitHeight, whose width and height both fall back to the natural 4000x3000: a
    // max-width of 784 gives w 784 and h min(588, 3000) = 588. The min never lets clamping make a
    // side larger.
    if (w > maxWidth) {
        const bool keepRatio = !page.height;
        w = maxWidth;
        if (keepRatio)
            h = std::min(w / ratio, h);
    }
    if (h > maxHeight) {
        const bool keepRatio = !page.width;
        h = maxHeight;
        if (keepRatio)
            w = std::min(h * ratio, w);
    }
    // Zoom applies after clamping, so a zoomed photo can exceed max-width and max-height.
    return QSizeF(w * page.zoom, h * page.zoom);
}

}  // namespace

PhotoLayout LayoutPhotoPage(const PhotoPage& page, QSize natural, QSize pane, int scrollBarExtent) {
    PhotoLayout layout;
    const QSizeF naturalSize = natural.isValid() ? QSizeF(natural) : QSizeF(0, 0);
    // The paragraph's bottom margin and the body's margin adjoin and collapse to the larger, 16.
    const int marginBelow = page.inParagraph ? std::max(kParagraphMargin, kBodyMargin) : kBodyMargin;
    bool vertical = false;
    bool horizontal = false;
    QSize image;
    QSize content;
    const auto place = [&] {
        const int viewportWidth = std::max(0, pane.width() - (vertical ? scrollBarExtent : 0));
        const int viewportHeight = std::max(0, pane.height() - (horizontal ? scrollBarExtent : 0));
        // Widths resolve against the viewport less both body margins.
        const double containingWidth = std::max(0, viewportWidth - 2 * kBodyMargin);
        // Percentage heights look through the auto-height body to the viewport in quirks mode.
        const QSizeF size = natural.isValid() ? ImageSize(page, naturalSize, containingWidth, viewportHeight)
                                              : QSizeF(0, 0);
        image = QSize(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
        content = QSize(kBodyMargin + image.width() + kBodyMargin, kBodyMargin + image.height() + marginBelow);
        // The pair is (horizontal needed, vertical needed), the order the loop unpacks.
        return std::pair(content.width() > viewportWidth, content.height() > viewportHeight);
    };
    // A scroll bar takes room from the page, which may then need the other one: settle in turns.
    // A bar once shown stays, as in a browser, so this cannot swing back and forth.
    for (int pass = 0; pass < 3; ++pass) {
        // Example: a 4000x3000 photo at width 100% in an 800x600 pane with 17-pixel bars. The
        // first pass gives a 784x588 image on a page 604 high, so the vertical bar is taken. In
        // the 783-wide viewport the image becomes 767x575 and the page fits, yet the bar stays.
        const auto [needHorizontal, needVertical] = place();
        if (needVertical == vertical && needHorizontal == horizontal)
            break;
        vertical = vertical || needVertical;
        horizontal = horizontal || needHorizontal;
        // The last pass places once more, so the image and page sizes match the final bars.
        if (pass == 2)
            place();
    }
    layout.verticalScrollBar = vertical;
    layout.horizontalScrollBar = horizontal;
    layout.viewportSize = QSize(std::max(0, pane.width() - (vertical ? scrollBarExtent : 0)),
                                std::max(0, pane.height() - (horizontal ? scrollBarExtent : 0)));
    layout.imageRect = QRect(QPoint(kBodyMargin, kBodyMargin), image);
    // The page is at least the viewport, so the scroll ranges taken from it never go negative.
    layout.pageSize = content.expandedTo(layout.viewportSize);
    return layout;
}

}  // namespace snapkeep::platform
