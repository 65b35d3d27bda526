/*
 * Moves the edit page's frame destination by dragging or by nudging. A drag writes interim
 * positions straight into the page so that the window can show them, holding the undo list
 * meanwhile; releasing the button puts the saved values back and runs one command with the final
 * position, and the right button restores them without a step. The saved coordinates, m_last and
 * the hold therefore belong to one drag, from button down to its end.
 */
#include "layers/CPageDestImageTool.h"

#include <memory>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CUndoRedoPageProperty.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/DragGeometry.h"
#include "view/IGeneralImageWindow.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"

namespace {

// The four-headed arrow of the cursor set.
constexpr int kMoveCursor = 16;

// A relative coordinate stores an offset from the page before it, so its resolved value is the one
// that can be added to mouse distances.
int32_t Absolute(const CFrameInt& value) { return value.IsRelative() ? value.GetResolved() : value.GetValue(); }

// Builds the step without touching the page: the record copies the page's name and frame, and only
// the two destination coordinates differ. Returns null without a current page.
std::unique_ptr<CUndoRedoCommand> DestCommand(CRuvo2View& view, const CFrameInt& x, const CFrameInt& y) {
    CPage* page = view.GetData().GetCurrentPage();
    if (!page) return nullptr;
    auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(view.GetData().GetCurrentPageIndex());
    record->name = page->GetName();
    record->frame = page->GetFrame();
    record->frame.GetDestX() = x;
    record->frame.GetDestY() = y;
    auto command = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kDest, &view);
    command->AddProperty(std::move(record));
    return command;
}

}  // namespace

// The window's switches win over held keys, and the first unit wins over the second. With
// enableEditUnit on, holding the key of unit 2 still gives editUnit.
CSize GetDestEditUnit(const CPageDestImageWnd& window) {
    const PageDestSettings& s = window.Settings();
    const ImageToolSettings& tools = GetImageToolSettings();
    if (s.enableEditUnit) return tools.editUnit;
    if (s.enableEditUnit2) return tools.editUnit2;
    if (MouseKeys().IsActive(kMouseKeyEditUnit1)) return tools.editUnit;
    if (MouseKeys().IsActive(kMouseKeyEditUnit2)) return tools.editUnit2;
    return CSize(1, 1);
}

bool NudgeEditPageDest(CRuvo2View& view, int dx, int dy) {
    const CPage* page = view.GetImageEditor() ? view.GetData().GetCurrentPage() : nullptr;
    if (!page) return false;
    const CPageFrame& frame = page->GetFrame();
    const CPoint at = frame.GetDestPoint();
    // Copies, so the page keeps its old position until the command runs.
    CFrameInt x = frame.GetDestX(), y = frame.GetDestY();
    x.MoveTo(at.x + dx);
    y.MoveTo(at.y + dy);
    return view.GetUndoRedoList().Execute(DestCommand(view, x, y), false);
}

// ---- The placeholder ----

CPageDestImageTool::CPageDestImageTool(CPageDestImageWnd* window, int toolId) : CGeneralImageTool(window, toolId) {}

// The cast holds because the constructor accepts no other window type.
CPageDestImageWnd* CPageDestImageTool::GetDestWnd() const { return static_cast<CPageDestImageWnd*>(GetImageWnd()); }

// ---- The move tool ----

CPageDestImageToolMove::CPageDestImageToolMove(CPageDestImageWnd* window)
    : CPageDestImageTool(window, CPageDestImageWnd::kToolMove) {}

void CPageDestImageToolMove::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(kMoveCursor);
}

void CPageDestImageToolMove::OnLButtonDown(uint16_t, CPoint point) {
    CRuvo2Data* data = GetDestWnd()->GetData();
    CPage* page = data ? data->GetCurrentPage() : nullptr;
    // A second press during a drag is ignored; it would overwrite the saved values with an interim
    // position.
    if (!page || IsDragging()) return;
    data->ComputeFrameBounds();
    m_start = ClientToImage(point);
    m_savedX = page->GetFrame().GetDestX();
    m_savedY = page->GetFrame().GetDestY();
    // Starting from the current position means that a press without movement writes nothing in
    // OnMouseMove.
    m_last = page->GetFrame().GetDestPoint();
    BeginDrag(kDragLeft, 0);
}

void CPageDestImageToolMove::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft) || GetSubMode() != 0 || StartAutoScroll()) return;
    CRuvo2Data* data = GetDestWnd()->GetData();
    CPage* page = data ? data->GetCurrentPage() : nullptr;
    if (!page) return;
    CPoint p = ClientToImage(point);
    if (MouseKeys().IsActive(kMouseKeyCorrectShape)) ConstrainToAxis(m_start, p);
    // The position is worked out from the values at button down, not from the last move, so
    // rounding does not add up during the drag.
    const int32_t x0 = Absolute(m_savedX), y0 = Absolute(m_savedY);
    CPoint moved(x0 + p.x - m_start.x, y0 + p.y - m_start.y);
    if (const CSize unit = GetDestEditUnit(*GetDestWnd()); unit != CSize(1, 1)) {
        // Start and target are both snapped and their difference is applied, so the frame travels
        // in whole units but keeps its own offset from the grid. With unit 16, start 3 and a drag
        // of 18, 21 snaps to 16 and 3 to 0, giving 3 + 16 - 0 = 19.
        CPoint from(x0, y0);
        SnapToEditUnit(moved, unit);
        SnapToEditUnit(from, unit);
        moved = CPoint(x0 + moved.x - from.x, y0 + moved.y - from.y);
    }
    if (moved == m_last) return;
    m_last = moved;
    if (CRuvo2View* view = GetDestWnd()->GetView()) m_live.Hold(&view->GetUndoRedoList());
    CPageFrame& frame = page->GetFrame();
    // MoveTo is applied to the saved values afresh, so an earlier interim position leaves no
    // trace.
    frame.GetDestX() = m_savedX;
    frame.GetDestY() = m_savedY;
    frame.GetDestX().MoveTo(moved.x);
    frame.GetDestY().MoveTo(moved.y);
    GetDestWnd()->RefreshAfterMove();
}

void CPageDestImageToolMove::RestoreSaved() {
    CRuvo2Data* data = GetDestWnd()->GetData();
    CPage* page = data ? data->GetCurrentPage() : nullptr;
    if (!page) return;
    page->GetFrame().GetDestX() = m_savedX;
    page->GetFrame().GetDestY() = m_savedY;
}

void CPageDestImageToolMove::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    CRuvo2View* view = GetDestWnd()->GetView();
    CPage* page = view ? view->GetData().GetCurrentPage() : nullptr;
    if (!page) {
        m_live.Release();
        return;
    }
    // The final position has to be read before RestoreSaved overwrites it. The command then starts
    // from the page as it was before the drag, not from an interim position.
    const CFrameInt x = page->GetFrame().GetDestX(), y = page->GetFrame().GetDestY();
    RestoreSaved();
    m_live.Record(view->GetUndoRedoList(), DestCommand(*view, x, y), false);
}

void CPageDestImageToolMove::OnRButtonDown(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    // The page is restored while the undo list is still held, and redrawn last because the window
    // may show an interim position.
    RestoreSaved();
    m_live.Release();
    GetDestWnd()->RefreshAfterMove();
}
