/*
 * Blurs or smudges the current layer along the mouse path and commits the result when the left
 * button is released. A press opens the engine's blur stroke and treats the first dot, each move
 * adds a segment from m_last to the new point, and the release commits before it closes the
 * stroke. m_changedRect gathers the touched area over the segments. Pen and mode sit in one static
 * object, so the tool instances of different views share them.
 */
#include "view/CImageToolDrawBlur.h"

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CViewShell.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct BlurSettings {
    PenSettings pen{0, 6};
    uint8_t mode = CImageToolDrawBlur::kModeBlur;  // "BlurMode"
};

// Built on the first call and kept until the program ends, so the pointer that GetPenSettings
// hands out stays valid.
BlurSettings& Settings() {
    static BlurSettings settings;
    return settings;
}

}  // namespace

using namespace OptionBarIds;

void CImageToolDrawBlur::ExchangeSettings(bool save) {
    const CIniFile ini("ImageTool\\DrawBlur.ini");
    Settings().pen.Exchange(ini, save);
    ini.ExchangeByte(save, {}, "BlurMode", Settings().mode);
}

uint8_t CImageToolDrawBlur::GetBlurMode() { return Settings().mode; }

void CImageToolDrawBlur::SetBlurMode(uint8_t mode) { Settings().mode = mode; }

std::unique_ptr<CImageTool> CImageToolDrawBlur::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawBlur>(&view);
}

PenSettings* CImageToolDrawBlur::GetPenSettings() { return &Settings().pen; }

void CImageToolDrawBlur::SetPenSize(int size) {
    CImageToolDraw::SetPenSize(size);
    // Comes after the base call because PrepareWorkBitmaps reads the size from Settings() at that
    // moment.
    PrepareWorkBitmaps();
}

void CImageToolDrawBlur::SetPenShape(int shape) {
    CImageToolDraw::SetPenShape(shape);
    PrepareWorkBitmaps();
}

void CImageToolDrawBlur::OnSetCursor() { SetToolCursor(12, *GetView()); }

void CImageToolDrawBlur::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo,
                                           kBlurModeLabel, kBlurModeCombo, kBlurStrengthLabel, kBlurStrengthEdit,
                                           kBlurStrengthSpin});
}

// Leaving the tool frees the bitmaps whichever view is active, but entering it prepares them only
// in the active view; OnViewActivated does it for a view that becomes active later.
void CImageToolDrawBlur::Activate(bool active) {
    CImageToolDraw::Activate(active);
    if (!active)
        FreeWorkBitmaps();
    else if (IsInActiveView())
        PrepareWorkBitmaps();
}

void CImageToolDrawBlur::PrepareWorkBitmaps() {
    if (CImageEditor* engine = GetImageEditor()) engine->PrepareWorkDibs(Settings().pen.size);
}

void CImageToolDrawBlur::FreeWorkBitmaps() {
    if (CImageEditor* engine = GetImageEditor()) engine->FreeWorkDibs();
}

void CImageToolDrawBlur::BlurSegment(CPoint from, CPoint to, bool includeStart) {
    CImageEditor* engine = GetImageEditor();
    CShapeLine& line = GetSharedShapes().line;
    // The line shape is shared, so its start flag is set before each use and not relied on from an
    // earlier call.
    line.SetIncludeStart(includeStart);
    if (Settings().mode == kModeBlur) {
        CShapePenDrawBlur pen(engine);
        engine->DrawShapeWithPen(line, pen, from.x, from.y, to.x, to.y, true, &m_changedRect);
    } else if (Settings().mode == kModeSmudge) {
        CShapePenDrawScrape pen(engine);
        engine->DrawShapeWithPen(line, pen, from.x, from.y, to.x, to.y, true, &m_changedRect);
    }
}

void CImageToolDrawBlur::OnLButtonDown(const ToolMouseEvent&) {
    if (CancelDrawDrag() || !CanEditCurrentLayer(true)) return;
    CImageEditor* engine = GetImageEditor();
    m_changedRect.SetRectEmpty();
    engine->BeginBlurStroke();
    m_last = GetCursorImagePos();
    if (Settings().mode == kModeSmudge) engine->BeginScrape(m_last.x, m_last.y);
    // A segment of no length with its start included treats one dot, so a click without a move has
    // an effect too. After a press at (10,10), a move to (13,10) adds the dots from 11 to 13,
    // because OnMouseMove leaves the start out and the joint is not treated twice.
    BlurSegment(m_last, m_last, true);
    BeginDrag(kDragLeft, kModeStroke);
}

void CImageToolDrawBlur::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragAny) || AutoScrollIfNeeded()) return;
    if (GetDragMode() != kModeStroke) {
        DrawDragMove();
        return;
    }
    if (event.imagePoint == m_last) return;
    BlurSegment(m_last, event.imagePoint, false);
    m_last = event.imagePoint;
}

void CImageToolDrawBlur::OnLButtonUp(const ToolMouseEvent&) {
    if (EndDrawDrag() || !IsDragging(kDragLeft)) return;
    EndDrag();
    CommitDrawing();
    GetImageEditor()->EndBlurStroke();
}

void CImageToolDrawBlur::OnRButtonDown(const ToolMouseEvent& event) {
    // Tested ahead of the base handler, so that it sees the drag as it was when the right button
    // went down.
    if (IsDragging(kDragLeft)) GetImageEditor()->EndBlurStroke();
    CImageToolDraw::OnRButtonDown(event);
}
