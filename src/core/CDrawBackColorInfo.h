#pragma once
// One of the document's two current colours: the drawing colour or the
// background colour (which is also the transparent colour). Indexed documents
// use the palette index, true-colour documents the colour. The model channels
// keep the colour in the colour model it was last picked with.
#include <cstdint>

#include "platform/Bitmap.h"

class CFileOperator;
class CFileOperatorChunk;
class CRuvo2Palette;

class CDrawBackColorInfo {
public:
    // Colour models of the model channels.
    enum : uint8_t { kModelRgb = 0, kModelHsv, kModelHls, kModelYmc, kModelYuv, kModelYcc, kModelCount };

    CDrawBackColorInfo() = default;
    CDrawBackColorInfo(const CDrawBackColorInfo&) = default;
    CDrawBackColorInfo& operator=(const CDrawBackColorInfo&) = default;
    virtual ~CDrawBackColorInfo() = default;

    void CopyFrom(const CDrawBackColorInfo& other) { *this = other; }
    bool IsDifferent(const CDrawBackColorInfo& other) const;

    // The palette index for 8 bits a pixel or less, else the colour as a
    // number with blue in the low byte.
    uint32_t GetColor(int bitDepth) const;
    void SetColor(int bitDepth, uint32_t value);
    // The palette's entry at the index for 8 bits or less (black when the
    // palette has no such entry), else the stored colour.
    RGBTRIPLE GetRgb(int bitDepth, const CRuvo2Palette* palette) const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    // Fields whose chunk is missing (or too short) keep their values.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    uint8_t m_index = 0;
    RGBTRIPLE m_color{};
    uint8_t m_alpha = 255;
    uint16_t m_channels[3] = {0, 0, 0};
    uint8_t m_colorModel = kModelRgb;
};
