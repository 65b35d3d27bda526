/*
 * Zooms by one step per click, in with the left button and out with the right, or to a dragged
 * rectangle when zoomByRect is set. In that mode the press stores the start, moves past a
 * threshold draw an outline in the selector, and the release zooms to the outline's bounds.
 * m_started separates a click from a real drag, and the settings are shared by all views.
 */
#include "view/CImageToolRoupe.h"

#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

using namespace OptionBarIds;

namespace {

struct RoupeSettings {
    bool clickToCenter = true;
    bool zoomByRect = false;
};

RoupeSettings& Settings() {
    static RoupeSettings settings;
    return settings;
}

}  // namespace

void CImageToolRoupe::ExchangeSettings(bool save) {
    RoupeSettings& s = Settings();
    const CIniFile ini("ImageTool\\Roupe.ini");
    ini.ExchangeBool(save, {}, "ClickToCenter", s.clickToCenter);
    ini.ExchangeBool(save, {}, "ZoomByRect", s.zoomByRect);
}

bool& CImageToolRoupe::ClickToCenter() { return Settings().clickToCenter; }

bool& CImageToolRoupe::ZoomByRect() { return Settings().zoomByRect; }

void CImageToolRoupe::StepZoomAtCursor(int steps, CPoint anchor) {
    GetImageEditor()->StepZoom(steps, &anchor, Settings().clickToCenter, false);
}

void CImageToolRoupe::OnSetCursor() {
    if (CRuvo2View* view = GetView()) ShowFixedCursor(0, *view);
}

void CImageToolRoupe::OnLButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragAny)) return;
    // Without rectangle zoom the step happens on the press and no drag begins, so the release
    // returns early and does not zoom a second time.
    if (!Settings().zoomByRect) {
        StepZoomAtCursor(1, event.imagePoint);
        return;
    }
    m_startImage = event.imagePoint;
    m_startClient = event.clientPoint;
    // DrawRubberRect takes points in the selector as its own previous outline, so leftovers must
    // go before the drag.
    GetSelector().Reset();
    m_started = false;
    BeginDrag(kDragLeft, kModeRect);
}

void CImageToolRoupe::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragLeft) || GetDragMode() != kModeRect || AutoScrollIfNeeded()) return;
    if (!m_started) {
        // Measured in client coordinates, so the threshold feels the same at any zoom. With a
        // dragLength of 4, a sideways move of 3 is still a click and one of 5 starts the
        // rectangle. Once started, the drag stays a rectangle even if the cursor comes back.
        if (GetPointDistance(m_startClient, event.clientPoint) < float(GetImageToolSettings().dragLength)) return;
        m_started = true;
    }
    DrawRubberRect(event.imagePoint);
}

void CImageToolRoupe::DrawRubberRect(CPoint end) {
    CImageSelector& selector = GetSelector();
    CRect area;
    if (selector.GetPointCount() != 0) {
        if (end == m_lastEnd) return;
        // The old bounds are taken before the reset and joined with the new ones below. When the
        // end shrinks from (50,50) to (30,30), redrawing just the new area would leave the old
        // outline on screen.
        area = selector.GetBounds();
        selector.Reset();
    }
    CShapeRectangle& rectangle = GetSharedShapes().rectangle;
    // The rectangle shape is shared, so a corner radius set elsewhere could otherwise round this
    // outline.
    rectangle.SetCornerRadius(0);
    selector.AddShape(rectangle, m_startImage, end, 1, 1, false, nullptr);
    ShowDragStatus(m_startImage, end);
    area.UnionRect(area, selector.GetBounds());
    GetView()->RedrawImageRect(area);
    m_lastEnd = end;
}

void CImageToolRoupe::OnLButtonUp(const ToolMouseEvent& event) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    // The threshold was never passed, so the gesture counts as a click and zooms in one step.
    if (!m_started) {
        StepZoomAtCursor(1, event.imagePoint);
        return;
    }
    m_started = false;
    CImageSelector& selector = GetSelector();
    // Copied before Reset empties the selector, as both the redraw and the zoom need it.
    const CRect rect = selector.GetBounds();
    selector.Reset();
    GetView()->RedrawImageRect(rect);
    GetImageEditor()->ZoomToRect(rect);
}

void CImageToolRoupe::OnRButtonDown(const ToolMouseEvent& event) {
    // A right press during a drag just drops the rectangle; it does not zoom out as well.
    if (IsDragging(kDragLeft)) {
        EndDrag();
        m_started = false;
        ClearOutline();
        return;
    }
    StepZoomAtCursor(-1, event.imagePoint);
}

void CImageToolRoupe::RefreshOptionBar() {
    if (!GetView()) return;
    CViewShell& shell = GetView()->GetShell();
    shell.SetOptionBarCheck(kClickToCenterCheck, Settings().clickToCenter);
    shell.SetOptionBarCheck(kZoomByRectCheck, Settings().zoomByRect);
}

void CImageToolRoupe::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kZoomLabel, kZoomCombo, kClickToCenterCheck, kZoomByRectCheck,
                                           kAutoWindowSizeCheck, kClipAtPanelsCheck, kLoupeCenterCheck});
}

std::unique_ptr<CImageTool> CImageToolRoupe::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolRoupe>(&view);
}
