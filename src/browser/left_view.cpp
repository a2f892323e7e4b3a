#include "browser/left_view.h"

#include "app/snapkeep_app.h"

namespace snapkeep {

CLeftView::CLeftView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("CLeftView"));
    setHeaderHidden(true);
    setStyleSheet(QStringLiteral("QTreeView { background: rgb(255, 255, 240); color: rgb(0, 0, 200); }"));
    App().FolderTree().Set(this);
}

CLeftView::~CLeftView() {
    App().FolderTree().Forget(this);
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
    App().SetSelectedPath(path);
    return true;
}

void CLeftView::ChangeZoom(double) {}

}  // namespace snapkeep
