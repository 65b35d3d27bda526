/*
 * Copies, compares, resolves and stores the attributes of one sequence frame. The frame refers to
 * its group by index, so the group is looked up at each use in the data passed in. Reading clamps
 * numbers from the file into range, but an index too large for the group data is caught in
 * GetGroup. An added attribute has to go into the comparison, the copy, the writer and the reader
 * alike.
 */
#include "capturegroup/CCaptureGroupFrame.h"

#include <limits>

#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "core/CFileOperatorChunk.h"
#include "core/DelayUnit.h"

namespace {

// These numbers are stored in files; changing one makes the reader pass over that value in
// existing files.
enum : uint16_t {
    kTagGroup = 1000,
    kTagX = 1001,
    kTagY = 1002,
    kTagDelay = 1003,
    kTagAfterMode = 1004,
    kTagUse = 1005
};

// Building from the clamped number alone would lose the relative flag, so it is set again
// afterwards.
CFrameInt ClampFramePosition(const CFrameInt& read) {
    CFrameInt value(ClampRange(read.GetValue(), -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
    value.SetRelative(read.IsRelative());
    return value;
}

}  // namespace

CCaptureGroupFrame::CCaptureGroupFrame(const CCaptureGroupFrame& other) : CBaseData(other), CFrame(other) {
    // The bases copy their own parts; without this call the group index, position and use flag
    // would keep their defaults.
    CopyAttributes(other);
}

CPoint CCaptureGroupFrame::GetDestPos() const {
    // X and Y are decided separately, so one may be relative while the other is absolute. A
    // relative one must have been resolved beforehand.
    return CPoint(m_x.IsRelative() ? m_x.GetResolved() : m_x.GetValue(),
                  m_y.IsRelative() ? m_y.GetResolved() : m_y.GetValue());
}

CCaptureGroupGroup* CCaptureGroupFrame::GetGroup(const CCaptureGroupGroupData& data) const {
    return m_groupIndex >= 0 && m_groupIndex < data.GetGroupCount() ? data.GetGroup(m_groupIndex) : nullptr;
}

bool CCaptureGroupFrame::IsSameAttributes(const CCaptureGroupFrame& o) const {
    return m_groupIndex == o.m_groupIndex && m_x.IsEqual(o.m_x) && m_y.IsEqual(o.m_y) &&
           GetDelayRaw() == o.GetDelayRaw() && GetAfterMode() == o.GetAfterMode() && m_use == o.m_use;
}

void CCaptureGroupFrame::CopyAttributes(const CCaptureGroupFrame& o) {
    m_groupIndex = o.m_groupIndex;
    m_x = o.m_x;
    m_y = o.m_y;
    SetDelayRaw(o.GetDelayRaw());
    SetAfterMode(o.GetAfterMode());
    m_use = o.m_use;
}

void CCaptureGroupFrame::CopyFrom(const CCaptureGroupFrame& other) {
    CopyAttributes(other);
    SetSelected(other.IsSelected());
    SetGrouped(other.IsGrouped());
    SetGroupOpen(other.IsGroupOpen());
}

void CCaptureGroupFrame::WriteChunks(CFileOperatorChunk& writer) const {
    // A negative index is written as a large unsigned number: -1 becomes 0xFFFFFFFF, which the
    // reader turns back into -1 and clamps to 0.
    writer.WriteChunkDword(kTagGroup, uint32_t(m_groupIndex));
    writer.WriteChunkFrameInt(kTagX, m_x);
    writer.WriteChunkFrameInt(kTagY, m_y);
    writer.WriteChunkDword(kTagDelay, uint32_t(GetDelayRaw()));
    writer.WriteChunkByte(kTagAfterMode, GetAfterMode());
    writer.WriteChunkByte(kTagUse, m_use);
}

// Chunks may come in any order. A field whose tag is absent keeps its present value, and an
// unknown tag changes nothing.
void CCaptureGroupFrame::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t) {
        switch (tag) {
        case kTagGroup:
            m_groupIndex = ClampRange(int32_t(op.ReadDword()), 0, std::numeric_limits<int32_t>::max());
            break;
        case kTagX: m_x = ClampFramePosition(op.ReadFrameInt()); break;
        case kTagY: m_y = ClampFramePosition(op.ReadFrameInt()); break;
        case kTagDelay: SetDelayRaw(ClampRange(int32_t(op.ReadDword()), 0, kMaxDelayRaw)); break;
        case kTagAfterMode: SetAfterMode(ClampRange(op.ReadByte(), 0, kAfterModeCount - 1)); break;
        case kTagUse: m_use = ToFlag(op.ReadByte()); break;
        default: break;
        }
    });
}
