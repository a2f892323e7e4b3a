/*
 * Wraps a browser control as the picture pane, filling the pane edge to edge, and registers the
 * view as the application's picture view for its lifetime. Navigation calls go straight to the
 * browser control, and commands run through the handler table filled in the constructor.
 */
#include "browser/snapkeep_view.h"

#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/save_folder_check.h"
#include "app/snapkeep_app.h"
#include "platform/browser_control.h"

namespace snapkeep {

CSnapkeepView::CSnapkeepView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CSnapkeepView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new platform::BrowserControl(this);
    layout->addWidget(m_browser);
    ConnectShellFolderView();
    setFocusPolicy(Qt::StrongFocus);
    // A request without history in that direction is ignored.
    m_commands.Set(commands::Back, [this] { m_browser->GoBack(); });
    m_commands.Set(commands::Forward, [this] { m_browser->GoForward(); });
    // Registered last, once the browser and commands exist; the destructor undoes this
    // registration.
    App().PictureView().Set(this);
}

CSnapkeepView::~CSnapkeepView() {
    App().PictureView().Forget(this);
}

void CSnapkeepView::OnCommand(int id) {
    m_commands.Run(id);
}

void CSnapkeepView::OnInitialUpdate() {
    CheckSaveFolder(this);
}

void CSnapkeepView::Navigate(const QString& location) {
    m_browser->Navigate(location);
}

void CSnapkeepView::ShowPhotoFitted(const QString& path) {
    // Chosen as PhotoPageFor chooses, by any lower-case r, since contains minds case by default.
    const platform::PhotoPageTemplate page =
        path.contains(u'r') ? platform::PhotoPageTemplate::FitHeight : platform::PhotoPageTemplate::FitWidth;
    m_browser->NavigateToPhoto(page, path);
}

void CSnapkeepView::ShowPhotoZoomed(const QString& path, const QString& zoom) {
    m_browser->NavigateToPhoto(platform::PhotoPageTemplate::Zoom, path, zoom);
}

QString CSnapkeepView::Location() const {
    return m_browser->Location();
}

}  // namespace snapkeep
