#pragma once
// One named group of parts of the group data. Its parts are drawn from the
// last to the first, so the first part lies on top.
#include <cstdint>
#include <memory>
#include <string>

#include "capturegroup/CaptureGroupThumbnail.h"
#include "core/CBaseData.h"
#include "core/CBaseDataPtrArray.h"
#include "platform/Geometry.h"

class CCaptureGroupGroupData;
class CCaptureGroupPart;
class CFileOperator;
class CFileOperatorChunk;
class CFrameCoordinateSystem;

class CCaptureGroupGroup : public CBaseData {
public:
    CCaptureGroupGroup() = default;
    // A deep copy with its own, out-of-date thumbnail.
    CCaptureGroupGroup(const CCaptureGroupGroup& other);
    CBaseData* Clone() const override { return new CCaptureGroupGroup(*this); }

    CBaseDataPtrArray& GetParts() { return m_parts; }
    const CBaseDataPtrArray& GetParts() const { return m_parts; }
    int GetPartCount() const { return m_parts.GetSize(); }
    CCaptureGroupPart* GetPart(int index) const;
    // Appends; the first part becomes current.
    void AppendPart(CCaptureGroupPart* part);
    void SelectPart(int index);
    CCaptureGroupPart* GetCurrentPart() const;

    // Union of the used parts' rectangles.
    CRect GetBounds(const CFrameCoordinateSystem& system) const;

    bool IsSameName(const CCaptureGroupGroup& other) const { return m_name == other.m_name; }
    void CopyName(const CCaptureGroupGroup& other) { m_name = other.m_name; }
    // Name, parts and list flags.
    void CopyFrom(const CCaptureGroupGroup& other);
    // The group's own record when asked, and one record per part.
    int64_t GetSize(bool withSelf) const;

    // The used parts as they are now; none when nothing can be drawn.
    const CCaptureGroupThumbnail* GetThumbnail(const CCaptureGroupGroupData& data);
    void MarkThumbnailDirty() { m_thumbnail.MarkDirty(); }
    bool IsThumbnailDirty() const { return m_thumbnail.IsDirty(); }
    void MarkPartThumbnailsDirty();

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    std::string m_name;

private:
    CBaseDataPtrArray m_parts;
    CCaptureGroupThumbnailCache m_thumbnail;
};
