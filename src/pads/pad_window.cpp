/*
 * Helpers shared by the pads' windows: reading dropped file paths, placing a window against the
 * screen's right edge, and setting text colours. Placement runs twice when needed. It runs at once
 * from the window's size without a frame, then again through a one-shot event filter once the
 * window manager has added the frame.
 */
#include "pads/pad_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace snapkeep::pads {
namespace {

QRect ScreenOf(const QWidget& window) {
    // Falls back to the primary screen, and then to a fixed 1024×768 area when no screen is known.
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void Place(QWidget& window, const PlacementTop& top) {
    const QRect screen = ScreenOf(window);
    // On a 1920-wide screen at x 0 with a 200-pixel-wide frame, x becomes 1720, so the frame's
    // right edge meets the screen's right edge.
    window.move(screen.x() + screen.width() - window.frameGeometry().width(), screen.y() + top(window));
}

// Places the window again as soon as it has a frame, then goes.
class PlaceWhenFramed : public QObject {
public:
    // Parented to the window, so it is destroyed with the window if the frame never arrives.
    PlaceWhenFramed(QWidget& window, PlacementTop top) : QObject(&window), m_window(window), m_top(std::move(top)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            m_window.frameGeometry() != m_window.geometry()) {
            m_window.removeEventFilter(this);
            Place(m_window, m_top);
            deleteLater();
        }
        // Returning false lets every event reach the window as usual; the filter only watches.
        return false;
    }

private:
    QWidget& m_window;
    PlacementTop m_top;
};

}  // namespace

std::vector<std::string> DroppedPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

void PlaceAtRightEdge(QWidget& window, const PlacementTop& top) {
    Place(window, top);
    // Equal geometries mean there is no frame yet, so a watcher waits to place the window again
    // once there is one.
    if (window.frameGeometry() == window.geometry())
        new PlaceWhenFramed(window, top);
}

int ScreenHeight(const QWidget& window) {
    return ScreenOf(window).height();
}

int FrameHeight(const QWidget& window) {
    return window.frameGeometry().height();
}

bool IsUnfinishedNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // " - " trims to "-" and counts as unfinished; "-5" does not.
    return trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+");
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    // WindowText colours labels and group box titles, and ButtonText colours the texts of check
    // boxes.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

}  // namespace snapkeep::pads
