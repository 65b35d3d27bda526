/*
 * Feeds the animation player from capture-group sequences and composes the picture of a frame. The
 * shared base class asks FindFrame for a sequence and a frame at each query and answers size,
 * origin, delay, disposal and drawing from that pair. The two subclasses differ in how they map
 * the current frame number to it. Drawing also needs the current group data, whose source view
 * supplies the image editor that composites the parts.
 */
#include "capturegroup/CFrameSourceCaptureGroup.h"

#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"

namespace {

// A unit code as CCaptureGroupFrame::GetDelay takes it, not a number of milliseconds.
constexpr int kDelayUnitMs = 2;

CCaptureGroupSequenceData* CurrentSequence() { return GetCurrentCaptureGroupSequence(); }

}  // namespace

void DrawCaptureGroupFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask, CCaptureGroupSequenceData& sequence,
                           const CCaptureGroupFrame& frame) {
    const CCaptureGroupGroupData* data = GetCurrentCaptureGroupData();
    CRuvo2View* view = data ? data->GetSourceView() : nullptr;
    CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    const CCaptureGroupGroup* group = data ? frame.GetGroup(*data) : nullptr;
    // A break anywhere in the chain of lookups above leaves canvas and mask untouched. A non-null
    // engine also implies non-null data, which the code below relies on.
    if (!engine || !group) return;
    const CFrameCoordinateSystem& system = data->GetCoordinateSystem();
    // The top left of the sequence's bounds becomes canvas point (0, 0): a frame at (10, 5) in
    // bounds starting at (-6, -3) gets the origin (16, 8).
    const CPoint origin = frame.GetDestPos() - sequence.GetBounds().TopLeft();
    // Runs backwards so that part 0 is composited last, over the others.
    for (int i = group->GetPartCount() - 1; i >= 0; --i) {
        const CCaptureGroupPart* part = group->GetPart(i);
        if (!part || !part->m_use) continue;
        int row = 0;
        const uint8_t* pixels = part->GetSourcePixels(*data, &row);
        // One part without pixels does not stop the rest of the group from being drawn.
        if (!pixels) continue;
        const CRect r = system.GetRect(part->m_dest, part->m_srcRect.Size());
        CPoint position = origin + r.TopLeft();
        engine->CompositePart(canvas, canvasSize, mask, position, pixels, row, r.Width(), r.Height(), part->m_invert,
                              part->m_rotate, part->m_bondMode, part->m_alpha, part->m_transparent != 0,
                              part->GetSourcePalette(*data, false), system);
    }
}

// ---- Shared ----

CSize CFrameSourceCaptureGroupBase::GetCanvasSize() const {
    const Found found = FindFrame();
    // Only the sequence matters here, so a frame number out of range still gives a canvas size.
    return found.sequence ? found.sequence->GetBounds().Size() : CSize();
}

CPoint CFrameSourceCaptureGroupBase::GetCanvasOrigin() const {
    const Found found = FindFrame();
    if (!found.sequence) return CPoint(0, 0);
    const CRect bounds = found.sequence->GetBounds();
    // Where the sequence's own (0, 0) lies on the canvas, hence the negation: bounds starting at
    // (-6, -3) give (6, 3).
    return CPoint(-bounds.left, -bounds.top);
}

int CFrameSourceCaptureGroupBase::GetFrameDelayMs() const {
    const Found found = FindFrame();
    return found.frame ? found.frame->GetDelay(kDelayUnitMs) : 0;
}

int CFrameSourceCaptureGroupBase::GetFrameDelay() const {
    const Found found = FindFrame();
    // The delay as stored, without the unit conversion done for GetFrameDelayMs.
    return found.frame ? found.frame->GetDelayRaw() : 0;
}

uint8_t CFrameSourceCaptureGroupBase::GetFrameDisposal() const {
    const Found found = FindFrame();
    return found.frame ? found.frame->GetAfterMode() : 0;
}

bool CFrameSourceCaptureGroupBase::IsFrameUsed() const {
    const Found found = FindFrame();
    // A frame number that leads to no frame counts as unused.
    return found.frame && found.frame->m_use != 0;
}

void CFrameSourceCaptureGroupBase::DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) {
    const Found found = FindFrame();
    if (found.sequence && found.frame) DrawCaptureGroupFrame(canvas, canvasSize, mask, *found.sequence, *found.frame);
}

// ---- The current sequence ----

int CFrameSourceCaptureGroup::GetFrameCount() const {
    const CCaptureGroupSequenceData* sequence = CurrentSequence();
    return sequence ? sequence->GetFrameCount() : 0;
}

uint8_t CFrameSourceCaptureGroup::GetPlayOrder() const {
    const CCaptureGroupSequenceData* sequence = CurrentSequence();
    // The global play order stands in only while there is no current sequence.
    return sequence ? sequence->GetPlayOrder() : GlobalPlayOrder();
}

void CFrameSourceCaptureGroup::SetPlayOrder(uint8_t order) {
    // Without a current sequence the order is dropped; the global one is not changed.
    if (CCaptureGroupSequenceData* sequence = CurrentSequence()) sequence->SetPlayOrder(order);
}

CFrameSourceCaptureGroupBase::Found CFrameSourceCaptureGroup::FindFrame() const {
    CCaptureGroupSequenceData* sequence = CurrentSequence();
    const int index = GetCurrentFrame();
    if (!sequence) return {};
    // An index out of range keeps the sequence and gives a null frame, so size and origin still
    // work while delay, disposal and drawing fall back.
    return {sequence, index >= 0 && index < sequence->GetFrameCount() ? sequence->GetFrame(index) : nullptr};
}

// ---- All sequences ----

std::vector<CCaptureGroupSequenceData*> CFrameSourceCaptureGroupAllSequenceData::Sequences() const {
    // A provider has the last word even when its list is empty. Its pointers are dereferenced
    // untested, so the list must hold no nulls.
    if (m_list) return m_list();
    CCaptureGroupSequenceData* current = CurrentSequence();
    return current ? std::vector<CCaptureGroupSequenceData*>{current} : std::vector<CCaptureGroupSequenceData*>{};
}

int CFrameSourceCaptureGroupAllSequenceData::GetFrameCount() const {
    int count = 0;
    for (const CCaptureGroupSequenceData* sequence : Sequences()) count += sequence->GetFrameCount();
    return count;
}

CFrameSourceCaptureGroupBase::Found CFrameSourceCaptureGroupAllSequenceData::FindFrame() const {
    const std::vector<CCaptureGroupSequenceData*> sequences = Sequences();
    const int index = GetCurrentFrame();
    int sum = 0;
    for (CCaptureGroupSequenceData* sequence : sequences) {
        const int count = sequence->GetFrameCount();
        // sum is the number of the sequence's first frame. With counts 3 and 2, index 4 misses 0
        // to 2, sum becomes 3, and the second sequence answers with its frame 1. An empty sequence
        // matches nothing.
        if (index >= sum && index < sum + count) return {sequence, sequence->GetFrame(index - sum)};
        sum += count;
    }
    // For an index outside all sequences the first one still supplies the canvas.
    return {sequences.empty() ? nullptr : sequences.front(), nullptr};
}
