/*
 * Draws freehand strokes segment by segment, fills areas on a Ctrl press, and can join strokes by
 * straight lines while Shift is held. The press handlers choose between fill and stroke and store
 * the choice as the drag mode, which the move and release handlers follow. m_lastPoint is the end
 * of what has been drawn so far, and m_changedRect covers what is not yet committed. After a
 * release with Shift, one of the two chain flags is set and moves without a button redraw a
 * preview segment from m_chainAnchor. A press of the same button takes that segment into the next
 * stroke; the other button or letting go of Shift removes it.
 */
#include "view/CImageToolDrawFreeCurve.h"

#include <algorithm>

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CToolPreview.h"
#include "view/CViewShell.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"
#include "view/ViewMessages.h"

namespace {

struct FreeCurveSettings {
    PenSettings pen;
    bool enableFillMode = true;    // "EnableFillMode"
    bool enableDelCorner = false;  // "EnableDelCorner"
};

FreeCurveSettings& Settings() {
    static FreeCurveSettings settings;
    return settings;
}

}  // namespace

using namespace OptionBarIds;

void CImageToolDrawFreeCurve::ExchangeSettings(bool save) {
    FreeCurveSettings& s = Settings();
    const CIniFile ini("ImageTool\\DrawFreeCurve.ini");
    s.pen.Exchange(ini, save);
    ini.ExchangeBool(save, {}, "EnableFillMode", s.enableFillMode);
    ini.ExchangeBool(save, {}, "EnableDelCorner", s.enableDelCorner);
}

bool& CImageToolDrawFreeCurve::EnableFillMode() { return Settings().enableFillMode; }

std::unique_ptr<CImageTool> CImageToolDrawFreeCurve::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawFreeCurve>(&view);
}

// ---- Option bar ----

PenSettings* CImageToolDrawFreeCurve::GetPenSettings() { return &Settings().pen; }

void CImageToolDrawFreeCurve::OnSetCursor() { SetToolCursor(CCursorManager::kPenCursor, *GetView()); }

void CImageToolDrawFreeCurve::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo,
                                           kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kCornerDeleteCheck});
}

void CImageToolDrawFreeCurve::RefreshOptionBar() { ApplyCornerDeleteState(Settings().enableDelCorner); }

bool CImageToolDrawFreeCurve::IsCornerDelete() { return Settings().enableDelCorner; }

void CImageToolDrawFreeCurve::SetCornerDelete(bool on) {
    Settings().enableDelCorner = on;
    ApplyCornerDeleteState(on);
}

// While the option is on, a fixed pen replaces the tool's own, and the size and shape controls are
// disabled so that it cannot be changed there. DeleteCorners depends on this, as it does nothing
// unless the engine's pen size is 1.
void CImageToolDrawFreeCurve::ApplyCornerDeleteState(bool on) {
    if (on)
        ApplyPenToOptionBar(1, 0);
    else
        ApplyToolPen();
    if (CImageEditor* engine = GetImageEditor()) {
        UpdateEffectField(engine->m_penEffect);
        GetShell().SelectOptionBarComboData(kEffectCombo, engine->m_penEffect);
    }
    EnableOptionBarControls({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo}, !on);
}

void CImageToolDrawFreeCurve::Activate(bool active) {
    CImageToolDraw::Activate(active);
    // Puts the normal pen and controls back for the next tool but leaves enableDelCorner set, so
    // RefreshOptionBar can apply the option again when this tool returns.
    if (!active && IsInActiveView() && Settings().enableDelCorner) ApplyCornerDeleteState(false);
}

// ---- Pending operations ----

bool CImageToolDrawFreeCurve::HasUnfinishedOperation() {
    return IsChainPending() || CImageToolDraw::HasUnfinishedOperation();
}

// Removes just the preview segment: FinishStroke committed the stroke before it raised the flag,
// so that stroke stays.
void CImageToolDrawFreeCurve::CancelChain() {
    CancelDrawing();
    m_leftChain = false;
    m_rightChain = false;
}

void CImageToolDrawFreeCurve::FinishOperation() {
    if (IsChainPending()) CancelChain();
    HidePenPoint(true);
}

void CImageToolDrawFreeCurve::CollectPreview(CToolPreview& preview) {
    CImageToolDraw::CollectPreview(preview);
    // The preview segment is already drawn into the image although it is not committed, so its
    // area is handed over to be taken from the backup.
    if (IsChainPending() && !m_changedRect.IsRectEmpty()) preview.AddFromBackup(*GetImageEditor(), m_changedRect);
}

// ---- Drawing ----

void CImageToolDrawFreeCurve::DrawStrokeSegment(const CPoint& from, const CPoint& to, bool includeStart, bool redraw,
                                                bool background) {
    CShapeLine& line = GetSharedShapes().line;
    line.SetIncludeStart(includeStart);
    CImageEditor* engine = GetImageEditor();
    CShapePenDrawNormal pen(engine, background);
    engine->DrawShapeWithPen(line, pen, from.x, from.y, to.x, to.y, redraw, &m_changedRect);
}

// Runs the same segment through m_cornerPen, which plots nothing here but collects the dots to
// take back. Of the dots (5,5), (6,5) and (6,6), the middle one is the corner of the L, and its
// pixel is restored from the backup.
void CImageToolDrawFreeCurve::DeleteCorners(const CPoint& from, const CPoint& to) {
    if (!Settings().enableDelCorner || GetEngineSettings().penSize != 1) return;
    CShapeLine& line = GetSharedShapes().line;
    line.SetIncludeStart(false);
    line.Draw(m_cornerPen, from.x, from.y, to.x, to.y, nullptr);
    CImageEditor* engine = GetImageEditor();
    for (const CPoint& p : m_cornerPen.GetRemovedCorners()) {
        CRect dot(p.x, p.y, p.x + 1, p.y + 1);
        // A stroke may run outside the image, where there is no pixel to restore.
        if (!engine->ClipRectToImage(dot)) continue;
        engine->RestoreFromBackup(p.x, p.y, 1, 1);
        RedrawRect(dot);
    }
    m_cornerPen.ClearRemovedCorners();
}

bool CImageToolDrawFreeCurve::IsFillPress() const {
    // With a chain waiting, Ctrl does not turn the press into a fill; the press continues the
    // chain instead.
    return Settings().enableFillMode && !IsChainPending() && IsKeyHeld(VK_CONTROL);
}

void CImageToolDrawFreeCurve::BeginFill(bool background, CPoint seed) {
    HidePenPoint(true);
    PrepareAutoDelete();
    m_changedRect.SetRectEmpty();
    GetImageEditor()->FloodFill(seed, CImageEditor::kPutRedraw, m_changedRect, background);
}

void CImageToolDrawFreeCurve::BeginStroke(bool background, bool chainPending, CPoint start) {
    HidePenPoint(true);
    const CPoint cursor = start;
    // For a chain, m_changedRect already covers the preview segment and must be kept, or that
    // segment would drop out of the area of the new stroke.
    if (!chainPending) {
        // The segment the chain preview drew stays and the stroke goes on.
        m_changedRect.SetRectEmpty();
        DrawStrokeSegment(cursor, cursor, true, true, background);
        m_cornerPen.Reset(cursor);
    }
    m_lastPoint = cursor;
}

// chainFlag refers to m_leftChain or m_rightChain, so the button that ended the stroke decides the
// colour of the chain and which button continues it.
void CImageToolDrawFreeCurve::FinishStroke(bool& chainFlag) {
    EndDrag();
    CommitDrawing();
    m_cornerPen.ClearLists();
    if (!IsKeyHeld(VK_SHIFT)) return;
    // Emptied after the commit, so that the first preview step finds nothing to restore and leaves
    // the finished stroke alone.
    m_changedRect.SetRectEmpty();
    m_chainAnchor = m_lastPoint;
    chainFlag = true;
}

// ---- Mouse ----

void CImageToolDrawFreeCurve::OnLButtonDblClk(const ToolMouseEvent& event) {
    if (!LeftButtonDoubleAction(event)) OnLButtonDown(event);
}

void CImageToolDrawFreeCurve::OnLButtonDown(const ToolMouseEvent& event) {
    if (CancelDrawDrag()) return;
    // The left button cancels a right fill that is still held down, and the press ends there
    // without drawing.
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightFill) {
        CancelDrawing();
        EndDrag();
        return;
    }
    if (LeftButtonPick() || !CanEditCurrentLayer(true)) return;
    // A waiting right chain is dropped by a left press, which starts no stroke of its own;
    // OnRButtonDown does the same for a left chain.
    if (m_rightChain) {
        CancelDrawing();
        m_rightChain = false;
        return;
    }
    int16_t mode = kModeStroke;
    if (IsFillPress()) {
        BeginFill(false, event.imagePoint);
        mode = kModeLeftFill;
    } else {
        PrepareAutoDelete();
        BeginStroke(false, m_leftChain, event.imagePoint);
    }
    BeginDrag(kDragLeft, mode);
}

bool CImageToolDrawFreeCurve::DrawWithRightButton(const ToolMouseEvent& event) {
    if (!CanEditCurrentLayer(true)) return true;
    int16_t mode = kModeRightStroke;
    if (IsFillPress()) {
        BeginFill(true, event.imagePoint);
        mode = kModeRightFill;
    } else {
        BeginStroke(true, m_rightChain, event.imagePoint);
    }
    BeginDrag(kDragRight, mode);
    return true;
}

void CImageToolDrawFreeCurve::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragAny)) {
        if (IsChainPending())
            UpdateChainPreview();
        else
            CImageToolDraw::OnMouseMove(event);
        return;
    }
    if (AutoScrollIfNeeded()) return;
    const int16_t mode = GetDragMode();
    if (mode == kModeStroke || mode == kModeRightStroke) {
        const CPoint cursor = event.imagePoint;
        if (cursor == m_lastPoint) return;
        DrawStrokeSegment(m_lastPoint, cursor, false, true, mode == kModeRightStroke);
        // Must follow the drawing of the segment, which would otherwise paint the restored corner
        // dots again.
        DeleteCorners(m_lastPoint, cursor);
        m_lastPoint = cursor;
    } else if (mode != kModeLeftFill && mode != kModeRightFill) {
        DrawDragMove();
    }
}

void CImageToolDrawFreeCurve::OnLButtonUp(const ToolMouseEvent&) {
    if (EndDrawDrag() || !IsDragging(kDragLeft)) return;
    if (GetDragMode() == kModeLeftFill) {
        EndDrag();
        CommitDrawing();
        m_cornerPen.ClearLists();
        return;
    }
    FinishStroke(m_leftChain);
}

void CImageToolDrawFreeCurve::OnRButtonDown(const ToolMouseEvent& event) {
    if (CancelDrawDrag()) return;
    if (!m_leftChain) {
        CImageToolDraw::OnRButtonDown(event);
        return;
    }
    CancelDrawing();
    m_leftChain = false;
}

void CImageToolDrawFreeCurve::OnRButtonUp(const ToolMouseEvent& event) {
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightStroke) {
        FinishStroke(m_rightChain);
        return;
    }
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightFill) {
        EndDrag();
        CommitDrawing();
        return;
    }
    CImageToolDraw::OnRButtonUp(event);
}

// Replaces the preview segment: restores the old area from the backup, draws from the anchor to
// the cursor without redrawing, then redraws both areas at once to avoid showing the gap between
// them. With a one-dot pen and the anchor at (10,10), going from (20,10) to (10,20) joins the
// rectangles (11,10,21,11) and (10,11,11,21) into (10,10,21,21).
void CImageToolDrawFreeCurve::UpdateChainPreview() {
    if (!IsKeyHeld(VK_SHIFT)) {
        CancelChain();
        return;
    }
    const CPoint cursor = GetCursorImagePos();
    if (cursor == m_lastPoint) return;
    CImageEditor* engine = GetImageEditor();
    const CRect old = m_changedRect;
    // Clipped in a copy, because old is still needed whole for the redraw below.
    CRect inside = old;
    if (engine->ClipRectToImage(inside))
        engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
    m_changedRect.SetRectEmpty();
    DrawStrokeSegment(m_chainAnchor, cursor, false, false, m_rightChain);
    CRect area;
    area.UnionRect(old, m_changedRect);
    RedrawRect(area);
    m_lastPoint = cursor;
}

// Catches the release of Shift while the mouse is still; without it the preview segment would stay
// until the next move.
bool CImageToolDrawFreeCurve::OnModifierKeyChanged(unsigned) {
    if (!IsChainPending() || IsKeyHeld(VK_SHIFT)) return false;
    CancelChain();
    GetView()->NudgeCursor();
    return true;
}
