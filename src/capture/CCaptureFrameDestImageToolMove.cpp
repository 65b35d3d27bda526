/*
 * Turns mouse input on the destination pane into moves of the current frame or of its selected
 * parts, and holds the selection rules for the rubber band. A press stores the start point and, in
 * frame mode, the two old coordinates; drag steps then write straight into the live frame or
 * parts. A commit copies the moved values, puts the old ones back and hands the copies to the pane
 * as a command, while a cancel only puts the old ones back. Whether a press means frame or parts
 * is asked of the pane, not stored here.
 */
#include "capture/CCaptureFrameDestImageToolMove.h"

#include <algorithm>

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDestImageWnd.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "core/CBaseDataPtrArray.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"

namespace {

// Entries of the tools' cursor set.
constexpr int kCursorOverPart = 57;
constexpr int kCursorParts = 23;
constexpr int kCursorFrame = 56;

// Brings relative and plain coordinates to one scale, so that a step can be added and the limits
// applied to either kind.
int32_t AbsoluteOf(const CFrameInt& value) { return value.IsRelative() ? value.GetResolved() : value.GetValue(); }

}  // namespace

bool IsShapeCorrectionKeyHeld() { return MouseKeys().IsActive(kMouseKeyCorrectShape); }

// Only a unit of 1 in both directions skips the snapping; 1 x 8 still goes through SnapMoveOffset.
CPoint SnapDestMove(CPoint start, CPoint raw, CSize unit) {
    if (unit.cx == 1 && unit.cy == 1) return raw;
    return SnapMoveOffset(start, start, raw, unit);
}

// The order is the priority: the two switches beat the mouse keys, and unit 1 beats unit 2 within
// each pair.
CSize DestEditUnit(bool editUnit1, bool editUnit2) {
    const ImageToolSettings& s = GetImageToolSettings();
    if (editUnit1) return s.editUnit;
    if (editUnit2) return s.editUnit2;
    if (MouseKeys().IsActive(kMouseKeyEditUnit1)) return s.editUnit;
    if (MouseKeys().IsActive(kMouseKeyEditUnit2)) return s.editUnit2;
    return CSize(1, 1);
}

// Works on a copy, so the caller's value stays as it was. The sum is made in 64 bits because a
// large step could overflow 32 bits before the clamp sees it.
CFrameInt NudgedFrameInt(const CFrameInt& value, int step) {
    CFrameInt moved = value;
    moved.MoveTo(
        ClampRange(int64_t(AbsoluteOf(value)) + step, -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
    return moved;
}

// The + 1 makes the exclusive right and bottom edges take in the far pixel. Start (10,4) and
// pointer (7,9) give (7,4)-(11,10), and a click without movement gives a 1 x 1 band.
CRect DestBandRect(CPoint start, CPoint pointer) {
    return CRect(std::min(start.x, pointer.x), std::min(start.y, pointer.y), std::max(start.x, pointer.x) + 1,
                 std::max(start.y, pointer.y) + 1);
}

// The current part is held apart and never listed among the selected ones, even when its own flag
// is set. The list comes out ascending.
DestSelection TakeDestSelection(const CBaseDataPtrArray& parts) {
    DestSelection selection;
    selection.current = parts.GetCurrentIndex();
    for (int i = 0; i < parts.GetSize(); ++i)
        if (i != selection.current && parts.GetAt(i)->IsSelected()) selection.selected.push_back(unsigned(i));
    return selection;
}

// Hits must arrive ascending for the binary search. With hits {2,5}, base list {1,5} and snapshot
// current 5, part 5 leaves the base list, part 1 joins the hits, and the result is current 5 with
// {1,2} selected. With snapshot current 0 it would be current 1 with {2,5}.
DestSelection BandDestSelection(std::vector<unsigned> hits, std::vector<unsigned>& baseList, int snapshotCurrent) {
    // A part the band has covered no longer stays selected by the base list.
    for (size_t i = baseList.size(); i-- > 0;) {
        // Inserting at the lower bound keeps hits sorted for the next search. The loop runs
        // backwards so that an erase does not shift entries still to be visited.
        const auto at = std::lower_bound(hits.begin(), hits.end(), baseList[i]);
        if (at != hits.end() && *at == baseList[i])
            baseList.erase(baseList.begin() + std::ptrdiff_t(i));
        else
            hits.insert(at, baseList[i]);
    }
    DestSelection next;
    // With nothing hit and nothing kept, the old current part stays current and no other part is
    // selected.
    if (hits.empty()) {
        next.current = snapshotCurrent;
        return next;
    }
    // A snapshot of -1 becomes the largest unsigned value, which matches no part index, so the
    // first hit becomes current.
    const bool keep = std::find(hits.begin(), hits.end(), unsigned(snapshotCurrent)) != hits.end();
    next.current = keep ? snapshotCurrent : int(hits.front());
    // The current part is in hits on both paths above, so the find succeeds; it is taken out
    // because DestSelection lists it apart.
    hits.erase(std::find(hits.begin(), hits.end(), unsigned(next.current)));
    next.selected = std::move(hits);
    return next;
}

// Clears the old state first, so the result depends on the given selection alone. Indexes past the
// end are skipped, and a current index of -1 leaves no current part.
void ApplyDestSelection(CBaseDataPtrArray& parts, const DestSelection& selection) {
    parts.DeselectAll();
    parts.ClearCurrent();
    if (selection.current >= 0 && selection.current < parts.GetSize()) parts.SetCurrentIndex(selection.current);
    for (unsigned index : selection.selected)
        if (int(index) < parts.GetSize()) parts.GetAt(int(index))->SetSelected(true);
}

CCaptureFrameDestImageToolMove::CCaptureFrameDestImageToolMove(CCaptureFrameDestImageWnd* pane)
    : CDestImageToolMoveBase(pane, CCaptureFrameDestImageWnd::kToolMove), m_pane(pane) {}

CCaptureFrameDestImageToolMove::~CCaptureFrameDestImageToolMove() = default;

// ---- The parts of the current frame ----

CBaseDataPtrArray* CCaptureFrameDestImageToolMove::GetDestParts() const {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    return frame ? &frame->GetParts() : nullptr;
}

// Needs a current frame and a valid index. Passing the caller's canvas origin on spares working
// out the canvas again for each part.
CRect CCaptureFrameDestImageToolMove::GetDestPartRect(int index, const CPoint& topLeft) const {
    const CCaptureFrame& frame = *m_pane->GetCurrentFrame();
    return m_pane->GetPartRect(*frame.GetPart(index), frame, &topLeft);
}

// Hands out the live destination, so a write through it changes the document without a command;
// CommitPartDrag later turns the change into one.
CPoint& CCaptureFrameDestImageToolMove::PartDest(int index) const {
    return m_pane->GetCurrentFrame()->GetPart(index)->m_dest;
}

void CCaptureFrameDestImageToolMove::OnSetCursor() {
    IGeneralImageWindow* window = m_pane->GetWindow();
    if (!window) return;
    int cursor = -1;
    if (m_pane->IsPartMode()) {
        const CCaptureFrame* frame = m_pane->GetCurrentFrame();
        // In part mode the pointer over a part gets its own cursor; elsewhere the parts cursor
        // shows as long as the frame has parts. With nothing to move, -1 is passed on.
        if (HitTestDestPart(ClientToImage(window->GetCursorClientPos())) >= 0)
            cursor = kCursorOverPart;
        else if (frame && frame->GetPartCount() > 0)
            cursor = kCursorParts;
    } else if (const CCapturePattern* pattern = m_pane->GetCurrentPattern(); pattern && pattern->GetFrameCount() > 0) {
        cursor = kCursorFrame;
    }
    window->ShowToolCursor(cursor);
}

// ---- Buttons ----

void CCaptureFrameDestImageToolMove::OnLButtonDown(uint16_t flags, CPoint point) {
    m_start = ClientToImage(point);
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    if (m_pane->IsPartMode()) {
        PressParts(flags, point);
        return;
    }
    // Both commit and cancel rely on these copies, so they must be taken before the drag starts to
    // move the frame.
    m_savedX = frame->m_x;
    m_savedY = frame->m_y;
    BeginDrag(kDragLeft, kFrameDrag);
}

void CCaptureFrameDestImageToolMove::OnRButtonDown(uint16_t, CPoint) {
    // A running drag takes the click for itself; the mode changes only when there was none to
    // cancel. Going to part mode also needs a visible part pane, going back does not.
    if (CancelDrag()) return;
    if (m_pane->IsPartMode())
        m_pane->ActivateCaptureList(CaptureListKind::frame);
    else if (m_pane->IsPartPaneVisible())
        m_pane->ActivateCaptureList(CaptureListKind::part);
}

// ---- Frame drag ----

void CCaptureFrameDestImageToolMove::DragFrame(CPoint client) {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    // The lists and the picture are refreshed only when DragFramePos returns true.
    if (frame && DragFramePos(frame->m_x, frame->m_y, frame->GetDestPos(), client)) ShowFrameDragStatus();
}

void CCaptureFrameDestImageToolMove::ShowFrameDragStatus() {
    m_pane->RenderFrames(true);
    m_pane->NotifyListsChanged();
    const CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    CRect rect = frame->GetBounds(m_pane->GetCaptureData()->GetCoordinateSystem());
    // The canvas origin is not subtracted here, unlike in the pane's GetFrameRect, so the status
    // shows the frame's own coordinates and not canvas ones.
    rect.OffsetRect(frame->GetDestPos());
    m_pane->ShowStatus(FormatRectStatus(rect));
}

void CCaptureFrameDestImageToolMove::CommitFrameDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame || (!frame->m_x.IsDifferent(m_savedX) && !frame->m_y.IsDifferent(m_savedY))) return;
    // The copy must be taken before the old values go back, as it is what carries the dragged
    // position into the command.
    auto values = std::make_unique<CCaptureFrame>(*frame);
    frame->m_x = m_savedX;
    frame->m_y = m_savedY;
    auto command = std::make_unique<CCaptureCommandFrameProperty>(7);
    command->AddRecord(m_pane->GetCurrentPattern()->GetFrames().GetCurrentIndex(), std::move(values));
    m_pane->RunCommand(std::move(command), true);
}

void CCaptureFrameDestImageToolMove::CancelFrameDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    frame->m_x = m_savedX;
    frame->m_y = m_savedY;
    ShowFrameDragStatus();
}

// ---- Part drag ----

void CCaptureFrameDestImageToolMove::CommitPartDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    std::vector<unsigned> selected;
    frame->GetParts().GetSelectedIndices(selected);
    auto command = std::make_unique<CCaptureCommandPartProperty>(17);
    // Saved position i belongs to the i-th selected index, so the selection must stay the same
    // from press to release.
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i) {
        CCapturePart& part = *frame->GetPart(int(selected[i]));
        if (part.m_dest == m_savedDest[i]) continue;
        auto values = std::make_unique<CCapturePart>(part);
        // The part returns to its old place so that the command starts from the state before the
        // drag; the copy above holds the new place.
        part.m_dest = m_savedDest[i];
        command->AddRecord(int(selected[i]), -1, std::move(values));
    }
    m_savedDest.clear();
    // A drag that moved nothing ends without a message or an undo step.
    m_pane->RunCommand(std::move(command), false);
}

void CCaptureFrameDestImageToolMove::CancelPartDrag() {
    if (!m_pane->GetCurrentFrame()) return;
    RestorePartDests();
    ShowPartDragStatus();
}
