#pragma once

#include <QWidget>

namespace snapkeep {

namespace platform {
class HtmlDialogHost;
}

// The strip of six coloured task buttons along the bottom of the main window. The buttons come
// from the work bar page in the resources; a click posts the button's command to the main frame,
// exactly as the menu would.
class CWorkBar : public QWidget {
    Q_OBJECT
public:
    explicit CWorkBar(QWidget* parent = nullptr);

    // Loads the page and connects its buttons to frame; false when the page cannot be read.
    bool Create(QObject* frame);

    platform::HtmlDialogHost* Host() const { return m_host; }

private:
    platform::HtmlDialogHost* m_host = nullptr;
};

struct WorkBarButton {
    const char* elementId;
    int command;
};

// The page's buttons and the commands they post, in the order of the page.
inline constexpr WorkBarButton kWorkBarButtons[] = {
    {"Button1", 32775},  // 写真の取込: import wizard
    {"Button2", 32776},  // 写真の整理: duplicate check
    {"Button3", 32819},  // 写真のレタッチ: retouch window
    {"Button4", 32786},  // 写真の縮小: shrink pad
    {"Button5", 32788},  // Exif表示: EXIF information window
    {"Button6", 32807},  // 写真の回転: rotate pad
};

}  // namespace snapkeep
