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

int32_t AbsoluteOf(const CFrameInt& value) { return value.IsRelative() ? value.GetResolved() : value.GetValue(); }

bool IsMovable(const CCaptureGroupPart& part) { return part.m_use && !part.m_lock; }

}  // namespace

CCaptureGroupFrameDestImageToolMove::CCaptureGroupFrameDestImageToolMove(CCaptureGroupFrameDestImageWnd* pane)
    : CGeneralImageTool(pane, CCaptureGroupFrameDestImageWnd::kToolMove), m_pane(pane) {}

CCaptureGroupFrameDestImageToolMove::~CCaptureGroupFrameDestImageToolMove() = default;

// ---- Hit tests ----

int CCaptureGroupFrameDestImageToolMove::HitTestDestPart(CPoint point) const {
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return -1;
    const CPoint topLeft = m_pane->GetCanvasRect().TopLeft();
    for (int i = 0; i < group->GetPartCount(); ++i) {
        const CCaptureGroupPart& part = *group->GetPart(i);
        if (part.m_use && m_pane->GetGroupPartRect(part, &topLeft).PtInRect(point)) return i;
    }
    return -1;
}

int CCaptureGroupFrameDestImageToolMove::HitTestDestSelectedPart(CPoint point) const {
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return -1;
    const CPoint topLeft = m_pane->GetCanvasRect().TopLeft();
    const CBaseDataPtrArray& parts = group->GetParts();
    for (int i = 0; i < group->GetPartCount(); ++i) {
        if (i != parts.GetCurrentIndex() && !parts.GetAt(i)->IsSelected()) continue;
        if (m_pane->GetGroupPartRect(*group->GetPart(i), &topLeft).PtInRect(point)) return i;
    }
    return -1;
}

// ---- Pointer ----

CPoint CCaptureGroupFrameDestImageToolMove::PointerToCanvas(CPoint client) const {
    CPoint p = ClientToImage(client);
    if (IsShapeCorrectionKeyHeld()) ConstrainToAxis(m_start, p);
    return p;
}

void CCaptureGroupFrameDestImageToolMove::OnSetCursor() {
    IGeneralImageWindow* window = m_pane->GetWindow();
    if (!window) return;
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
    m_pane->ThawCanvas();
    m_start = ClientToImage(point);
    if (m_pane->IsSequenceMode()) {
        if (CCaptureGroupFrame* frame = m_pane->GetCurrentFrame()) {
            m_savedX = frame->m_x;
            m_savedY = frame->m_y;
            BeginDrag(kDragLeft, kFrameDrag);
        }
        return;
    }
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return;
    if (const int selected = HitTestDestSelectedPart(m_start); selected >= 0) {
        m_anchor = selected;
        BeginPartDrag();
        return;
    }
    const int hit = HitTestDestPart(m_start);
    if (hit < 0) {
        BeginBand(flags, point);
        return;
    }
    if (flags & (MK_CONTROL | MK_SHIFT)) {
        if (ToggleSelection(group->GetParts(), hit)) {
            m_pane->NotifyListsChanged();
            m_pane->Redraw(true, false);
        }
        return;
    }
    m_anchor = hit;
    SelectOnly(group->GetParts(), hit, false);
    m_pane->NotifyListsChanged();
    m_pane->Redraw(true, false);
    BeginPartDrag();
}

void CCaptureGroupFrameDestImageToolMove::OnLButtonDblClk(uint16_t flags, CPoint point) {
    if (!m_pane->IsSequenceMode()) {
        const CPoint at = ClientToImage(point);
        int hit = HitTestDestSelectedPart(at);
        if (hit < 0) hit = HitTestDestPart(at);
        if (hit >= 0 && m_pane->GetHooks().editSourceRect) {
            m_pane->GetHooks().editSourceRect(hit);
            return;
        }
    }
    OnLButtonDown(flags, point);
}

void CCaptureGroupFrameDestImageToolMove::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft)) return;
    if (StartAutoScroll()) return;
    switch (GetSubMode()) {
    case kFrameDrag: DragFrame(point); break;
    case kPartDrag: DragParts(point); break;
    case kBand: UpdateBand(point); break;
    default: break;
    }
}

void CCaptureGroupFrameDestImageToolMove::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    switch (GetSubMode()) {
    case kFrameDrag: CommitFrameDrag(); break;
    case kPartDrag: CommitPartDrag(); break;
    case kBand:
        m_bandResult.reset();
        m_pane->FlushDirtyRect();
        break;
    default: break;
    }
}

void CCaptureGroupFrameDestImageToolMove::OnRButtonDown(uint16_t, CPoint) {
    if (IsDragging(kDragLeft)) {
        EndDrag();
        switch (GetSubMode()) {
        case kFrameDrag: CancelFrameDrag(); break;
        case kPartDrag: CancelPartDrag(); break;
        case kBand: CancelBand(); break;
        default: break;
        }
        return;
    }
    if (!m_pane->IsSequenceMode() && m_pane->GetHooks().contextMenu) m_pane->GetHooks().contextMenu();
}

// ---- Frame drag ----

void CCaptureGroupFrameDestImageToolMove::DragFrame(CPoint client) {
    CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    const CPoint p = PointerToCanvas(client);
    const CPoint a(AbsoluteOf(m_savedX), AbsoluteOf(m_savedY));
    CPoint n = SnapDestMove(a, a + p - m_start, m_pane->GetDestEditUnit());
    n.x = ClampRange(n.x, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
    n.y = ClampRange(n.y, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
    if (n == frame->GetDestPos()) return;
    frame->m_x = m_savedX;
    frame->m_x.MoveTo(n.x);
    frame->m_y = m_savedY;
    frame->m_y.MoveTo(n.y);
    ShowFrameDragStatus();
}

void CCaptureGroupFrameDestImageToolMove::ShowFrameDragStatus() {
    m_pane->RenderFrames(true);
    m_pane->NotifyListsChanged();
    const CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    CRect rect = m_pane->GetFrameRect(*frame);
    if (rect.IsRectEmpty()) return;
    rect.OffsetRect(m_pane->GetCanvasRect().TopLeft());
    m_pane->ShowStatus(FormatRectStatus(rect));
}

void CCaptureGroupFrameDestImageToolMove::CommitFrameDrag() {
    CCaptureGroupFrame* frame = m_pane->GetCurrentFrame();
    if (!frame || (!frame->m_x.IsDifferent(m_savedX) && !frame->m_y.IsDifferent(m_savedY))) return;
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
    m_savedDest.clear();
    if (CCaptureGroupGroup* group = m_pane->GetCurrentGroup()) {
        std::vector<unsigned> selected;
        group->GetParts().GetSelectedIndices(selected);
        for (unsigned index : selected) m_savedDest.push_back(group->GetPart(int(index))->m_dest);
    }
    m_pane->FreezeCanvas();
    BeginDrag(kDragLeft, kPartDrag);
}

void CCaptureGroupFrameDestImageToolMove::DragParts(CPoint client) {
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group || m_anchor < 0 || m_anchor >= group->GetPartCount() || !IsMovable(*group->GetPart(m_anchor))) return;
    std::vector<unsigned> selected;
    group->GetParts().GetSelectedIndices(selected);
    const CPoint p = PointerToCanvas(client);
    CPoint a;
    if (const auto at = std::find(selected.begin(), selected.end(), unsigned(m_anchor));
        at != selected.end() && size_t(at - selected.begin()) < m_savedDest.size())
        a = m_savedDest[size_t(at - selected.begin())];
    const CPoint delta = SnapDestMove(a, a + p - m_start, m_pane->GetDestEditUnit()) - a;
    bool changed = false;
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i) {
        CCaptureGroupPart& part = *group->GetPart(int(selected[i]));
        if (!IsMovable(part)) continue;
        const CPoint dest = ClampCapturePoint(int64_t(m_savedDest[i].x) + delta.x, int64_t(m_savedDest[i].y) + delta.y);
        if (dest == part.m_dest) continue;
        part.m_dest = dest;
        changed = true;
    }
    if (changed) ShowPartDragStatus();
}

void CCaptureGroupFrameDestImageToolMove::ShowPartDragStatus() {
    m_pane->RenderFrames(true);
    m_pane->NotifyListsChanged();
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group || group->GetParts().GetSelectedCount() > 1) return;
    const CCaptureGroupPart* part = group->GetCurrentPart();
    if (!part) return;
    CRect rect = m_pane->GetGroupPartRect(*part);
    rect.OffsetRect(m_pane->GetCanvasRect().TopLeft());
    m_pane->ShowStatus(FormatRectStatus(rect));
}

void CCaptureGroupFrameDestImageToolMove::CommitPartDrag() {
    m_pane->ThawCanvas();
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return;
    std::vector<unsigned> selected;
    group->GetParts().GetSelectedIndices(selected);
    std::vector<CPoint> moved;
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i) {
        CCaptureGroupPart& part = *group->GetPart(int(selected[i]));
        moved.push_back(part.m_dest);
        part.m_dest = m_savedDest[i];
    }
    m_savedDest.clear();
    // A drag that moved nothing ends without a message or an undo step; the
    // canvas follows the parts' new bounds either way.
    if (auto command = MakeCaptureGroupPartMove(*group, moved)) m_pane->Execute(std::move(command), false);
    m_pane->Refresh();
}

void CCaptureGroupFrameDestImageToolMove::CancelPartDrag() {
    m_pane->ThawCanvas();
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return;
    std::vector<unsigned> selected;
    group->GetParts().GetSelectedIndices(selected);
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i)
        group->GetPart(int(selected[i]))->m_dest = m_savedDest[i];
    m_savedDest.clear();
    m_pane->NotifyListsChanged();
    m_pane->Refresh();
}

// ---- Band ----

void CCaptureGroupFrameDestImageToolMove::BeginBand(uint16_t flags, CPoint client) {
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return;
    BeginDrag(kDragLeft, kBand);
    m_bandSnapshot = TakeDestSelection(group->GetParts());
    m_bandResult.reset();
    m_baseList.clear();
    if (flags & (MK_CONTROL | MK_SHIFT)) group->GetParts().GetSelectedIndices(m_baseList);
    UpdateBand(client);
}

void CCaptureGroupFrameDestImageToolMove::UpdateBand(CPoint client) {
    const CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group) return;
    const CRect band = DestBandRect(m_start, ClientToImage(client));
    if (band == m_pane->GetBandRect()) return;

    // Unused parts too: the band is the one way to pick them on the pane.
    std::vector<unsigned> hits;
    const CPoint topLeft = m_pane->GetCanvasRect().TopLeft();
    for (int i = 0; i < group->GetPartCount(); ++i) {
        CRect overlap;
        if (overlap.IntersectRect(m_pane->GetGroupPartRect(*group->GetPart(i), &topLeft), band))
            hits.push_back(unsigned(i));
    }
    const DestSelection next = BandDestSelection(std::move(hits), m_baseList, m_bandSnapshot.current);
    if (m_bandResult && *m_bandResult == next) {
        m_pane->SetBandRect(band);
        m_pane->DrawBand();
        return;
    }
    m_bandResult = std::make_unique<DestSelection>(next);
    m_pane->SetBandRect(band);
    ApplySelection(next);
}

void CCaptureGroupFrameDestImageToolMove::ApplySelection(const DestSelection& selection) {
    CCaptureGroupGroup* group = m_pane->GetCurrentGroup();
    if (!group || group->GetPartCount() == 0) return;
    ApplyDestSelection(group->GetParts(), selection);
    m_pane->NotifyListsChanged();
    m_pane->Redraw(true, false);
}

void CCaptureGroupFrameDestImageToolMove::CancelBand() {
    m_bandResult.reset();
    ApplySelection(m_bandSnapshot);
    m_pane->FlushDirtyRect();
}
