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

int32_t AbsoluteOf(const CFrameInt& value) { return value.IsRelative() ? value.GetResolved() : value.GetValue(); }

}  // namespace

bool IsShapeCorrectionKeyHeld() { return MouseKeys().IsActive(kMouseKeyCorrectShape); }

CPoint SnapDestMove(CPoint start, CPoint raw, CSize unit) {
    if (unit.cx == 1 && unit.cy == 1) return raw;
    return SnapMoveOffset(start, start, raw, unit);
}

CSize DestEditUnit(bool editUnit1, bool editUnit2) {
    const ImageToolSettings& s = GetImageToolSettings();
    if (editUnit1) return s.editUnit;
    if (editUnit2) return s.editUnit2;
    if (MouseKeys().IsActive(kMouseKeyEditUnit1)) return s.editUnit;
    if (MouseKeys().IsActive(kMouseKeyEditUnit2)) return s.editUnit2;
    return CSize(1, 1);
}

CFrameInt NudgedFrameInt(const CFrameInt& value, int step) {
    CFrameInt moved = value;
    moved.MoveTo(
        ClampRange(int64_t(AbsoluteOf(value)) + step, -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
    return moved;
}

CRect DestBandRect(CPoint start, CPoint pointer) {
    return CRect(std::min(start.x, pointer.x), std::min(start.y, pointer.y), std::max(start.x, pointer.x) + 1,
                 std::max(start.y, pointer.y) + 1);
}

DestSelection TakeDestSelection(const CBaseDataPtrArray& parts) {
    DestSelection selection;
    selection.current = parts.GetCurrentIndex();
    for (int i = 0; i < parts.GetSize(); ++i)
        if (i != selection.current && parts.GetAt(i)->IsSelected()) selection.selected.push_back(unsigned(i));
    return selection;
}

DestSelection BandDestSelection(std::vector<unsigned> hits, std::vector<unsigned>& baseList, int snapshotCurrent) {
    // A part the band has covered no longer stays selected by the base list.
    for (size_t i = baseList.size(); i-- > 0;) {
        const auto at = std::lower_bound(hits.begin(), hits.end(), baseList[i]);
        if (at != hits.end() && *at == baseList[i])
            baseList.erase(baseList.begin() + std::ptrdiff_t(i));
        else
            hits.insert(at, baseList[i]);
    }
    DestSelection next;
    if (hits.empty()) {
        next.current = snapshotCurrent;
        return next;
    }
    const bool keep = std::find(hits.begin(), hits.end(), unsigned(snapshotCurrent)) != hits.end();
    next.current = keep ? snapshotCurrent : int(hits.front());
    hits.erase(std::find(hits.begin(), hits.end(), unsigned(next.current)));
    next.selected = std::move(hits);
    return next;
}

void ApplyDestSelection(CBaseDataPtrArray& parts, const DestSelection& selection) {
    parts.DeselectAll();
    parts.ClearCurrent();
    if (selection.current >= 0 && selection.current < parts.GetSize()) parts.SetCurrentIndex(selection.current);
    for (unsigned index : selection.selected)
        if (int(index) < parts.GetSize()) parts.GetAt(int(index))->SetSelected(true);
}

CCaptureFrameDestImageToolMove::CCaptureFrameDestImageToolMove(CCaptureFrameDestImageWnd* pane)
    : CGeneralImageTool(pane, CCaptureFrameDestImageWnd::kToolMove), m_pane(pane) {}

CCaptureFrameDestImageToolMove::~CCaptureFrameDestImageToolMove() = default;

// ---- Hit tests ----

int CCaptureFrameDestImageToolMove::HitTestDestPart(CPoint point) const {
    const CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return -1;
    const CPoint topLeft = m_pane->GetCanvasRect().TopLeft();
    for (int i = 0; i < frame->GetPartCount(); ++i)
        if (m_pane->GetPartRect(*frame->GetPart(i), *frame, &topLeft).PtInRect(point)) return i;
    return -1;
}

int CCaptureFrameDestImageToolMove::HitTestDestSelectedPart(CPoint point) const {
    const CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return -1;
    const CPoint topLeft = m_pane->GetCanvasRect().TopLeft();
    const CBaseDataPtrArray& parts = frame->GetParts();
    for (int i = 0; i < frame->GetPartCount(); ++i) {
        if (i != parts.GetCurrentIndex() && !parts.GetAt(i)->IsSelected()) continue;
        if (m_pane->GetPartRect(*frame->GetPart(i), *frame, &topLeft).PtInRect(point)) return i;
    }
    return -1;
}

// ---- Pointer ----

CPoint CCaptureFrameDestImageToolMove::PointerToCanvas(uint16_t, CPoint client) const {
    CPoint p = ClientToImage(client);
    if (IsShapeCorrectionKeyHeld()) ConstrainToAxis(m_start, p);
    return p;
}

CPoint CCaptureFrameDestImageToolMove::Snap(CPoint start, CPoint raw) const {
    return SnapDestMove(start, raw, m_pane->GetDestEditUnit());
}

void CCaptureFrameDestImageToolMove::OnSetCursor() {
    IGeneralImageWindow* window = m_pane->GetWindow();
    if (!window) return;
    int cursor = -1;
    if (m_pane->IsPartMode()) {
        const CCaptureFrame* frame = m_pane->GetCurrentFrame();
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
    if (!m_pane->IsPartMode()) {
        m_savedX = frame->m_x;
        m_savedY = frame->m_y;
        BeginDrag(kDragLeft, kFrameDrag);
        return;
    }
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
        if (ToggleSelection(frame->GetParts(), hit)) {
            m_pane->NotifyListsChanged();
            m_pane->Redraw(true, false);
        }
        return;
    }
    m_anchor = hit;
    SelectOnly(frame->GetParts(), hit, false);
    m_pane->NotifyListsChanged();
    m_pane->Redraw(true, false);
    BeginPartDrag();
}

void CCaptureFrameDestImageToolMove::OnMouseMove(uint16_t flags, CPoint point) {
    if (!IsDragging(kDragLeft)) return;
    if (StartAutoScroll()) return;
    switch (GetSubMode()) {
    case kFrameDrag: DragFrame(flags, point); break;
    case kPartDrag: DragParts(flags, point); break;
    case kBand: UpdateBand(point); break;
    default: break;
    }
}

void CCaptureFrameDestImageToolMove::OnLButtonUp(uint16_t, CPoint) {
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

void CCaptureFrameDestImageToolMove::OnRButtonDown(uint16_t, CPoint) {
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
    if (m_pane->IsPartMode())
        m_pane->ActivateCaptureList(CaptureListKind::frame);
    else if (m_pane->IsPartPaneVisible())
        m_pane->ActivateCaptureList(CaptureListKind::part);
}

// ---- Frame drag ----

void CCaptureFrameDestImageToolMove::DragFrame(uint16_t flags, CPoint client) {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    const CPoint p = PointerToCanvas(flags, client);
    const CPoint a(AbsoluteOf(m_savedX), AbsoluteOf(m_savedY));
    CPoint n = Snap(a, a + p - m_start);
    n.x = ClampRange(n.x, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
    n.y = ClampRange(n.y, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
    if (n == frame->GetDestPos()) return;
    frame->m_x = m_savedX;
    frame->m_x.MoveTo(n.x);
    frame->m_y = m_savedY;
    frame->m_y.MoveTo(n.y);
    ShowFrameDragStatus();
}

void CCaptureFrameDestImageToolMove::ShowFrameDragStatus() {
    m_pane->RenderFrames(true);
    m_pane->NotifyListsChanged();
    const CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    CRect rect = frame->GetBounds(m_pane->GetCaptureData()->GetCoordinateSystem());
    rect.OffsetRect(frame->GetDestPos());
    m_pane->ShowStatus(FormatRectStatus(rect));
}

void CCaptureFrameDestImageToolMove::CommitFrameDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame || (!frame->m_x.IsDifferent(m_savedX) && !frame->m_y.IsDifferent(m_savedY))) return;
    auto values = std::make_unique<CCaptureFrame>(*frame);
    frame->m_x = m_savedX;
    frame->m_y = m_savedY;
    auto command = std::make_unique<CCaptureCommandFrameProperty>(7);
    command->AddRecord(m_pane->GetCurrentPattern()->GetFrames().GetCurrentIndex(), std::move(values));
    ExecuteCaptureCommand(*m_pane->GetCaptureData(), std::move(command), true);
}

void CCaptureFrameDestImageToolMove::CancelFrameDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    frame->m_x = m_savedX;
    frame->m_y = m_savedY;
    ShowFrameDragStatus();
}

// ---- Part drag ----

void CCaptureFrameDestImageToolMove::BeginPartDrag() {
    m_savedDest.clear();
    if (CCaptureFrame* frame = m_pane->GetCurrentFrame()) {
        std::vector<unsigned> selected;
        frame->GetParts().GetSelectedIndices(selected);
        for (unsigned index : selected) m_savedDest.push_back(frame->GetPart(int(index))->m_dest);
    }
    BeginDrag(kDragLeft, kPartDrag);
}

void CCaptureFrameDestImageToolMove::DragParts(uint16_t flags, CPoint client) {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    std::vector<unsigned> selected;
    frame->GetParts().GetSelectedIndices(selected);
    const CPoint p = PointerToCanvas(flags, client);
    CPoint a;
    if (const auto at = std::find(selected.begin(), selected.end(), unsigned(m_anchor));
        at != selected.end() && size_t(at - selected.begin()) < m_savedDest.size())
        a = m_savedDest[size_t(at - selected.begin())];
    const CPoint delta = Snap(a, a + p - m_start) - a;
    bool changed = false;
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i) {
        CCapturePart& part = *frame->GetPart(int(selected[i]));
        const CPoint dest = ClampCapturePoint(int64_t(m_savedDest[i].x) + delta.x, int64_t(m_savedDest[i].y) + delta.y);
        if (dest == part.m_dest) continue;
        part.m_dest = dest;
        changed = true;
    }
    if (changed) ShowPartDragStatus();
}

void CCaptureFrameDestImageToolMove::ShowPartDragStatus() {
    m_pane->RenderFrames(true);
    m_pane->NotifyListsChanged();
    const CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame || frame->GetParts().GetSelectedCount() > 1) return;
    const CCapturePart* part = static_cast<const CCapturePart*>(frame->GetParts().GetCurrentElement());
    if (!part) return;
    CRect rect = m_pane->GetPartRect(*part, *frame);
    rect.OffsetRect(m_pane->GetCanvasRect().TopLeft());
    m_pane->ShowStatus(FormatRectStatus(rect));
}

void CCaptureFrameDestImageToolMove::CommitPartDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    std::vector<unsigned> selected;
    frame->GetParts().GetSelectedIndices(selected);
    auto command = std::make_unique<CCaptureCommandPartProperty>(17);
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i) {
        CCapturePart& part = *frame->GetPart(int(selected[i]));
        if (part.m_dest == m_savedDest[i]) continue;
        auto values = std::make_unique<CCapturePart>(part);
        part.m_dest = m_savedDest[i];
        command->AddRecord(int(selected[i]), -1, std::move(values));
    }
    m_savedDest.clear();
    // A drag that moved nothing ends without a message or an undo step.
    ExecuteCaptureCommand(*m_pane->GetCaptureData(), std::move(command), false);
}

void CCaptureFrameDestImageToolMove::CancelPartDrag() {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    std::vector<unsigned> selected;
    frame->GetParts().GetSelectedIndices(selected);
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i)
        frame->GetPart(int(selected[i]))->m_dest = m_savedDest[i];
    m_savedDest.clear();
    ShowPartDragStatus();
}

// ---- Band ----

void CCaptureFrameDestImageToolMove::BeginBand(uint16_t flags, CPoint client) {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    BeginDrag(kDragLeft, kBand);
    const CBaseDataPtrArray& parts = frame->GetParts();
    m_bandSnapshot = TakeDestSelection(parts);
    m_bandResult.reset();
    m_baseList.clear();
    if (flags & (MK_CONTROL | MK_SHIFT)) parts.GetSelectedIndices(m_baseList);
    UpdateBand(client);
}

void CCaptureFrameDestImageToolMove::UpdateBand(CPoint client) {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    const CRect band = DestBandRect(m_start, ClientToImage(client));
    if (band == m_pane->GetBandRect()) return;

    std::vector<unsigned> hits;
    const CPoint topLeft = m_pane->GetCanvasRect().TopLeft();
    for (int i = 0; i < frame->GetPartCount(); ++i) {
        CRect overlap;
        if (overlap.IntersectRect(m_pane->GetPartRect(*frame->GetPart(i), *frame, &topLeft), band))
            hits.push_back(unsigned(i));
    }
    const Snapshot next = BandDestSelection(std::move(hits), m_baseList, m_bandSnapshot.current);
    if (m_bandResult && *m_bandResult == next) {
        m_pane->SetBandRect(band);
        m_pane->DrawBand();
        return;
    }
    m_bandResult = std::make_unique<Snapshot>(next);
    m_pane->SetBandRect(band);
    ApplySnapshot(next);
}

void CCaptureFrameDestImageToolMove::ApplySnapshot(const Snapshot& snapshot) {
    CCaptureFrame* frame = m_pane->GetCurrentFrame();
    if (!frame) return;
    ApplyDestSelection(frame->GetParts(), snapshot);
    m_pane->NotifyListsChanged();
    m_pane->Redraw(true, false);
}

void CCaptureFrameDestImageToolMove::CancelBand() {
    m_bandResult.reset();
    ApplySnapshot(m_bandSnapshot);
    m_pane->FlushDirtyRect();
}
