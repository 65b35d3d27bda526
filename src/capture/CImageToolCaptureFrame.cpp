/*
 * Turns mouse and key events into one rectangle on the image and hands that rectangle to the
 * take-in command. With no button down a move goes to Hover, which places a rectangle of known
 * size. During a left drag it goes to UpdateSizing or UpdateMoving, depending on the drag mode.
 * The selector holds the rectangle between events, and whether it has points decides if a press
 * takes in at once or starts a drag. The statics below are shared by all instances, so showing and
 * finishing go through g_showing.
 */
#include "capture/CImageToolCaptureFrame.h"

#include <algorithm>

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandTakeIn.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "capture/ICaptureHost.h"
#include "core/CImageSelector.h"
#include "core/CIniFile.h"
#include "core/CanvasLimits.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapeRectangle.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/ImageToolFactory.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"
#include "view/ViewMessages.h"

namespace {

// Shared by both take-in tools: the instance showing a rectangle, and the
// edit unit and square state the rectangle was last made with.
CImageToolCaptureFrame* g_showing = nullptr;
CSize g_unit{1, 1};
bool g_square = false;

constexpr int kTakeInCursor = CCursorManager::kOutsideClickCursor;

bool IsUnitOne(CSize unit) { return unit.cx == 1 && unit.cy == 1; }

}  // namespace

// g_showing outlives every tool, so a dying instance must withdraw itself or the next hover would
// call into freed memory.
CImageToolCaptureFrame::~CImageToolCaptureFrame() {
    if (g_showing == this) g_showing = nullptr;
}

CaptureToolSettings& CImageToolCaptureFrame::Settings() {
    static CaptureToolSettings settings;
    return settings;
}

// One routine serves both directions, so the keys cannot drift apart between reading and writing.
// The clamp runs after the exchange: a width of 0 in the file becomes 1.
void ExchangeCaptureToolSettings(const char* file, bool save, CaptureToolSettings& s) {
    const CIniFile ini(file);
    ini.ExchangeBool(save, {}, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", s.enableEditUnit2);
    ini.ExchangeFixedSize(save, s.fixedSize);
    // A size read from outside must stay a usable rectangle.
    const CanvasLimits& limits = GetCanvasLimits();
    s.fixedSize.cx = std::clamp<int>(s.fixedSize.cx, 1, limits.width);
    s.fixedSize.cy = std::clamp<int>(s.fixedSize.cy, 1, limits.height);
    // Not clamped: a mode other than 0 or 2 reaches the default case of TakeInSizeFrom and behaves
    // like 1, dragging every time.
    ini.ExchangeByte(save, {}, "SizeMode", s.sizeMode);
}

void CImageToolCaptureFrame::ExchangeSettings(bool save) {
    ExchangeCaptureToolSettings("ImageTool\\CaptureFrame.ini", save, Settings());
}

void CImageToolCaptureFrame::Register() {
    // The registered instance has no view; CloneForView makes the one bound to a view. This is why
    // several handlers test GetView() first.
    RegisterImageTool(kToolCaptureFrame, [] { return std::unique_ptr<CImageTool>(new CImageToolCaptureFrame); });
    RegisterImageToolSettings(&CImageToolCaptureFrame::ExchangeSettings);
}

CImageToolCaptureFrame* CImageToolCaptureFrame::GetShowingInstance() { return g_showing; }

std::unique_ptr<CImageTool> CImageToolCaptureFrame::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolCaptureFrame>(&view);
}

// Asks the showing instance rather than this one, so any instance can answer for the whole
// program. A rectangle that merely follows the pointer counts too.
bool CImageToolCaptureFrame::HasUnfinishedOperation() {
    return g_showing && g_showing->GetView() && g_showing->SelectorHasPoints();
}

// ---- Size and take-in ----

bool CImageToolCaptureFrame::TakeInSizeFrom(const CRect* firstPart, CSize& size, CPoint& reference) {
    switch (OwnSettings().sizeMode) {
    case 0:
        if (!firstPart) return false;
        size = firstPart->Size();
        reference = firstPart->TopLeft();
        return size.cx > 0 && size.cy > 0;
    case 2:
        size = OwnSettings().fixedSize;
        reference = CPoint(0, 0);
        return true;
    default: return false;
    }
}

// Looks at the first pattern, frame and part, not the current ones. Each step yields null when its
// list is empty, so an empty document leads to dragging in mode 0, while mode 2 needs no document
// at all.
bool CImageToolCaptureFrame::GetTakeInSize(CSize& size, CPoint& reference) {
    const CRect* first = nullptr;
    const CCaptureData* data = GetCurrentCaptureData();
    const CCapturePattern* pattern = data && data->GetPatternCount() > 0 ? data->GetPattern(0) : nullptr;
    const CCaptureFrame* frame = pattern && pattern->GetFrameCount() > 0 ? pattern->GetFrame(0) : nullptr;
    const CCapturePart* part = frame && frame->GetPartCount() > 0 ? frame->GetPart(0) : nullptr;
    if (part) first = &part->m_srcRect;
    return TakeInSizeFrom(first, size, reference);
}

bool CImageToolCaptureFrame::TakeIn() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return false;
    int changes = 0;
    const bool done = data->GetCommandList().Execute(new CCaptureCommandTakeIn, true, &changes);
    data->AddChange(changes);
    // The command refreshed the window before it was in the undo list.
    if (ICaptureHost* host = GetCaptureHost(); done && host) host->UpdateCaptureViews(0);
    return done;
}

// ---- The rectangle ----

void CImageToolCaptureFrame::ReplaceShape(CPoint first, CPoint last, bool dragStatus) {
    CImageSelector& selector = GetSelector();
    CRect area;
    if (selector.GetPointCount() != 0) area = selector.GetBounds();
    selector.Reset();
    CShapeRectangle& rectangle = GetSharedShapes().rectangle;
    rectangle.SetCornerRadius(0);
    CRect changed;
    selector.AddShape(rectangle, first, last, 0, 0, false, &changed);
    if (dragStatus) ShowDragStatus(first, last);
    area.UnionRect(area, selector.GetBounds());
    GetView()->RedrawImageRect(area);
}

void CImageToolCaptureFrame::Hover(CPoint pointer) {
    CSize size;
    CPoint reference;
    if (!GetTakeInSize(size, reference)) {
        FinishOperation();
        return;
    }
    g_unit = GetActiveEditUnit();
    CPoint topLeft;
    if (IsUnitOne(g_unit)) {
        // Centres on the pointer: at x 100 a width of 16 starts at 92.
        topLeft = CPoint(pointer.x - size.cx / 2, pointer.y - size.cy / 2);
    } else {
        // Moves the reference by whole cells to the pointer's cell. With a unit of 8 and a
        // reference x of 3, if pointer 21 snaps to 16 and 3 snaps to 0, the left edge is 3 + 16 -
        // 0 = 19, still 3 into its cell.
        CPoint cell = pointer, referenceCell = reference;
        SnapToEditUnit(cell, g_unit);
        SnapToEditUnit(referenceCell, g_unit);
        topLeft = CPoint(reference.x + cell.x - referenceCell.x, reference.y + cell.y - referenceCell.y);
    }
    const CSize image = GetImageEditor()->GetImageSize();
    CRect rect(topLeft, size);
    // Right and bottom come before left and top so that an oversized rectangle ends up at 0 and is
    // then cropped. In an image 100 wide, 92..108 shifts to 84..100, while 0..120 goes to
    // -20..100, back to 0..120, and is cut to 0..100.
    if (rect.right > image.cx) rect.OffsetRect(image.cx - rect.right, 0);
    if (rect.bottom > image.cy) rect.OffsetRect(0, image.cy - rect.bottom);
    if (rect.left < 0) rect.OffsetRect(-rect.left, 0);
    if (rect.top < 0) rect.OffsetRect(0, -rect.top);
    if (!rect.IntersectRect(rect, CRect(0, 0, image.cx, image.cy))) {
        FinishOperation();
        return;
    }
    ReplaceShape(rect.TopLeft(), CPoint(rect.right - 1, rect.bottom - 1), true);
}

// Works on copies, so m_dragStart keeps the raw press point and a changed modifier recomputes from
// it without accumulated rounding.
void CImageToolCaptureFrame::UpdateSizing(CPoint pointer) {
    CPoint start = ClampToImage(m_dragStart), end = ClampToImage(pointer);
    g_square = IsSquareMode(true);
    if (g_square) ConstrainToSquare(start, end);
    if (GetImageToolSettings().fromCenter) MirrorStartAboutCenter(start, end);
    g_unit = GetActiveEditUnit();
    if (!IsUnitOne(g_unit)) {
        SnapRectToEditUnit(start, end);
        // Snapping can make the sides unequal again, for example with a unit that is not square
        // itself.
        if (g_square) ConstrainToSquare(start, end);
    }
    // Both ends are inclusive, hence the + 1: from 10 back to 5 gives 5..11, six pixels, and a
    // press without movement still covers one.
    const CRect rect(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x) + 1,
                     std::max(start.y, end.y) + 1);
    if (SelectorHasPoints() && GetSelector().GetBounds() == rect) return;
    ReplaceShape(start, end, true);
}

// Measures from where space was pressed, not from the last move, so errors cannot add up. The drag
// start travels along: with start 10 and pointer 30, moving to 35 puts the start at 15, and sizing
// resumes from there at the same size.
void CImageToolCaptureFrame::UpdateMoving(CPoint pointer) {
    const CPoint offset(pointer.x - m_savedPointer.x, pointer.y - m_savedPointer.y);
    CRect rect = m_savedBounds;
    rect.OffsetRect(offset.x, offset.y);
    CImageSelector& selector = GetSelector();
    const CRect old = selector.GetBounds();
    if (rect == old) return;
    selector.MoveTo(rect.TopLeft());
    m_dragStart = CPoint(m_savedDragStart.x + offset.x, m_savedDragStart.y + offset.y);
    CRect area;
    area.UnionRect(old, selector.GetBounds());
    GetView()->RedrawImageRect(area);
    ShowRectStatus(selector.GetBounds());
}

bool CImageToolCaptureFrame::IsSpaceHeld() const { return MouseKeys().IsKeyDown(VK_SPACE); }

// ---- Events ----

void CImageToolCaptureFrame::OnMouseMove(const ToolMouseEvent& event) {
    if (IsDragging(kDragLeft)) {
        if (AutoScrollIfNeeded()) return;
        if (GetDragMode() == kModeSizing)
            UpdateSizing(event.imagePoint);
        else
            UpdateMoving(event.imagePoint);
        return;
    }
    if (IsDragging(kDragAny) || !GetView()) return;
    // Must run before g_showing changes hands: FinishOperation forwards to the showing instance,
    // so afterwards it would clear this view's outline and leave the other one standing.
    if (g_showing && g_showing != this) g_showing->FinishOperation();
    g_showing = this;
    Hover(event.imagePoint);
}

// A rectangle already on screen is taken in on the press and no drag begins, so the release that
// follows finds nothing to do.
void CImageToolCaptureFrame::OnLButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragAny)) return;
    if (SelectorHasPoints()) {
        TakeIn();
        return;
    }
    m_dragStart = event.imagePoint;
    GetSelector().Reset();
    g_showing = this;
    BeginDrag(kDragLeft, kModeSizing);
    UpdateSizing(event.imagePoint);
}

void CImageToolCaptureFrame::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    TakeIn();
    CSize size;
    CPoint reference;
    // Asked again after the take-in because the part just made may be the first one: in mode 0 it
    // then supplies the size, and the outline may stay. When every rectangle is dragged, the
    // outline goes.
    if (GetTakeInSize(size, reference))
        g_showing = this;
    else
        FinishOperation();
}

// Cancels the drag without taking in. Since the drag has ended, the later left release is ignored.
void CImageToolCaptureFrame::OnRButtonDown(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    ClearOutline();
}

void CImageToolCaptureFrame::OnSetCursor() {
    if (CRuvo2View* view = GetView()) SetToolCursor(kTakeInCursor, *view);
}

bool CImageToolCaptureFrame::OnModifierKeyChanged(unsigned key) {
    if (!IsDragging(kDragLeft)) return false;
    const int16_t mode = GetDragMode();
    if (key == VK_SPACE) {
        if (mode == kModeSizing && IsSpaceHeld() && SelectorHasPoints()) {
            BeginDrag(kDragLeft, kModeMoving);
            ShowFixedCursor(CCursorManager::kScrollCursor, *GetView());
            // The snapshot UpdateMoving measures from; all three values must belong to this same
            // moment.
            m_savedDragStart = m_dragStart;
            m_savedPointer = GetCursorImagePos();
            m_savedBounds = GetSelector().GetBounds();
            return true;
        }
        if (mode == kModeMoving && !IsSpaceHeld()) {
            BeginDrag(kDragLeft, kModeSizing);
            OnSetCursor();
            return true;
        }
    }
    if (mode != kModeSizing) return false;
    // Keys that alter neither the edit unit nor the square state are ignored. Otherwise a move at
    // the cursor's position rebuilds the rectangle, which also updates both remembered values.
    if (GetActiveEditUnit() == g_unit && IsSquareMode(true) == g_square) return false;
    OnMouseMove(CursorEvent(MouseAction::move, MouseButton::none));
    return true;
}

// Forwards at most once, as the callee is the showing instance itself. g_showing stays set
// afterwards, so it alone does not prove that an outline is visible.
void CImageToolCaptureFrame::FinishOperation() {
    if (!g_showing) return;
    if (g_showing != this) {
        g_showing->FinishOperation();
        return;
    }
    if (GetView() && SelectorHasPoints()) ClearOutline();
}

// ---- Option bar ----

void CImageToolCaptureFrame::RefreshOptionBar() {
    // Goes through OwnSettings so that a derived tool restores its own flags.
    RestoreToolEditUnits(OwnSettings().enableEditUnit, OwnSettings().enableEditUnit2);
}

void CImageToolCaptureFrame::BuildOptionBar() {
    using namespace OptionBarIds;
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEditUnitCheck, kEditUnit2Check, kSquareCheck, kFromCenterCheck});
}
