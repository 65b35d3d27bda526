/*
 * Turns a click into a one-entry StepZoom along the zoom table, with cursor following off so that
 * the zoom settings cannot replace the clicked point as the anchor.
 */
#include "view/CGeneralImageToolRoupe.h"

#include "view/CGeneralImageWnd.h"

namespace {
constexpr int kLoupeCursor = 0;
}  // namespace

void CGeneralImageToolRoupe::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(kLoupeCursor);
}

void CGeneralImageToolRoupe::OnLButtonDown(uint16_t, CPoint point) {
    const CPoint anchor = ClientToImage(point);
    GetImageWnd()->StepZoom(1, &anchor, true, false);
}

void CGeneralImageToolRoupe::OnRButtonDown(uint16_t, CPoint point) {
    const CPoint anchor = ClientToImage(point);
    GetImageWnd()->StepZoom(-1, &anchor, true, false);
}
