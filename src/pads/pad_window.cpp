#include "pads/pad_window.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace snapkeep::pads {
namespace {

QRect ScreenOf(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

std::vector<std::string> DroppedPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

void PlaceAtRightEdge(QWidget& window, int top) {
    const QRect screen = ScreenOf(window);
    window.move(screen.x() + screen.width() - window.frameGeometry().width(), screen.y() + top);
}

int ScreenHeight(const QWidget& window) {
    return ScreenOf(window).height();
}

int FrameHeight(const QWidget& window) {
    return window.frameGeometry().height();
}

bool IsUnfinishedNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+");
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

}  // namespace snapkeep::pads
