// Until the picture view's part of the tree is in this branch, the tree's tests link against
// these, which show nothing.
#include "browser/left_view.h"

namespace snapkeep {

void CLeftView::ShowSelection() {}
void CLeftView::ChangeZoom(double) {}

}  // namespace snapkeep
