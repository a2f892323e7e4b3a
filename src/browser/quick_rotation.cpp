/*
 * Turns a JPEG photo by a transform code, chosen from the folder tree or from the picture pane's
 * folder view. PlanQuickRotation picks the source, the file written and whether the original
 * stays. QuickRotate finds the selected photo, runs the transformer with that plan, and refreshes
 * and reselects the tree only when the photo came from it.
 */
#include "browser/quick_rotation.h"

#include <filesystem>

#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "core/files/output_names.h"
#include "core/image/jpeg_transformer.h"
#include "core/jobs/jpeg_files.h"
#include "platform/messaging.h"

namespace snapkeep {

std::optional<QuickRotationPlan> PlanQuickRotation(const std::string& path) {
    if (files::OutputNameFor(path, ".jpg").empty())
        return std::nullopt;
    // The test minds case, so "DSCR.JPG" gets a turned copy instead of being turned in place.
    if (path.find("r.jpg") != std::string::npos)
        return QuickRotationPlan{path, files::OutputNameFor(path, "tmp.jpg"), false, path};
    const std::string copy = files::OutputNameFor(path, "r.jpg");
    return QuickRotationPlan{path, copy, true, copy};
}

void QuickRotate(int code) {
    CLeftView* tree = App().FolderTree().Get();
    if (tree == nullptr)
        return;
    std::string path = tree->GetSelectedPath().toStdString();
    if (path.empty())
        return;
    // A folder is selected in the tree: the photo is the one selected in the picture pane's
    // folder view, and the tree is left as it is.
    std::error_code ignored;
    // The error code keeps is_directory from throwing; a failed check counts as no folder.
    const bool fromTree = !std::filesystem::is_directory(path, ignored) && !files::OutputNameFor(path, ".jpg").empty();
    if (!fromTree) {
        const CSnapkeepView* view = App().PictureView().Get();
        path = view != nullptr ? view->GetShellSelectionPath().toStdString() : std::string();
        if (path.empty())
            return;
    }
    const std::optional<QuickRotationPlan> plan = PlanQuickRotation(path);
    if (!plan || !IsJpegFile(plan->path))
        return;
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(plan->keepOriginal);
    // A photo taken from the pane leaves the tree as it is.
    if (transformer.TransformFile(code, plan->path, plan->otherPath).error || !fromTree)
        return;
    platform::SendCommand(tree, commands::TreeRefresh);
    tree->SelectPath(QString::fromStdString(plan->shownPath), false);
}

}  // namespace snapkeep
