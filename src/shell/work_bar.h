#pragma once

#include <QWidget>

#include "app/command_ids.h"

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
    {"Button1", commands::ImportPhotos},    // 写真の取込
    {"Button2", commands::DuplicateCheck},  // 写真の整理: the duplicate check, not the organize wizard
    {"Button3", commands::RetouchPad},      // 写真のレタッチ
    {"Button4", commands::ShrinkPad},       // 写真の縮小
    {"Button5", commands::ExifInfo},        // Exif表示
    {"Button6", commands::RotatePad},       // 写真の回転
};

}  // namespace snapkeep
