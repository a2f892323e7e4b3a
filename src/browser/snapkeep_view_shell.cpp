#include <QListView>

#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "browser/thumbnail_folder_model.h"
#include "platform/browser_control.h"
#include "platform/browser_history.h"
#include "platform/folder_model.h"

namespace snapkeep {
namespace {

// The side of the thumbnails in the grid, in device-independent pixels: the desktop's "normal"
// thumbnail size, so that the thumbnails in the shared cache serve the grid as they are.
constexpr int kThumbnailSize = 128;

}  // namespace

void CSnapkeepView::ConnectShellFolderView() {
    // On a high-density screen the thumbnails are made with as many device pixels as they cover.
    const int size = qRound(kThumbnailSize * devicePixelRatioF());
    m_browser->SetFolderModel(new ThumbnailFolderModel(size, ThumbnailDiskCache()));
    // The item under the double-click was selected by its first click.
    m_browser->InterceptDoubleClicks([this] { platform::PostWindowMessage(this, messages::ToSelf); });
}

QListView* CSnapkeepView::FindShellListView() const {
    if (m_browser->CurrentPageKind() != platform::BrowserControl::PageKind::Folder)
        return nullptr;
    return m_browser->FolderView();
}

QString CSnapkeepView::GetShellSelectionPath() const {
    const QListView* grid = FindShellListView();
    if (grid == nullptr)
        return QString();
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    const QString name = selected.first().data(Qt::DisplayRole).toString();
    // The folder comes from the location shown, with every escape of its URL decoded.
    QString folder = platform::LocalPathOfLocation(m_browser->LocationURL());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + name;
    return path.contains(QLatin1Char('.')) ? path : QString();
}

void CSnapkeepView::OpenShellSelection() {
    const QString path = GetShellSelectionPath();
    CLeftView* tree = App().FolderTree().Get();
    if (path.isEmpty() || tree == nullptr)
        return;
    platform::SendCommand(tree, commands::TreeRefresh);
    tree->SelectPath(path, true);
    tree->setFocus(Qt::OtherFocusReason);
}

void CSnapkeepView::OnWindowMessage(int message, qintptr, qintptr) {
    if (message == messages::ToSelf)
        OpenShellSelection();
}

}  // namespace snapkeep
