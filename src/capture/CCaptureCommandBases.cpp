/*
 * Finds what a command works on by indices remembered at construction, looked up afresh in the
 * document edited at that moment. GetTargetArray follows the current selection, while
 * TargetPattern and TargetFrame follow the remembered indices. SelectTargetPattern and
 * SelectTargetFrame bring the two together again before an undo or redo. The change of coordinate
 * reference needs no index: it trades its mode with the document's.
 */
#include "capture/CCaptureCommandBases.h"

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureHost.h"

namespace {
CCaptureData* Data() { return GetCurrentCaptureData(); }
}  // namespace

CBaseDataPtrArray* CCaptureCommandPattern::GetTargetArray() {
    CCaptureData* data = Data();
    return data ? &data->GetPatterns() : nullptr;
}

CCaptureCommandFrame::CCaptureCommandFrame() {
    if (CCaptureData* data = Data()) m_patternIndex = data->GetPatterns().GetCurrentIndex();
}

CBaseDataPtrArray* CCaptureCommandFrame::GetTargetArray() {
    CCaptureData* data = Data();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    return pattern ? &pattern->GetFrames() : nullptr;
}

void CCaptureCommandFrame::UpdateViews(uint8_t kind) {
    UpdateTargetBounds();
    CCaptureCommand::UpdateViews(kind);
}

void CCaptureCommandFrame::SelectTargetPattern() {
    CCaptureData* data = Data();
    // The index may no longer fit the document; the selection then stays as it is.
    if (data && m_patternIndex >= 0 && m_patternIndex < data->GetPatternCount())
        data->SelectPattern(m_patternIndex, true);
}

CCapturePattern* CCaptureCommandFrame::TargetPattern() const {
    CCaptureData* data = Data();
    if (!data || m_patternIndex < 0 || m_patternIndex >= data->GetPatternCount()) return nullptr;
    return data->GetPattern(m_patternIndex);
}

void CCaptureCommandFrame::UpdateTargetBounds() const {
    // Data() needs no check here, since TargetPattern returns a pattern only when there is a
    // document.
    if (CCapturePattern* pattern = TargetPattern()) pattern->UpdateBounds(Data()->GetCoordinateSystem());
}

CCaptureCommandPart::CCaptureCommandPart() {
    // The base constructor has already set m_patternIndex, on which TargetPattern depends.
    if (CCapturePattern* pattern = TargetPattern()) m_frameIndex = pattern->GetFrames().GetCurrentIndex();
}

CBaseDataPtrArray* CCaptureCommandPart::GetTargetArray() {
    CCaptureData* data = Data();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    CBaseData* frame = pattern ? pattern->GetFrames().GetCurrentElement() : nullptr;
    return frame ? &static_cast<CCaptureFrame*>(frame)->GetParts() : nullptr;
}

void CCaptureCommandPart::SelectTargetFrame() {
    SelectTargetPattern();
    CCapturePattern* pattern = TargetPattern();
    if (pattern && m_frameIndex >= 0 && m_frameIndex < pattern->GetFrameCount())
        pattern->SelectFrame(m_frameIndex, true);
}

CCaptureFrame* CCaptureCommandPart::TargetFrame(int frameIndex) const {
    CCapturePattern* pattern = TargetPattern();
    // When the remembered frame is itself -1, the range check below turns it into no frame.
    const int index = frameIndex == -1 ? m_frameIndex : frameIndex;
    if (!pattern || index < 0 || index >= pattern->GetFrameCount()) return nullptr;
    return pattern->GetFrame(index);
}

bool CCaptureCommandChangeDestPositionBase::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return false;
    if (data->GetCoordinateSystem().GetMode() == m_mode) {
        CaptureErrorText() = "基準は変更されません。";
        return false;
    }
    Swap();
    return true;
}

// m_mode holds the mode that is not in force. With the document at 0 and a command for 1, Execute
// leaves the document at 1 and m_mode at 0; Undo swaps them back, and Redo swaps once more.
void CCaptureCommandChangeDestPositionBase::Swap() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return;
    const int old = data->GetCoordinateSystem().GetMode();
    data->GetCoordinateSystem().SetMode(m_mode);
    m_mode = old;
    // Bounds are computed from the coordinate system, so this must follow SetMode.
    data->UpdateAllBounds();
    if (ICaptureHost* host = GetCaptureHost()) host->ShowCaptureBoundsChange();
}
