#pragma once
// A layer's selection: a mask over a rectangle that may reach beyond the
// layer, the selection's own (floating) pixels and the layer pixels under
// them. A layer has a selection exactly while the mask exists.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CSelectionFrameList.h"
#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;

class CImageSelection {
public:
    CImageSelection() = default;
    CImageSelection(const CImageSelection&) = default;
    CImageSelection& operator=(const CImageSelection&) = default;
    virtual ~CImageSelection() = default;

    void Clear();
    // Both pixel buffers are allocated for rect; the mask is copied, or a new
    // one (all 0) is made when mask is null. New buffers hold zeros.
    void Create(const CRect& rect, const uint8_t* mask, int bytesPerPixel);
    // The same, taking the mask over; it must cover rect.
    void Create(const CRect& rect, std::vector<uint8_t>&& mask, int bytesPerPixel);
    // Takes over all three buffers (a snapshot being restored); each must
    // cover rect.
    void Attach(const CRect& rect, std::vector<uint8_t>&& mask, std::vector<uint8_t>&& floating,
                std::vector<uint8_t>&& under, int bytesPerPixel);

    // Moves the rectangle so that its top-left corner is topLeft; the mask,
    // both pixel buffers and the outline (kept relative to the rectangle)
    // move with it unchanged. The corner is held where the rectangle still
    // fits the coordinate range.
    void MoveTo(CPoint topLeft);

    void BuildOutline(bool force);
    // Clips (x, y, width, height) to the selection rectangle; the source
    // offsets advance by what is cut off at the left and top.
    bool ClipRect(int& x, int& y, int& width, int& height, int& sourceX, int& sourceY) const;
    bool IntersectRect(CRect& rect) const;
    // New pixel buffers for the bit depth; their contents are not kept.
    void ChangeBitDepth(int bitDepth);

    // The selection record; empty when there is no mask.
    void WriteChunks(CFileOperatorChunk& writer, int bytesPerPixel, int layerWidth, int layerHeight) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize, int bytesPerPixel, int layerWidth, int layerHeight);

    bool HasMask() const { return !m_mask.empty(); }
    const CRect& GetRect() const { return m_rect; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    size_t GetCellCount() const { return m_mask.size(); }
    uint8_t* GetMask() { return HasMask() ? m_mask.data() : nullptr; }
    const uint8_t* GetMask() const { return HasMask() ? m_mask.data() : nullptr; }
    uint8_t* GetFloatingPixels() { return HasMask() ? m_floating.data() : nullptr; }
    const uint8_t* GetFloatingPixels() const { return HasMask() ? m_floating.data() : nullptr; }
    uint8_t* GetUnderPixels() { return HasMask() ? m_under.data() : nullptr; }
    const uint8_t* GetUnderPixels() const { return HasMask() ? m_under.data() : nullptr; }

    CSelectionFrameList& GetOutline() { return m_outline; }
    const CSelectionFrameList& GetOutline() const { return m_outline; }
    uint8_t GetOutlineShown() const { return m_outlineShown; }
    void SetOutlineShown(uint8_t shown) { m_outlineShown = shown; }

private:
    void AllocatePixels(int bytesPerPixel);
    void ReadPixels(CFileOperator& reader, uint32_t size, int layerWidth, int layerHeight);

    CSelectionFrameList m_outline;
    CRect m_rect;
    std::vector<uint8_t> m_mask;
    std::vector<uint8_t> m_floating;
    std::vector<uint8_t> m_under;
    int m_bytesPerPixel = 1;
    uint8_t m_outlineShown = 1;
};
