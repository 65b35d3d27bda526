/*
 * Keeps a line's two colours and style and turns them into an eight-entry pattern for drawing. The
 * pattern is derived data, so only the colours and the style are saved, loaded or compared. The
 * constructor, SetColors, ReadChunks and a loading ExchangeIni therefore finish with BuildPattern;
 * a new way to change a field must do the same.
 */
#include "engine/CImageLine.h"

#include "core/CFileOperatorChunk.h"
#include "core/CIniFile.h"

namespace {
enum : uint16_t { kTagColor0 = 1000, kTagColor1 = 1001, kTagStyle = 1002 };
}  // namespace

CImageLine::CImageLine(const RGBTRIPLE& color0, const RGBTRIPLE& color1, int style)
    : m_color0(color0), m_color1(color1), m_style(style) {
    BuildPattern();
}

bool CImageLine::Equals(const CImageLine& other) const {
    return m_color0 == other.m_color0 && m_color1 == other.m_color1 && m_style == other.m_style;
}

int CImageLine::GetColorCount(int style) {
    if (style == 0) return 1;
    return style >= 1 && style <= 3 ? 2 : 0;
}

void CImageLine::ExchangeIni(bool save, std::string_view section, const CIniFile& ini) {
    ini.ExchangeColor(save, section, "Color0", m_color0);
    ini.ExchangeColor(save, section, "Color1", m_color1);
    int style = m_style;
    ini.ExchangeInt(save, section, "Style", style);
    m_style = style;
    if (!save) BuildPattern();
}

void CImageLine::SetColors(const RGBTRIPLE& color0, const RGBTRIPLE& color1, int style) {
    m_color0 = color0;
    m_color1 = color1;
    m_style = style;
    BuildPattern();
}

void CImageLine::BuildPattern() {
    if (m_style < 0 || m_style > 3) return;
    // Run length of one colour; style 0 never switches.
    const int run = m_style == 0 ? 8 : 1 << (m_style - 1);
    for (int i = 0; i < 8; ++i) {
        // With style 2 the run is 2, so dots 0, 1, 4 and 5 take Color0 and dots 2, 3, 6 and 7 take
        // Color1. With run 8, i / run stays 0 and Color1 is not used.
        const RGBTRIPLE& c = (i / run) % 2 == 0 ? m_color0 : m_color1;
        m_pattern[size_t(i)] = c;
        m_packed[size_t(i)] = uint32_t(c.rgbtBlue) | uint32_t(c.rgbtGreen) << 8 | uint32_t(c.rgbtRed) << 16;
    }
}

void CImageLine::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkRgb(kTagColor0, &m_color0);
    writer.WriteChunkRgb(kTagColor1, &m_color1);
    writer.WriteChunkDword(kTagStyle, uint32_t(m_style));
}

void CImageLine::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        // The size tests make sure a chunk holds the bytes about to be read. A chunk that is
        // absent leaves its field at the old value.
        if ((tag == kTagColor0 || tag == kTagColor1) && size >= 3)
            op.ReadRgb(reinterpret_cast<uint8_t*>(tag == kTagColor0 ? &m_color0 : &m_color1));
        else if (tag == kTagStyle && size >= 4)
            m_style = int32_t(op.ReadDword());
    });
    BuildPattern();
}
