/*
 * Turns a left drag into a move of the frame, a move of the selected parts or a selection band,
 * and the sub mode chosen at the press decides which handler gets each mouse move, release or
 * cancel. Positions saved at the press are the base for the whole drag, so a live change can be
 * recomputed or undone at any time. Derived tools must set m_start in canvas coordinates before
 * PressParts, since hit tests, axis locking and distances all measure from it.
 */
#include "capture/CDestImageToolMoveBase.h"

#include <algorithm>

#include "capture/CCaptureFrameDestBaseImageWnd.h"
#include "capture/CCaptureFrameDestImageToolMove.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "core/CBaseDataPtrArray.h"
#include "view/DragGeometry.h"
#include "view/ViewMessages.h"

namespace {

// A relative coordinate stores an offset, so its resolved position is the one comparable with the
// pointer.
int32_t AbsoluteOf(const CFrameInt& value) { return value.IsRelative() ? value.GetResolved() : value.GetValue(); }

}  // namespace

CDestImageToolMoveBase::CDestImageToolMoveBase(CCaptureFrameDestBaseImageWnd* pane, int toolId)
    : CGeneralImageTool(pane, toolId), m_destPane(pane) {}

CDestImageToolMoveBase::~CDestImageToolMoveBase() = default;

// ---- Hit tests ----

int CDestImageToolMoveBase::HitTestDestPart(CPoint point) const {
    const CBaseDataPtrArray* parts = GetDestParts();
    if (!parts) return -1;
    const CPoint topLeft = m_destPane->GetCanvasRect().TopLeft();
    // Where parts overlap, the lowest index wins.
    for (int i = 0; i < parts->GetSize(); ++i)
        if (IsClickable(i) && GetDestPartRect(i, topLeft).PtInRect(point)) return i;
    return -1;
}

int CDestImageToolMoveBase::HitTestDestSelectedPart(CPoint point) const {
    const CBaseDataPtrArray* parts = GetDestParts();
    if (!parts) return -1;
    const CPoint topLeft = m_destPane->GetCanvasRect().TopLeft();
    for (int i = 0; i < parts->GetSize(); ++i) {
        // The current part counts even when its own selected flag is off.
        if (i != parts->GetCurrentIndex() && !parts->GetAt(i)->IsSelected()) continue;
        if (GetDestPartRect(i, topLeft).PtInRect(point)) return i;
    }
    return -1;
}

// ---- Pointer and buttons ----

CPoint CDestImageToolMoveBase::PointerToCanvas(CPoint client) const {
    CPoint p = ClientToImage(client);
    if (IsShapeCorrectionKeyHeld()) ConstrainToAxis(m_start, p);
    return p;
}

void CDestImageToolMoveBase::PressParts(uint16_t flags, CPoint client) {
    CBaseDataPtrArray* parts = GetDestParts();
    if (!parts) return;
    // Tested first so that pressing a part of a multiple selection keeps the selection and drags
    // all of it. It also lets a part that is not clickable, but was picked by a band, be dragged.
    if (const int selected = HitTestDestSelectedPart(m_start); selected >= 0) {
        m_anchor = selected;
        BeginPartDrag();
        return;
    }
    const int hit = HitTestDestPart(m_start);
    if (hit < 0) {
        BeginBand(flags, client);
        return;
    }
    // With Ctrl or Shift the press only toggles the part; no drag starts.
    if (flags & (MK_CONTROL | MK_SHIFT)) {
        if (ToggleSelection(*parts, hit)) {
            m_destPane->NotifyListsChanged();
            m_destPane->Redraw(true, false);
        }
        return;
    }
    m_anchor = hit;
    // The selection must be final before BeginPartDrag, which saves the destinations of the parts
    // selected at that moment.
    SelectOnly(*parts, hit, false);
    m_destPane->NotifyListsChanged();
    m_destPane->Redraw(true, false);
    BeginPartDrag();
}

void CDestImageToolMoveBase::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft)) return;
    if (StartAutoScroll()) return;
    switch (GetSubMode()) {
    case kFrameDrag: DragFrame(point); break;
    case kPartDrag: DragParts(point); break;
    case kBand: UpdateBand(point); break;
    default: break;
    }
}

void CDestImageToolMoveBase::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    // The sub mode is read after the drag has ended, so EndDrag has to leave it intact.
    EndDrag();
    switch (GetSubMode()) {
    case kFrameDrag: CommitFrameDrag(); break;
    case kPartDrag: CommitPartDrag(); break;
    case kBand:
        // UpdateBand has already applied the selection live, so a release has nothing left to
        // commit.
        m_bandResult.reset();
        m_destPane->FlushDirtyRect();
        break;
    default: break;
    }
    // Called after the commit, so the hook finds the final state.
    if (m_destPane->GetPaneHooks().dragEnded) m_destPane->GetPaneHooks().dragEnded();
}

bool CDestImageToolMoveBase::CancelDrag() {
    if (!IsDragging(kDragLeft)) return false;
    EndDrag();
    switch (GetSubMode()) {
    case kFrameDrag: CancelFrameDrag(); break;
    case kPartDrag: CancelPartDrag(); break;
    case kBand: CancelBand(); break;
    default: break;
    }
    if (m_destPane->GetPaneHooks().dragEnded) m_destPane->GetPaneHooks().dragEnded();
    return true;
}

// ---- Frame drag ----

bool CDestImageToolMoveBase::DragFramePos(CFrameInt& x, CFrameInt& y, CPoint current, CPoint client) const {
    const CPoint p = PointerToCanvas(client);
    const CPoint a(AbsoluteOf(m_savedX), AbsoluteOf(m_savedY));
    // The target comes from the saved position plus the whole pointer distance, not from the last
    // step, so snapping and clamping errors do not add up. Saved x 10, start 100 and pointer 107
    // give 17 before snapping.
    CPoint n = SnapDestMove(a, a + p - m_start, m_destPane->GetDestEditUnit());
    n.x = ClampRange(n.x, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
    n.y = ClampRange(n.y, -kCaptureFramePositionLimit, kCaptureFramePositionLimit);
    if (n == current) return false;
    // Every move starts again from a copy of the saved coordinate, so nothing of the previous step
    // remains in it.
    x = m_savedX;
    x.MoveTo(n.x);
    y = m_savedY;
    y.MoveTo(n.y);
    return true;
}

// ---- Part drag ----

void CDestImageToolMoveBase::BeginPartDrag() {
    m_savedDest.clear();
    if (const CBaseDataPtrArray* parts = GetDestParts()) {
        std::vector<unsigned> selected;
        parts->GetSelectedIndices(selected);
        // The saved points are matched to parts purely by their place in the selected index list.
        // The selection must therefore stay the same until the drag ends, or DragParts and
        // RestorePartDests pair points with the wrong parts.
        for (unsigned index : selected) m_savedDest.push_back(PartDest(int(index)));
    }
    BeginDrag(kDragLeft, kPartDrag);
}

void CDestImageToolMoveBase::DragParts(CPoint client) {
    const CBaseDataPtrArray* parts = GetDestParts();
    // An anchor that cannot move stops the whole drag, even if other selected parts could move.
    if (!parts || !IsMovable(m_anchor)) return;
    std::vector<unsigned> selected;
    parts->GetSelectedIndices(selected);
    const CPoint p = PointerToCanvas(client);
    CPoint a;
    if (const auto at = std::find(selected.begin(), selected.end(), unsigned(m_anchor));
        at != selected.end() && size_t(at - selected.begin()) < m_savedDest.size())
        a = m_savedDest[size_t(at - selected.begin())];
    // Only the anchor is snapped and its step is applied to the others, which keeps the distances
    // between parts. Snapping each part by itself would shift them by different amounts.
    const CPoint delta = SnapDestMove(a, a + p - m_start, m_destPane->GetDestEditUnit()) - a;
    bool changed = false;
    for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i) {
        if (!IsMovable(int(selected[i]))) continue;
        CPoint& partDest = PartDest(int(selected[i]));
        // The sum is formed in 64 bits so that it cannot overflow before it is clamped.
        const CPoint dest = ClampCapturePoint(int64_t(m_savedDest[i].x) + delta.x, int64_t(m_savedDest[i].y) + delta.y);
        if (dest == partDest) continue;
        partDest = dest;
        changed = true;
    }
    if (changed) ShowPartDragStatus();
}

void CDestImageToolMoveBase::ShowPartDragStatus() {
    m_destPane->RenderFrames(true);
    m_destPane->NotifyListsChanged();
    const CBaseDataPtrArray* parts = GetDestParts();
    // The status describes one rectangle, so it is left out when several parts are selected.
    if (!parts || parts->GetSelectedCount() > 1) return;
    const int current = parts->GetCurrentIndex();
    if (current < 0 || current >= parts->GetSize()) return;
    const CPoint topLeft = m_destPane->GetCanvasRect().TopLeft();
    CRect rect = GetDestPartRect(current, topLeft);
    rect.OffsetRect(topLeft);
    m_destPane->ShowStatus(FormatRectStatus(rect));
}

void CDestImageToolMoveBase::RestorePartDests() {
    if (const CBaseDataPtrArray* parts = GetDestParts()) {
        std::vector<unsigned> selected;
        parts->GetSelectedIndices(selected);
        for (size_t i = 0; i < selected.size() && i < m_savedDest.size(); ++i)
            PartDest(int(selected[i])) = m_savedDest[i];
    }
    m_savedDest.clear();
}

// ---- Band ----

void CDestImageToolMoveBase::BeginBand(uint16_t flags, CPoint client) {
    const CBaseDataPtrArray* parts = GetDestParts();
    if (!parts) return;
    BeginDrag(kDragLeft, kBand);
    // Taken before the band changes anything; CancelBand applies this snapshot again.
    m_bandSnapshot = TakeDestSelection(*parts);
    m_bandResult.reset();
    m_baseList.clear();
    // With Ctrl or Shift the existing selection becomes the base the band builds on; otherwise the
    // base stays empty.
    if (flags & (MK_CONTROL | MK_SHIFT)) parts->GetSelectedIndices(m_baseList);
    // Run at once, so the press itself can already change the selection without any mouse move.
    UpdateBand(client);
}

void CDestImageToolMoveBase::UpdateBand(CPoint client) {
    const CBaseDataPtrArray* parts = GetDestParts();
    if (!parts) return;
    const CRect band = DestBandRect(m_start, ClientToImage(client));
    if (band == m_destPane->GetBandRect()) return;

    // Every part, clickable or not: the band is the one way to pick some.
    std::vector<unsigned> hits;
    const CPoint topLeft = m_destPane->GetCanvasRect().TopLeft();
    for (int i = 0; i < parts->GetSize(); ++i) {
        CRect overlap;
        if (overlap.IntersectRect(GetDestPartRect(i, topLeft), band)) hits.push_back(unsigned(i));
    }
    const DestSelection next = BandDestSelection(std::move(hits), m_baseList, m_bandSnapshot.current);
    // The band grew or shrank without changing the result, so drawing the band is enough and the
    // lists and panes are left alone.
    if (m_bandResult && *m_bandResult == next) {
        m_destPane->SetBandRect(band);
        m_destPane->DrawBand();
        return;
    }
    m_bandResult = std::make_unique<DestSelection>(next);
    // Set before ApplySelection, whose redraw then works with the new band.
    m_destPane->SetBandRect(band);
    ApplySelection(next);
}

void CDestImageToolMoveBase::ApplySelection(const DestSelection& selection) {
    CBaseDataPtrArray* parts = GetDestParts();
    if (!parts) return;
    ApplyDestSelection(*parts, selection);
    m_destPane->NotifyListsChanged();
    m_destPane->Redraw(true, false);
}

void CDestImageToolMoveBase::CancelBand() {
    m_bandResult.reset();
    ApplySelection(m_bandSnapshot);
    m_destPane->FlushDirtyRect();
}
