#pragma once
// Pixel formats of the DIB classes: 16-bit 5:6:5 and 5:5:5 packing (the top
// bits of each channel) and widening back to 8 bits by repeating the top bits,
// as the colour-precision rules expand a level.
#include <bit>
#include <cstdint>
#include <cstring>

namespace DibPixel {

constexpr uint32_t kMaskRed565 = 0xF800, kMaskGreen565 = 0x07E0, kMaskBlue565 = 0x001F;

constexpr uint16_t Pack565(uint8_t blue, uint8_t green, uint8_t red) {
    return uint16_t(((red >> 3) << 11) + ((green >> 2) << 5) + (blue >> 3));
}
constexpr uint16_t Pack555(uint8_t blue, uint8_t green, uint8_t red) {
    return uint16_t(((red >> 3) << 10) + ((green >> 3) << 5) + (blue >> 3));
}
constexpr uint32_t Pack32(uint8_t blue, uint8_t green, uint8_t red) {
    return uint32_t(blue) + (uint32_t(green) << 8) + (uint32_t(red) << 16);
}
constexpr uint8_t Widen5(unsigned level) { return uint8_t((level << 3) | (level >> 2)); }
constexpr uint8_t Widen6(unsigned level) { return uint8_t((level << 2) | (level >> 4)); }

// Three bytes blue, green, red from a 16-bit pixel.
inline void Unpack565(uint16_t v, uint8_t* bgr) {
    bgr[0] = Widen5(v & 0x1F);
    bgr[1] = Widen6((v >> 5) & 0x3F);
    bgr[2] = Widen5((v >> 11) & 0x1F);
}
inline void Unpack555(uint16_t v, uint8_t* bgr) {
    bgr[0] = Widen5(v & 0x1F);
    bgr[1] = Widen5((v >> 5) & 0x1F);
    bgr[2] = Widen5((v >> 10) & 0x1F);
}

// Unaligned stores and loads of pixel memory, which is little-endian.
static_assert(std::endian::native == std::endian::little);
inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace DibPixel
