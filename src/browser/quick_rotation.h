#pragma once

#include <optional>
#include <string>

#include <QString>

namespace snapkeep {

// How quick rotation turns one photo: a turned copy NAMEr.jpg of a photo, or, for a name that
// holds "r.jpg" (a copy an earlier turn made, or any name such as color.jpg), the photo itself
// in place through NAMEtmp.jpg.
struct QuickRotationPlan {
    std::string path;
    std::string otherPath;
    bool keepOriginal = true;
    // The file the browser shows afterwards: the copy, or the photo turned in place.
    std::string shownPath;
};

// None when the path's file name has no extension to replace.
std::optional<QuickRotationPlan> PlanQuickRotation(const std::string& path);

// Commands "左回転" (code TransformRotate270) and "右回転" (TransformRotate90): turns the photo
// selected in the folder tree, then refreshes the tree and selects what was written; with a folder
// selected there, turns the photo selected in the picture pane's folder view instead. Does
// nothing when no JPEG photo is selected.
void QuickRotate(int code);

}  // namespace snapkeep
