#include "app/snapkeep_view.h"

#include <QPalette>

#include "app/app_globals.h"
#include "app/save_folder_check.h"

namespace snapkeep {

CSnapkeepView::CSnapkeepView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CSnapkeepView"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);
    PictureView = this;
}

CSnapkeepView::~CSnapkeepView() {
    if (PictureView == this)
        PictureView = nullptr;
}

void CSnapkeepView::OnCommand(int id) {
    m_commands.Run(id);
}

void CSnapkeepView::OnInitialUpdate() {
    CheckSaveFolder(this);
}

void CSnapkeepView::Navigate(const QString& location) {
    m_location = location;
}

}  // namespace snapkeep
