#pragma once
// One image of a GIF image set: where it lies on the logical screen, its
// optional local colour table, its graphic-control values and its pixels
// (width x height colour indices, rows top-down, never interlaced in memory).
#include <cstdint>
#include <vector>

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
    size_t GetPixelCount() const { return size_t(GetWidth()) * size_t(GetHeight()); }

    CRect m_rect;
    uint8_t m_localSort = 0;
    std::vector<RGBQUAD> m_localTable;
    std::vector<uint8_t> m_pixels;
    uint8_t m_interlace = 0;
    uint16_t m_delay = 0;   // 1/100 s
    uint8_t m_transparent = 0;
    uint8_t m_transparentIndex = 0;
    uint8_t m_disposal = 0;   // 0-7
    uint8_t m_userInput = 0;
};
