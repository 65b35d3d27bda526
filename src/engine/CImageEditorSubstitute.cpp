// The colour substitutions of both engine families: colour lists, colours
// replaced by tiles of images, and pairs of neighbouring colours.
#include <array>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/NumericFunctions.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/ColorSubstitution.h"
#include "engine/WorkImage.h"
#include "platform/CWaitProgressBar.h"

namespace {
bool IsEmpty(CSize size) { return size.cx <= 0 || size.cy <= 0; }

size_t Cells(CSize size) { return size_t(size.cx) * size_t(size.cy); }

// A packed colour holds the pixel's bytes from the low end up: 0x00112233 matches the bytes 0x33,
// 0x22, 0x11. The top byte is ignored here because IndexOf reads a palette index from it.
bool SameColor(const uint8_t* pixel, uint32_t colour) {
    return pixel[0] == uint8_t(colour) && pixel[1] == uint8_t(colour >> 8) && pixel[2] == uint8_t(colour >> 16);
}

void SetColor(uint8_t* pixel, uint32_t colour) {
    for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(colour >> (8 * c));
}

uint8_t IndexOf(uint32_t colour) { return uint8_t(colour >> 24); }

// The rows that can be drawn from: an image of a positive size.
std::vector<ColorTileItem> UsableTiles(const IColorTileList& list) {
    // Dropping rows without an image or size here means TileCell gets positive dimensions to wrap
    // by.
    std::vector<ColorTileItem> items;
    for (const ColorTileItem& item : list.GetTileItems())
        if (item.image && item.width > 0 && item.height > 0) items.push_back(item);
    return items;
}

// The tile's cell for image position (x, y), tiled from the image origin.
size_t TileCell(const ColorTileItem& tile, int x, int y) {
    // For a tile 5 wide and 4 high, position (7, 5) wraps to column 2 of row 1, which is cell 1 *
    // 5 + 2 = 7.
    return size_t(WrapIndex(y, tile.height)) * size_t(tile.width) + size_t(WrapIndex(x, tile.width));
}

// The tile's colour at image position (x, y); an index past its palette is black.
void TileColor(const ColorTileItem& tile, int x, int y, uint8_t* bgr) {
    const size_t cell = TileCell(tile, x, y);
    // Without a palette the image holds three bytes per cell, with one it holds one index byte per
    // cell.
    if (!tile.palette) {
        std::memcpy(bgr, tile.image + cell * 3, 3);
        return;
    }
    const uint8_t index = tile.image[cell];
    if (index < tile.paletteCount)
        std::memcpy(bgr, tile.palette + size_t(index) * 3, 3);
    else
        std::memset(bgr, 0, 3);
}

// Pairs are tested against the buffer as it was; writes go to the buffer.
template <int Bpp, class Equal, class Write>
void SubstitutePairs(uint8_t* buffer, CSize size, const uint8_t* mask, const IColorPairLists& pairs,
                     CWaitProgressBar* progress, Equal equal, Write write) {
    if (IsEmpty(size) || !mask) return;
    const int w = size.cx, h = size.cy;
    // Matching on a copy keeps a replaced pixel from forming a new pair. Writes can still overlap:
    // with A A A and the rule A A to B C, x = 0 writes B C, then x = 1 writes B C one place on,
    // leaving B B C.
    const std::vector<uint8_t> copy(buffer, buffer + Cells(size) * Bpp);
    auto cell = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    auto apply = [&](const std::vector<ColorPairEntry>& list, size_t a, size_t b) {
        for (const ColorPairEntry& e : list)
            if (equal(&copy[a * Bpp], e.firstBefore) && equal(&copy[b * Bpp], e.secondBefore)) {
                write(buffer + a * Bpp, e.firstAfter);
                write(buffer + b * Bpp, e.secondAfter);
                return;
            }
    };
    const std::vector<ColorPairEntry>& horizontal = pairs.GetHorizontalPairs();
    const std::vector<ColorPairEntry>& vertical = pairs.GetVerticalPairs();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!mask[cell(x, y)]) continue;
            // Both pixels have to be masked. A pair is met once, from its left or upper pixel, and
            // the border test comes first so the mask is not read past the row.
            if (x + 1 < w && mask[cell(x + 1, y)]) apply(horizontal, cell(x, y), cell(x + 1, y));
            if (y + 1 < h && mask[cell(x, y + 1)]) apply(vertical, cell(x, y), cell(x, y + 1));
        }
        if (progress) progress->Step();
    }
}
}  // namespace

void CImageEditor24Bit::SubstituteColors(uint8_t* buffer, CSize size, const uint8_t* mask, const uint32_t* before,
                                         const uint32_t* after, int count, CWaitProgressBar* progress) {
    if (IsEmpty(size) || !mask || !before || !after || count <= 0) return;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const size_t i = size_t(y) * size_t(size.cx) + size_t(x);
            if (!mask[i]) continue;
            uint8_t* p = buffer + i * 3;
            // Stopping at the first match keeps replacements from chaining: with A to B and B to C
            // listed, an A ends as B.
            for (int k = 0; k < count; ++k)
                if (SameColor(p, before[k])) {
                    SetColor(p, after[k]);
                    break;
                }
        }
        if (progress) progress->Step();
    }
}

// Works through an index table instead of comparing colours at each pixel. The mask is not
// consulted, so the whole buffer is remapped.
void CImageEditor8Bit::SubstituteColors(uint8_t* buffer, CSize size, const uint8_t* /*mask*/, const uint32_t* before,
                                        const uint32_t* after, int count, CWaitProgressBar* progress) {
    if (IsEmpty(size) || !before || !after || count <= 0) return;
    std::array<uint8_t, 256> map;
    // Starting from the identity leaves unlisted indices as they are.
    for (int i = 0; i < 256; ++i) map[size_t(i)] = uint8_t(i);
    const int colors = GetData().GetColorCount();
    // Pairs with an index outside the palette are skipped. When a before index is listed twice the
    // last valid entry wins, unlike the first match of the 24-bit version.
    for (int k = 0; k < count; ++k)
        if (IndexOf(before[k]) < colors && IndexOf(after[k]) < colors) map[IndexOf(before[k])] = IndexOf(after[k]);
    RemapIndices(buffer, map.data(), size.cx, size.cx, size.cy, progress);
}

void CImageEditor24Bit::SubstituteColorToImage(uint8_t* buffer, CSize size, const uint8_t* mask,
                                               const IColorTileList& list, CWaitProgressBar* progress, CPoint phase,
                                               const CPage*) {
    if (IsEmpty(size) || !mask) return;
    const std::vector<ColorTileItem> tiles = UsableTiles(list);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const size_t i = size_t(y) * size_t(size.cx) + size_t(x);
            if (!mask[i]) continue;
            uint8_t* p = buffer + i * 3;
            for (const ColorTileItem& tile : tiles)
                if (SameColor(p, tile.color)) {
                    // phase is the image position of the buffer's top left pixel, so tiles line up
                    // with the image: with phase.x 10, buffer column 3 takes the tile colour for
                    // image x 13.
                    TileColor(tile, phase.x + x, phase.y + y, p);
                    break;
                }
        }
        if (progress) progress->Step();
    }
}

void CImageEditor8Bit::SubstituteColorToImage(uint8_t* buffer, CSize size, const uint8_t* mask,
                                              const IColorTileList& list, CWaitProgressBar* progress, CPoint phase,
                                              const CPage* page) {
    if (IsEmpty(size) || !mask) return;
    const std::vector<ColorTileItem> tiles = UsableTiles(list);
    // Holds pointers into tiles, which must not grow or go away while the table is used. Of two
    // rows with the same index the later one stays.
    std::array<const ColorTileItem*, 256> byIndex{};
    for (const ColorTileItem& tile : tiles) byIndex[IndexOf(tile.color)] = &tile;
    const int w = size.cx;

    if (list.UsesIndex()) {
        const int colors = GetData().GetColorCount();
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t& p = buffer[size_t(y) * size_t(w) + size_t(x)];
                const ColorTileItem* tile = byIndex[p];
                if (!tile) continue;
                // In index mode the tile's own indices are written without colour matching. A tile
                // without a palette has none and gives 0, as does an index past the colour count.
                const int value = tile->palette ? tile->image[TileCell(*tile, phase.x + x, phase.y + y)] : 0;
                p = uint8_t(value < colors ? value : 0);
            }
            if (progress) progress->Step();
        }
        return;
    }

    CDibSection24Bit work;
    // The buffer is still untouched here, so a failed Create leaves the image as it was.
    if (!work.Create(w, size.cy)) return;
    std::vector<uint8_t> changed(Cells(size), 0);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const ColorTileItem* tile = mask[i] ? byIndex[buffer[i]] : nullptr;
            if (!tile) continue;
            TileColor(*tile, phase.x + x, phase.y + y, work.GetRow(y) + ptrdiff_t(x) * 3);
            changed[i] = 1;
        }
        if (progress) progress->Step();
    }
    PutWorkImage(*this, work, phase, page, buffer, w, CPoint(), changed.data());
}

void CImageEditor24Bit::SubstituteTwoToTwo(uint8_t* buffer, CSize size, const uint8_t* mask,
                                           const IColorPairLists& pairs, CWaitProgressBar* progress) {
    SubstitutePairs<3>(buffer, size, mask, pairs, progress, SameColor, SetColor);
}

void CImageEditor8Bit::SubstituteTwoToTwo(uint8_t* buffer, CSize size, const uint8_t* mask,
                                          const IColorPairLists& pairs, CWaitProgressBar* progress) {
    // The entries carry the index in the top byte of their colours, so the 8-bit test and write go
    // through IndexOf instead of SameColor and SetColor.
    SubstitutePairs<1>(
        buffer, size, mask, pairs, progress, [](const uint8_t* p, uint32_t c) { return *p == IndexOf(c); },
        [](uint8_t* p, uint32_t c) { *p = IndexOf(c); });
}
