/*
 * Asks the view manager's shell to lay out the option bar from a fixed id list, whose order is the
 * order of the fields; without a view manager it requests no layout.
 */
#include "view/CImageToolStretchRotate.h"

#include <vector>

#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"

namespace {

// Width (label 188, edit 181, up-down 189), height (182, 183, 190), angle
// (184, 185, 191), "線形補間" 194 and "縦横比を保持" 195.
const std::vector<int> kLayout = {188, 181, 189, 182, 183, 190, 184, 185, 191, 194, 195};

}  // namespace

void CImageToolStretchRotate::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager()) views->GetShell().LayoutOptionBar(kLayout);
}

std::unique_ptr<CImageTool> CImageToolStretchRotate::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolStretchRotate>(&view);
}
