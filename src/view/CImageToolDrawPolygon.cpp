/*
 * Builds a polygon from separate presses. The base class turns button events into AddVertex,
 * RemoveLastVertex and Finish, and its two counters tell which button owns the polygon: the owner
 * adds vertices, the other takes them back. The polygon tool keeps three states of the pixels: the
 * layer with the rubber edge, the snapshot without it, and the engine's backup from before the
 * polygon. Moves erase the rubber edge from the snapshot, a new vertex copies the edge into it,
 * and dropping the whole polygon goes back to the backup.
 */
#include "view/CImageToolDrawPolygon.h"

#include <cstring>
#include <new>

#include "core/BufferFunctions.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CToolPreview.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

struct PolygonSettings {
    PenSettings pen;
    bool closePolygon = true;  // "ClosePolygon"
};

PolygonSettings& Settings() {
    static PolygonSettings settings;
    return settings;
}

const char kNoMemory[] = "メモリが不足しているため、頂点を追加できません。";

// Reports failure as null instead of an exception, so the callers can show a message and leave the
// polygon as it was. The bytes are not initialised.
std::unique_ptr<uint8_t[]> TryAllocate(size_t bytes) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
}

// Copies rect (inside the image) from one image-sized buffer to another.
void CopyImageRect(uint8_t* dst, const uint8_t* src, const CRect& rect, int width, int bpp) {
    // Columns are scaled to bytes, rows are not: at 4 bytes per pixel, a left edge of 10 becomes
    // byte offset 40.
    const int x = rect.left * bpp;
    CopyBlock(dst, width * bpp, x, rect.top, rect.Width() * bpp, rect.Height(), src, width * bpp, x, rect.top);
}

// A rect-sized buffer from an image-sized one, or back into it.
void SaveRect(uint8_t* part, const uint8_t* image, const CRect& rect, int width, int bpp) {
    // The part buffer has tightly packed rows, so a rectangle 5 pixels wide at 4 bytes per pixel
    // has rows of 20 bytes. LoadRect must be given the same rectangle to read them back correctly.
    const int row = rect.Width() * bpp;
    CopyBlock(part, row, 0, 0, row, rect.Height(), image, width * bpp, rect.left * bpp, rect.top);
}

void LoadRect(uint8_t* image, const uint8_t* part, const CRect& rect, int width, int bpp) {
    const int row = rect.Width() * bpp;
    CopyBlock(image, width * bpp, rect.left * bpp, rect.top, row, rect.Height(), part, row, 0, 0);
}

}  // namespace

using namespace OptionBarIds;

// ---- Shared control flow ----

void CImageToolDrawPolygonBase::OnLButtonDown(const ToolMouseEvent&) {
    // In a right-button polygon a left press means taking a vertex back, so this comes before the
    // picking and editing checks.
    if (m_rightCount > 0) {
        RemoveLastVertex();
        return;
    }
    // Picking is possible only before the first vertex; once a left polygon has begun, a press
    // goes on to place a vertex.
    if (CancelDrawDrag() || (!IsBuilding() && LeftButtonPick()) || !CanEditCurrentLayer(true)) return;
    // The drag covers just the time the button is down. A refused vertex starts none.
    if (AddVertex(false)) BeginDrag(kDragLeft, kModeStroke);
}

bool CImageToolDrawPolygonBase::DrawWithRightButton(const ToolMouseEvent&) {
    if (!CanEditCurrentLayer(true)) return true;
    if (AddVertex(true)) BeginDrag(kDragRight, kModeRightStroke);
    return true;
}

void CImageToolDrawPolygonBase::OnRButtonDown(const ToolMouseEvent& event) {
    if (m_leftCount == 0)
        CImageToolDraw::OnRButtonDown(event);
    else
        RemoveLastVertex();
}

// Ends the press, not the polygon, which lives on in the counters until it is finished or dropped.
void CImageToolDrawPolygonBase::OnLButtonUp(const ToolMouseEvent&) {
    if (IsDragging(kDragLeft) && GetDragMode() == kModeStroke) EndDrag();
    EndDrawDrag();
}

void CImageToolDrawPolygonBase::OnRButtonUp(const ToolMouseEvent& event) {
    if (IsDragging(kDragRight) && GetDragMode() == kModeRightStroke) EndDrag();
    CImageToolDraw::OnRButtonUp(event);
}

// The first press of the pair has already placed its vertex, so finishing adds none. In a
// right-button polygon the second press counts as one more removal, so quick clicks take back a
// vertex each.
void CImageToolDrawPolygonBase::OnLButtonDblClk(const ToolMouseEvent& event) {
    if (m_rightCount > 0) {
        OnLButtonDown(event);
        return;
    }
    EndDrag();
    if (m_leftCount > 0)
        Finish();
    else
        LeftButtonDoubleAction(event);
}

// Mirrors the left double click: it finishes a right-button polygon and counts as another removal
// in a left-button one.
void CImageToolDrawPolygonBase::OnRButtonDblClk(const ToolMouseEvent& event) {
    if (m_rightCount > 0) {
        EndDrag();
        Finish();
    } else if (m_leftCount > 0) {
        OnRButtonDown(event);
    } else {
        CImageToolDraw::OnRButtonDblClk(event);
    }
}

// ---- Polygon tool ----

void CImageToolDrawPolygon::ExchangeSettings(bool save) {
    const CIniFile ini("ImageTool\\DrawPolygon.ini");
    ini.ExchangeBool(save, {}, "ClosePolygon", Settings().closePolygon);
    Settings().pen.Exchange(ini, save);
}

bool CImageToolDrawPolygon::IsClosePolygon() { return Settings().closePolygon; }

void CImageToolDrawPolygon::SetClosePolygon(bool on) { Settings().closePolygon = on; }

std::unique_ptr<CImageTool> CImageToolDrawPolygon::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawPolygon>(&view);
}

PenSettings* CImageToolDrawPolygon::GetPenSettings() { return &Settings().pen; }

void CImageToolDrawPolygon::OnSetCursor() { SetToolCursor(9, *GetView()); }

void CImageToolDrawPolygon::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo,
                                           kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kLineAlignCheck, kClosePolygonCheck, kAutoScrollCheck});
}

void CImageToolDrawPolygon::RefreshOptionBar() {
    ApplyToolPen();
    ShowPenEffect();
}

// The snapshot exists from the first vertex until the polygon is finished or dropped, so it
// doubles as the sign of work in progress.
bool CImageToolDrawPolygon::HasUnfinishedOperation() {
    return m_snapshot != nullptr || CImageToolDraw::HasUnfinishedOperation();
}

// Clips the rectangle itself, so callers may pass one that reaches outside the image.
void CImageToolDrawPolygon::SnapshotToLayer(const CRect& rect) {
    CImageEditor* engine = GetImageEditor();
    CRect inside = rect;
    if (!m_snapshot || !engine->ClipRectToImage(inside)) return;
    CopyImageRect(engine->GetEditPixels(), m_snapshot.get(), inside, engine->GetImageSize().cx,
                  engine->GetBytesPerPixel());
}

void CImageToolDrawPolygon::LayerToSnapshot(const CRect& rect) {
    CImageEditor* engine = GetImageEditor();
    CRect inside = rect;
    if (!m_snapshot || !engine->ClipRectToImage(inside)) return;
    CopyImageRect(m_snapshot.get(), engine->GetEditPixels(), inside, engine->GetImageSize().cx,
                  engine->GetBytesPerPixel());
}

// The undo records hold pieces of this snapshot and mean nothing without it, so both go together.
void CImageToolDrawPolygon::FreeSnapshot() {
    m_snapshot.reset();
    m_undo.clear();
}

// Moves the rubber edge. The old one is erased from the snapshot, not from the engine's backup,
// because the backup lacks the fixed edges and would wipe them where the rubber edge crosses them.
// The optional extra rectangle adds pixels the caller has changed to the redraw.
void CImageToolDrawPolygon::UpdateRubber(CPoint from, CPoint to, const CRect* extra) {
    m_lastCorrect = MouseKeys().IsActive(kMouseKeyCorrectShape);
    if (m_lastCorrect) ConstrainTo45Degrees(from, to);
    SharedShapes& shapes = GetSharedShapes();
    CShapeLine& shape = GetImageToolSettings().lineAlign ? shapes.lineAlign : shapes.line;
    shape.AdjustEnd(from, to);
    // This return would also skip the redraw of extra, so a caller passing one clears
    // m_rubberDrawn first, as RemoveLastVertex does.
    if (m_rubberDrawn && from == m_rubberStart && to == m_rubberEnd) return;

    CImageEditor* engine = GetImageEditor();
    CRect area;
    if (m_rubberDrawn) {
        CRect inside = m_rubberRect;
        if (!engine->ClipRectToImage(inside)) return;
        SnapshotToLayer(inside);
        area = m_rubberRect;
    }
    m_rubberRect.SetRectEmpty();
    shape.SetIncludeStart(true);
    // The colour comes from the counters, so AddVertex sets the count before it draws the first
    // rubber edge.
    CShapePenDrawNormal pen(engine, IsRightPolygon());
    engine->DrawShapeWithPen(shape, pen, from.x, from.y, to.x, to.y, false, &m_rubberRect);
    ShowDragStatus(from, to);
    area.UnionRect(area, m_rubberRect);
    if (extra) area.UnionRect(area, *extra);
    RedrawRect(area);
    // Stays false when the edge touched no pixel; AddVertex and the next update rely on this.
    m_rubberDrawn = !m_rubberRect.IsRectEmpty();
    m_rubberStart = from;
    m_rubberEnd = to;
}

bool CImageToolDrawPolygon::AddVertex(bool right) {
    CImageEditor* engine = GetImageEditor();
    const CPoint cursor = GetCursorImagePos();
    const int width = engine->GetImageSize().cx;
    const int bpp = engine->GetBytesPerPixel();
    if (!IsBuilding()) {
        // Each factor is widened before multiplying: 30000 by 30000 pixels at 4 bytes is
        // 3,600,000,000, too much for a 32-bit int.
        const size_t bytes = size_t(width) * size_t(engine->GetImageSize().cy) * size_t(bpp);
        // Allocated before any state changes, so a failure leaves no half-begun polygon.
        m_snapshot = TryAllocate(bytes);
        if (!m_snapshot) {
            AfxMessageBox(kNoMemory, MB_ICONERROR);
            return false;
        }
        // The pen point goes before the copy, so the snapshot is taken without it.
        HidePenPoint(false);
        std::memcpy(m_snapshot.get(), engine->GetEditPixels(), bytes);
        (right ? m_rightCount : m_leftCount) = 1;
        m_rubberDrawn = false;
        m_firstVertex = m_lastVertex = cursor;
        m_changedRect.SetRectEmpty();
        UpdateRubber(cursor, cursor);
        m_changedRect.UnionRect(m_changedRect, m_rubberRect);
        StartPointAutoScroll();
        return true;
    }
    if (!m_rubberDrawn) {
        // The rubber edge lay outside the image: the vertex only moves.
        m_lastVertex = cursor;
        // With no edge drawn there is nothing to record, and the count stays equal to the number
        // of records plus one.
        return true;
    }
    CRect area = m_rubberRect;
    engine->ClipRectToImage(area);
    // The record keeps the changed area and the vertex as they were before this edge, which is
    // what taking it back needs.
    CUndoImage record{TryAllocate(size_t(area.Width()) * size_t(area.Height()) * size_t(bpp)), area, m_changedRect,
                      m_lastVertex};
    if (!record.pixels) {
        AfxMessageBox(kNoMemory, MB_ICONERROR);
        return false;
    }
    // The old snapshot pixels must be saved before LayerToSnapshot overwrites them with the new
    // edge.
    SaveRect(record.pixels.get(), m_snapshot.get(), area, width, bpp);
    m_undo.push_back(std::move(record));
    ++BuildingCount();
    LayerToSnapshot(area);
    m_changedRect.UnionRect(m_changedRect, m_rubberRect);
    m_rubberDrawn = false;
    // Continues from the drawn end, not the cursor: angle correction or the shape may have moved
    // it, and the next edge has to join there.
    m_lastVertex = m_rubberEnd;
    UpdateRubber(m_lastVertex, m_lastVertex);
    return true;
}

// Three counted vertices have two records; taking one back leaves two and one. Records must be
// undone last first, since a later one can contain pixels of earlier edges. With a single vertex
// left, the polygon is dropped.
void CImageToolDrawPolygon::RemoveLastVertex() {
    if (GetVertexCount() == 1 || m_undo.empty()) {
        Abort();
        return;
    }
    --BuildingCount();
    CUndoImage record = std::move(m_undo.back());
    m_undo.pop_back();
    CImageEditor* engine = GetImageEditor();
    CRect area = m_rubberDrawn ? m_rubberRect : CRect();
    // The snapshot is repaired first, then copied to the layer. The other way round, the removed
    // edge would stay visible.
    LoadRect(m_snapshot.get(), record.pixels.get(), record.area, engine->GetImageSize().cx, engine->GetBytesPerPixel());
    area.UnionRect(area, record.area);
    SnapshotToLayer(area);
    m_lastVertex = record.vertex;
    m_rubberDrawn = false;
    UpdateRubber(m_lastVertex, GetCursorImagePos(), &area);
    m_changedRect = record.changedRect;
    EndDrag();
}

// Runs when just the first vertex is left, so the rubber edge is the one thing to erase. That
// needs the snapshot, which is freed afterwards.
void CImageToolDrawPolygon::Abort() {
    if (m_rubberDrawn) {
        SnapshotToLayer(m_rubberRect);
        RedrawRect(m_rubberRect);
    }
    m_rubberDrawn = false;
    ClearCounts();
    FreeSnapshot();
    EndDrag();
    StopPointAutoScroll();
}

void CImageToolDrawPolygon::Finish() {
    const bool right = IsRightPolygon();
    FreeSnapshot();
    // The last rubber edge stays as drawn; it belongs to the polygon.
    if (m_rubberDrawn) m_changedRect.UnionRect(m_changedRect, m_rubberRect);
    m_rubberDrawn = false;
    if (Settings().closePolygon) {
        // The closing edge starts at the rubber edge's end, where the drawn outline stops, and
        // uses the plain line even with lineAlign on. m_changedRect already covers the other
        // edges, so it is not emptied first.
        CImageEditor* engine = GetImageEditor();
        CShapeLine& line = GetSharedShapes().line;
        line.SetIncludeStart(true);
        CShapePenDrawNormal pen(engine, right);
        engine->DrawShapeWithPen(line, pen, m_rubberEnd.x, m_rubberEnd.y, m_firstVertex.x, m_firstVertex.y, true,
                                 &m_changedRect);
    }
    ClearCounts();
    CommitDrawing();
    StopPointAutoScroll();
}

// Discards an unfinished polygon instead of committing it. The backup is used because the snapshot
// already contains the fixed edges.
void CImageToolDrawPolygon::FinishOperation() {
    if (IsBuilding()) {
        CImageEditor* engine = GetImageEditor();
        CRect area;
        area.UnionRect(m_changedRect, m_rubberRect);
        if (engine->ClipRectToImage(area)) {
            engine->RestoreFromBackup(area.left, area.top, area.Width(), area.Height());
            RedrawRect(area);
        }
        ClearCounts();
        m_rubberDrawn = false;
        FreeSnapshot();
    }
    StopPointAutoScroll();
    HidePenPoint(true);
}

void CImageToolDrawPolygon::CollectPreview(CToolPreview& preview) {
    CImageToolDraw::CollectPreview(preview);
    if (!IsBuilding()) return;
    CRect area;
    // The rubber edge joins m_changedRect only once it is fixed, so both rectangles are needed.
    area.UnionRect(m_changedRect, m_rubberRect);
    if (!area.IsRectEmpty()) preview.AddFromBackup(*GetImageEditor(), area);
}

// Angle correction is the one key state the rubber edge depends on here; the edit unit plays no
// part.
bool CImageToolDrawPolygon::OnModifierKeyChanged(unsigned) {
    if (!IsBuilding() || MouseKeys().IsActive(kMouseKeyCorrectShape) == m_lastCorrect) return false;
    OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
    return true;
}

void CImageToolDrawPolygon::OnMouseMove(const ToolMouseEvent& event) {
    // Tested before the drag state because the rubber edge follows the mouse whether or not a
    // button is down.
    if (IsBuilding()) {
        UpdateRubber(m_lastVertex, event.imagePoint);
    } else if (!IsDragging(kDragAny)) {
        CImageToolDraw::OnMouseMove(event);
    } else if (!AutoScrollIfNeeded()) {
        DrawDragMove();
    }
}
