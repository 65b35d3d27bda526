/*
 * Presents the current capture pattern as a playable animation: canvas size, delays, disposal and
 * composited frames, and can scroll an editor to the place a frame was cut from. Data, pattern and
 * frame are looked up afresh on each call, so no pointer outlives a change of document, and a
 * missing one yields zero, false or no drawing. Canvas size, origin and drawing all go through
 * Pattern, which keeps them on the same bounds.
 */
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
    // The bounds are a cache, so they are recomputed here to let size, origin and drawing follow
    // the latest edits.
    if (pattern) pattern->UpdateBounds(data->GetCoordinateSystem());
    return pattern;
}

CCaptureFrame* CFrameSourceCapture::CurrentFrame() const {
    CCaptureData* data = Data();
    CCapturePattern* pattern = data ? data->GetCurrentPattern() : nullptr;
    const int index = GetCurrentFrame();
    // The index is kept apart from the pattern and may exceed its frame count, so it is checked
    // here and callers need only test for null.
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
    // Bounds may start at negative coordinates: a left of -8 gives an origin of 8, which puts
    // frame coordinate -8 at canvas column 0.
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
    // Moves from pattern to canvas coordinates: a frame at x 5 with bounds starting at -8 begins
    // at canvas column 13.
    const CPoint origin = frame->GetDestPos() - pattern->GetBounds().TopLeft();
    // The first part ends on top.
    for (int i = frame->GetPartCount() - 1; i >= 0; --i) {
        const CCapturePart* part = frame->GetPart(i);
        CImageEditor* engine = part && part->m_view ? part->m_view->GetImageEditor() : nullptr;
        int row = 0;
        const uint8_t* pixels = engine ? part->GetSourcePixels(&row) : nullptr;
        // A part without a view, editor or pixels is passed over alone; the remaining parts are
        // still drawn.
        if (!pixels) continue;
        const CRect r = system.GetRect(part->m_dest, part->m_srcRect.Size());
        CPoint position = origin + r.TopLeft();
        engine->CompositePart(canvas, canvasSize, mask, position, pixels, row, r.Width(), r.Height(), part->m_invert,
                              part->m_rotate, part->m_bondMode, part->m_alpha, part->m_transparent != 0,
                              part->GetSourcePalette(false), system);
    }
}

CFrameSourceCapture::ShowEditPage& ShowEditPageHook() {
    // Being local to the function, the hook is constructed on first use, so it can be set even
    // during static initialisation. All instances share it, and it is empty until set.
    static CFrameSourceCapture::ShowEditPage show;
    return show;
}

void CFrameSourceCapture::SetShowEditPage(ShowEditPage show) { ShowEditPageHook() = std::move(show); }

namespace {

const CCapturePart* FirstUnturnedPart(const CCaptureFrame* frame) {
    const CCapturePart* part = frame && frame->GetPartCount() > 0 ? frame->GetPart(0) : nullptr;
    // For an inverted or rotated part, page and frame coordinates no longer differ by a plain
    // shift, which ReflectToEditor depends on.
    return part && part->m_invert == 0 && part->m_rotate == 0 ? part : nullptr;
}

// The part's rectangle in frame coordinates.
CRect PartRect(const CFrameCoordinateSystem& system, const CCaptureFrame& frame, const CCapturePart& part) {
    CRect r = system.GetRect(part.m_dest, part.m_srcRect.Size());
    r.OffsetRect(frame.GetDestPos());
    return r;
}

}  // namespace

// Scrolls the editor to the source of the current frame's first part. By default that source is
// centred; if the previous frame's part lies on the page being shown, the new scroll position
// keeps the pattern still on screen, so stepping through frames shows only what differs between
// them.
void CFrameSourceCapture::ReflectToEditor(int previousFrame) {
    CCaptureData* data = Data();
    const CCapturePattern* pattern = Pattern();
    const CCaptureFrame* frameB = CurrentFrame();
    const CCapturePart* b = FirstUnturnedPart(frameB);
    if (!data || !pattern || !b || !b->m_view || !b->GetSourcePage()) return;
    CRuvo2View& view = *b->m_view;
    const CImageEditor* editor = view.GetImageEditor();
    if (!editor) return;
    const CPoint scroll(editor->GetHScroll().position, editor->GetVScroll().position);
    const CSize visible = editor->GetVisibleSize();
    const CRect& sB = b->m_srcRect;
    // Leaves equal margins on both sides: a source from 100 to 140 in a view 200 wide gives 100 -
    // (100 + 200 - 140) / 2 = 20, so it starts 80 pixels in.
    CPoint target(sB.left - (sB.left + visible.cx - sB.right) / 2, sB.top - (sB.top + visible.cy - sB.bottom) / 2);

    const CCaptureFrame* frameA =
        previousFrame >= 0 && previousFrame < pattern->GetFrameCount() ? pattern->GetFrame(previousFrame) : nullptr;
    const CCapturePart* a = FirstUnturnedPart(frameA);
    // The scroll position says something about the previous part only if that part is in the same
    // view and on the page now shown.
    if (a && a->m_view == &view && a->GetSourcePage() && a->GetSourcePage() == view.GetData().GetCurrentPage()) {
        // The pattern as the previous part showed it in the editor; while it
        // is in sight the new part keeps it where it was on screen.
        const CFrameCoordinateSystem& system = data->GetCoordinateSystem();
        const CRect rA = PartRect(system, *frameA, *a), rB = PartRect(system, *frameB, *b);
        const CRect& bounds = pattern->GetBounds();
        CRect mapped = bounds;
        // Shifts the pattern bounds onto the page by the offset between the previous part's source
        // and its place in the frame. Source left 100 and frame left 10 shift by 90, so bounds
        // starting at 0 land at 90.
        mapped.OffsetRect(a->m_srcRect.left - rA.left, a->m_srcRect.top - rA.top);
        const CRect shown(scroll.x, scroll.y, scroll.x + visible.cx, scroll.y + visible.cy);
        CRect meet;
        // With mapped.left 90 and scroll 60 the pattern sits 30 pixels into the view. A new source
        // at 300 that lies 12 into the bounds gives 300 - 12 - 30 = 258, so it appears at 42,
        // which is again 30 + 12. If the pattern is out of sight, the centred target stays.
        if (meet.IntersectRect(mapped, shown))
            target = CPoint(sB.left - (rB.left - bounds.left) - (mapped.left - scroll.x),
                            sB.top - (rB.top - bounds.top) - (mapped.top - scroll.y));
    }
    CRuvo2Data& document = view.GetData();
    const int page = document.GetPages().IndexOf(b->GetSourcePage());
    // Switching pages is left to the hook. Without one, scrolling goes ahead only if the page is
    // already current, as the target would mean nothing on another page.
    if (ShowEditPageHook())
        ShowEditPageHook()(view, page);
    else if (page != document.GetCurrentPageIndex())
        return;
    // The editor is fetched again because the hook may have changed what the view holds.
    if (CImageEditor* engine = view.GetImageEditor()) engine->ScrollTo(target.x, target.y, true, false);
}
