#include "capture/CFrameSourceCapture.h"

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureHost.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"

namespace {
constexpr int kDelayUnitMs = 2;
}  // namespace

CCaptureData* CFrameSourceCapture::Data() const { return GetCurrentCaptureData(); }

CCapturePattern* CFrameSourceCapture::Pattern() const {
    CCaptureData* data = Data();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    if (pattern) pattern->UpdateBounds(data->GetCoordinateSystem());
    return pattern;
}

CCaptureFrame* CFrameSourceCapture::CurrentFrame() const {
    CCaptureData* data = Data();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    const int index = GetCurrentFrame();
    return pattern && index >= 0 && index < pattern->GetFrameCount() ? pattern->GetFrame(index) : nullptr;
}

int CFrameSourceCapture::GetFrameCount() const {
    CCaptureData* data = Data();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    return pattern ? pattern->GetFrameCount() : 0;
}

CSize CFrameSourceCapture::GetCanvasSize() const {
    const CCapturePattern* pattern = Pattern();
    return pattern ? pattern->GetBounds().Size() : CSize();
}

CPoint CFrameSourceCapture::GetCanvasOrigin() const {
    const CCapturePattern* pattern = Pattern();
    return pattern ? CPoint(-pattern->GetBounds().left, -pattern->GetBounds().top) : CPoint(0, 0);
}

int CFrameSourceCapture::GetFrameDelayMs() const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame ? frame->GetDelay(kDelayUnitMs) : 0;
}

int CFrameSourceCapture::GetFrameDelay() const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame ? frame->GetDelayRaw() : 0;
}

uint8_t CFrameSourceCapture::GetFrameDisposal() const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame ? frame->GetAfterMode() : 0;
}

bool CFrameSourceCapture::IsFrameUsed() const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame && frame->m_use != 0;
}

void CFrameSourceCapture::DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) {
    CCaptureData* data = Data();
    const CCapturePattern* pattern = Pattern();
    const CCaptureFrame* frame = CurrentFrame();
    if (!data || !pattern || !frame) return;
    const CFrameCoordinateSystem& system = data->GetCoordinateSystem();
    const CPoint origin = frame->GetDestPos() - pattern->GetBounds().TopLeft();
    // The first part ends on top.
    for (int i = frame->GetPartCount() - 1; i >= 0; --i) {
        const CCapturePart* part = frame->GetPart(i);
        CImageEditor* engine = part && part->m_view ? part->m_view->GetImageEditor() : nullptr;
        int row = 0;
        const uint8_t* pixels = engine ? part->GetSourcePixels(&row) : nullptr;
        if (!pixels) continue;
        const CRect r = system.GetRect(part->m_dest, part->m_srcRect.Size());
        CPoint position = origin + r.TopLeft();
        engine->CompositePart(canvas, canvasSize, mask, position, pixels, row, r.Width(), r.Height(), part->m_invert,
                              part->m_rotate, part->m_bondMode, part->m_alpha, part->m_transparent != 0,
                              part->GetSourcePalette(false), system);
    }
}

void CFrameSourceCapture::ReflectToEditor(int /*previousFrame*/) {
    const CCaptureFrame* frame = CurrentFrame();
    const CCapturePart* part = frame && frame->GetPartCount() > 0 ? frame->GetPart(0) : nullptr;
    if (!part || !part->m_view || part->m_invert != 0 || part->m_rotate != 0) return;
    const CPage* page = part->GetSourcePage();
    CImageEditor* engine = part->m_view->GetImageEditor();
    if (!page || !engine || page != part->m_view->GetData().GetCurrentPage()) return;
    const CRect& r = part->m_srcRect;
    const CSize visible = engine->GetVisibleSize();
    engine->ScrollTo(r.left - (r.left + visible.cx - r.right) / 2, r.top - (r.top + visible.cy - r.bottom) / 2, true,
                     false);
}
