#pragma once

#include <QString>

// What the picture pane is sent to for a selected path, and the zoom factor's arithmetic. Pure
// text work, so the rules can be checked without windows.
namespace snapkeep {

// Whether the selection is shown as a photo page: the path holds a period and one of "JPG",
// "jpg", "GIF", "gif", "PNG", "png", "JPE", "jpe". The test is on the whole path and minds case,
// so a folder named "x.jpg" counts and "IMG.Jpg" does not.
bool IsPhotoPagePath(const QString& path);

// The photo page of path, exactly as given: fitted (fitMode) by the height when the path holds a
// lower-case "r" anywhere, else by the width; otherwise zoomed by the factor text rate.
QString PhotoPageFor(const QString& path, bool fitMode, const QString& rate);

// Where the pane goes for a selected path: every space written "%20", then the photo page when
// the path passes the photo test, else the path itself (also when it is empty).
QString SelectionLocation(const QString& path, bool fitMode, const QString& rate);

// The zoom factor text after a step: the number the text starts with (0 when it is no number),
// plus step, kept within 0.2 and 5.0 and written with two decimals ("1.05"). Independent of the
// process's locale.
QString SteppedZoomRate(const QString& rate, double step);

inline constexpr double kSmallestZoom = 0.2;
inline constexpr double kLargestZoom = 5.0;

}  // namespace snapkeep
