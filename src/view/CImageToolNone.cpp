/*
 * Gives the idle tool an empty option bar and makes a fresh instance for another view.
 */
#include "view/CImageToolNone.h"

#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"

void CImageToolNone::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager()) views->GetShell().LayoutOptionBar({});
}

std::unique_ptr<CImageTool> CImageToolNone::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolNone>(&view);
}
