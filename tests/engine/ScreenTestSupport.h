#pragma once
// Reading and checking screen bitmaps in engine tests: every pixel as
// 0x00RRGGBB whatever the depth, a sentinel fill, and pictures of the
// top-left corner in which each character names the colour expected there.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/CDibSection.h"

inline uint32_t ScreenPixel(const CDibSection& dib, int column, int row) {
    const uint8_t* p = dib.GetRow(row) + column * dib.GetBytesPerPixel();
    if (dib.GetBits() == 8) return p[0];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

inline void FillScreen(CDibSection& dib, uint32_t value) {
    for (int row = 0; row < dib.GetHeight(); ++row) {
        uint8_t* p = dib.GetRow(row);
        for (int column = 0; column < dib.GetWidth(); ++column, p += dib.GetBytesPerPixel()) {
            if (dib.GetBits() == 32) {
                std::memcpy(p, &value, 4);
            } else {
                for (int k = 0; k < dib.GetBytesPerPixel(); ++k) p[k] = uint8_t(value >> (8 * k));
            }
        }
    }
}

inline uint32_t Bgr(uint8_t b, uint8_t g, uint8_t r) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }

// rows: one string per screen row from the top; '.' keeps the sentinel, any
// other character the colour the map gives it. Every pixel outside the
// picture must keep the sentinel too.
inline ::testing::AssertionResult ScreenMatches(const CDibSection& dib, const std::vector<std::string>& rows,
                                                const std::map<char, uint32_t>& colors, uint32_t sentinel) {
    for (int row = 0; row < dib.GetHeight(); ++row) {
        for (int column = 0; column < dib.GetWidth(); ++column) {
            char name = '.';
            if (row < int(rows.size()) && column < int(rows[size_t(row)].size()))
                name = rows[size_t(row)][size_t(column)];
            uint32_t expected = sentinel;
            if (name != '.') {
                auto it = colors.find(name);
                if (it == colors.end()) return ::testing::AssertionFailure() << "no colour named " << name;
                expected = it->second;
            }
            const uint32_t actual = ScreenPixel(dib, column, row);
            if (actual != expected)
                return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") is " << std::hex
                                                     << actual << ", expected " << expected << " ('" << name << "')";
        }
    }
    return ::testing::AssertionSuccess();
}
