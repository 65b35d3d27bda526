/*
 * Gives the navigator's tools their common footing: it sorts pointer positions, scrolls the
 * attached view and puts the frame back, and builds a tool from its id. The engine is fetched
 * through the pane at each call instead of being kept, so a tool has to expect null.
 */
#include "view/CPositionTool.h"

#include "engine/CImageEditor.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CPositionImageWnd.h"
#include "view/CPositionToolFreeCurve.h"
#include "view/CPositionToolNormal.h"
#include "view/CPositionToolRoupe.h"
#include "view/CRuvo2View.h"

CPositionTool::CPositionTool(CPositionImageWnd* window, int toolId)
    : CGeneralImageTool(window, toolId), m_pane(window) {}

CImageEditor* CPositionTool::GetEngine() const { return m_pane->GetEngine(); }

// The view rectangle is tested first, so a point in both it and the image counts as frame.
int CPositionTool::HitTest(CPoint client) const {
    const CPoint p = ClientToImage(client);
    if (m_pane->GetViewRect().PtInRect(p)) return kHitFrame;
    return CRect(CPoint(), m_pane->GetImageSize()).PtInRect(p) ? kHitImage : kHitOutside;
}

void CPositionTool::ScrollViewTo(CPoint topLeft) {
    CImageEditor* engine = GetEngine();
    if (!engine) return;
    // The navigator is told to follow only when ScrollTo returns true.
    if (engine->ScrollTo(topLeft.x, topLeft.y, true, false)) m_pane->GetView()->NavigatorTrackViewRect();
}

void CPositionTool::ResetFrame() {
    // Once the force is gone the frame shows only if it is switched visible.
    m_pane->SetFrameForced(false);
    m_pane->ResetViewRect();
}

std::unique_ptr<CGeneralImageTool> CreatePositionTool(CPositionImageWnd* window, int id) {
    switch (id) {
    case CPositionImageWnd::kToolRoupe: return std::make_unique<CPositionToolRoupe>(window);
    case CPositionImageWnd::kToolPalm:
        return std::make_unique<CGeneralImageToolPalm>(window, nullptr, CPositionImageWnd::kToolPalm);
    case CPositionImageWnd::kToolFreeCurve: return std::make_unique<CPositionToolFreeCurve>(window);
    default: return std::make_unique<CPositionToolNormal>(window);
    }
}
