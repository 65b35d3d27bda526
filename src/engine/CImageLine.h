#pragma once
// A two-colour dash style for grid and outline lines: the n-th pixel along a
// line takes pattern entry n mod 8, so the line stays visible on any image.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Bitmap.h"

class CFileOperator;
class CFileOperatorChunk;
class CIniFile;

class CImageLine {
public:
    // Style 0 solid Color0; 1, 2, 3 alternate the colours every 1, 2, 4 dots.
    CImageLine(const RGBTRIPLE& color0, const RGBTRIPLE& color1, int style);
    CImageLine(const CImageLine&) = default;
    CImageLine& operator=(const CImageLine&) = default;
    virtual ~CImageLine() = default;

    void Assign(const CImageLine& other) { *this = other; }
    // The pattern is not compared.
    bool Equals(const CImageLine& other) const;
    // Colours a style uses: 1 for style 0, 2 for 1 to 3, 0 otherwise.
    static int GetColorCount(int style);
    // "Color0", "Color1" as "RRGGBB", "Style".
    void ExchangeIni(bool save, std::string_view section, const CIniFile& ini);
    // Chunks 1000 Color0, 1001 Color1 (3 bytes each), 1002 Style (32-bit).
    void WriteChunks(CFileOperatorChunk& writer) const;
    // Other tags and short chunks are skipped.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    void SetColors(const RGBTRIPLE& color0, const RGBTRIPLE& color1, int style);
    const RGBTRIPLE& GetColor0() const { return m_color0; }
    const RGBTRIPLE& GetColor1() const { return m_color1; }
    int GetStyle() const { return m_style; }
    const std::array<RGBTRIPLE, 8>& GetPattern() const { return m_pattern; }
    // The same colours as 0x00RRGGBB, for 32-bit screen bitmaps.
    const std::array<uint32_t, 8>& GetPackedPattern() const { return m_packed; }

private:
    // A style outside 0 to 3 leaves the pattern as it was.
    void BuildPattern();

    RGBTRIPLE m_color0;
    RGBTRIPLE m_color1;
    int32_t m_style;
    std::array<RGBTRIPLE, 8> m_pattern{};
    std::array<uint32_t, 8> m_packed{};
};
