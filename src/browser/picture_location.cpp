#include "browser/picture_location.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/photo_page.h"

namespace snapkeep {

bool IsPhotoPagePath(const QString& path) {
    if (!path.contains(u'.'))
        return false;
    static const std::array<QString, 8> kPhotoMarks = {
        QStringLiteral("JPG"), QStringLiteral("jpg"), QStringLiteral("GIF"), QStringLiteral("gif"),
        QStringLiteral("PNG"), QStringLiteral("png"), QStringLiteral("JPE"), QStringLiteral("jpe")};
    return std::any_of(kPhotoMarks.begin(), kPhotoMarks.end(),
                       [&path](const QString& mark) { return path.contains(mark, Qt::CaseSensitive); });
}

QString PhotoPageFor(const QString& path, bool fitMode, const QString& rate) {
    if (!fitMode)
        return platform::PhotoPageLocation(platform::PhotoPageTemplate::Zoom, path, rate);
    // The rotated copies are named "…r.jpg"; the test is on any lower-case r of the whole path.
    const platform::PhotoPageTemplate page = path.contains(u'r', Qt::CaseSensitive)
                                                 ? platform::PhotoPageTemplate::FitHeight
                                                 : platform::PhotoPageTemplate::FitWidth;
    return platform::PhotoPageLocation(page, path);
}

QString SelectionLocation(const QString& path, bool fitMode, const QString& rate) {
    QString escaped = path;
    escaped.replace(u' ', QStringLiteral("%20"));
    return IsPhotoPagePath(escaped) ? PhotoPageFor(escaped, fitMode, rate) : escaped;
}

QString SteppedZoomRate(const QString& rate, double step) {
    // Read as the C library's atof reads: leading white space, an optional sign, then as much of
    // a number as there is.
    const std::string text = rate.toStdString();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start < text.size() && text[start] == '+')
        ++start;
    double value = 0;
    // Not-a-number would survive the limits below; it reads as no number.
    if (std::from_chars(text.data() + start, text.data() + text.size(), value).ec != std::errc() || std::isnan(value))
        value = 0;
    const double zoom = std::clamp(value + step, kSmallestZoom, kLargestZoom);
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), zoom, std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(written.ptr - buffer.data()));
}

}  // namespace snapkeep
