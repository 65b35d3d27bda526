// Masks for the selection commands (by colour, all but the back colour, the
// difference of two layers, the holes of line art, the selection filter), the
// storing of true-colour bitmaps in the engine's format and the blur pen's
// colour table.
#include <algorithm>
#include <cstring>

#include "core/CImageSelector.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/LayerSection.h"
#include "engine/OrderedDither.h"

namespace {

using Mask = std::vector<uint8_t>;

// Each factor is widened before the multiplication, so the product is worked out in size_t and not
// in int.
size_t PixelCount(const CImageEditor& engine) {
    return size_t(engine.GetImageSize().cx) * size_t(engine.GetImageSize().cy);
}

// A pixel value of either family as one number: the index, or blue, green
// and red with blue in the low byte.
template <int Bpp>
uint32_t ValueAt(const uint8_t* p) {
    // The bytes are widened before the shift, so blue 0x10, green 0x20, red 0x30 becomes 0x302010
    // and equal colours give equal numbers.
    if constexpr (Bpp == 1)
        return p[0];
    else
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// The draw or back colour as such a number.
template <int Bpp>
uint32_t ColorValue(const CImageEditor& engine, bool draw) {
    const CPaletteEditor& palette = *engine.GetPaletteEditor();
    if constexpr (Bpp == 1) return draw ? palette.GetDrawIndex() : palette.GetBackIndex();
    uint8_t bgr[3];
    draw ? palette.GetDrawColor(bgr) : palette.GetBackColor(bgr);
    return ValueAt<3>(bgr);
}

// The set of 24-bit values (or indices) as one bit each.
class ColorSet {
public:
    // Needs at least 6 bits, or the division by 64 leaves no word: 8 bits take 4 words, 24 bits
    // take 262144 words (2 MiB), held on the heap by the vector.
    explicit ColorSet(int bits) : m_bits((size_t(1) << bits) / 64, 0) {}
    // The upper bits choose the word and the low six the bit in it: value 200 is bit 8 of word 3.
    // There is no range check, so v must lie below 1 << bits.
    void Add(uint32_t v) { m_bits[v >> 6] |= uint64_t(1) << (v & 63); }
    bool Has(uint32_t v) const { return (m_bits[v >> 6] >> (v & 63)) & 1; }

private:
    std::vector<uint64_t> m_bits;
};

// Collects the colours of the edit layer under the selector's points, then marks each cell of the
// buffer that has one of them. The buffer must have the image's size and Bpp bytes a pixel. The
// mask returned covers only the bounding rectangle of the hits, which goes out through rect.
template <int Bpp>
Mask SelectColors(CImageEditor& engine, const uint8_t* buffer, CRect& rect) {
    // Emptied before the early returns, so an empty mask comes with an empty rectangle.
    rect.SetRectEmpty();
    const uint8_t* edit = engine.GetEditPixels();
    const CSize size = engine.GetImageSize();
    if (!buffer || !edit) return {};
    ColorSet colors(Bpp == 1 ? 8 : 24);
    bool any = false;
    for (const CPoint& p : engine.GetShapeSelector().GetPoints()) {
        // Points may lie outside the image, and the offset worked out below would then leave the
        // edit layer.
        if (!CRect(CPoint(), size).PtInRect(p)) continue;
        colors.Add(ValueAt<Bpp>(edit + (size_t(p.y) * size_t(size.cx) + size_t(p.x)) * Bpp));
        any = true;
    }
    if (!any) return {};
    // Limits start inside out, so the first hit sets them all; right stays -1 when nothing
    // matches, which is the test after the loop.
    int left = size.cx, top = size.cy, right = -1, bottom = -1;
    Mask whole(PixelCount(engine), 0);
    for (int y = 0; y < size.cy; ++y) {
        const uint8_t* row = buffer + size_t(y) * size_t(size.cx) * Bpp;
        uint8_t* out = whole.data() + size_t(y) * size_t(size.cx);
        for (int x = 0; x < size.cx; ++x) {
            if (!colors.Has(ValueAt<Bpp>(row + size_t(x) * Bpp))) continue;
            out[x] = 1;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            // Rows are visited in ascending order, so the latest hit is already the lowest and no
            // maximum is needed.
            bottom = y;
        }
    }
    if (right < 0) return {};
    // Right and bottom are exclusive: hits at (3, 2) and (5, 4) give the rectangle 3, 2, 6, 5 and
    // a mask of 3 x 3 bytes.
    rect = CRect(left, top, right + 1, bottom + 1);
    Mask cut(size_t(rect.Width()) * size_t(rect.Height()));
    // The whole-image mask has rows of the image's width, the cut one rows of the rectangle's
    // width, so rows are copied one at a time.
    for (int y = top; y <= bottom; ++y)
        std::memcpy(cut.data() + size_t(y - top) * size_t(rect.Width()),
                    whole.data() + size_t(y) * size_t(size.cx) + size_t(left), size_t(rect.Width()));
    return cut;
}

// The mask covers the whole image, with 1 where the edit layer differs from the back colour. It is
// empty when there is no edit layer.
template <int Bpp>
Mask NonBackColor(const CImageEditor& engine) {
    const uint8_t* edit = engine.GetEditPixels();
    if (!edit) return {};
    const uint32_t back = ColorValue<Bpp>(engine, false);
    Mask mask(PixelCount(engine));
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = ValueAt<Bpp>(edit + i * Bpp) != back;
    return mask;
}

// Line ends and lone dots of the draw colour: at most two cells of its 3 x 3
// block (itself included) hold the draw colour, cells outside the image
// counting as drawn.
template <int Bpp>
Mask Holes(const CImageEditor& engine) {
    // Reads the display image, not the edit layer used by the back colour mask.
    const uint8_t* image = engine.GetDisplayImage();
    if (!image) return {};
    const CSize size = engine.GetImageSize();
    const uint32_t draw = ColorValue<Bpp>(engine, true);
    auto drawn = [&](int x, int y) {
        // A border pixel has at least three cells outside; with itself that makes four, over the
        // limit of two, so pixels on the image's edge are never marked.
        if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return true;
        return ValueAt<Bpp>(image + (size_t(y) * size_t(size.cx) + size_t(x)) * Bpp) == draw;
    };
    Mask mask(PixelCount(engine), 0);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            // The centre must hold the draw colour itself, so the count below is at least 1.
            if (!drawn(x, y)) continue;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) count += drawn(x + dx, y + dy);
            if (count <= 2) mask[size_t(y) * size_t(size.cx) + size_t(x)] = 1;
        }
    }
    return mask;
}

// isBack(value) and isDraw(value) decide the filter's colour tests.
template <int Bpp, class IsBack>
void Filter(const CImageEditor& engine, uint8_t* mask, int width, const CImageSelector& selector, IsBack isBack) {
    // The filter only clears cells of an existing mask and never sets one, so the selection can
    // shrink but not grow.
    const uint8_t filter = GetEngineSettings().selectFilter;
    const uint8_t* edit = engine.GetEditPixels();
    const CRect& bounds = selector.GetBounds();
    int x = bounds.left, y = bounds.top, w = bounds.Width(), h = bounds.Height(), ox = 0, oy = 0;
    // Filter 0 and values above 4 leave the mask as it is. The clip keeps the loops inside the
    // image and moves ox and oy along: bounds starting at x = -2 begin at mask column 2.
    if (filter == 0 || filter > 4 || !mask || !edit || !engine.ClipPenRect(x, y, w, h, ox, oy)) return;
    const uint32_t draw = ColorValue<Bpp>(engine, true);
    const int imageWidth = engine.GetImageSize().cx;
    for (int j = 0; j < h; ++j) {
        // Two strides are at work: the mask is addressed from the corner of the selection's bounds
        // with its own width, the layer from the image's corner with the image's width.
        uint8_t* m = mask + size_t(oy + j) * size_t(width) + size_t(ox);
        const uint8_t* p = edit + (size_t(y + j) * size_t(imageWidth) + size_t(x)) * Bpp;
        for (int i = 0; i < w; ++i, p += Bpp) {
            const uint32_t v = ValueAt<Bpp>(p);
            bool clear = false;
            // Cases 1 and 2 drop or keep the back colour, cases 3 and 4 drop or keep the draw
            // colour.
            switch (filter) {
            case 1: clear = isBack(v); break;
            case 2: clear = !isBack(v); break;
            case 3: clear = v == draw; break;
            case 4: clear = v != draw; break;
            }
            if (clear) m[i] = 0;
        }
    }
}

}  // namespace

// The depth's byte count picks the template, so one body serves both pixel families.
template <class T>
std::vector<uint8_t> CImageEditorDepth<T>::SelectByColor(const uint8_t* buffer, CRect& rect) {
    return SelectColors<T::kBytes>(*this, buffer, rect);
}
template <class T>
std::vector<uint8_t> CImageEditorDepth<T>::MaskNonBackColor() {
    return NonBackColor<T::kBytes>(*this);
}
template <class T>
std::vector<uint8_t> CImageEditorDepth<T>::MaskHoles() {
    return Holes<T::kBytes>(*this);
}
// The bodies stand in this source file, so both families are instantiated here for callers in
// other source files to link against.
template std::vector<uint8_t> CImageEditorDepth<IndexedPixels>::SelectByColor(const uint8_t*, CRect&);
template std::vector<uint8_t> CImageEditorDepth<TrueColorPixels>::SelectByColor(const uint8_t*, CRect&);
template std::vector<uint8_t> CImageEditorDepth<IndexedPixels>::MaskNonBackColor();
template std::vector<uint8_t> CImageEditorDepth<TrueColorPixels>::MaskNonBackColor();
template std::vector<uint8_t> CImageEditorDepth<IndexedPixels>::MaskHoles();
template std::vector<uint8_t> CImageEditorDepth<TrueColorPixels>::MaskHoles();

// Returns a mask of the whole image with 1 where the two layers differ, or an empty one when a
// layer number is out of range or a layer has no pixels. Both layers are read with the image's
// pixel count.
std::vector<uint8_t> CImageEditor8Bit::MaskLayerDifference(bool compareIndices, int layer1, int layer2) {
    const CPage* page = GetPage();
    const CLayer* a = page && layer1 >= 0 && layer1 < page->GetLayerCount() ? page->GetLayer(layer1) : nullptr;
    const CLayer* b = page && layer2 >= 0 && layer2 < page->GetLayerCount() ? page->GetLayer(layer2) : nullptr;
    if (!a || !b || !a->HasPixels() || !b->HasPixels()) return {};
    // Each index as its colour in the current palette (black past its end),
    // or as itself.
    uint32_t key[256];
    // The table has an entry for each possible byte, so the pixel loop needs no range check and no
    // palette lookup.
    const CRuvo2Palette* palette = GetPalette();
    for (int i = 0; i < 256; ++i) {
        // By colour, two different indices with the same palette colour count as equal: if entries
        // 5 and 9 are both white, 5 against 9 gives 0. By index they differ.
        if (compareIndices)
            key[i] = uint32_t(i);
        else
            key[i] =
                palette && palette->HasTables() && i < palette->GetColorCount() ? ValueAt<3>(palette->GetColor(i)) : 0;
    }
    const uint8_t* p = a->GetPixels();
    const uint8_t* q = b->GetPixels();
    std::vector<uint8_t> mask(PixelCount(*this));
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = key[p[i]] != key[q[i]];
    return mask;
}

// The flag has no meaning for pixels without indices, so it is left unnamed and the three colour
// bytes are compared.
std::vector<uint8_t> CImageEditor24Bit::MaskLayerDifference(bool, int layer1, int layer2) {
    const CPage* page = GetPage();
    const CLayer* a = page && layer1 >= 0 && layer1 < page->GetLayerCount() ? page->GetLayer(layer1) : nullptr;
    const CLayer* b = page && layer2 >= 0 && layer2 < page->GetLayerCount() ? page->GetLayer(layer2) : nullptr;
    if (!a || !b || !a->HasPixels() || !b->HasPixels()) return {};
    const uint8_t* p = a->GetPixels();
    const uint8_t* q = b->GetPixels();
    std::vector<uint8_t> mask(PixelCount(*this));
    // The comparison with 0 turns the result of memcmp, which may be any non-zero number, into 0
    // or 1.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = std::memcmp(p + 3 * i, q + 3 * i, 3) != 0;
    return mask;
}

void CImageEditor8Bit::FilterSelection(uint8_t* mask, int width, int, const CImageSelector& selector) {
    // In chip mode the back colour is the first entry of each group of 16: 0x30 counts as back and
    // 0x31 does not, whatever back index is chosen.
    const bool chip = GetData().IsChipMode();
    const uint32_t back = GetPaletteEditor()->GetBackIndex();
    Filter<1>(*this, mask, width, selector, [chip, back](uint32_t v) { return chip ? (v & 0x0F) == 0 : v == back; });
}

void CImageEditor24Bit::FilterSelection(uint8_t* mask, int width, int, const CImageSelector& selector) {
    const uint32_t back = ColorValue<3>(*this, false);
    Filter<3>(*this, mask, width, selector, [back](uint32_t v) { return v == back; });
}

// A missing destination is created with 24 bits in the source's size; an existing one keeps its
// format. Phase and page play no part without a palette.
void CImageEditor24Bit::StoreDib(CDibSection& destination, const CDibSection& source, CPoint, const CPage*) {
    if (!source.IsCreated()) return;
    if (!destination.IsCreated() && !destination.CreateUncleared(source.GetWidth(), source.GetHeight(), 24)) return;
    destination.CopyFrom(source);
    // Only 24-bit pixels are reduced to the colour precision; the call expects three bytes a
    // pixel.
    if (destination.GetBits() == 24)
        GetData().GetColorPrecision().QuantizeImageRect(destination.GetPixels(), destination.GetRowWidth(), 0, 0,
                                                        destination.GetWidth(), destination.GetHeight());
}

// Maps the source to palette indices. With dithering each pixel gets two candidate indices and a
// level, and the pixel's position decides between them.
void CImageEditor8Bit::StoreDib(CDibSection& destination, const CDibSection& source, CPoint phase, const CPage* page) {
    // A page brings its own palette; without one the current palette is used.
    const CRuvo2Palette* palette = page ? GetPaletteEditor()->GetPaletteOfPage(page) : GetPalette();
    if (!source.IsCreated() || !palette || !palette->HasTables()) return;
    const int w = source.GetWidth(), h = source.GetHeight();
    // The dithering reads the source's colours as 24 bits.
    CDibSection24Bit converted;
    // Points at the source itself or at the converted copy, which is declared outside the block so
    // that it outlives the loops below.
    const CDibSection* colors = &source;
    if (source.GetBits() != 24) {
        if (!converted.CreateUncleared(w, h, 24)) return;
        converted.CopyFrom(source);
        colors = &converted;
    }
    CDibSection8Bit first;
    if (!MapDibToPalette(true, first, *colors, palette)) return;
    // Only a destination created here receives the palette as its colour table; an existing one
    // keeps its own.
    if (!destination.IsCreated()) {
        if (!destination.CreateEx(w, h, 8, 256)) return;
        const std::vector<RGBQUAD> table = PaletteColorTable(*palette);
        destination.SetColorTable(0, int(table.size()), table.data());
    }
    // The loops write w bytes into h rows, so an existing destination of another size or depth is
    // left untouched.
    if (destination.GetBits() != 8 || destination.GetWidth() != w || destination.GetHeight() != h) return;

    const int count = palette->GetColorCount();
    // Indices past the palette's end read as black. The array is static because the lambda returns
    // a pointer to it.
    auto color = [&](uint8_t index) {
        static const uint8_t black[3] = {0, 0, 0};
        return index < count ? palette->GetColor(index) : black;
    };
    CDibSection8Bit second;
    const bool dither = GetEngineSettings().enableDithering;
    if (dither) {
        CDibSection24Bit mirrored;
        if (!mirrored.CreateUncleared(w, h, 24)) return;
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = colors->GetRow(y);
            const uint8_t* f = first.GetRow(y);
            uint8_t* m = mirrored.GetRow(y);
            // Mirror makes a new colour from the source's colour and the first match; mapping that
            // colour gives the second candidate.
            for (int x = 0; x < w; ++x) OrderedDither::Mirror(s + 3 * x, color(f[x]), m + 3 * x);
        }
        if (!MapDibToPalette(true, second, mirrored, palette)) return;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* f = first.GetRow(y);
        uint8_t* d = destination.GetRow(y);
        if (!dither) {
            std::memcpy(d, f, size_t(w));
            continue;
        }
        const uint8_t* s = colors->GetRow(y);
        const uint8_t* t = second.GetRow(y);
        for (int x = 0; x < w; ++x) {
            const int level = OrderedDither::Level(s + 3 * x, color(f[x]), color(t[x]));
            // The phase shifts the dither pattern: with phase.x = 3 the pixel at x = 0 is decided
            // by pattern position 3.
            d[x] = OrderedDither::Pick(f[x], t[x], level, x + phase.x, y + phase.y);
        }
    }
}

void CImageEditor8Bit::PrepareBlurColorTable() {
    // An empty map tells MapWorkDibToPalette to keep the indices as they are, so an old map must
    // not survive.
    m_blurIndexMap.clear();
    SearchColorTable table;
    const int made = PrepareSearchColorTable(GetSearchInput(nullptr), table);
    std::vector<RGBQUAD> colors;
    // The search table's colours have their own numbering, so the map that leads back to palette
    // indices is kept with them.
    if (made != 0) {
        m_blurIndexMap.assign(table.indexMap, table.indexMap + 256);
        colors.assign(table.colors, table.colors + 256);
    } else if (const CRuvo2Palette* palette = GetPalette(); palette && palette->HasTables()) {
        // Here the colours stand in palette order, so no map is needed.
        for (int i = 0; i < std::min(palette->GetColorCount(), 256); ++i) {
            const uint8_t* c = palette->GetColor(i);
            colors.push_back(RGBQUAD{c[0], c[1], c[2], 0});
        }
    }
    if (colors.empty()) return;
    // CopyFrom into these DIBs matches against their colour tables. PrepareWorkDibs recreates the
    // DIBs, so it has to run before this.
    GetWorkDib(0).SetColorTable(0, int(colors.size()), colors.data());
    if (GetEngineSettings().enableDithering) GetWorkDib(3).SetColorTable(0, int(colors.size()), colors.data());
}
