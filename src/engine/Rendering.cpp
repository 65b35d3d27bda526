// Rendering of image rectangles into the view's screen bitmap and into the
// back buffers of secondary windows, for both engine families and both
// screen depths. The families differ only in where a pixel's colour comes
// from (a ColorModel below); the geometry is ScreenPixels::Render.
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/BlendTables.h"
#include "engine/CGridInfo.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor24BitTo32Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CImageEditor8BitTo32Bit.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/IImageWindow.h"
#include "engine/PixelRuns.h"
#include "engine/RowBands.h"
#include "engine/ScreenPixels.h"
#include "engine/VectorLevel.h"

using namespace ScreenPixels;
using PixelRuns::PaletteLookup;
using PixelRuns::SpreadBgrTo32;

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

// Asks for the lines of the next source row while this one is converted:
// rows of a large page lie pages apart, where the hardware's own prefetch
// stops.
void PrefetchRow(const uint8_t* p, size_t bytes) {
    for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
}

// Whole rows at zoom 1, the path of every scroll and full redraw: tight
// loops per run; the rest goes through the generic geometry.
template <class F, class Model>
bool RenderRunsAtZoomOne(CDibSection& dib, const Placement& at, int x, int y, int w, int h, const uint8_t* image,
                         int width, const Model& model) {
    constexpr bool indexed = Model::kBytes == 1;
    if constexpr (F::kBytes == 4) {
        std::optional<PaletteLookup> lookup;
        if constexpr (indexed) lookup.emplace(model.values);
        RenderRuns<F>(dib, at, x, y, w, h, [&](int Y, int X, int count, uint8_t* d) {
            const uint8_t* s = image + (size_t(Y) * size_t(width) + size_t(X)) * Model::kBytes;
            int i = 0;
            if constexpr (indexed) {
                (*lookup)(s, d, count);
                return;
            } else {
                if (Y + 1 < y + h) PrefetchRow(s + size_t(width) * 3, size_t(count) * 3);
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

// Reduced: the samples of a row gathered, then converted as a run.
template <class F, class Model>
bool RenderSamples(CDibSection& dib, const Placement& at, int x, int y, int w, int h, const uint8_t* image, int width,
                   const Model& model) {
    if constexpr (F::kBytes != 4) {
        return false;
    } else if constexpr (Model::kBytes == 1) {
        const PaletteLookup lookup(model.values);
        RenderReducedRuns<F>(dib, at, x, y, w, h, [&](int Y, int X0, int n, int count, uint8_t* d) {
            const uint8_t* s = image + size_t(Y) * size_t(width) + size_t(X0);
            if (Y + n < y + h) PrefetchRow(s + size_t(n) * size_t(width), size_t(count - 1) * size_t(n) + 1);
            lookup.Samples(s, n, d, count);
        });
        return true;
    } else {
        constexpr int kChunk = 256;
        RenderReducedRuns<F>(dib, at, x, y, w, h, [&](int Y, int X0, int n, int count, uint8_t* d) {
            // Four bytes a sample, the fourth cut off; the row's last sample
            // may end the image, so it takes its three alone.
            const uint8_t* s = image + (size_t(Y) * size_t(width) + size_t(X0)) * 3;
            const size_t step = size_t(n) * 3;
            const size_t below = Y + n < y + h ? size_t(n) * size_t(width) * 3 : 0;
            for (int k0 = 0; k0 < count - 1; k0 += kChunk) {
                const int m = std::min(kChunk, count - 1 - k0);
                const uint8_t* chunk = s + size_t(k0) * step;
                uint8_t* to = d + size_t(k0) * 4;
                if (below) PrefetchRow(chunk + below, size_t(m) * step);
                int k = PixelRuns::GatherPixels(chunk, int(step), m, to);
                for (; k < m; ++k) {
                    uint32_t v;
                    std::memcpy(&v, chunk + size_t(k) * step, 4);
                    v &= 0xFFFFFF;
                    std::memcpy(to + 4 * size_t(k), &v, 4);
                }
            }
            F::Put(d + 4 * size_t(count - 1), F::FromBgr(s + size_t(count - 1) * step));
        });
        return true;
    }
}

// A row of the image for the enlarged geometry: pixel by pixel, or a run at
// once where a run converts faster.
template <class F, class Model>
struct ImageRow {
    const uint8_t* row;
    const Model& model;
    const PaletteLookup* lookup;

    typename F::Pixel operator()(int X) const { return model.template Pixel<F>(row + size_t(X) * Model::kBytes); }
    void Fill(int X0, int count, typename F::Pixel* values) const {
        const uint8_t* s = row + size_t(X0) * Model::kBytes;
        int i = 0;
        if constexpr (Model::kBytes == 1 && F::kBytes == 4) {
            (*lookup)(s, reinterpret_cast<uint8_t*>(values), count);
            return;
        } else if constexpr (Model::kBytes == 3) {
            i = SpreadBgrTo32(s, reinterpret_cast<uint8_t*>(values), count);
        }
        for (; i < count; ++i) values[i] = (*this)(X0 + i);
    }
};

template <class F, class Model>
void RenderImageRows(CDibSection& dib, const Placement& at, int x, int y, int w, int h, bool gaps, const uint8_t* image,
                     int width, const Model& model, const typename F::Pixel* grid) {
    if (at.zoom == 1 && RenderRunsAtZoomOne<F>(dib, at, x, y, w, h, image, width, model)) return;
    if (at.zoom < -1 && RenderSamples<F>(dib, at, x, y, w, h, image, width, model)) return;
    std::optional<PaletteLookup> lookup;
    if constexpr (Model::kBytes == 1 && F::kBytes == 4) lookup.emplace(model.values);
    Render<F>(
        dib, at, x, y, w, h, gaps,
        [&](int Y) {
            return ImageRow<F, Model>{image + size_t(Y) * size_t(width) * Model::kBytes, model,
                                      lookup ? &*lookup : nullptr};
        },
        grid);
}

// The bytes a zoom-1 or reduced render of w x h image pixels writes, about.
size_t ScreenBytes(const CDibSection& dib, int zoom, int w, int h) {
    const int n = zoom < -1 ? -zoom : 1;
    const size_t columns = size_t(std::min(w / n, dib.GetWidth())), rows = size_t(std::min(h / n, dib.GetHeight()));
    return columns * rows * size_t(dib.GetBytesPerPixel());
}

// Whole rows and reductions of a large true-colour rectangle go in bands of
// image rows: three bytes a pixel, they wait on the page's rows coming from
// memory. A reduced view's bands start on sampled rows. Indexed pages read a
// third as much and stay on this thread, whose cache then holds the screen
// for what is drawn over it, but for whole rows whose colours are looked up
// one by one (without byte permutes): those keep one core busy longer than
// a copy of the screen takes. Enlarged cells come from few rows and stay on
// this thread.
template <class F, class Model>
bool RendersInBands(int zoom) {
    if constexpr (Model::kBytes == 1)
        return F::kBytes == 4 && zoom == 1 && VectorLevel::Current() < VectorLevel::kBytePermutes;
    return zoom <= 1;
}

template <class F, class Model>
void RenderImage(CDibSection& dib, const Placement& at, int x, int y, int w, int h, bool gaps, const uint8_t* image,
                 int width, const Model& model, const typename F::Pixel* grid = nullptr) {
    // A small rectangle (a stroke's) stays whole without making a band job.
    const int bands = RendersInBands<F, Model>(at.zoom) ? RowBands::CountFor(ScreenBytes(dib, at.zoom, w, h)) : 1;
    if (bands <= 1) {
        RenderImageRows<F>(dib, at, x, y, w, h, gaps, image, width, model, grid);
        return;
    }
    const int step = at.zoom < -1 ? -at.zoom : 1;
    RowBands::Run((h + step - 1) / step, bands, [&](int first, int last) {
        const int top = y + first * step, bottom = std::min(y + last * step, y + h);
        RenderImageRows<F>(dib, at, x, top, w, bottom - top, gaps, image, width, model, grid);
    });
}

// The main grid's colour when the redraw lets the render paint the grid's
// lines into the whole cells of the rectangle, which are noted as painted.
template <class F>
std::optional<typename F::Pixel> GridInCells(CImageEditor& engine, bool gaps, int x, int y, int w, int h) {
    if (!gaps || !engine.WantsGridInCells() || engine.GetZoom() < 2) return std::nullopt;
    engine.NoteGridInCells(WholeCells(engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h));
    const RGBTRIPLE& c = GetEngineSettings().grids[EngineSettings::kGridSmall].Line.GetColor0();
    return F::FromBgr(c.rgbtBlue, c.rgbtGreen, c.rgbtRed);
}

template <class Model>
void RenderPlain(CImageEditor& engine, int x, int y, int w, int h, bool gaps, const Model& model) {
    const uint8_t* image = engine.GetDisplayImage();
    const CSize size = engine.GetImageSize();
    if (!image || !ClipToImage(x, y, w, h, size)) return;
    ForScreenFormat(engine.GetScreenDib(), [&](auto format) {
        using F = decltype(format);
        const auto grid = GridInCells<F>(engine, gaps, x, y, w, h);
        RenderImage<F>(engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h, gaps, image, size.cx, model,
                       grid ? &*grid : nullptr);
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
        const auto grid = GridInCells<F>(engine, gaps, x, y, w, h);
        Render<F>(
            engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h, gaps,
            [&](int Y) {
                const size_t start = size_t(Y) * size_t(size.cx);
                const uint8_t* row = image + start * Model::kBytes;
                const uint8_t* over = overlay ? overlay + start * 3 : layerPixels + start * Model::kBytes;
                return [row, over, overlay, &model, &blend](int X) {
                    const uint8_t* d = row + size_t(X) * Model::kBytes;
                    if (!model.IsBackColor(d)) return model.template Pixel<F>(d);
                    if (overlay) return F::FromBgr(over + size_t(X) * 3);
                    return blend.template Over<F>(model.Color(d), model.Color(over + size_t(X) * Model::kBytes));
                };
            },
            grid ? &*grid : nullptr);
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
        const auto grid = GridInCells<F>(engine, gaps, x, y, w, h);
        Render<F>(
            engine.GetScreenDib(), ViewPlacement(engine), x, y, w, h, gaps,
            [&](int Y) {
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
            },
            grid ? &*grid : nullptr);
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
