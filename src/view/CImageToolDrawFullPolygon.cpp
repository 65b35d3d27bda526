/*
 * Builds a polygon outline vertex by vertex in the shared selector, then fills it as a mask. The
 * points from m_edgeStart on belong to the rubber edge that follows the cursor, and those before
 * it are fixed. AddVertex fixes the rubber edge and pushes an undo record, RemoveLastVertex goes
 * back by one record, and Finish closes the outline and commits it. Nothing is painted into the
 * image before Finish.
 */
#include "view/CImageToolDrawFullPolygon.h"

#include "core/CImageSelector.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

using namespace OptionBarIds;

std::unique_ptr<CImageTool> CImageToolDrawFullPolygon::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawFullPolygon>(&view);
}

void CImageToolDrawFullPolygon::OnSetCursor() { ShowFixedCursor(10, *GetView()); }

void CImageToolDrawFullPolygon::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kLineAlignCheck, kAutoScrollCheck});
}

void CImageToolDrawFullPolygon::UpdateRubber(CPoint from, CPoint to) {
    SharedShapes& shapes = GetSharedShapes();
    CShapeLine& shape = GetImageToolSettings().lineAlign ? shapes.lineAlign : shapes.line;
    shape.AdjustEnd(from, to);
    CImageSelector& selector = GetSelector();
    CRect area;
    // More points than m_edgeStart means that a rubber edge exists and must go first. With 17
    // points and m_edgeStart 10, the last 7 are removed and the bounds go back to m_boundsBefore.
    if (selector.GetPointCount() > m_edgeStart) {
        // Compared after AdjustEnd, so a cursor move that gives the same adjusted end costs no
        // redraw.
        if (from == m_rubberStart && to == m_rubberEnd) return;
        selector.RemoveLastPoints(selector.GetPointCount() - m_edgeStart, m_boundsBefore);
        area = m_rubberRect;
    }
    m_rubberRect.SetRectEmpty();
    // Later edges start at a point the outline already holds.
    shape.SetIncludeStart(GetVertexCount() == 1);
    selector.AddShape(shape, from, to, 1, 1, false, &m_rubberRect);
    ShowDragStatus(from, to);
    area.UnionRect(area, m_rubberRect);
    RedrawRect(area);
    m_rubberStart = from;
    m_rubberEnd = to;
}

bool CImageToolDrawFullPolygon::AddVertex(bool right) {
    int& count = right ? m_rightCount : m_leftCount;
    ++count;
    if (count == 1) {
        const CPoint cursor = GetCursorImagePos();
        m_edgeStart = 0;
        // Clears whatever outline the selector still holds, since Finish leaves its points there.
        GetSelector().Reset();
        m_firstVertex = m_lastVertex = cursor;
        m_boundsBefore.SetRectEmpty();
        UpdateRubber(cursor, cursor);
        StartPointAutoScroll();
        return true;
    }
    // The first vertex pushes no record, so a polygon of n vertices has n - 1 of them.
    m_undo.push_back({m_edgeStart, m_rubberRect, m_lastVertex, m_boundsBefore});
    m_edgeStart = GetSelector().GetPointCount();
    // Takes the end of the rubber edge and not the cursor, so the next edge starts exactly where
    // the adjusted one stopped.
    m_lastVertex = m_rubberEnd;
    m_boundsBefore = GetSelector().GetBounds();
    return true;
}

void CImageToolDrawFullPolygon::RemoveLastVertex() {
    if (--BuildingCount() > 0 && !m_undo.empty()) {
        const CUndoInfo record = m_undo.back();
        m_undo.pop_back();
        m_edgeStart = record.edgeStart;
        // Joined, because UpdateRubber now removes two edges and must redraw both. If m_edgeStart
        // falls from 12 to 5 with 20 points held, 15 points go.
        m_rubberRect.UnionRect(m_rubberRect, record.rubberRect);
        m_lastVertex = record.lastVertex;
        m_boundsBefore = record.boundsBefore;
        UpdateRubber(m_lastVertex, GetCursorImagePos());
    } else {
        ClearCounts();
        m_undo.clear();
        GetSelector().Reset();
        RedrawRect(m_rubberRect);
        StopPointAutoScroll();
    }
    EndDrag();
}

void CImageToolDrawFullPolygon::Finish() {
    CImageSelector& selector = GetSelector();
    CShapeLine& line = GetSharedShapes().line;
    line.SetIncludeStart(false);
    // The closing edge leaves out its start, which the outline already holds, and ignores the
    // line-align setting because its two ends are fixed.
    selector.AddShape(line, m_rubberEnd, m_firstVertex, 1, 1, false, nullptr);
    const CRect area = selector.GetBounds();
    const std::vector<uint8_t> mask = selector.BuildMask(false);
    // IsRightPolygon has to be asked before ClearCounts below, which resets the vertex counts.
    if (!mask.empty()) GetImageEditor()->PutBuffer(mask.data(), area, 0, nullptr, IsRightPolygon() ? 1 : 0);
    m_changedRect = area;
    GetImageEditor()->ClipRectToImage(m_changedRect);
    CommitDrawing();
    RedrawRect(m_changedRect);
    m_undo.clear();
    ClearCounts();
    StopPointAutoScroll();
}

void CImageToolDrawFullPolygon::FinishOperation() {
    if (IsBuilding()) {
        m_undo.clear();
        ClearCounts();
        // Read before Reset empties the outline, as this area must be redrawn to remove the
        // dropped polygon from the screen.
        const CRect bounds = GetSelector().GetBounds();
        GetSelector().Reset();
        RedrawRect(bounds);
    }
    StopPointAutoScroll();
}

void CImageToolDrawFullPolygon::OnMouseMove(const ToolMouseEvent& event) {
    // Runs with or without a button held, so the edge follows the cursor between clicks too.
    if (IsBuilding()) UpdateRubber(m_lastVertex, event.imagePoint);
    if (!IsDragging(kDragAny) || AutoScrollIfNeeded()) return;
    const int16_t mode = GetDragMode();
    if (mode != kModeStroke && mode != kModeRightStroke) DrawDragMove();
}
