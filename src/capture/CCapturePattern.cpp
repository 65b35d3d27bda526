/*
 * Holds an ordered list of frames with a name and a cached bounding rectangle, and copies,
 * measures, saves and loads them. The rectangle is a cache that only UpdateBounds recomputes, so
 * it has to run after frames change and before GetBounds is relied on. Saving and loading use
 * tagged chunks, with each frame nested inside a chunk of its own.
 */
#include "capture/CCapturePattern.h"

#include "capture/CCaptureFrame.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "core/CFileOperatorChunk.h"
#include "core/TextFunctions.h"

namespace {

// These values are written with the data, so changing one makes ReadChunks pass over chunks saved
// earlier.
enum : uint16_t { kTagName = 1000, kTagCount = 2000, kTagFrame = 2001, kTagFrameCounter = 2002 };

}  // namespace

CCapturePattern::CCapturePattern(const CCapturePattern& other)
    : CBaseData(other), m_name(other.m_name), m_frameNameCounter(other.m_frameNameCounter), m_bounds(other.m_bounds) {
    m_frames.CopyFrom(other.m_frames);
}

CCaptureFrame* CCapturePattern::GetFrame(int index) const { return static_cast<CCaptureFrame*>(m_frames.GetAt(index)); }

void CCapturePattern::AppendFrame(CCaptureFrame* frame) {
    m_frames.InsertElement(m_frames.GetSize(), frame, true, true);
}

// The counter is raised before use, so a new pattern starts at F001. The width is a minimum: 1000
// gives F1000.
std::string CCapturePattern::NextFrameName() { return FormatString("F%03u", ++m_frameNameCounter); }

void CCapturePattern::UpdateBounds(const CFrameCoordinateSystem& system) {
    CRect bounds;
    int32_t x = 0, y = 0;
    for (int i = 0; i < m_frames.GetSize(); ++i) {
        CCaptureFrame& frame = *GetFrame(i);
        // Each resolved position is the base for the next frame, so an unused frame must still be
        // resolved before it is skipped. With x at 10, then an unused relative +5 and a used
        // relative +5, the last frame lands at 20, not 15.
        x = ResolveFramePosition(frame.m_x, x);
        y = ResolveFramePosition(frame.m_y, y);
        if (!frame.m_use) continue;
        CRect rect = frame.GetBounds(system);
        if (rect.IsRectEmpty()) continue;
        rect.OffsetRect(x, y);
        bounds.UnionRect(bounds, rect);
    }
    m_bounds = bounds;
}

int CCapturePattern::GetUsedFrameCount() const {
    int count = 0;
    for (int i = 0; i < m_frames.GetSize(); ++i) count += GetFrame(i)->m_use ? 1 : 0;
    return count;
}

void CCapturePattern::SelectFrame(int index, bool onlyIfChanged) { SelectOnly(m_frames, index, onlyIfChanged); }

// Selection and group flags are carried over by hand here, while the copy constructor leaves them
// to CBaseData.
void CCapturePattern::CopyFrom(const CCapturePattern& other) {
    m_frames.CopyFrom(other.m_frames);
    m_name = other.m_name;
    m_bounds = other.m_bounds;
    m_frameNameCounter = other.m_frameNameCounter;
    SetSelected(other.IsSelected());
    SetGrouped(other.IsGrouped());
    SetGroupOpen(other.IsGroupOpen());
}

int64_t CCapturePattern::GetSize(bool withSelf) const {
    int64_t size = withSelf ? int64_t(sizeof(CCapturePattern)) : 0;
    for (int i = 0; i < m_frames.GetSize(); ++i) size += GetFrame(i)->GetSize(true);
    return size;
}

void CCapturePattern::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagName, m_name);
    // ReadChunks has no case for this count; it rebuilds the list from the frame chunks alone.
    writer.WriteChunkWord(kTagCount, uint16_t(m_frames.GetSize()));
    for (int i = 0; i < m_frames.GetSize(); ++i) {
        writer.BeginChunk(kTagFrame);
        GetFrame(i)->WriteChunks(writer);
        writer.EndChunk();
    }
    writer.WriteChunkDword(kTagFrameCounter, m_frameNameCounter);
}

void CCapturePattern::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagName: op.ReadString(m_name, size); break;
        case kTagFrame: {
            // Frames are appended in stored order and the list is not cleared first, so loading
            // into a filled pattern adds to it.
            auto* frame = new CCaptureFrame;
            AppendFrame(frame);
            frame->ReadChunks(op, size);
            break;
        }
        case kTagFrameCounter: m_frameNameCounter = op.ReadDword(); break;
        default: break;
        }
    });
}
