/*
 * Turns a mode number into per-channel bit codes and uses them to reduce colours, shift them down
 * to levels and widen levels again. The lookup tables are built at compile time from one
 * bit-repeating routine, so table reduction and QuantizeChannel agree. The precision object holds
 * just the mode; its methods fetch the matching row with Info and pass the codes to the helpers.
 * Byte colours run blue, green, red while the 16-bit triples run red, green, blue, so the channel
 * order must be matched at each call.
 */
#include "core/CColorPrecision.h"

#include <algorithm>
#include <cstdio>

#include "platform/Bitmap.h"

namespace {

struct ModeInfo {
    const char* text;
    int red, green, blue;
};

// Indexed by the mode constants of the header, so the rows must stay in that order. Modes 2 and 4
// share a text and differ in their codes alone.
constexpr ModeInfo kModes[CColorPrecision::kModeCount] = {
    {"8:8:8", 8, 8, 8},
    {"5:6:5", 5, 6, 5},
    {"5:5:5", 5, 5, 5},
    {"4:4:4", 4, 4, 4},
    {"5:5:5", kChannelBits5NoFill, kChannelBits5NoFill, kChannelBits5NoFill},
    {"3:3:3", 3, 3, 3},
};

const ModeInfo& Info(uint8_t mode) { return kModes[mode < CColorPrecision::kModeCount ? mode : 0]; }

// Copies the level downwards from the top bit until the byte is full. For level 16 of 5 bits, 16
// << 3 gives 0x80 and 16 >> 2 gives 4, together 0x84. n must be 1 to 8: with 0 the position would
// never fall and the loop would not end, so callers check first.
constexpr int ExpandBits(int level, int n) {
    int result = 0;
    for (int pos = 8 - n;; pos -= n) {
        result |= pos >= 0 ? level << pos : level >> -pos;
        if (pos <= 0) break;
    }
    return result;
}

constexpr int QuantizeBits(int value, int bits) {
    // Must come before the range test, which would take the negative code for an unknown count and
    // return the value unchanged.
    if (bits == kChannelBits5NoFill) return value & 0xF8;
    if (bits < 1 || bits >= 8) return value;
    return ExpandBits(value >> (8 - bits), bits);
}

using Table = std::array<uint8_t, 256>;

constexpr Table MakeTable(int bits) {
    Table table{};
    for (int v = 0; v < 256; ++v) table[static_cast<size_t>(v)] = static_cast<uint8_t>(QuantizeBits(v, bits));
    return table;
}

// Reduction tables of the channel codes the modes use.
constexpr Table kTable6 = MakeTable(6);
constexpr Table kTable5 = MakeTable(5);
constexpr Table kTable4 = MakeTable(4);
constexpr Table kTable3 = MakeTable(3);
constexpr Table kTable5NoFill = MakeTable(kChannelBits5NoFill);

// Worked values checked while compiling: 0x20 at 3 bits is level 1, which repeats to 0x20 | 0x04 =
// 0x24.
static_assert(kTable5[0x80] == 0x84 && kTable5NoFill[0x87] == 0x80 && kTable4[0x7F] == 0x77 && kTable3[0x20] == 0x24);

// Null for a channel that stays as it is.
const uint8_t* TableFor(int bits) {
    switch (bits) {
    case 6: return kTable6.data();
    case 5: return kTable5.data();
    case 4: return kTable4.data();
    case 3: return kTable3.data();
    case kChannelBits5NoFill: return kTable5NoFill.data();
    default: return nullptr;
    }
}

// The shift from a byte to its level: 3 for both 5-bit codes, 2 for 6 bits, and 0 for 8 bits or an
// unusable count.
int LevelShift(int bits) {
    const int n = ChannelBitCount(bits);
    return n >= 1 && n <= 8 ? 8 - n : 0;
}

}  // namespace

int ChannelBitCount(int bits) { return bits == kChannelBits5NoFill ? 5 : bits; }

uint8_t QuantizeChannel(uint8_t value, int bits) { return static_cast<uint8_t>(QuantizeBits(value, bits)); }

uint8_t ExpandChannel(uint8_t level, int bits) { return static_cast<uint8_t>(ExpandChannel16(level, bits)); }

uint16_t ExpandChannel16(uint16_t level, int bits) {
    const int n = ChannelBitCount(bits);
    if (n < 1 || n > 8) return level;
    const int highest = (1 << n) - 1;
    // Clamped first, as a level with too many bits would spill past the byte: 40 at 5 bits counts
    // as 31 and gives 255.
    return static_cast<uint16_t>(ExpandBits(std::min<int>(level, highest), n));
}

void CColorPrecision::GetChannelBits(int& red, int& green, int& blue) const {
    const ModeInfo& info = Info(m_mode);
    red = info.red;
    green = info.green;
    blue = info.blue;
}

std::string CColorPrecision::GetText() const { return m_mode < kModeCount ? kModes[m_mode].text : ""; }

std::array<uint16_t, 3> CColorPrecision::GetMaxLevels() const {
    const ModeInfo& info = Info(m_mode);
    // Goes through ChannelBitCount because the no-fill code is negative and cannot be a shift
    // count. 5:6:5 gives 31, 63, 31.
    auto highest = [](int bits) { return static_cast<uint16_t>((1 << ChannelBitCount(bits)) - 1); };
    return {highest(info.red), highest(info.green), highest(info.blue)};
}

void CColorPrecision::QuantizeRgb(uint8_t* bgr) const { QuantizeRgbArray(bgr, 1); }

// Treats the array as an image one row high, so a count of 0 or less changes nothing.
void CColorPrecision::QuantizeRgbArray(uint8_t* bgr, int count) const { QuantizeImageRect(bgr, count, 0, 0, count, 1); }

void CColorPrecision::QuantizeRgbQuadArray(RGBQUAD* colors, int count) const {
    const ModeInfo& info = Info(m_mode);
    const uint8_t* blue = TableFor(info.blue);
    // Testing blue is enough while 8:8:8 is the one mode with an 8-bit channel. A mode mixing 8
    // bits with fewer would need a test per channel, or a null table would be read.
    if (!blue) return;
    const uint8_t* green = TableFor(info.green);
    const uint8_t* red = TableFor(info.red);
    for (int i = 0; i < count; ++i) {
        colors[i].rgbBlue = blue[colors[i].rgbBlue];
        colors[i].rgbGreen = green[colors[i].rgbGreen];
        colors[i].rgbRed = red[colors[i].rgbRed];
    }
}

// Clips left, right and top; the bottom is not clipped, as the buffer's height is unknown here, so
// y + height must lie within it. With x = -2, width 5 and a row of 10, columns 0 to 2 are reduced.
void CColorPrecision::QuantizeImageRect(uint8_t* pixels, int imageWidth, int x, int y, int width, int height) const {
    const ModeInfo& info = Info(m_mode);
    const uint8_t* blue = TableFor(info.blue);
    if (!blue) return;  // 8:8:8
    const uint8_t* green = TableFor(info.green);
    const uint8_t* red = TableFor(info.red);
    const int left = std::max(x, 0);
    const int right = std::min(x + width, imageWidth);
    const int top = std::max(y, 0);
    const size_t stride = static_cast<size_t>(std::max(imageWidth, 0)) * 3;
    for (int row = top; row < y + height; ++row) {
        uint8_t* p = pixels + row * stride + static_cast<size_t>(left) * 3;
        for (int column = left; column < right; ++column, p += 3) {
            p[0] = blue[p[0]];
            p[1] = green[p[1]];
            p[2] = red[p[2]];
        }
    }
}

void CColorPrecision::ToLevels(uint8_t* bgr) const {
    const ModeInfo& info = Info(m_mode);
    bgr[0] = static_cast<uint8_t>(bgr[0] >> LevelShift(info.blue));
    bgr[1] = static_cast<uint8_t>(bgr[1] >> LevelShift(info.green));
    bgr[2] = static_cast<uint8_t>(bgr[2] >> LevelShift(info.red));
}

void CColorPrecision::ToLevels16(uint16_t* rgb) const {
    const ModeInfo& info = Info(m_mode);
    rgb[0] = static_cast<uint16_t>(rgb[0] >> LevelShift(info.red));
    rgb[1] = static_cast<uint16_t>(rgb[1] >> LevelShift(info.green));
    rgb[2] = static_cast<uint16_t>(rgb[2] >> LevelShift(info.blue));
}

void CColorPrecision::ExpandLevelArray(uint16_t* rgb, int count) const {
    const ModeInfo& info = Info(m_mode);
    for (int i = 0; i < count; ++i, rgb += 3) {
        rgb[0] = ExpandChannel16(rgb[0], info.red);
        rgb[1] = ExpandChannel16(rgb[1], info.green);
        rgb[2] = ExpandChannel16(rgb[2], info.blue);
    }
}

std::string FormatColorText(const CColorPrecision& precision, const std::string& format, uint8_t* bgr, bool hex) {
    precision.ToLevels(bgr);
    std::string text;
    text.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        // The channel doubles as the byte's index in the blue, green, red colour; -1 marks a
        // letter that is no placeholder. A '%' at the end of the format sees '\0' here and is
        // copied as text.
        const int channel = next == 'b' ? 0 : next == 'g' ? 1 : next == 'r' ? 2 : -1;
        if (format[i] != '%' || channel < 0) {
            text += format[i];
            continue;
        }
        char level[16];
        std::snprintf(level, sizeof level, hex ? "%x" : "%d", bgr[channel]);
        text += level;
        ++i;
    }
    return text;
}
