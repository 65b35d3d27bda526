/*
 * Keeps a named, ordered list of parts and supplies what the rest of the program derives from it:
 * bounds, size, thumbnail and file chunks. Position in the list is also stacking order, so
 * appending, drawing and saving must agree on it. Replacing the contents through CopyFrom also
 * marks the cached thumbnail out of date.
 */
#include "capturegroup/CCaptureGroupGroup.h"

#include "capture/CaptureArrays.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "core/CFileOperatorChunk.h"
#include "core/CFrameCoordinateSystem.h"

namespace {
// These values are stored in files; after a change, ReadChunks would no longer recognise data
// saved under the old ones.
enum : uint16_t { kTagName = 1000, kTagCount = 2000, kTagPart = 2001 };
}

CCaptureGroupGroup::CCaptureGroupGroup(const CCaptureGroupGroup& other) : CBaseData(other), m_name(other.m_name) {
    m_parts.CopyFrom(other.m_parts);
}

CCaptureGroupPart* CCaptureGroupGroup::GetPart(int index) const {
    return static_cast<CCaptureGroupPart*>(m_parts.GetAt(index));
}

// The new part goes to the end of the list, which puts it beneath the existing ones.
void CCaptureGroupGroup::AppendPart(CCaptureGroupPart* part) {
    m_parts.InsertElement(m_parts.GetSize(), part, true, true);
}

void CCaptureGroupGroup::SelectPart(int index) { SelectOnly(m_parts, index, false); }

CCaptureGroupPart* CCaptureGroupGroup::GetCurrentPart() const {
    const int index = m_parts.GetCurrentIndex();
    return index >= 0 && index < m_parts.GetSize() ? GetPart(index) : nullptr;
}

CRect CCaptureGroupGroup::GetBounds(const CFrameCoordinateSystem& system) const {
    CRect bounds;
    for (int i = 0; i < m_parts.GetSize(); ++i) bounds.UnionRect(bounds, GetPart(i)->GetRect(system));
    return bounds;
}

void CCaptureGroupGroup::CopyFrom(const CCaptureGroupGroup& other) {
    m_name = other.m_name;
    m_parts.CopyFrom(other.m_parts);
    // The cached picture still shows the previous parts.
    m_thumbnail.MarkDirty();
    SetSelected(other.IsSelected());
    SetGrouped(other.IsGrouped());
    SetGroupOpen(other.IsGroupOpen());
}

// withSelf affects only the group's own record; the parts are counted either way.
int64_t CCaptureGroupGroup::GetSize(bool withSelf) const {
    int64_t size = withSelf ? int64_t(sizeof(CCaptureGroupGroup)) : 0;
    for (int i = 0; i < m_parts.GetSize(); ++i) size += GetPart(i)->GetSize(true);
    return size;
}

const CCaptureGroupThumbnail* CCaptureGroupGroup::GetThumbnail(const CCaptureGroupGroupData& data) {
    std::vector<const CCaptureGroupPart*> parts;
    // Collected from the bottom part to the top one, the order in which the pane draws them.
    for (int i = m_parts.GetSize() - 1; i >= 0; --i)
        if (GetPart(i)->m_use) parts.push_back(GetPart(i));
    return m_thumbnail.Get(data, parts);
}

void CCaptureGroupGroup::MarkPartThumbnailsDirty() {
    for (int i = 0; i < m_parts.GetSize(); ++i) GetPart(i)->MarkThumbnailDirty();
}

void CCaptureGroupGroup::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagName, m_name);
    // ReadChunks does not use this count; it appends one part for each part chunk it meets.
    writer.WriteChunkWord(kTagCount, uint16_t(m_parts.GetSize()));
    for (int i = 0; i < m_parts.GetSize(); ++i) {
        writer.BeginChunk(kTagPart);
        GetPart(i)->WriteChunks(writer);
        writer.EndChunk();
    }
}

void CCaptureGroupGroup::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagName: op.ReadString(m_name, size); break;
        case kTagPart: {
            auto* part = new CCaptureGroupPart;
            AppendPart(part);
            part->ReadChunks(op, size);
            break;
        }
        default: break;
        }
    });
}
