/*
 * Polygon selection that stays open across several clicks, with m_vertexCount above zero meaning a
 * polygon is in progress. The selector holds the fixed sides first and the rubber band after them,
 * and m_bandStartCount marks the border. Fixing a vertex moves that border to the end, a mouse
 * move replaces the points behind it, and a right click moves it back from the m_undo stack. A
 * double click adds the closing side and commits, while DropPolygon abandons everything.
 */
#include "view/CImageToolSelectPolygon.h"

#include "core/CImageSelection.h"
#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "core/NumericFunctions.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct PolygonSettings {
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
};

// The flags belong to the process, not to one tool object, so clones share them.
PolygonSettings& Settings() {
    static PolygonSettings settings;
    return settings;
}

}  // namespace

using namespace OptionBarIds;

void CImageToolSelectPolygon::ExchangeSettings(bool save) {
    const CIniFile ini("ImageTool\\SelectPolygon.ini");
    ini.ExchangeBool(save, {}, "EnableEditUnit", Settings().enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", Settings().enableEditUnit2);
}

std::unique_ptr<CImageTool> CImageToolSelectPolygon::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolSelectPolygon>(&view);
}

void CImageToolSelectPolygon::SetUseEditUnit(bool use) { Settings().enableEditUnit = use; }
void CImageToolSelectPolygon::SetUseEditUnit2(bool use) { Settings().enableEditUnit2 = use; }

void CImageToolSelectPolygon::RefreshOptionBar() {
    CImageToolSelect::RefreshOptionBar();
    RestoreToolEditUnits(Settings().enableEditUnit, Settings().enableEditUnit2);
}

void CImageToolSelectPolygon::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kRangeEffectLabel,
                                           kEffectCombo, kSelectOperationLabel, kSelectOperationCombo,
                                           kSelectFilterLabel, kSelectFilterCombo, kEditUnitCheck, kEditUnit2Check,
                                           kRangeTransparentCheck, kLineAlignCheck, kAutoScrollCheck});
}

int CImageToolSelectPolygon::HitTest() {
    // While a polygon is open the zone is the one chosen at its first press, wherever the cursor
    // is now.
    if (m_vertexCount > 0) return m_newSelectionStarted ? kZoneNew : m_zone;
    return CImageToolSelect::HitTest();
}

bool CImageToolSelectPolygon::HasUnfinishedOperation() { return m_vertexCount > 0 || IsZoneDrag(); }

void CImageToolSelectPolygon::FinishOperation() {
    if (m_vertexCount > 0) {
        DropPolygon();
    } else if (IsDragging(kDragLeft) && GetDragMode() == kZoneOutside) {
        EndDrag();
        ShowSelectionOutline();
        m_newSelectionStarted = false;
    } else {
        CImageToolSelect::FinishOperation();
    }
}

void CImageToolSelectPolygon::HideSelectionOutline() {
    HideOutlineForDrag();
    m_outlineHidden = true;
    RedrawEditSelection();
}

void CImageToolSelectPolygon::ShowSelectionOutline() {
    // The flag makes repeated calls harmless, so paths such as DropPolygon can call this without
    // knowing whether the outline was hidden.
    if (!m_outlineHidden) return;
    m_outlineHidden = false;
    ShowOutlineAgain();
    RedrawEditSelection();
}

// ---- Mouse ----

void CImageToolSelectPolygon::OnLButtonDown(const ToolMouseEvent& event) {
    if (m_vertexCount > 0) {
        if (IsDragging(kDragAny)) return;
        AddVertex();
        // The drag only tracks the held button; its release ends the drag and leaves the polygon
        // open.
        BeginDrag(kDragLeft, int16_t(m_zone));
        return;
    }
    if (IsDragging(kDragLeft) || !ConsumePendingPopup() || IsDragging(kDragAny)) return;
    const int zone = HitTest();
    if (zone >= kZoneNew && zone <= kZoneIntersect) {
        m_newSelectionStarted = false;
        m_zone = zone;
        AddVertex();
        BeginDrag(kDragLeft, int16_t(zone));
    } else if (zone == kZoneOutside) {
        HideSelectionOutline();
        // Set here because the delayed start in OnMouseMove does not go through AddVertex and
        // needs the press as its first vertex.
        m_firstVertex = m_lastVertex = GetCursorImagePos();
        m_pressImage = m_firstVertex;
        m_pressClient = GetCursorClientPos();
        m_zone = kZoneNew;
        // With this setting on, the press is undecided: a release cancels the selection, and a
        // long enough move starts a polygon. With it off, the first vertex is placed at once.
        if (GetSelectToolSettings().outsideLeftCancel) {
            m_newSelectionStarted = false;
            BeginDrag(kDragLeft, kZoneOutside);
        } else {
            m_newSelectionStarted = true;
            AddVertex();
            ShowFixedCursor(GetZoneCursorIndex(kZoneNew), *GetView());
        }
    } else {
        CImageToolSelect::OnLButtonDown(event);
    }
}

void CImageToolSelectPolygon::OnMouseMove(const ToolMouseEvent& event) {
    if (m_vertexCount > 0) {
        if (!AutoScrollIfNeeded()) UpdateRubberBand(m_lastVertex, GetCursorImagePos());
        return;
    }
    if (IsDragging(kDragLeft) && GetDragMode() == kZoneOutside) {
        // The distance is measured in client coordinates and must exceed the setting: with a
        // setting of 4, a distance of exactly 4 still waits.
        if (AutoScrollIfNeeded() ||
            GetPointDistance(m_pressClient, GetCursorClientPos()) <= float(GetImageToolSettings().dragLengthForSelect))
            return;
        m_newSelectionStarted = true;
        EndDrag();
        ShowFixedCursor(GetZoneCursorIndex(kZoneNew), *GetView());
        // Does the work of the first AddVertex call, except that the band runs from the press to
        // the cursor instead of starting at the cursor.
        m_bandStartCount = 0;
        GetSelector().Reset();
        m_boundsAtStart.SetRectEmpty();
        // Must be 1 before the band is drawn, because UpdateRubberBand includes the start pixel
        // only for the first side.
        m_vertexCount = 1;
        UpdateRubberBand(m_pressImage, GetCursorImagePos());
        StartPointAutoScroll();
        return;
    }
    CImageToolSelect::OnMouseMove(event);
}

void CImageToolSelectPolygon::OnLButtonUp(const ToolMouseEvent& event) {
    if (m_vertexCount > 0) {
        if (IsDragging(kDragLeft)) EndDrag();
        return;
    }
    if (IsDragging(kDragLeft) && GetDragMode() == kZoneOutside) {
        EndDrag();
        ShowSelectionOutline();
        CancelSelection(false);
        return;
    }
    CImageToolSelect::OnLButtonUp(event);
}

void CImageToolSelectPolygon::OnLButtonDblClk(const ToolMouseEvent& event) {
    // With no polygon open, the second press of a double click counts as an ordinary press.
    if (m_vertexCount == 0) {
        OnLButtonDown(event);
        return;
    }
    if (IsDragging(kDragAny)) EndDrag();
    CShapeLine& line = GetSharedShapes().line;
    line.SetIncludeStart(false);
    // The band stays in the selector as the last side, and the closing side starts at its adjusted
    // end, m_bandTo. Its start pixel is already there and is left out.
    GetSelector().AddShape(line, m_bandTo, m_firstVertex, 0, 0, false, nullptr);
    line.SetIncludeStart(true);
    int zone = m_zone;
    // Copied because the member is cleared before the commit, which still needs it for the merge
    // argument.
    const bool started = m_newSelectionStarted;
    if (started) {
        ShowSelectionOutline();
        zone = m_zone = kZoneNew;
    }
    // Cleared before CommitSelection, so that HitTest and HasUnfinishedOperation no longer see an
    // open polygon while it runs.
    m_vertexCount = 0;
    m_undo.clear();
    m_newSelectionStarted = false;
    CommitSelection(zone, !started);
    StopPointAutoScroll();
}

void CImageToolSelectPolygon::OnRButtonDown(const ToolMouseEvent& event) {
    if (m_vertexCount == 0) {
        CImageToolSelect::OnRButtonDown(event);
        return;
    }
    // The first vertex pushes no undo entry, so m_undo has one entry fewer than there are
    // vertices. Taking back the only vertex must drop the polygon rather than read an empty stack.
    if (m_vertexCount == 1) {
        DropPolygon();
        return;
    }
    --m_vertexCount;
    const CUndoInfo info = m_undo.back();
    m_undo.pop_back();
    // Moving the border back turns the last fixed side into band points again. If it returns from
    // 12 to 5 with 20 points in the selector, the following update removes 15 and draws a new band
    // from the restored vertex.
    m_bandStartCount = info.pointCount;
    m_bandRect = info.bandRect;
    m_lastVertex = info.lastVertex;
    m_boundsAtStart = info.boundsAtStart;
    UpdateRubberBand(m_lastVertex, GetCursorImagePos());
    if (IsDragging(kDragAny)) EndDrag();
}

bool CImageToolSelectPolygon::OnModifierKeyChanged(unsigned key) {
    if (m_vertexCount > 0) {
        // Acts only if the key state differs from the one the band was drawn with, then replays a
        // move so the band changes without the mouse moving.
        if (MouseKeys().IsActive(kMouseKeyCorrectShape) == m_bandCorrected) return false;
        OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
        return true;
    }
    return CImageToolSelect::OnModifierKeyChanged(key);
}

// ---- Vertices ----

void CImageToolSelectPolygon::AddVertex() {
    CImageSelector& selector = GetSelector();
    if (m_vertexCount == 0) {
        m_bandStartCount = 0;
        selector.Reset();
        m_firstVertex = m_lastVertex = GetCursorImagePos();
        m_boundsAtStart.SetRectEmpty();
        m_bandRect.SetRectEmpty();
        m_vertexCount = 1;
        // A band of zero length puts the first vertex into the selector immediately.
        UpdateRubberBand(m_firstVertex, m_firstVertex);
        StartPointAutoScroll();
        return;
    }
    // Saves the values from before this vertex; the lines below overwrite all of them except the
    // band rectangle.
    m_undo.push_back({m_bandStartCount, m_bandRect, m_lastVertex, m_boundsAtStart});
    // The present band becomes a fixed side simply by counting its points in: with 5 fixed points
    // and 7 in the band, the border moves to 12.
    m_bandStartCount = int(selector.GetPointCount());
    // Taken from the band and not from the cursor, since the 45-degree or line adjustment may have
    // moved the end. The next side then joins without a gap.
    m_lastVertex = m_bandTo;
    m_boundsAtStart = selector.GetBounds();
    ++m_vertexCount;
}

void CImageToolSelectPolygon::UpdateRubberBand(CPoint from, CPoint to) {
    m_bandCorrected = MouseKeys().IsActive(kMouseKeyCorrectShape);
    if (m_bandCorrected) ConstrainTo45Degrees(from, to);
    SharedShapes& shapes = GetSharedShapes();
    CShapeLine& line = GetImageToolSettings().lineAlign ? static_cast<CShapeLine&>(shapes.lineAlign) : shapes.line;
    line.AdjustEnd(from, to);
    CImageSelector& selector = GetSelector();
    CRect area;
    // Points past the border are the old band. Right after a vertex is fixed there are none, so
    // nothing is removed and the new band is drawn in any case.
    if (selector.GetPointCount() > size_t(m_bandStartCount)) {
        if (from == m_bandFrom && to == m_bandTo) return;
        // The bounds saved with the fixed part are passed along, so that the removed band no
        // longer counts in them.
        selector.RemoveLastPoints(selector.GetPointCount() - size_t(m_bandStartCount), m_boundsAtStart);
        area = m_bandRect;
    }
    m_bandRect.SetRectEmpty();
    // Only the first side includes its start pixel; a later side begins on the end pixel of the
    // side before it.
    line.SetIncludeStart(m_vertexCount == 1);
    selector.AddShape(line, from, to, 0, 0, false, &m_bandRect);
    line.SetIncludeStart(true);
    ShowDragStatus(from, to);
    area.UnionRect(area, m_bandRect);
    GetView()->RedrawImageRect(area);
    m_bandFrom = from;
    m_bandTo = to;
}

void CImageToolSelectPolygon::DropPolygon() {
    CRect area;
    // Collected before the reset, while the selector still knows its bounds, so that the whole
    // polygon is repainted.
    area.UnionRect(m_bandRect, GetSelector().GetBounds());
    m_vertexCount = 0;
    m_undo.clear();
    GetSelector().Reset();
    ShowSelectionOutline();
    m_newSelectionStarted = false;
    GetView()->RedrawImageRect(area);
    if (IsDragging(kDragAny)) EndDrag();
    StopPointAutoScroll();
}
