#pragma once
// One part of a capture group: a rectangle cut from a page of the group
// data's one source image (always its merged image), placed inside the group
// with its own mirror, quarter turn, transparency, blend mode and opacity.
// The list flags grouped and expanded form part groups inside the group.
#include <cstdint>
#include <memory>

#include "capturegroup/CaptureGroupThumbnail.h"
#include "core/CBaseData.h"
#include "platform/Geometry.h"

class CCaptureGroupGroupData;
class CFileOperator;
class CFileOperatorChunk;
class CFrameCoordinateSystem;
class CPage;
class CRuvo2Palette;

class CCaptureGroupPart : public CBaseData {
public:
    CCaptureGroupPart();
    CCaptureGroupPart(const CCaptureGroupPart& other);
    CBaseData* Clone() const override { return new CCaptureGroupPart(*this); }

    // Every field but the thumbnail; CopyFrom adds the list flags.
    void CopyAttributes(const CCaptureGroupPart& other);
    bool IsSameAttributes(const CCaptureGroupPart& other) const;
    void CopyFrom(const CCaptureGroupPart& other);
    int64_t GetSize(bool withSelf) const;

    void SetTransparent(uint8_t value, bool remember);
    void SetInvert(int value);
    void SetBondMode(int value);
    void SetAlpha(int value);
    // Codes 10, 12, 20 and 22 exchange width and height.
    bool IsQuarterTurn() const;
    // Empty for an unused part.
    CRect GetRect(const CFrameCoordinateSystem& system) const;

    CPage* GetSourcePage(const CCaptureGroupGroupData& data) const;
    // The top-left pixel of the source rectangle in the page's merged image;
    // none unless it lies wholly inside the page.
    const uint8_t* GetSourcePixels(const CCaptureGroupGroupData& data, int* rowLength) const;
    CRuvo2Palette* GetSourcePalette(const CCaptureGroupGroupData& data, bool strict) const;

    // The part itself, or with a collapsed part group it heads, the whole
    // part group's used parts, as they are now. ownIndex is the part's index
    // in its group.
    const CCaptureGroupThumbnail* GetThumbnail(const CCaptureGroupGroupData& data, int ownIndex);
    void MarkThumbnailDirty() { m_thumbnail.MarkDirty(); }
    bool IsThumbnailDirty() const { return m_thumbnail.IsDirty(); }

    void WriteChunks(CFileOperatorChunk& writer) const;
    // The part must be in its array already, so that the grouped flag counts.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    uint8_t m_use = 1;
    uint8_t m_lock = 0;
    CPoint m_dest;
    uint8_t m_transparent;
    uint8_t m_invert = 0;    // 0..3
    uint8_t m_rotate = 0;    // rotate code
    uint8_t m_bondMode = 0;  // 0..2
    uint8_t m_alpha = 100;   // percent
    int32_t m_pageIndex = 0;
    int32_t m_paletteIndex = -1;
    CRect m_srcRect;

private:
    CCaptureGroupThumbnailCache m_thumbnail;
};
