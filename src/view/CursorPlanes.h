#pragma once
// Cursors as the cursor image describes them: every pixel a code whose low
// two bits give the cursor pixel (0 transparent, 1 black, 2 white,
// 3 inverted screen) and to which 16 is added on the hot spot. The planes
// are the two 1-bit masks a cursor is made from (rows padded to whole
// 16-bit words, most significant bit first): AND 1 keeps the screen, XOR 1
// inverts what the AND left.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

enum CursorCode : uint8_t {
    kCursorTransparent = 0,
    kCursorBlack = 1,
    kCursorWhite = 2,
    kCursorInverted = 3,
    kCursorHotSpot = 16,
};

struct CursorPlanes {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    // (0, 0) when no pixel is marked; the last marked pixel otherwise.
    CPoint hotSpot;
    std::vector<uint8_t> andPlane;
    std::vector<uint8_t> xorPlane;

    bool GetAnd(int x, int y) const { return Bit(andPlane, x, y); }
    bool GetXor(int x, int y) const { return Bit(xorPlane, x, y); }
    // The code of a pixel, without the hot-spot mark.
    uint8_t GetCode(int x, int y) const;

private:
    bool Bit(const std::vector<uint8_t>& plane, int x, int y) const {
        return (plane[size_t(y) * size_t(rowBytes) + size_t(x / 8)] >> (7 - x % 8)) & 1;
    }
};

// An image of cursor codes, rows from the top.
struct CursorImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> codes;

    // Every pixel as a 2 x 2 block.
    CursorImage Doubled() const;
};

// The planes of a width x height block of codes whose rows lie rowStep
// bytes apart.
CursorPlanes BuildCursorPlanes(const uint8_t* codes, int rowStep, int width, int height);
