#pragma once
// The colour precision of a document: how many bits each channel of its
// colours may use (true-colour pixels, or the palette of an indexed image).
// Reducing a channel keeps its top bits and repeats them into the low bits,
// so that the highest level stays 255; the 5:5:5 mode without fill (mode 4)
// leaves the low bits 0 instead. Colours are three bytes blue, green, red.
#include <array>
#include <cstdint>
#include <string>

struct RGBQUAD;

// GetChannelBits reports the channels of mode 4 with this code in place of 5,
// so that QuantizeChannel clears the low bits rather than filling them.
constexpr int kChannelBits5NoFill = -5;

// The bit count a code stands for (5 for kChannelBits5NoFill).
int ChannelBitCount(int bits);
// Top bits of an 8-bit value, repeated into the low bits (the low bits
// cleared for kChannelBits5NoFill); 8 bits, or a count outside 1..8, keeps it.
uint8_t QuantizeChannel(uint8_t value, int bits);
// An n-bit level widened to 0..255 by repeating its bits; levels above the
// highest one count as the highest.
uint8_t ExpandChannel(uint8_t level, int bits);
uint16_t ExpandChannel16(uint16_t level, int bits);

class CColorPrecision {
public:
    enum : uint8_t { k888 = 0, k565 = 1, k555 = 2, k444 = 3, k555NoFill = 4, k333 = 5, kModeCount = 6 };

    CColorPrecision() = default;
    explicit CColorPrecision(uint8_t mode) : m_mode(mode) {}
    CColorPrecision(const CColorPrecision&) = default;
    CColorPrecision& operator=(const CColorPrecision&) = default;
    virtual ~CColorPrecision() = default;

    // The stored mode; any value outside 0..5 behaves like mode 0.
    uint8_t GetMode() const { return m_mode; }
    void SetMode(uint8_t mode) { m_mode = mode; }

    void GetChannelBits(int& red, int& green, int& blue) const;
    // "8:8:8", "5:6:5" ...; empty for an unknown mode.
    std::string GetText() const;
    // Highest level of red, green and blue.
    std::array<uint16_t, 3> GetMaxLevels() const;

    void QuantizeRgb(uint8_t* bgr) const;
    void QuantizeRgbArray(uint8_t* bgr, int count) const;
    // The fourth byte of each entry is left alone.
    void QuantizeRgbQuadArray(RGBQUAD* colors, int count) const;
    // Reduces a rectangle of a buffer of 3-byte pixels, rows of imageWidth
    // pixels without padding; the rectangle is clipped to the row width.
    void QuantizeImageRect(uint8_t* pixels, int imageWidth, int x, int y, int width, int height) const;

    // The three bytes of a colour replaced by their levels.
    void ToLevels(uint8_t* bgr) const;
    // Three 16-bit values 0..255, red first, replaced by their levels.
    void ToLevels16(uint16_t* rgb) const;
    // Levels back to 0..255 for count triples of 16-bit values, red first.
    void ExpandLevelArray(uint16_t* rgb, int count) const;

    bool operator==(const CColorPrecision& other) const { return m_mode == other.m_mode; }

private:
    uint8_t m_mode = k888;
};

// The template with every "%r", "%g" and "%b" replaced by the red, green and
// blue level of the colour at the precision, in hexadecimal ("%x") when the
// palette panel shows values that way, else in decimal. The colour's bytes
// are replaced by their levels.
std::string FormatColorText(const CColorPrecision& precision, const std::string& format, uint8_t* bgr, bool hex);
