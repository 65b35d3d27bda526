// Rendering of image rectangles into the view's screen bitmap and into the
// back buffers of secondary windows, for both engine families and both
// screen depths. The families differ only in where a pixel's colour comes
// from (a ColorModel below); the geometry is ScreenPixels::Render.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/BlendTables.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor24BitTo32Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CImageEditor8BitTo32Bit.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/IImageWindow.h"
#include "engine/ScreenPixels.h"

using namespace ScreenPixels;

namespace {

// Indexed pixels: one byte, shown through a palette.
struct IndexedModel {
    static constexpr int kBytes = 1;
    uint8_t colors[256][3] = {};
    uint32_t packed[256] = {};  // the colours, for 24-bit screens
    uint32_t values[256] = {};  // the palette's colour values, for 32-bit screens
    uint8_t backIndex = 0;
    const uint8_t* background = nullptr;  // 0 = background

    explicit IndexedModel(const CRuvo2Palette* palette) {
        if (!palette || !palette->HasTables()) return;
        const int count = std::min(palette->GetColorCount(), 256);
        for (int i = 0; i < count; ++i) {
            const uint8_t* c = palette->GetColor(i);
            std::memcpy(colors[i], c, 3);
            packed[i] = Pack(c[0], c[1], c[2]);
            values[i] = palette->GetColorTable()[i] & 0xFFFFFF;
        }
    }
    const uint8_t* Color(const uint8_t* p) const { return colors[*p]; }
    template <class F>
    typename F::Pixel Pixel(const uint8_t* p) const {
        if constexpr (F::kBytes == 4)
            return values[*p];
        else if constexpr (F::kBytes == 3)
            return packed[*p];
        else
            return *p;
    }
    bool IsBackColor(const uint8_t* p) const { return *p == backIndex; }
    bool IsOpaque(const uint8_t* p) const { return background[*p] != 0; }
};

// True-colour pixels: three bytes, blue first.
struct TrueColorModel {
    static constexpr int kBytes = 3;
    uint8_t back[3] = {};      // the document's back colour
    uint8_t paleBack[3] = {};  // the palette editor's back colour

    const uint8_t* Color(const uint8_t* p) const { return p; }
    template <class F>
    typename F::Pixel Pixel(const uint8_t* p) const {
        return F::FromBgr(p);
    }
    bool IsBackColor(const uint8_t* p) const { return p[0] == back[0] && p[1] == back[1] && p[2] == back[2]; }
    bool IsOpaque(const uint8_t* p) const { return p[0] != paleBack[0] || p[1] != paleBack[1] || p[2] != paleBack[2]; }
};

// The two rows of the alpha table that blend at a percent.
struct Blend {
    const uint8_t* over;
    const uint8_t* under;
    explicit Blend(int percent) {
        const int a = ClampPercent(percent);
        over = GetAlphaTable() + a * 256;
        under = GetAlphaTable() + (100 - a) * 256;
    }
    template <class F>
    typename F::Pixel Over(const uint8_t* back, const uint8_t* c) const {
        return F::FromBgr(uint8_t(under[back[0]] + over[c[0]]), uint8_t(under[back[1]] + over[c[1]]),
                          uint8_t(under[back[2]] + over[c[2]]));
    }
};

// Runs fn with the pixel format of a 24- or 32-bit section.
template <class Fn>
void ForScreenFormat(const CDibSection& dib, Fn fn) {
    if (dib.GetBits() == 32)
        fn(Format32{});
    else if (dib.GetBits() == 24)
        fn(Format24{});
}

Placement ViewPlacement(const CImageEditor& engine) {
    return {engine.GetZoom(), engine.GetHScroll().position, engine.GetVScroll().position};
}

// The part of the rectangle inside the image; false when none.
bool ClipToImage(int& x, int& y, int& w, int& h, CSize image) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, image.cx), y1 = std::min(y + h, image.cy);
    if (x0 >= x1 || y0 >= y1) return false;
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
    return true;
}

#if defined(__SSE2__) && defined(__GNUC__)
// One shuffle spreads four stored pixels to four 32-bit values.
__attribute__((target("ssse3"))) int SpreadBgrTo32Ssse3(const uint8_t* s, uint8_t* d, int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    // A sixteen-byte read stays inside the run while two more pixels follow.
    for (; i + 6 <= count; i += 4, d += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(v, spread));
    }
    return i;
}
#endif

// Spreads the first pixels of a run of three-byte pixels to 0x00RRGGBB and
// answers how many it did; the caller does the rest one by one.
int SpreadBgrTo32(const uint8_t* s, uint8_t* d, int count) {
    int i = 0;
#if defined(__SSE2__) && defined(__GNUC__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) return SpreadBgrTo32Ssse3(s, d, count);
    // Four pixels a sixteen-byte read, spread to four 32-bit values.
    const __m128i low24 = _mm_set1_epi32(0xFFFFFF);
    for (; i + 6 <= count; i += 4, d += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        const __m128i a = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
        const __m128i b = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(_mm_unpacklo_epi64(a, b), low24));
    }
#endif
    // Two pixels an eight-byte read, which stays inside the run while a
    // third pixel follows them.
    for (; i + 3 <= count; i += 2, d += 8) {
        uint64_t v;
        std::memcpy(&v, s + 3 * i, 8);
        const uint64_t pair = (v & 0xFFFFFF) | ((v >> 24) & 0xFFFFFF) << 32;
        std::memcpy(d, &pair, 8);
    }
    return i;
}

// Whole rows at zoom 1, the path of every scroll and full redraw: tight
// loops per run; the rest goes through the generic geometry.
template <class F, class Model>
bool RenderRunsAtZoomOne(CDibSection& dib, const Placement& at, int x, int y, int w, int h, const uint8_t* image,
                         int width, const Model& model) {
    constexpr bool indexed = Model::kBytes == 1;
    if constexpr (F::kBytes == 4) {
        RenderRuns<F>(dib, at, x, y, w, h, [&](int Y, int X, int count, uint8_t* d) {
            const uint8_t* s = image + (size_t(Y) * size_t(width) + size_t(X)) * Model::kBytes;
            int i = 0;
            if constexpr (indexed) {
                // One table read a pixel, four indices a load and four
                // colours a store.
                for (; i + 4 <= count; i += 4, d += 16) {
                    uint32_t four;
                    std::memcpy(&four, s + i, 4);
                    const uint32_t v[4] = {model.values[four & 0xFF], model.values[(four >> 8) & 0xFF],
                                           model.values[(four >> 16) & 0xFF], model.values[four >> 24]};
                    std::memcpy(d, v, 16);
                }
                for (; i < count; ++i, d += 4) {
                    const uint32_t v = model.values[s[i]];
                    std::memcpy(d, &v, 4);
                }
            } else {
                i = SpreadBgrTo32(s, d, count);
                d += 4 * i;
            }
            for (; i < count; ++i, d += 4) F::Put(d, model.template Pixel<F>(s + size_t(i) * Model::kBytes));
        });
        return true;
    } else if constexpr (F::kBytes == 3 && !indexed) {
        RenderRuns<F>(dib, at, x, y, w, h, [&](int Y, int X, int count, uint8_t* d) {
            std::memcpy(d, image + (size_t(Y) * size_t(width) + size_t(X)) * 3, size_t(count) * 3);
        });
        return true;
    }
    return false;
}

template <class F, class Model>
void RenderImage(CDibSection& dib, const Placement& at, int x, int y, int w, int h, bool gaps, const uint8_t* image,
                 int width, const Model& model) {
    if (at.zoom == 1 && RenderRunsAtZoomOne<F>(dib, at, x, y, w, h, image, width, model)) return;
    Render<F>(dib, at, x, y, w, h, gaps, [&](int Y) {
        const uint8_t* row = image + size_t(Y) * size_t(width) * Model::kBytes;
        return [row, &model](int X) { return model.template Pixel<F>(row + size_t(X) * Model::kBytes); };
    });
}

template <class Model>
void RenderPlain(CImageEditor& engine, int x, int y, int w, int h, bool gaps, const Model& model) {
    const uint8_t* image = engine.GetDisplayImage();
    const CSize size = engine.GetImageSize();
    if (!image || !ClipToImage(x, y, w, h, size)) return;
    ForScreenFormat(engine.GetScreenDib(), [&](auto format) {
        using F = decltype(format);
        RenderImage<F>(engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h, gaps, image, size.cx, model);
    });
}

// The display image with the onion skin in its back-colour pixels: the
// overlay copied, or the layer of a layer mode blended over the pixel.
template <class Model>
void RenderComposited(CImageEditor& engine, int x, int y, int w, int h, bool gaps, const Model& model) {
    const uint8_t* image = engine.GetDisplayImage();
    const CSize size = engine.GetImageSize();
    const COnionskin* onion = engine.GetOnionskin();
    if (!image || !onion || !ClipToImage(x, y, w, h, size)) return;
    const uint8_t* overlay = onion->GetOverlay(size);
    const CLayer* layer = onion->IsLayerMode() ? onion->GetShownLayer(engine.GetPage()) : nullptr;
    if (!overlay && !layer) {
        // An overlay made for another page size, or a layer gone from the
        // page, is never read: the image shows as it is until the rebuild.
        if (onion->IsActive()) RenderPlain(engine, x, y, w, h, gaps, model);
        return;
    }
    const Blend blend(COnionskin::GetAlpha());
    const uint8_t* layerPixels = layer ? layer->GetPixels() : nullptr;
    ForScreenFormat(engine.GetScreenDib(), [&](auto format) {
        using F = decltype(format);
        Render<F>(engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h, gaps, [&](int Y) {
            const size_t start = size_t(Y) * size_t(size.cx);
            const uint8_t* row = image + start * Model::kBytes;
            const uint8_t* over = overlay ? overlay + start * 3 : layerPixels + start * Model::kBytes;
            return [row, over, overlay, &model, &blend](int X) {
                const uint8_t* d = row + size_t(X) * Model::kBytes;
                if (!model.IsBackColor(d)) return model.template Pixel<F>(d);
                if (overlay) return F::FromBgr(over + size_t(X) * 3);
                return blend.template Over<F>(model.Color(d), model.Color(over + size_t(X) * Model::kBytes));
            };
        });
    });
}

// The edit layer as it is, the layers above it pale over it, the layers below
// pale where it is transparent, the back colour where nothing is.
template <class Model>
void RenderOverlays(CImageEditor& engine, int x, int y, int w, int h, bool gaps, const Model& model) {
    const CSize size = engine.GetImageSize();
    const uint8_t* edit = engine.GetEditPixels();
    if (!edit || !ClipToImage(x, y, w, h, size)) return;
    const uint8_t* above = engine.GetAboveComposite();
    const uint8_t* below = engine.GetBelowComposite();
    const bool editShown = engine.GetEditLayer() && engine.GetEditLayer()->GetCompositedMark();
    uint8_t back[3];
    engine.GetView()->GetPaletteEditor()->GetBackColor(back);
    const Blend blend(GetEngineSettings().paleUDLayerAlpha);
    ForScreenFormat(engine.GetScreenDib(), [&](auto format) {
        using F = decltype(format);
        const typename F::Pixel backPixel = F::FromBgr(back);
        Render<F>(engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h, gaps, [&](int Y) {
            const size_t start = size_t(Y) * size_t(size.cx) * Model::kBytes;
            const uint8_t* a = above ? above + start : nullptr;
            const uint8_t* e = edit + start;
            const uint8_t* b = below ? below + start : nullptr;
            return [=, &model, &blend](int X) {
                const size_t i = size_t(X) * Model::kBytes;
                if (a && model.IsOpaque(a + i)) return blend.template Over<F>(back, model.Color(a + i));
                if (editShown && model.IsOpaque(e + i)) return model.template Pixel<F>(e + i);
                if (b) return blend.template Over<F>(back, model.Color(b + i));
                return backPixel;
            };
        });
    });
}

Placement WindowPlacement(const IImageWindow& window) {
    return {window.GetZoomFactor(), std::max(0, window.GetHScrollState().position),
            std::max(0, window.GetVScrollState().position)};
}

IndexedModel MakeIndexedModel(CImageEditor8Bit& engine, const CRuvo2Palette* palette) {
    IndexedModel model(palette);
    model.backIndex = engine.GetData().GetBackColor().m_index;
    return model;
}

TrueColorModel MakeTrueColorModel(const CImageEditor& engine) {
    TrueColorModel model;
    const RGBTRIPLE& back = engine.GetData().GetBackColor().m_color;
    model.back[0] = back.rgbtBlue;
    model.back[1] = back.rgbtGreen;
    model.back[2] = back.rgbtRed;
    engine.GetView()->GetPaletteEditor()->GetBackColor(model.paleBack);
    return model;
}

}  // namespace

bool CImageEditor::GetWindowSource(int pageIndex, int layerIndex, bool useDisplayImage, const CPage*& page,
                                   const uint8_t*& pixels) const {
    const CRuvo2Data& data = GetData();
    page = pageIndex == -1 ? data.GetCurrentPage()
                           : (pageIndex >= 0 && pageIndex < data.GetPageCount() ? data.GetPage(pageIndex) : nullptr);
    if (!page) return false;
    if (useDisplayImage) {
        pixels = page->GetDisplayImage();
    } else {
        const int index = layerIndex == -1 ? page->GetEditLayerIndex() : layerIndex;
        const CLayer* layer = index >= 0 && index < page->GetLayerCount() ? page->GetLayer(index) : nullptr;
        pixels = layer && layer->HasPixels() ? layer->GetPixels() : nullptr;
    }
    return pixels != nullptr;
}

// ---- Indexed ----

void CImageEditor8Bit::RenderRect(int x, int y, int w, int h, bool mainGridShown) {
    RenderPlain(*this, x, y, w, h, mainGridShown, MakeIndexedModel(*this, GetPalette()));
}

void CImageEditor8Bit::RenderRectComposited(int x, int y, int w, int h, bool mainGridShown) {
    RenderComposited(*this, x, y, w, h, mainGridShown, MakeIndexedModel(*this, GetPalette()));
}

void CImageEditor8Bit::RenderRectOverlays(int x, int y, int w, int h, bool mainGridShown) {
    IndexedModel model = MakeIndexedModel(*this, GetPalette());
    model.background = GetBackgroundIndexTable();
    RenderOverlays(*this, x, y, w, h, mainGridShown, model);
}

void CImageEditor8Bit::RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex, int layerIndex,
                                       bool useDisplayImage, bool mainGridShown) {
    const CPage* page = nullptr;
    const uint8_t* pixels = nullptr;
    if (!GetWindowSource(pageIndex, layerIndex, useDisplayImage, page, pixels) || page->GetBytesPerPixel() != 1 ||
        !ClipToImage(x, y, w, h, CSize(page->GetWidth(), page->GetHeight())))
        return;
    CDibSection& dib = window.GetBackBuffer();
    const IndexedModel model = MakeIndexedModel(*this, GetView()->GetPaletteEditor()->GetPaletteOfPage(page));
    const Placement at = WindowPlacement(window);
    if (dib.GetBits() == 8)
        RenderImage<Format8>(dib, at, x, y, w, h, false, pixels, page->GetWidth(), model);
    else if (dib.GetBits() == 24)
        RenderImage<Format24>(dib, at, x, y, w, h, mainGridShown, pixels, page->GetWidth(), model);
}

void CImageEditor8BitTo32Bit::RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex,
                                              int layerIndex, bool useDisplayImage, bool mainGridShown) {
    CDibSection& dib = window.GetBackBuffer();
    if (dib.GetBits() != 32) {
        CImageEditor8Bit::RenderPageToDib(window, x, y, w, h, pageIndex, layerIndex, useDisplayImage, false);
        return;
    }
    const CPage* page = nullptr;
    const uint8_t* pixels = nullptr;
    if (!GetWindowSource(pageIndex, layerIndex, useDisplayImage, page, pixels) || page->GetBytesPerPixel() != 1 ||
        !ClipToImage(x, y, w, h, CSize(page->GetWidth(), page->GetHeight())))
        return;
    const IndexedModel model = MakeIndexedModel(*this, GetView()->GetPaletteEditor()->GetPaletteOfPage(page));
    RenderImage<Format32>(dib, WindowPlacement(window), x, y, w, h, mainGridShown, pixels, page->GetWidth(), model);
}

void CImageEditor8Bit::GetDisplayColor(CPoint point, uint8_t* bgr) const {
    const uint8_t* image = GetDisplayImage();
    const CRuvo2Palette* palette = GetPalette();
    bgr[0] = bgr[1] = bgr[2] = 0;
    if (!image || !palette || !palette->HasTables()) return;
    const uint8_t index = image[size_t(point.y) * size_t(GetImageSize().cx) + size_t(point.x)];
    if (index < palette->GetColorCount()) std::memcpy(bgr, palette->GetColor(index), 3);
}

// ---- True colour ----

void CImageEditor24Bit::RenderRect(int x, int y, int w, int h, bool mainGridShown) {
    RenderPlain(*this, x, y, w, h, mainGridShown, MakeTrueColorModel(*this));
}

void CImageEditor24Bit::RenderRectComposited(int x, int y, int w, int h, bool mainGridShown) {
    RenderComposited(*this, x, y, w, h, mainGridShown, MakeTrueColorModel(*this));
}

void CImageEditor24Bit::RenderRectOverlays(int x, int y, int w, int h, bool mainGridShown) {
    RenderOverlays(*this, x, y, w, h, mainGridShown, MakeTrueColorModel(*this));
}

void CImageEditor24Bit::RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex, int layerIndex,
                                        bool useDisplayImage, bool mainGridShown) {
    CDibSection& dib = window.GetBackBuffer();
    const CPage* page = nullptr;
    const uint8_t* pixels = nullptr;
    if (dib.GetBits() != 24 || !GetWindowSource(pageIndex, layerIndex, useDisplayImage, page, pixels) ||
        page->GetBytesPerPixel() != 3 || !ClipToImage(x, y, w, h, CSize(page->GetWidth(), page->GetHeight())))
        return;
    RenderImage<Format24>(dib, WindowPlacement(window), x, y, w, h, mainGridShown, pixels, page->GetWidth(),
                          MakeTrueColorModel(*this));
}

void CImageEditor24BitTo32Bit::RenderPageToDib(IImageWindow& window, int x, int y, int w, int h, int pageIndex,
                                               int layerIndex, bool useDisplayImage, bool mainGridShown) {
    CDibSection& dib = window.GetBackBuffer();
    if (dib.GetBits() != 32) {
        CImageEditor24Bit::RenderPageToDib(window, x, y, w, h, pageIndex, layerIndex, useDisplayImage, false);
        return;
    }
    const CPage* page = nullptr;
    const uint8_t* pixels = nullptr;
    if (!GetWindowSource(pageIndex, layerIndex, useDisplayImage, page, pixels) || page->GetBytesPerPixel() != 3 ||
        !ClipToImage(x, y, w, h, CSize(page->GetWidth(), page->GetHeight())))
        return;
    RenderImage<Format32>(dib, WindowPlacement(window), x, y, w, h, mainGridShown, pixels, page->GetWidth(),
                          MakeTrueColorModel(*this));
}

void CImageEditor24Bit::GetDisplayColor(CPoint point, uint8_t* bgr) const {
    const uint8_t* image = GetDisplayImage();
    if (!image) {
        bgr[0] = bgr[1] = bgr[2] = 0;
        return;
    }
    std::memcpy(bgr, image + (size_t(point.y) * size_t(GetImageSize().cx) + size_t(point.x)) * 3, 3);
}
