/*
 * Converts one current colour between its fields, a single number, a displayable RGB value and a
 * run of tagged chunks. The caller's bit depth picks the field that counts: up to 8 bits the
 * palette index, above that the stored colour. WriteChunks stores both forms along with alpha,
 * channels and model, and ReadChunks takes them back in whatever order the tags come.
 */
#include "core/CDrawBackColorInfo.h"

#include <cstring>

#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2Palette.h"

namespace {
// These numbers are part of the stored data: a changed one makes ReadChunks pass over values
// written earlier.
enum : uint16_t { kTagIndex = 1000, kTagColor = 1001, kTagAlpha = 1002, kTagChannels = 1003, kTagModel = 1004 };
}  // namespace

// Compares the index and the colour alike, whatever the bit depth, so a change in the form not in
// use counts as a difference too.
bool CDrawBackColorInfo::IsDifferent(const CDrawBackColorInfo& other) const {
    return m_index != other.m_index || !(m_color == other.m_color) || m_alpha != other.m_alpha ||
           std::memcmp(m_channels, other.m_channels, sizeof m_channels) != 0 || m_colorModel != other.m_colorModel;
}

uint32_t CDrawBackColorInfo::GetColor(int bitDepth) const {
    if (bitDepth <= 8) return m_index;
    return uint32_t{m_color.rgbtBlue} | uint32_t{m_color.rgbtGreen} << 8 | uint32_t{m_color.rgbtRed} << 16;
}

// Only the form the depth uses changes; alpha, channels and model stay. Indexed values keep their
// low byte, so 256 becomes 0. In true colour 0x123456 gives red 0x12, green 0x34 and blue 0x56.
void CDrawBackColorInfo::SetColor(int bitDepth, uint32_t value) {
    if (bitDepth <= 8) {
        m_index = static_cast<uint8_t>(value);
        return;
    }
    m_color.rgbtBlue = static_cast<uint8_t>(value);
    m_color.rgbtGreen = static_cast<uint8_t>(value >> 8);
    m_color.rgbtRed = static_cast<uint8_t>(value >> 16);
}

RGBTRIPLE CDrawBackColorInfo::GetRgb(int bitDepth, const CRuvo2Palette* palette) const {
    if (bitDepth > 8) return m_color;
    RGBTRIPLE rgb{};
    if (palette && palette->HasTables() && m_index < palette->GetColorCount()) {
        const uint8_t* entry = palette->GetColor(m_index);
        rgb.rgbtBlue = entry[0];
        rgb.rgbtGreen = entry[1];
        rgb.rgbtRed = entry[2];
    }
    return rgb;
}

void CDrawBackColorInfo::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkByte(kTagIndex, m_index);
    const uint8_t bgr[3] = {m_color.rgbtBlue, m_color.rgbtGreen, m_color.rgbtRed};
    writer.WriteChunkRgb(kTagColor, bgr);
    writer.WriteChunkByte(kTagAlpha, m_alpha);
    // Each channel goes out low byte first, so 0x1234 is stored as 34 12; ReadChunks puts the
    // pairs together in the same order.
    uint8_t channels[6];
    for (int i = 0; i < 3; ++i) {
        channels[i * 2] = static_cast<uint8_t>(m_channels[i]);
        channels[i * 2 + 1] = static_cast<uint8_t>(m_channels[i] >> 8);
    }
    writer.WriteChunk(kTagChannels, sizeof channels, channels);
    writer.WriteChunkByte(kTagModel, m_colorModel);
}

void CDrawBackColorInfo::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    // A case need not consume its payload: the reader moves to the next chunk by the size in the
    // header, which also skips unknown tags and surplus bytes.
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagIndex:
            if (size >= 1) m_index = op.ReadByte();
            break;
        case kTagColor:
            if (size >= 3) {
                uint8_t bgr[3];
                op.ReadRgb(bgr);
                m_color = {bgr[0], bgr[1], bgr[2]};
            }
            break;
        case kTagAlpha:
            if (size >= 1) m_alpha = op.ReadByte();
            break;
        case kTagChannels:
            if (size >= 6) {
                uint8_t bytes[6];
                op.Read(bytes, sizeof bytes);
                for (int i = 0; i < 3; ++i) m_channels[i] = static_cast<uint16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
            }
            break;
        case kTagModel:
            if (size >= 1) {
                const uint8_t model = op.ReadByte();
                // Keeps m_colorModel below kModelCount: a stored 6 or more becomes RGB.
                m_colorModel = model < kModelCount ? model : uint8_t{kModelRgb};
            }
            break;
        default: break;
        }
    });
}
