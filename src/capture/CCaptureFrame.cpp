/*
 * Keeps a frame's attributes and its list of parts, and copies, compares, measures and stores
 * them. CopyAttributes and IsSameAttributes handle the frame's own values without the parts; the
 * copy constructor and CopyFrom add the parts on top. Storage is a run of tagged chunks in which
 * each part is a nested chunk, written and read by the part itself. Values read back are brought
 * into range before they reach the members, so a damaged number cannot leave a position, delay or
 * after mode outside its limits.
 */
#include "capture/CCaptureFrame.h"

#include "capture/CCapturePart.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "core/CFileOperatorChunk.h"
#include "core/CFrameCoordinateSystem.h"
#include "core/DelayUnit.h"

namespace {

// These numbers are the stored format. Changing one makes existing data lose that value on
// reading.
enum : uint16_t {
    kTagUse = 1000,
    kTagX = 1001,
    kTagY = 1002,
    kTagDelay = 1003,
    kTagAfterMode = 1004,
    kTagName = 1005,
    kTagCount = 2000,
    kTagPart = 2001,
};

CFrameInt ClampFramePosition(const CFrameInt& read) {
    // Building a new value from the clamped number drops the relative mark, so it is carried over
    // by hand. Without that, an offset would turn into an absolute position.
    CFrameInt value(ClampRange(read.GetValue(), -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
    value.SetRelative(read.IsRelative());
    return value;
}

}  // namespace

// The members of this class are not in the initialiser list and start at their defaults, so a new
// attribute must be added to CopyAttributes to survive Clone.
CCaptureFrame::CCaptureFrame(const CCaptureFrame& other) : CBaseData(other), CFrame(other) {
    CopyAttributes(other);
    SetTransparent(other.GetTransparent());
    m_parts.CopyFrom(other.m_parts);
}

CCapturePart* CCaptureFrame::GetPart(int index) const { return static_cast<CCapturePart*>(m_parts.GetAt(index)); }

void CCaptureFrame::AppendPart(CCapturePart* part) { m_parts.InsertElement(m_parts.GetSize(), part, true, true); }

CPoint CCaptureFrame::GetDestPos() const {
    return CPoint(m_x.IsRelative() ? m_x.GetResolved() : m_x.GetValue(),
                  m_y.IsRelative() ? m_y.GetResolved() : m_y.GetValue());
}

// With no parts the result is the empty rectangle it starts from. Parts at a quarter turn have
// their rectangle transposed, so a 32 by 16 source covers 16 by 32.
CRect CCaptureFrame::GetBounds(const CFrameCoordinateSystem& system) const {
    CRect bounds;
    for (int i = 0; i < m_parts.GetSize(); ++i) {
        const CCapturePart& part = *GetPart(i);
        CRect rect = system.GetRect(part.m_dest, part.m_srcRect.Size());
        if (part.IsQuarterTurn()) rect = system.TransposeRect(rect);
        bounds.UnionRect(bounds, rect);
    }
    return bounds;
}

void CCaptureFrame::SelectPart(int index) { SelectOnly(m_parts, index, false); }

// Takes over the selection and group states as well, which CopyAttributes leaves alone.
void CCaptureFrame::CopyFrom(const CCaptureFrame& other) {
    m_parts.CopyFrom(other.m_parts);
    CopyAttributes(other);
    SetTransparent(other.GetTransparent());
    SetSelected(other.IsSelected());
    SetGrouped(other.IsGrouped());
    SetGroupOpen(other.IsGroupOpen());
}

// Compares the resolved positions besides the stored ones, so a relative frame whose predecessor
// moved counts as changed although its own offset did not. Parts and selection play no role.
bool CCaptureFrame::IsSameAttributes(const CCaptureFrame& o) const {
    return m_use == o.m_use && m_x.IsEqual(o.m_x) && m_x.GetResolved() == o.m_x.GetResolved() && m_y.IsEqual(o.m_y) &&
           m_y.GetResolved() == o.m_y.GetResolved() && GetDelayRaw() == o.GetDelayRaw() &&
           GetAfterMode() == o.GetAfterMode() && m_name == o.m_name;
}

void CCaptureFrame::CopyAttributes(const CCaptureFrame& o) {
    m_use = o.m_use;
    m_x = o.m_x;
    m_y = o.m_y;
    SetDelayRaw(o.GetDelayRaw());
    SetAfterMode(o.GetAfterMode());
    m_name = o.m_name;
}

int64_t CCaptureFrame::GetSize(bool withSelf) const {
    // The frame's own size is optional, but parts are counted with theirs in both cases. Text held
    // by m_name outside the object is not included.
    int64_t size = withSelf ? int64_t(sizeof(CCaptureFrame)) : 0;
    for (int i = 0; i < m_parts.GetSize(); ++i) size += GetPart(i)->GetSize(true);
    return size;
}

void CCaptureFrame::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkByte(kTagUse, m_use);
    writer.WriteChunkFrameInt(kTagX, m_x);
    writer.WriteChunkFrameInt(kTagY, m_y);
    // The raw delay is stored, so unlike the XML form this one does not depend on the document's
    // delay unit.
    writer.WriteChunkDword(kTagDelay, uint32_t(GetDelayRaw()));
    writer.WriteChunkByte(kTagAfterMode, GetAfterMode());
    writer.WriteChunkString(kTagName, m_name);
    writer.WriteChunkWord(kTagCount, uint16_t(m_parts.GetSize()));
    for (int i = 0; i < m_parts.GetSize(); ++i) {
        writer.BeginChunk(kTagPart);
        GetPart(i)->WriteChunks(writer);
        writer.EndChunk();
    }
}

void CCaptureFrame::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    // Values are chosen by tag, so their order is free and an absent tag leaves the member as it
    // was. Parts are added to those already present.
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagUse: m_use = ToFlag(op.ReadByte()); break;
        case kTagX: m_x = ClampFramePosition(op.ReadFrameInt()); break;
        case kTagY: m_y = ClampFramePosition(op.ReadFrameInt()); break;
        // The cast makes values from 0x80000000 up negative, so 0xFFFFFFFF reads as -1 and is
        // clamped to 0 rather than to the maximum.
        case kTagDelay: SetDelayRaw(ClampRange(int32_t(op.ReadDword()), 0, kMaxDelayRaw)); break;
        case kTagAfterMode: SetAfterMode(ClampRange(op.ReadByte(), 0, kAfterModeCount - 1)); break;
        case kTagName: op.ReadString(m_name, size); break;
        case kTagPart: {
            auto* part = new CCapturePart;
            AppendPart(part);
            part->ReadChunks(op, size);
            break;
        }
        default: break;
        }
    });
}
