/*
 * Makes capture parts and frames out of image areas, with undo. The single take-in remembers
 * indices and, while undone, owns the removed frame or part, so redo puts the same object back.
 * The two frame take-ins share a base that undoes through a held frame remove, working on the
 * selection saved at the end of their Execute. Each path also sets the pattern's frame-name
 * counter back and forth, so that names continue as if the undone frames had not been made.
 */
#include "capture/CCaptureCommandTakeIn.h"

#include <algorithm>
#include <utility>

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCommandHelpers.h"
#include "capture/ICaptureHost.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

CRuvo2View* ActiveView() {
    CRuvo2ViewManager* manager = GetViewManager();
    return manager ? manager->GetActiveView() : nullptr;
}

// A new part on the page's edit layer of the view.
CCapturePart* NewSourcePart(CRuvo2View& view, const CPage& page, int pageIndex, const CRect& rect) {
    // The caller has to give the returned part an owner; the callers here insert it into a frame's
    // part array at once. Page and layer are linked by both number and index, with layer number -1
    // when the page has no edit layer.
    auto* part = new CCapturePart;
    part->m_view = &view;
    part->m_pageLink.Set(page.GetNumber(), pageIndex);
    const CLayer* layer = page.GetEditLayer();
    part->m_layerLink.Set(layer ? layer->GetNumber() : -1, page.GetEditLayerIndex());
    part->m_srcRect = rect;
    return part;
}

}  // namespace

// ---- one rectangle ----

CCaptureCommandTakeIn::CCaptureCommandTakeIn() = default;
CCaptureCommandTakeIn::~CCaptureCommandTakeIn() = default;

bool CCaptureCommandTakeIn::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    CRuvo2View* view = ActiveView();
    if (!data || !view) return false;
    CRuvo2Data& image = view->GetData();
    const CPage* page = image.GetCurrentPage();
    // An empty document is fine, as a pattern is added below, but patterns without a current one
    // are refused. This is the last way to fail, and nothing has been changed yet.
    if (!page || (data->GetPatternCount() > 0 && !data->GetCurrentPattern())) return false;
    if (data->GetPatternCount() == 0) {
        m_add = std::make_unique<CCaptureCommandPatternAdd>();
        // The add selects its new pattern, which the code below relies on as the current one. Its
        // refresh is off because this command refreshes once at the end.
        m_add->SetUpdateViews(false);
        m_add->Execute();
    }
    m_patternIndex = data->GetPatterns().GetCurrentIndex();
    CCapturePattern& pattern = *data->GetCurrentPattern();
    CBaseDataPtrArray& frames = pattern.GetFrames();
    ICaptureHost* host = GetCaptureHost();
    const bool intoCurrent =
        frames.GetCurrentIndex() >= 0 && host && host->GetActiveCaptureList() == CaptureListKind::part;
    if (intoCurrent) {
        m_frameIndex = frames.GetCurrentIndex();
    } else {
        // Behind the current frame: current 2 gives 3, and no current frame (-1) gives 0.
        m_frameIndex = frames.GetCurrentIndex() + 1;
        auto* frame = new CCaptureFrame;
        frames.InsertElement(m_frameIndex, frame, true, true);
        pattern.SelectFrame(m_frameIndex, false);
        frame->m_name = pattern.NextFrameName();
        m_frameCreated = true;
    }
    CCaptureFrame& frame = *pattern.GetFrame(m_frameIndex);
    // In front of the current part, or at 0 when there is none, as in a frame just made.
    m_partIndex = std::max(frame.GetParts().GetCurrentIndex(), 0);
    const CRect rect = view->GetImageEditor()->GetShapeSelector().GetBounds();
    frame.GetParts().InsertElement(m_partIndex, NewSourcePart(*view, *page, image.GetCurrentPageIndex(), rect), true,
                                   true);
    frame.SelectPart(m_partIndex);
    UpdateViews(0);
    return true;
}

void CCaptureCommandTakeIn::Undo() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data || m_patternIndex < 0 || m_patternIndex >= data->GetPatternCount()) return;
    CCapturePattern& pattern = *data->GetPattern(m_patternIndex);
    if (m_frameCreated) {
        pattern.GetFrames().DeselectAll();
        // The new part leaves inside its frame, so it is not removed separately. Passing false
        // keeps the frame alive for Redo.
        m_heldFrame.reset(pattern.GetFrames().RemoveElement(m_frameIndex, false));
        --pattern.m_frameNameCounter;
    } else {
        CBaseDataPtrArray& parts = pattern.GetFrame(m_frameIndex)->GetParts();
        parts.DeselectAll();
        m_heldPart.reset(parts.RemoveElement(m_partIndex, false));
    }
    // Last, because the frame must be out of the added pattern before that pattern is removed.
    if (m_add) m_add->Undo();
    UpdateViews(0);
}

void CCaptureCommandTakeIn::Redo() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return;
    // Has to come before the range check: when the pattern was added by this command, the document
    // may be empty until now, and index 0 would be refused. The add builds a new pattern object,
    // so the pattern is looked up by index afterwards.
    if (m_add) m_add->Redo();
    if (m_patternIndex < 0 || m_patternIndex >= data->GetPatternCount()) return;
    CCapturePattern& pattern = *data->GetPattern(m_patternIndex);
    // At most one of the two is held, since m_frameCreated is settled in Execute and decides which
    // one Undo takes out.
    if (m_heldFrame) {
        pattern.GetFrames().InsertElement(m_frameIndex, m_heldFrame.release(), true, true);
        ++pattern.m_frameNameCounter;
    } else if (m_heldPart) {
        pattern.GetFrame(m_frameIndex)->GetParts().InsertElement(m_partIndex, m_heldPart.release(), true, true);
    }
    data->SelectPattern(m_patternIndex, true);
    pattern.SelectFrame(m_frameIndex, true);
    pattern.GetFrame(m_frameIndex)->SelectPart(m_partIndex);
    UpdateViews(0);
}

int64_t CCaptureCommandTakeIn::GetSize() const {
    int64_t size = sizeof(*this) + (m_add ? m_add->GetSize() : 0);
    if (m_heldFrame) size += static_cast<const CCaptureFrame&>(*m_heldFrame).GetSize(true);
    if (m_heldPart) size += static_cast<const CCapturePart&>(*m_heldPart).GetSize(true);
    return size;
}

// Brings the pattern's bounds up to date before the base refresh. After an undo that also took the
// added pattern away, the index can be past the end, and the bounds step is skipped.
void CCaptureCommandTakeIn::UpdateViews(uint8_t kind) {
    CCaptureData* data = GetCurrentCaptureData();
    if (data && m_patternIndex >= 0 && m_patternIndex < data->GetPatternCount())
        data->GetPattern(m_patternIndex)->UpdateBounds(data->GetCoordinateSystem());
    CCaptureCommand::UpdateViews(kind);
}

// ---- the frame take-ins' undo ----

CCaptureCommandTakeInFrames::CCaptureCommandTakeInFrames() = default;
CCaptureCommandTakeInFrames::~CCaptureCommandTakeInFrames() = default;

void CCaptureCommandTakeInFrames::Undo() {
    if (!m_remove) {
        // The saved selection belongs to the target pattern's frames, so that pattern is selected
        // before the selection is restored and handed to the remove. Later undos replay the same
        // remove.
        SelectTargetPattern();
        RestoreSelection(true);
        m_remove = std::make_unique<CCaptureCommandFrameRemove>();
        m_remove->SetUpdateViews(false);
        m_remove->Execute();
    } else {
        m_remove->Redo();
    }
    SwapFrameNameCounter();
    UpdateViews(0);
}

void CCaptureCommandTakeInFrames::Redo() {
    if (m_remove) m_remove->Undo();
    RelinkParts(TargetPattern());
    SwapFrameNameCounter();
    UpdateViews(0);
}

int64_t CCaptureCommandTakeInFrames::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_remove ? m_remove->GetSize() : 0);
}

// Exchanges the counter with the saved one, so one method serves both directions. With 5 before
// and 8 after three new frames, undo leaves 5 in the pattern and keeps 8 for the redo.
void CCaptureCommandTakeInFrames::SwapFrameNameCounter() {
    if (CCapturePattern* pattern = TargetPattern()) std::swap(pattern->m_frameNameCounter, m_savedFrameNameCounter);
}

// ---- all pages ----

bool CCaptureCommandTakeInPagesToParts::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    CRuvo2View* view = ActiveView();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    if (!view || !pattern) return false;
    // Read before NextFrameName, which advances the counter.
    m_savedFrameNameCounter = pattern->m_frameNameCounter;
    CBaseDataPtrArray& frames = pattern->GetFrames();
    const int index = frames.GetCurrentIndex() + 1;
    auto* frame = new CCaptureFrame;
    frames.InsertElement(index, frame, true, true);
    frame->m_name = pattern->NextFrameName();
    const CRuvo2Data& image = view->GetData();
    for (int i = 0; i < image.GetPageCount(); ++i) {
        const CPage& page = *image.GetPage(i);
        const CRect whole(0, 0, page.GetWidth(), page.GetHeight());
        // Inserting at the page index keeps the parts in page order.
        frame->GetParts().InsertElement(i, NewSourcePart(*view, page, i, whole), true, true);
    }
    pattern->SelectFrame(index, false);
    // The new frame must be selected by now, as Undo removes what this snapshot holds.
    SaveSelection();
    UpdateViews(0);
    return true;
}

// ---- repeated to the right ----

const CCapturePart* CCaptureCommandTakeInRight::FindSourcePart(const CCapturePattern& pattern) const {
    // Searches from the last frame and, within it, from the last part, passing over parts whose
    // source pixels cannot be had.
    for (int f = pattern.GetFrameCount(); f-- > 0;) {
        const CCaptureFrame& frame = *pattern.GetFrame(f);
        for (int p = frame.GetPartCount(); p-- > 0;)
            if (frame.GetPart(p)->GetSourcePixels(nullptr)) return frame.GetPart(p);
    }
    return nullptr;
}

bool CCaptureCommandTakeInRight::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    const CCapturePart* source = pattern ? FindSourcePart(*pattern) : nullptr;
    if (!source) {
        CaptureErrorText() = "最後のパーツ情報を取得出来ませんでした。";
        return false;
    }
    // The new frames go after the frame current when the command began.
    CBaseDataPtrArray& frames = pattern->GetFrames();
    int first = frames.GetCurrentIndex() + 1;
    int count = 1;
    ICaptureHost* host = GetCaptureHost();
    // A missing host or a declined question ends the command without an error text.
    if (!host || !host->AskTakeInRightCount(count)) return false;
    count = std::clamp(count, 1, kMaxCount);
    // Limited again after the question, so that the insert index cannot lie past the end of the
    // array.
    first = std::min(first, frames.GetSize());
    m_savedFrameNameCounter = pattern->m_frameNameCounter;
    const CPage& page = *source->GetSourcePage();
    CRect rect = source->m_srcRect;
    int made = 0;
    for (; made < count; ++made) {
        rect.OffsetRect(rect.Width(), 0);
        // On a 100 x 50 page, a source at x 40 to 80, y 0 to 20 first steps to x 80 to 120, which
        // is too far right, and wraps to x 0 to 40, y 20 to 40. The second step fits at x 40 to
        // 80. The third wraps to y 40 to 60 and ends the loop with made at 2.
        if (rect.right > page.GetWidth()) rect.OffsetRect(-rect.left, rect.Height());
        // Checked before the frame is created, so made counts complete frames only.
        if (rect.bottom > page.GetHeight()) break;
        auto* frame = new CCaptureFrame;
        frames.InsertElement(first + made, frame, true, true);
        frame->m_name = pattern->NextFrameName();
        auto* part = new CCapturePart;
        // View, page and layer come from the source part, not from the active view or its edit
        // layer.
        part->m_view = source->m_view;
        part->m_pageLink = source->m_pageLink;
        part->m_layerLink = source->m_layerLink;
        part->m_srcRect = rect;
        frame->GetParts().InsertElement(0, part, true, true);
    }
    // No frame was inserted and no name drawn, so this failure leaves nothing to undo.
    if (made == 0) {
        CaptureErrorText() = "一つも取り込めませんでした。";
        return false;
    }
    frames.ClearCurrent();
    frames.DeselectAll();
    // All new frames end up in the snapshot, the last one as the current: with first 3 and made 3,
    // rows 3 and 4 are selected and 5 is current. Undo needs them all there to remove the whole
    // run.
    for (int i = first; i < first + made - 1; ++i) frames.GetAt(i)->SetSelected(true);
    frames.SetCurrentIndex(first + made - 1);
    SaveSelection();
    UpdateViews(0);
    return true;
}
