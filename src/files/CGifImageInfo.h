#pragma once
// One image of a GIF image set: where it lies on the logical screen, its
// optional local colour table, its graphic-control values and its pixels
// (width x height colour indices, rows top-down, never interlaced in memory).
#include <cstdint>
#include <vector>

#include "core/CLayer.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class CGifImageInfo {
public:
    CGifImageInfo() = default;
    virtual ~CGifImageInfo() = default;

    void SetLocalPalette(std::vector<RGBQUAD> table, uint8_t sortFlag);
    bool HasLocalPalette() const { return !m_localTable.empty(); }
    int GetWidth() const { return m_rect.Width(); }
    int GetHeight() const { return m_rect.Height(); }
    size_t GetPixelCount() const;
    // A buffer for the rectangle's pixels, zeroed or not; false for an empty
    // rectangle or when memory runs out.
    bool AllocatePixels(bool zeroed = true);
    // Allocates and copies width x height pixels.
    bool SetPixels(const uint8_t* pixels);
    uint8_t* GetPixels() { return m_pixels.get(); }
    const uint8_t* GetPixels() const { return m_pixels.get(); }
    bool HasPixels() const { return m_pixels != nullptr; }
    // Hands the buffer over (to a layer of the same size) and keeps none.
    CPixelBuffer ReleasePixels() { return std::move(m_pixels); }

    CRect m_rect;
    uint8_t m_localSort = 0;
    std::vector<RGBQUAD> m_localTable;
    uint8_t m_interlace = 0;
    uint16_t m_delay = 0;  // 1/100 s
    uint8_t m_transparent = 0;
    uint8_t m_transparentIndex = 0;
    uint8_t m_disposal = 0;  // 0-7
    uint8_t m_userInput = 0;

private:
    CPixelBuffer m_pixels;
};
