/*
 * Converts colours between blue-green-red bytes and the three channels of a chosen colour mode,
 * with an optional precision that limits the levels. On the way to levels a colour is quantised,
 * converted and then reduced to levels; on the way back the levels are expanded, converted and
 * quantised. Modes that do not use precision for their channels skip the level step, yet their
 * colours are still quantised. The gradient builder converts a whole row of samples in which one
 * channel varies.
 */
#include "core/CColorMode.h"

#include "core/CColorPrecision.h"
#include "core/ColorSpace.h"

namespace {

// Cuts off the high byte rather than clamping: 256 becomes 0, so channels must already be in
// range.
uint8_t Low(uint16_t v) { return uint8_t(v & 0xFF); }

CRgb FromBgr(const uint8_t* bgr) { return CRgb{bgr[0], bgr[1], bgr[2]}; }

ColorChannels FromRecord(const uint16_t* record) { return {record[0], record[1], record[2]}; }

// Gives 0x00RRGGBB, with red and blue swapped against COLORREF: red 1, green 2, blue 3 pack to
// 0x010203.
uint32_t Pack(const CRgb& c) { return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue; }

}  // namespace

void CColorMode::ChannelsToRgbArray(uint32_t* packed, const ColorChannels* channels, int count) const {
    for (int i = 0; i < count; ++i) packed[i] = Pack(ChannelsToRgb(channels[i]));
}

ColorChannels CColorMode::PrecisionMax() const {
    if (!m_precision) return {255, 255, 255};
    return m_precision->GetMaxLevels();
}

std::unique_ptr<CColorMode> CColorMode::Create(int id) {
    switch (id) {
    case 0: return std::make_unique<CColorModeRGB>();
    case 1: return std::make_unique<CColorModeHSV>();
    case 2: return std::make_unique<CColorModeHLS>();
    case 3: return std::make_unique<CColorModeYMC>();
    case 4: return std::make_unique<CColorModeYUV>();
    case 5: return std::make_unique<CColorModeYCC>();
    default: return nullptr;
    }
}

ColorChannels CColorModeRGB::RgbToChannels(const CRgb& c) const { return {c.red, c.green, c.blue}; }
// CRgb lists blue first, hence the reversed channels.
CRgb CColorModeRGB::ChannelsToRgb(const ColorChannels& ch) const { return CRgb{Low(ch[2]), Low(ch[1]), Low(ch[0])}; }

ColorChannels CColorModeHSV::RgbToChannels(const CRgb& c) const {
    uint16_t r[3];
    RgbToHsv(r, c.red, c.green, c.blue);
    return FromRecord(r);
}
CRgb CColorModeHSV::ChannelsToRgb(const ColorChannels& ch) const {
    uint8_t bgr[3];
    // Here and in HLS the first channel keeps its 16 bits, so it may exceed 255.
    HsvToBgr(bgr, ch[0], Low(ch[1]), Low(ch[2]));
    return FromBgr(bgr);
}

ColorChannels CColorModeHLS::RgbToChannels(const CRgb& c) const {
    uint16_t r[3];
    RgbToHls(r, c.red, c.green, c.blue);
    return FromRecord(r);
}
CRgb CColorModeHLS::ChannelsToRgb(const ColorChannels& ch) const {
    uint8_t bgr[3];
    HlsToBgr(bgr, ch[0], Low(ch[1]), Low(ch[2]));
    return FromBgr(bgr);
}

ColorChannels CColorModeYMC::RgbToChannels(const CRgb& c) const {
    uint16_t r[3];
    RgbToYmc(r, c.red, c.green, c.blue);
    return FromRecord(r);
}
CRgb CColorModeYMC::ChannelsToRgb(const ColorChannels& ch) const {
    uint8_t bgr[3];
    YmcToBgr(bgr, Low(ch[0]), Low(ch[1]), Low(ch[2]));
    return FromBgr(bgr);
}

ColorChannels CColorModeYUV::RgbToChannels(const CRgb& c) const {
    uint16_t r[3];
    RgbToYCbCr(r, c.red, c.green, c.blue);
    return FromRecord(r);
}
CRgb CColorModeYUV::ChannelsToRgb(const ColorChannels& ch) const {
    uint8_t bgr[3];
    YCbCrToBgr(bgr, Low(ch[0]), Low(ch[1]), Low(ch[2]));
    return FromBgr(bgr);
}

ColorChannels CColorModeYCC::RgbToChannels(const CRgb& c) const {
    uint16_t r[3];
    RgbToYcc(r, c.red, c.green, c.blue);
    return FromRecord(r);
}
CRgb CColorModeYCC::ChannelsToRgb(const ColorChannels& ch) const {
    uint8_t bgr[3];
    YccToBgr(bgr, Low(ch[0]), Low(ch[1]), Low(ch[2]));
    return FromBgr(bgr);
}

ColorChannels ColorToLevels(const CColorMode& mode, CRgb& color) {
    const CColorPrecision* precision = mode.GetPrecision();
    // The caller's colour changes too, as it is quantised through the reference. The address of
    // blue serves as a three-byte array, which relies on CRgb being exactly blue, green, red.
    if (precision) precision->QuantizeRgb(&color.blue);
    ColorChannels ch = mode.RgbToChannels(color);
    if (precision && mode.UsesPrecision()) precision->ToLevels16(ch.data());
    return ch;
}

CRgb LevelsToColor(const CColorMode& mode, const ColorChannels& shown) {
    const CColorPrecision* precision = mode.GetPrecision();
    ColorChannels ch = shown;
    if (precision && mode.UsesPrecision()) precision->ExpandLevelArray(ch.data(), 1);
    CRgb color = mode.ChannelsToRgb(ch);
    if (precision) precision->QuantizeRgb(&color.blue);
    return color;
}

int GradientSample(int k, int n, int maximum) {
    // A single sample would divide by zero, so it gets the maximum. Five samples up to 255 give 0,
    // 63, 127, 191 and 255, as the cast drops the fraction.
    if (n <= 1) return maximum;
    return int(float(k) / float(n - 1) * float(maximum));
}

std::vector<uint32_t> BuildChannelGradient(const CColorMode& mode, const ColorChannels& shown, int channel, int n) {
    if (n <= 0 || channel < 0 || channel > 2) return {};
    const CColorPrecision* precision = mode.GetPrecision();
    const int maximum = mode.GetChannelMax()[channel];
    std::vector<ColorChannels> triples(n, shown);
    for (int k = 0; k < n; ++k) triples[k][channel] = uint16_t(GradientSample(k, n, maximum));
    const bool levels = precision && mode.UsesPrecision();
    // The samples are levels here and are expanded in one call, which takes the n triples as one
    // contiguous run of 16-bit values.
    if (levels) precision->ExpandLevelArray(triples[0].data(), n);
    std::vector<uint32_t> packed(n);
    mode.ChannelsToRgbArray(packed.data(), triples.data(), n);
    if (!precision || levels) return packed;
    // Left over are modes with a precision but no levels of their own, whose colours are quantised
    // after conversion. Packed 0x102030 splits into blue 0x30, green 0x20 and red 0x10, the byte
    // order of RGBQUAD, and is put together again afterwards.
    std::vector<RGBQUAD> quads(n);
    for (int k = 0; k < n; ++k)
        quads[k] = RGBQUAD{uint8_t(packed[k]), uint8_t(packed[k] >> 8), uint8_t(packed[k] >> 16), 0};
    precision->QuantizeRgbQuadArray(quads.data(), n);
    for (int k = 0; k < n; ++k)
        packed[k] = uint32_t(quads[k].rgbRed) << 16 | uint32_t(quads[k].rgbGreen) << 8 | quads[k].rgbBlue;
    return packed;
}
