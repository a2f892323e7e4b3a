#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;
class QWidget;

// What the pads' windows share: the dropped files, their corner of the screen, their texts.
namespace snapkeep::pads {

// The local files of a drop from the file manager (a list of file URLs), in the drop's order.
std::vector<std::string> DroppedPaths(const QMimeData& data);

// Moves a tool window, before it is shown, so that its frame's right edge lies on the screen's right edge and
// its frame's top at top(window) (the screen the window is on, or the main one). The window
// manager adds the frame a moment after the window is shown: the window is placed again then,
// once, with the frame's real size.
using PlacementTop = std::function<int(const QWidget& window)>;
void PlaceAtRightEdge(QWidget& window, const PlacementTop& top);
// The height of the window's screen.
int ScreenHeight(const QWidget& window);
// The window's height with its frame.
int FrameHeight(const QWidget& window);

// Draws the static texts (labels, group box titles, check box texts) of a window in this colour.
void SetTextColour(QWidget& widget, const QColor& colour);

// Text typed into a number box that is not a number yet, only its start: empty, or a lone sign.
// It is left alone while the user goes on typing, rather than refused at every key.
bool IsUnfinishedNumber(const QString& text);

}  // namespace snapkeep::pads
