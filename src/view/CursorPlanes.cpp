/*
 * Converts cursors between one code per pixel and the pair of AND and XOR bit planes, and enlarges
 * code images to double size.
 */
#include "view/CursorPlanes.h"

uint8_t CursorPlanes::GetCode(int x, int y) const {
    const bool a = GetAnd(x, y), b = GetXor(x, y);
    if (a) return b ? kCursorInverted : kCursorTransparent;
    return b ? kCursorWhite : kCursorBlack;
}

CursorImage CursorImage::Doubled() const {
    CursorImage out;
    out.width = width * 2;
    out.height = height * 2;
    out.codes.resize(size_t(out.width) * size_t(out.height));
    // Integer halving repeats each source pixel in a 2 by 2 block: columns 6 and 7 both read
    // column 3.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.codes[size_t(y) * size_t(out.width) + size_t(x)] = codes[size_t(y / 2) * size_t(width) + size_t(x / 2)];
    return out;
}

CursorPlanes BuildCursorPlanes(const uint8_t* codes, int rowStep, int width, int height) {
    CursorPlanes planes;
    if (width <= 0 || height <= 0) return planes;
    planes.width = width;
    planes.height = height;
    // Rows are rounded up to whole 16-bit words: width 17 gives 32 / 16 * 2 = 4 bytes.
    planes.rowBytes = (width + 15) / 16 * 2;
    planes.andPlane.assign(size_t(planes.rowBytes) * size_t(height), 0);
    planes.xorPlane.assign(planes.andPlane.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t c = codes[size_t(y) * size_t(rowStep) + size_t(x)];
            // A marked code carries hot spot and colour together. If several are marked, the last
            // in row order wins.
            if (c >= kCursorHotSpot) {
                c = uint8_t(c - kCursorHotSpot);
                planes.hotSpot = CPoint(x, y);
            }
            const size_t at = size_t(y) * size_t(planes.rowBytes) + size_t(x / 8);
            // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with bit 0x20.
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            const uint8_t pixel = c & 3;
            if (pixel == kCursorTransparent || pixel == kCursorInverted) planes.andPlane[at] |= bit;
            if (pixel == kCursorWhite || pixel == kCursorInverted) planes.xorPlane[at] |= bit;
        }
    return planes;
}
