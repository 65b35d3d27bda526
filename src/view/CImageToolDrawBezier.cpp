/*
 * Draws a Bezier curve through several drags: the first sets both ends, and each later one inserts
 * a control point before the end. The points stay in m_points between drags, and each change
 * restores the layer from the backup and plots the whole curve again. Releasing the button commits
 * the curve once it has enough points, or asks for the next one. The button that began the curve
 * places its points; the other one discards the curve during a drag and takes back one point
 * between drags.
 */
#include "view/CImageToolDrawBezier.h"

#include <cstdio>

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "platform/Host.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CToolPreview.h"
#include "view/CViewShell.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

PenSettings& BezierPen() {
    // One pen serves the tools of all views, so a copy made by CloneForView uses the same width
    // and shape.
    static PenSettings pen;
    return pen;
}

const char* ButtonName(bool left) { return left ? "左" : "右"; }

}  // namespace

using namespace OptionBarIds;

void CImageToolDrawBezier::ExchangeSettings(bool save) {
    BezierPen().Exchange(CIniFile("ImageTool\\DrawBezier.ini"), save);
}

std::unique_ptr<CImageTool> CImageToolDrawBezier::CloneForView(CRuvo2View& view) const {
    // The copy begins without points: a curve in progress stays with the tool it was started in.
    return std::make_unique<CImageToolDrawBezier>(&view);
}

PenSettings* CImageToolDrawBezier::GetPenSettings() { return &BezierPen(); }

void CImageToolDrawBezier::OnSetCursor() { SetToolCursor(11, *GetView()); }

void CImageToolDrawBezier::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo,
                                           kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kBezierElementLabel, kBezierElementEdit, kBezierElementSpin,
                                           kBezierPrecisionLabel, kBezierPrecisionEdit, kBezierPrecisionSpin});
}

void CImageToolDrawBezier::RefreshOptionBar() {
    ApplyToolPen();
    ShowPenEffect();
}

bool CImageToolDrawBezier::HasUnfinishedOperation() {
    // Between drags the curve's pixels are still uncommitted in the layer, so placed points count
    // as unfinished even though no button is down.
    return !m_points.empty() || CImageToolDraw::HasUnfinishedOperation();
}

// ---- Status texts ----

void CImageToolDrawBezier::ShowNextPointText() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d / %d 番目の座標を%sドラッグにて指定してください。%sクリックで一つ操作を戻すことができます。",
                  int(m_points.size()), int(GetEngineSettings().bezierElement), ButtonName(m_startedWithLeft),
                  ButtonName(!m_startedWithLeft));
    Host().SetStatusText(text);
}

void CImageToolDrawBezier::ShowCancelledText() {
    Host().SetStatusText(std::string("描画を中止しました。") + ButtonName(m_startedWithLeft) +
                         "ドラッグにて次のベジェ曲線の始点と終点を指定してください。");
}

// ---- Curve ----

void CImageToolDrawBezier::DrawBezierPreview() {
    CImageEditor* engine = GetImageEditor();
    if (!m_changedRect.IsRectEmpty()) {
        CRect inside = m_changedRect;
        if (engine->ClipRectToImage(inside))
            engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
    }
    // Remembered so that the redraw also covers pixels which the new curve no longer touches.
    const CRect old = m_changedRect;
    m_changedRect.SetRectEmpty();
    CShapeBezier& bezier = GetSharedShapes().bezier;
    bezier.SetControlPoints(&m_points);
    bezier.SetPrecision(GetEngineSettings().bezierPrecision);
    // A curve begun with the right button is plotted in the background colour.
    CShapePenDrawNormal pen(engine, !m_startedWithLeft);
    engine->DrawShapeWithPen(bezier, pen, 0, 0, 0, 0, false, &m_changedRect);
    // The shape is shared and was lent a pointer to this tool's points, so it must not keep it
    // after the call.
    bezier.SetControlPoints(nullptr);
    CRect area;
    area.UnionRect(old, m_changedRect);
    RedrawRect(area);
}

void CImageToolDrawBezier::PlacePoint(bool left) {
    HidePenPoint(true);
    BeginDrag(left ? kDragLeft : kDragRight, left ? kModeStroke : kModeRightStroke);
    const CPoint cursor = GetCursorImagePos();
    m_lastCursor = cursor;
    if (!m_points.empty()) {
        // The end is doubled and the cursor put before it: {A, B} becomes {A, B, B} and then {A,
        // C, B}. The end stays last and the point being dragged is second to last.
        m_points.push_back(m_points.back());
        m_points[m_points.size() - 2] = cursor;
    } else {
        m_points = {cursor, cursor};
        // A rectangle left from the previous curve must not count as part of this one.
        m_changedRect.SetRectEmpty();
    }
    // Set before drawing, because the preview chooses its pen by it.
    m_startedWithLeft = left;
    DrawBezierPreview();
}

void CImageToolDrawBezier::Commit() {
    // Committing needs the changed rectangle and the layer's pixels, not the points. Once they are
    // cleared, Cancel no longer takes the curve for unfinished and cannot erase it.
    m_points.clear();
    CommitDrawing();
    Host().SetStatusText(std::string("描画しました。") + ButtonName(m_startedWithLeft) +
                         "ドラッグにて次のベジェ曲線の始点と終点を指定してください。");
}

// A curve is finished once it has at least as many points as the setting
// asks, so lowering the setting below the points placed cannot leave it
// unfinishable.
void CImageToolDrawBezier::Release() {
    EndDrag();
    // With a setting of 4 the first drag gives two points and each further drag one, so the third
    // release commits.
    if (int(m_points.size()) < int(GetEngineSettings().bezierElement))
        ShowNextPointText();
    else
        Commit();
}

void CImageToolDrawBezier::OnElementCountChanged() {
    // A running drag is left to Release, and two points alone are not committed by a changed
    // setting. With three points placed, lowering the setting from 5 to 3 commits at once.
    if (IsDragging(kDragAny) || m_points.size() < 3) return;
    if (int(GetEngineSettings().bezierElement) <= int(m_points.size()))
        Commit();
    else
        ShowNextPointText();
}

void CImageToolDrawBezier::UndoStep() {
    if (m_points.size() > 2) {
        // Removes the newest control point and keeps both ends: {A, C, B} becomes {A, B}. When
        // just the ends are left, the whole curve goes.
        m_points.erase(m_points.end() - 2);
        DrawBezierPreview();
        ShowNextPointText();
    } else {
        Cancel();
        ShowCancelledText();
    }
}

void CImageToolDrawBezier::Cancel() {
    // After a commit the points are empty while m_changedRect still holds the finished curve's
    // area, so this check keeps it from being treated as unfinished.
    if (m_points.size() >= 2) {
        CImageEditor* engine = GetImageEditor();
        CRect inside = m_changedRect;
        if (!inside.IsRectEmpty() && engine->ClipRectToImage(inside)) {
            engine->RestoreFromBackup(inside.left, inside.top, inside.Width(), inside.Height());
            RedrawRect(inside);
        }
        m_points.clear();
    }
    HidePenPoint(true);
}

// A curve in progress is discarded here, not committed.
void CImageToolDrawBezier::FinishOperation() { Cancel(); }

void CImageToolDrawBezier::CollectPreview(CToolPreview& preview) {
    CImageToolDraw::CollectPreview(preview);
    // The curve is a preview between drags too, until it is committed.
    if (m_points.size() >= 2 && !m_changedRect.IsRectEmpty()) preview.AddFromBackup(*GetImageEditor(), m_changedRect);
}

// ---- Mouse ----

void CImageToolDrawBezier::OnLButtonDblClk(const ToolMouseEvent& event) {
    // Once points are placed, a double click does nothing.
    if (m_points.empty()) LeftButtonDoubleAction(event);
}

void CImageToolDrawBezier::OnLButtonDown(const ToolMouseEvent&) {
    // Must come before CancelDrawDrag, which would restore the pixels of a right stroke but leave
    // the points in place.
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightStroke) {
        EndDrag();
        Cancel();
        ShowCancelledText();
        return;
    }
    if (CancelDrawDrag()) return;
    if (!IsDragging(kDragRight) && !m_startedWithLeft && !m_points.empty()) {
        UndoStep();
        return;
    }
    // The left button picks a colour just before a curve is begun; later presses place points.
    if ((m_points.empty() && LeftButtonPick()) || !CanEditCurrentLayer(true)) return;
    PlacePoint(true);
}

bool CImageToolDrawBezier::DrawWithRightButton(const ToolMouseEvent&) {
    if (CanEditCurrentLayer(true)) PlacePoint(false);
    // True even when the layer cannot be edited, so the base does not turn the press into a colour
    // pick.
    return true;
}

void CImageToolDrawBezier::OnRButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragLeft) && GetDragMode() == kModeStroke) {
        EndDrag();
        Cancel();
        ShowCancelledText();
    } else if (!IsDragging(kDragLeft) && m_startedWithLeft && !m_points.empty()) {
        UndoStep();
    } else {
        // Further points of a curve begun with the right button also come this way, through
        // DrawWithRightButton.
        CImageToolDraw::OnRButtonDown(event);
    }
}

void CImageToolDrawBezier::OnLButtonUp(const ToolMouseEvent&) {
    // The left button can also hold a pick, outline or scroll drag of the base, which EndDrawDrag
    // finishes.
    if (IsDragging(kDragLeft) && GetDragMode() == kModeStroke)
        Release();
    else
        EndDrawDrag();
}

void CImageToolDrawBezier::OnRButtonUp(const ToolMouseEvent& event) {
    // Caught before the base, whose EndDrawDrag would commit a right stroke after its first drag.
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightStroke)
        Release();
    else
        CImageToolDraw::OnRButtonUp(event);
}

void CImageToolDrawBezier::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragAny)) {
        // Without a curve the base may show its pen point; between the drags of a curve nothing
        // follows the cursor.
        if (m_points.empty()) CImageToolDraw::OnMouseMove(event);
        return;
    }
    if (AutoScrollIfNeeded()) return;
    const int16_t mode = GetDragMode();
    if (mode != kModeStroke && mode != kModeRightStroke) {
        DrawDragMove();
        return;
    }
    if (event.imagePoint == m_lastCursor || m_points.size() < 2) return;
    m_lastCursor = event.imagePoint;
    // With two points the end moves, index 1. With more, the newest control point moves: index 2
    // of four.
    m_points[m_points.size() == 2 ? 1 : m_points.size() - 2] = event.imagePoint;
    DrawBezierPreview();
}
