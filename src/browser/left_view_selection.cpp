// The folder tree's side of the picture pane: what the pane shows for the selection, and the zoom.
#include <QFileInfo>

#include "app/app_settings.h"
#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "browser/picture_location.h"
#include "browser/snapkeep_view.h"

namespace snapkeep {
namespace {

bool FitMode() {
    return Settings().PicWindow != 0;
}

QString RateText() {
    return QString::fromStdString(Settings().Rate);
}

}  // namespace

void CLeftView::ShowSelection() {
    CSnapkeepView* view = App().PictureView().Get();
    if (view == nullptr)
        return;
    view->Navigate(SelectionLocation(GetSelectedPath(), FitMode(), RateText()));
}

void CLeftView::ChangeZoom(double step) {
    const QString path = GetSelectedPath();
    // A folder has no zoom, and nothing at all happens without a readable file selected.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return;
    const QString rate = SteppedZoomRate(RateText(), step);
    Settings().Rate = rate.toStdString();
    // Any selected file goes into the page as it is: no photo test, spaces kept.
    if (CSnapkeepView* view = App().PictureView().Get())
        view->Navigate(PhotoPageFor(path, FitMode(), rate));
    App().ShowZoomRate(rate);
}

}  // namespace snapkeep
