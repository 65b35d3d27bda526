/*
 * Paints palette numbers onto the chips of a map with the mouse. While the left button is held, a
 * tool writes chips into the map and remembers the rectangle it touched; releasing the button
 * commits that rectangle, and a right press in mid-stroke restores it instead. Without a drag,
 * moving reports the hovered position and a right press picks the number under the pointer. Map()
 * is null while the window has no view, so the mouse handlers check it before use.
 */
#include "layers/CImageTipImageTool.h"

#include <algorithm>

#include "layers/CImageTipImageWnd.h"
#include "layers/CImageTipPaletteMap.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/IGeneralImageWindow.h"

namespace {

// The pen and the filled rectangle of the cursor set.
constexpr int kPenCursor = 3, kRectangleCursor = 6;

CRect Union(const CRect& a, const CRect& b) {
    // An empty operand adds nothing: joined to an empty rectangle, chip (5, 3) stays 5..6 by 3..4.
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    CRect both;
    both.UnionRect(a, b);
    return both;
}

}  // namespace

std::unique_ptr<CGeneralImageTool> CreateImageTipTool(CImageTipImageWnd* window, int id) {
    switch (id) {
    case CImageTipImageWnd::kToolRoupe: return std::make_unique<CGeneralImageToolRoupe>(window, id);
    case CImageTipImageWnd::kToolPalm: return std::make_unique<CGeneralImageToolPalm>(window, nullptr, id);
    case CImageTipImageWnd::kToolFullRectangle: return std::make_unique<CImageTipImageToolFullRectangle>(window);
    // Ids without a case of their own get the free curve.
    default: return std::make_unique<CImageTipImageToolFreeCurve>(window);
    }
}

// ---- Common ----

CImageTipImageTool::CImageTipImageTool(CImageTipImageWnd* window, int toolId) : CGeneralImageTool(window, toolId) {}

// The cast holds because the constructor accepts no other window type.
CImageTipImageWnd* CImageTipImageTool::Window() const { return static_cast<CImageTipImageWnd*>(GetImageWnd()); }

CImageTipPaletteMap* CImageTipImageTool::Map() const { return Window()->GetView() ? Window()->GetMap() : nullptr; }

void CImageTipImageTool::Hover(CPoint point) { Window()->Hover(ClientToImage(point), false); }

void CImageTipImageTool::OnMouseLeave() { Window()->Hover(CPoint(), true); }

void CImageTipImageTool::OnRButtonDown(uint16_t, CPoint point) {
    CImageTipPaletteMap* map = Map();
    if (!map) return;
    if (IsDragging(kDragLeft)) {
        // With the drag ended, the later release of the left button finds no drag and commits
        // nothing.
        EndDrag();
        const CRect chips = CancelStroke();
        map->RestoreRect(chips.left, chips.top, chips.Width(), chips.Height());
        Window()->RedrawChips(chips);
        return;
    }
    const CPoint p = ClientToImage(point);
    if (!CRect(CPoint(), Window()->GetImageSize()).PtInRect(p)) return;
    const CPoint chip = Window()->ChipFromPoint(point);
    Window()->PickNumber(map->GetChip(chip.x, chip.y));
    Window()->Hover(p, false);
}

// ---- Free curve ----

CImageTipImageToolFreeCurve::CImageTipImageToolFreeCurve(CImageTipImageWnd* window)
    : CImageTipImageTool(window, CImageTipImageWnd::kToolFreeCurve) {}

void CImageTipImageToolFreeCurve::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(kPenCursor);
}

void CImageTipImageToolFreeCurve::Paint(CPoint chip) {
    CImageTipPaletteMap* map = Map();
    // Skipping chips that already hold the number keeps m_changed to what was altered and saves
    // redraws.
    if (map->GetChip(chip.x, chip.y) == map->GetCurrentNumber()) return;
    map->SetChip(chip.x, chip.y, map->GetCurrentNumber());
    const CRect one(chip, CSize(1, 1));
    // A bounding box: chips (2, 1) and (5, 3) give columns 2 to 5 and rows 1 to 3, untouched chips
    // between them included.
    m_changed = Union(m_changed, one);
    Window()->RedrawChips(one);
}

void CImageTipImageToolFreeCurve::OnLButtonDown(uint16_t, CPoint point) {
    // A map of zero columns has no chip to paint.
    if (!Map() || IsDragging() || Map()->GetColumns() == 0) return;
    m_changed = CRect();
    BeginDrag(kDragLeft, 0);
    Paint(Window()->ChipFromPoint(point));
}

void CImageTipImageToolFreeCurve::OnMouseMove(uint16_t, CPoint point) {
    if (!Map()) return;
    if (!IsDragging(kDragLeft)) return Hover(point);
    // No chip is painted on a move that sets off auto-scrolling.
    if (!StartAutoScroll()) Paint(Window()->ChipFromPoint(point));
}

void CImageTipImageToolFreeCurve::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    if (Map()) Map()->CommitRect(m_changed.left, m_changed.top, m_changed.Width(), m_changed.Height());
}

CRect CImageTipImageToolFreeCurve::CancelStroke() { return m_changed; }

// ---- Filled rectangle ----

CImageTipImageToolFullRectangle::CImageTipImageToolFullRectangle(CImageTipImageWnd* window)
    : CImageTipImageTool(window, CImageTipImageWnd::kToolFullRectangle) {}

void CImageTipImageToolFullRectangle::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(kRectangleCursor);
}

void CImageTipImageToolFullRectangle::Fill(CPoint start, CPoint end) {
    CImageTipPaletteMap* map = Map();
    // The right and bottom edges are exclusive, hence the + 1: a drag from (4, 2) to (1, 3) gives
    // (1, 2, 5, 4), which is 4 x 2 chips.
    const CRect rect(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x) + 1,
                     std::max(start.y, end.y) + 1);
    CRect redraw = rect;
    if (!m_filled.IsRectEmpty()) {
        // The last preview is undone before the new one is written, so chips left outside a
        // shrinking rectangle get their old numbers back. In the other order this would wipe the
        // overlap.
        map->RestoreRect(m_filled.left, m_filled.top, m_filled.Width(), m_filled.Height());
        redraw = Union(redraw, m_filled);
    }
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) map->SetChip(x, y, map->GetCurrentNumber());
    m_filled = rect;
    Window()->RedrawChips(redraw);
}

void CImageTipImageToolFullRectangle::OnLButtonDown(uint16_t, CPoint point) {
    if (!Map() || IsDragging() || Map()->GetColumns() == 0) return;
    m_start = m_end = Window()->ChipFromPoint(point);
    // Cleared so that Fill does not restore the rectangle of the previous, already finished
    // stroke.
    m_filled = CRect();
    Fill(m_start, m_start);
    BeginDrag(kDragLeft, 0);
}

void CImageTipImageToolFullRectangle::OnMouseMove(uint16_t, CPoint point) {
    if (!Map()) return;
    if (!IsDragging(kDragLeft)) return Hover(point);
    if (StartAutoScroll()) return;
    const CPoint chip = Window()->ChipFromPoint(point);
    // Moves inside the same chip would refill the same rectangle.
    if (chip == m_end) return;
    m_end = chip;
    Fill(m_start, m_end);
}

void CImageTipImageToolFullRectangle::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    if (Map()) Map()->CommitRect(m_filled.left, m_filled.top, m_filled.Width(), m_filled.Height());
}

CRect CImageTipImageToolFullRectangle::CancelStroke() { return m_filled; }
