/*
 * Lets the mouse move the current frame in sequence mode, or the parts of the current group
 * otherwise. While dragging, the live positions are changed so that the pane can show them. On
 * release the new positions are noted, the saved ones put back, and the move is made again as a
 * command, so that undo records the state before the drag. Cancelling puts the saved positions
 * back and redraws.
 */
#include "capturegroup/CCaptureGroupFrameDestImageToolMove.h"

#include <algorithm>

#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupFrameDestImageWnd.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "view/DragGeometry.h"
#include "view/ViewMessages.h"

namespace {

// Entries of the tools' cursor set.
constexpr int kCursorOverPart = 57;
constexpr int kCursorParts = 23;
constexpr int kCursorFrame = 56;

bool IsMovable(const CCaptureGroupPart& part) { return part.m_use && !part.m_lock; }

}  // namespace

CCaptureGroupFrameDestImageToolMove::CCaptureGroupFrameDestImageToolMove(CCaptureGroupFrameDestImageWnd* pane)
    : CDestImageToolMoveBase(pane, CCaptureGroupFrameDestImageWnd::kToolMove), m_pane(pane) {}

CCaptureGroupFrameDestImageToolMove::~CCaptureGroupFrameDestImageToolMove() = default;

// ---- The parts of the current group ----

CBaseDataPtrArray* CCaptureGroupFrameDestImageToolMove::GetDestParts() const {
    // The null result tells the base tool that there is no group to work on.
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    return group ? &group->GetParts() : nullptr;
}

CRect CCaptureGroupFrameDestImageToolMove::GetDestPartRect(int index, const CPoint& topLeft) const {
    return m_pane->GetGroupPartRect(*m_pane->GetCurrentGroup()->GetPart(index), &topLeft);
}

// Refers to the live part, so writing through it moves the part at once, without a command. A
// current group and a valid index are required.
CPoint& CCaptureGroupFrameDestImageToolMove::PartDest(int index) const {
    return m_pane->GetCurrentGroup()->GetPart(index)->m_dest;
}

// A locked part can be clicked, although IsMovable refuses to move it.
bool CCaptureGroupFrameDestImageToolMove::IsClickable(int index) const {
    return m_pane->GetCurrentGroup()->GetPart(index)->m_use;
}

bool CCaptureGroupFrameDestImageToolMove::IsMovable(int index) const {
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    // Unlike its neighbours, this accepts a missing group or an index out of range. The :: is
    // needed because the plain name would find this member instead of the helper above.
    return group && index >= 0 && index < group->GetPartCount() && ::IsMovable(*group->GetPart(index));
}

void CCaptureGroupFrameDestImageToolMove::OnSetCursor() {
    IGeneralImageWindow* window = m_pane->GetWindow();
    if (!window) return;
    // Stays -1 when there is nothing to drag: a sequence without frames, or no group or an empty
    // one.
    int cursor = -1;
    if (m_pane->IsSequenceMode()) {
        const CCaptureGroupSequenceData* sequence = m_pane->GetSequenceData();
        if (sequence && sequence->GetFrameCount() > 0) cursor = kCursorFrame;
    } else if (HitTestDestPart(ClientToImage(window->GetCursorClientPos())) >= 0) {
        cursor = kCursorOverPart;
    } else if (const CCaptureGroupGroup* group = m_pane->GetCurrentGroup(); group && group->GetPartCount() > 0) {
        cursor = kCursorParts;
    }
    window->ShowToolCursor(cursor);
}

// ---- Buttons ----

void CCaptureGroupFrameDestImageToolMove::OnLButtonDown(uint16_t flags, CPoint point) {
    // The canvas is thawed before the point is converted, so m_start is measured on the thawed
    // canvas.
    m_pane->ThawCanvas();
    m_start = ClientToImage(point);
    if (!m_pane->IsSequenceMode()) {
        PressParts(flags, point);
        return;
    }
    // No hit test is made: a press anywhere in the pane drags the current frame. Both coordinates
    // are saved whole, with their relative flags, before the drag can change them.
    if (CCaptureGroupFrame* frame = m_pane->GetCurrentFrame()) {
        m_savedX = frame->m_x;
        m_savedY = frame->m_y;
        BeginDrag(kDragLeft, kFrameDrag);
    }
}

void CCaptureGroupFrameDestImageToolMove::OnLButtonDblClk(uint16_t flags, CPoint point) {
    if (!m_pane->IsSequenceMode()) {
        const CPoint at = ClientToImage(point);
        // A selected part under the pointer wins over other parts there. With no hit, or no editor
        // hooked up, the double click acts as an ordinary press.
        int hit = HitTestDestSelectedPart(at);
        if (hit < 0) hit = HitTestDestPart(at);
        if (hit >= 0 && m_pane->GetHooks().editSourceRect) {
            m_pane->GetHooks().editSourceRect(hit);
            return;
        }
    }
    OnLButtonDown(flags, point);
}

void CCaptureGroupFrameDestImageToolMove::OnRButtonDown(uint16_t, CPoint) {
    // During a drag the right button cancels it and the click is used up, so no menu opens.
    if (CancelDrag()) return;
    if (!m_pane->IsSequenceMode() && m_pane->GetHooks().contextMenu) m_pane->GetHooks().contextMenu();
}

// ---- Frame drag ----

void CCaptureGroupFrameDestImageToolMove::DragFrame(CPoint client) {
    CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (frame && DragFramePos(frame->m_x, frame->m_y, frame->GetDestPos(), client)) ShowFrameDragStatus();
}

void CCaptureGroupFrameDestImageToolMove::ShowFrameDragStatus() {
    m_pane->RenderFrames(true);
    m_pane->NotifyListsChanged();
    const CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    CRect rect = m_pane->GetFrameRect(*frame);
    if (rect.IsRectEmpty()) return;
    // The frame's rectangle is measured from the canvas corner: with the canvas at (-10,-20), a
    // frame at (30,40) is reported at (20,20).
    rect.OffsetRect(m_pane->GetCanvasRect().TopLeft());
    m_pane->ShowStatus(FormatRectStatus(rect));
}

void CCaptureGroupFrameDestImageToolMove::CommitFrameDrag() {
    CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (!frame || (!frame->m_x.IsDifferent(m_savedX) && !frame->m_y.IsDifferent(m_savedY))) return;
    // The dragged values must be copied before the two lines below restore the old ones; otherwise
    // the command would find nothing to change.
    auto values = std::make_unique<CCaptureGroupFrame>(*frame);
    frame->m_x = m_savedX;
    frame->m_y = m_savedY;
    auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(7);
    command->AddRecord(m_pane->GetSequenceData()->GetFrames().GetCurrentIndex(), std::move(values));
    m_pane->Execute(std::move(command), true);
}

void CCaptureGroupFrameDestImageToolMove::CancelFrameDrag() {
    CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    frame->m_x = m_savedX;
    frame->m_y = m_savedY;
    ShowFrameDragStatus();
}

// ---- Part drag ----

void CCaptureGroupFrameDestImageToolMove::BeginPartDrag() {
    // Frozen before the base tool starts moving parts, so the canvas holds still under the
    // pointer. Both commit and cancel thaw it.
    m_pane->FreezeCanvas();
    CDestImageToolMoveBase::BeginPartDrag();
}

void CCaptureGroupFrameDestImageToolMove::CommitPartDrag() {
    // Comes before the group check, so the canvas does not stay frozen when the group has gone.
    m_pane->ThawCanvas();
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return;
    std::vector<unsigned> selected;
    group->GetParts().GetSelectedIndices(selected);
    std::vector<CPoint> moved;
    // m_savedDest runs parallel to the selected indices; stopping at the shorter list keeps the
    // pairs matched. The new positions must be read before RestorePartDests overwrites them.
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i)
        moved.push_back(group->GetPart(int(selected[i]))->m_dest);
    RestorePartDests();
    // A drag that moved nothing ends without a message or an undo step; the
    // canvas follows the parts' new bounds either way.
    if (auto command = MakeCaptureGroupPartMove(*group, moved)) m_pane->Execute(std::move(command), false);
    m_pane->Refresh();
}

void CCaptureGroupFrameDestImageToolMove::CancelPartDrag() {
    m_pane->ThawCanvas();
    if (!m_pane->GetCurrentGroup()) return;
    // The live parts were moved without a command, so putting the saved positions back is enough
    // and no undo step is left.
    RestorePartDests();
    m_pane->NotifyListsChanged();
    m_pane->Refresh();
}

// ---- Band ----

void CCaptureGroupFrameDestImageToolMove::ApplySelection(const DestSelection& selection) {
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    // With no group or an empty one the band has nothing to select, and the base tool is not
    // called.
    if (group && group->GetPartCount() > 0) CDestImageToolMoveBase::ApplySelection(selection);
}
