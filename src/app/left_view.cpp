#include "app/left_view.h"

#include "app/app_globals.h"

namespace snapkeep {

CLeftView::CLeftView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("CLeftView"));
    setHeaderHidden(true);
    setStyleSheet(QStringLiteral("QTreeView { background: rgb(255, 255, 240); color: rgb(0, 0, 200); }"));
    FolderTree = this;
}

CLeftView::~CLeftView() {
    if (FolderTree == this)
        FolderTree = nullptr;
}

void CLeftView::OnCommand(int id) {
    m_commands.Run(id);
}

void CLeftView::OnInitialUpdate() {
    if (QWidget* frame = window(); frame != this)
        frame->move(0, 0);
}

bool CLeftView::SelectPath(const QString& path, bool) {
    if (path.isEmpty())
        return false;
    m_selectedPath = path;
    return true;
}

void CLeftView::ChangeZoom(double) {}

}  // namespace snapkeep
