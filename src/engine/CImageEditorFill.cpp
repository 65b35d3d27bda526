// The flood fill with its styles, clippings, textures and gradations, the
// region scan, the judge image, shapes drawn with a pen and the anti-aliased
// line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/BufferFunctions.h"
#include "core/CPage.h"
#include "core/CShape.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IGradationRenderer.h"
#include "engine/IImageEditorHost.h"

namespace {

// A run of a row whose neighbour row y + dy is still to be explored.
struct Span {
    // The run x1 to x2 is inclusive at both ends, and dy is 1 or -1.
    int y, x1, x2, dy;
};

// Span-by-span seed fill: each accepted cell is marked once, and the stack
// holds runs, not cells, so it stays small for solid regions and grows only
// with the region's ragged edges.
template <int Bpp, bool WithSelection>
void ScanRegion(CPoint point, uint8_t* mask, const CRect& clip, const uint8_t* judge, int imageWidth,
                const CImageSelection* selection, CRect& bounds) {
    uint8_t seed[3] = {};
    // Only Bpp bytes are copied, so for an indexed image the seed is the index alone.
    std::memcpy(seed, judge + (size_t(point.y) * size_t(imageWidth) + size_t(point.x)) * Bpp, Bpp);
    const size_t clipWidth = size_t(clip.Width());
    const CRect selRect = selection ? selection->GetRect() : CRect();
    const uint8_t* selMask = selection ? selection->GetMask() : nullptr;
    const size_t selWidth = size_t(selRect.Width());

    // Three origins meet here: the mask starts at the clip rectangle, the judge image at the image
    // corner and the selection mask at its own rectangle. The clip bounds are left to the callers,
    // who must not pass a cell outside them.
    auto accept = [&](int x, int y) {
        // A marked cell is refused, which is what ends the scan. The mask must therefore arrive
        // zeroed, as any other cell set in it would act as a wall.
        if (mask[size_t(y - clip.top) * clipWidth + size_t(x - clip.left)]) return false;
        const uint8_t* p = judge + (size_t(y) * size_t(imageWidth) + size_t(x)) * Bpp;
        if (p[0] != seed[0]) return false;
        if constexpr (Bpp == 3) {
            if (p[1] != seed[1] || p[2] != seed[2]) return false;
        }
        if constexpr (WithSelection) {
            // The rectangle is tested first because the selection mask has no cells outside it.
            if (!selRect.PtInRect(CPoint(x, y))) return false;
            if (!selMask[size_t(y - selRect.top) * selWidth + size_t(x - selRect.left)]) return false;
        }
        return true;
    };
    int left = point.x, right = point.x, top = point.y, bottom = point.y;
    // Both ends are inclusive. The bounds grow with each marked run and start at the seed alone.
    auto mark = [&](int from, int to, int y) {
        std::memset(mask + size_t(y - clip.top) * clipWidth + size_t(from - clip.left), 1, size_t(to - from + 1));
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };

    // The two seed runs below explore the rows around the seed; they hold
    // only once the seed itself belongs.
    if (!accept(point.x, point.y)) {
        // The mask stays empty although the bounds name one pixel, so a non-empty rectangle does
        // not prove that anything was found.
        bounds = CRect(point, CSize(1, 1));
        return;
    }
    const int minX = clip.left, maxX = clip.right - 1, minY = clip.top, maxY = clip.bottom - 1;
    std::vector<Span> stack;
    auto push = [&](int y, int x1, int x2, int dy) {
        if (y + dy >= minY && y + dy <= maxY) stack.push_back({y, x1, x2, dy});
    };
    // The first run sends the scan to the row below the seed. The second pretends to come from
    // that row and so explores the seed's own row, seed included; it is popped first.
    push(point.y, point.x, point.x, 1);
    push(point.y + 1, point.x, point.x, -1);
    while (!stack.empty()) {
        const Span s = stack.back();
        stack.pop_back();
        const int y = s.y + s.dy;
        int x = s.x1;
        while (x >= minX && accept(x, y)) --x;
        int l = s.x1;
        bool inRun = x < s.x1;
        if (inRun) {
            mark(x + 1, s.x1, y);
            l = x + 1;
            // The part that sticks out to the left lies beside the parent run, so the row the scan
            // came from may continue there too. With a parent of 5 to 8 and a new run of 3 to 10,
            // this queues 3 to 4 backward.
            if (l < s.x1) push(y, l, s.x1 - 1, -s.dy);
            x = s.x1 + 1;
        }
        do {
            if (inRun) {
                const int start = x;
                while (x <= maxX && accept(x, y)) ++x;
                if (x > start) mark(start, x - 1, y);
                // The whole run, including what was found to the left, goes on in the same
                // direction: 3 to 10 in the example above.
                push(y, l, x - 1, s.dy);
                // The overhang on the right goes backward in the same way, here 9 to 10. A run
                // that ends at s.x2 or before has none.
                if (x > s.x2 + 1) push(y, s.x2 + 1, x - 1, -s.dy);
            }
            inRun = true;
            // Cell x was refused, so the search starts one further on. It looks only beneath the
            // parent run, where a new run would be connected to the region.
            for (++x; x <= s.x2 && !accept(x, y); ++x) {}
            l = x;
        } while (x <= s.x2);
    }
    // The right and bottom edges are exclusive, unlike the inclusive ends kept during the scan.
    bounds = CRect(left, top, right + 1, bottom + 1);
}

template <int Bpp>
void ScanFamily(const CImageEditor& engine, CPoint point, uint8_t* mask, const CRect& clip, const uint8_t* judge,
                CRect& bounds, bool honourSelection) {
    // Set before the checks, so the caller gets a usable rectangle even when nothing is scanned.
    bounds = CRect(point, CSize(1, 1));
    CRect inside = clip;
    // The scan indexes the judge image without checks. A clip rectangle that would have to be cut
    // to fit the image is refused outright, because the caller's mask is laid out for the uncut
    // one.
    if (!mask || !judge || !engine.ClipRectToImage(inside) || inside != clip || !clip.PtInRect(point)) return;
    const CImageSelection* selection = engine.GetEditSelection();
    // A selection without a mask is dropped here, as the selecting variant of ScanRegion reads the
    // mask unconditionally.
    if (!honourSelection || !selection || !selection->HasMask()) selection = nullptr;
    const int width = engine.GetImageSize().cx;
    if (selection)
        ScanRegion<Bpp, true>(point, mask, clip, judge, width, selection, bounds);
    else
        ScanRegion<Bpp, false>(point, mask, clip, judge, width, nullptr, bounds);
}

}  // namespace

// The pixel size is fixed at compile time, so the test for each cell has no branch on the depth.
template <class T>
void CImageEditorDepth<T>::ScanFillRegion(CPoint point, uint8_t* mask, const CRect& clip, const uint8_t* judge,
                                          CRect& bounds, bool honourSelection) {
    ScanFamily<T::kBytes>(*this, point, mask, clip, judge, bounds, honourSelection);
}
// The template's body is visible in this file only, so each pixel type needs its own explicit
// instantiation for callers elsewhere to link.
template void CImageEditorDepth<IndexedPixels>::ScanFillRegion(CPoint, uint8_t*, const CRect&, const uint8_t*, CRect&,
                                                               bool);
template void CImageEditorDepth<TrueColorPixels>::ScanFillRegion(CPoint, uint8_t*, const CRect&, const uint8_t*, CRect&,
                                                                 bool);

// The result is borrowed: it points either at one of the editor's images or into copy, so copy
// must live and stay unchanged as long as the image is read. False means that the chosen image
// does not exist.
bool CImageEditor::GetJudgeImage(const uint8_t*& image, std::vector<uint8_t>& copy) {
    image = nullptr;
    copy.clear();
    switch (GetEngineSettings().judgeLayer) {
    case 1: image = m_displayImage; break;
    case 2:
        if (!m_belowComposite) {
            image = m_displayImage;
        } else if (m_editLayer && m_editLayer->GetCompositedMark()) {
            if (!m_aboveComposite) {
                image = m_editPixels;
            } else {
                const int w = m_imageSize.cx, h = m_imageSize.cy;
                // The layers above are laid over a copy because the edit pixels themselves must
                // not change just to be judged.
                copy.assign(m_editPixels, m_editPixels + size_t(w) * size_t(h) * size_t(GetBytesPerPixel()));
                const int bpp = GetBytesPerPixel();
                CopyPixelsKeyed(PixelView::Packed(copy.data(), w, h, bpp),
                                ConstPixelView::Packed(m_aboveComposite, w, h, bpp), {}, {CRect(0, 0, w, h), {}, {}},
                                GetPixelKey(nullptr));
                image = copy.data();
            }
        } else {
            // With the edit layer not composited, only what lies above remains. That pointer may
            // be null, and the function then returns false.
            image = m_aboveComposite;
        }
        break;
    default: image = m_editPixels; break;
    }
    return image != nullptr;
}

namespace {
// The region's mask is written through the texture: its view's display image
// in this engine's format, laid as tiles from the image origin.
bool PutTexture(CImageEditor& engine, CImageEditor& texture, const uint8_t* mask, const CRect& clip, CRect region,
                uint8_t flags) {
    const uint8_t* image = texture.GetDisplayImage();
    if (!image) return false;
    CDibSection own, stored;
    // The texture may belong to an engine of another depth. Its own engine turns it into a DIB,
    // and the target engine then stores that in its own format.
    texture.BufferToDib(own, image, texture.GetImageSize(), nullptr, nullptr);
    if (!own.IsCreated()) return false;
    engine.StoreDib(stored, own, CPoint(), nullptr);
    // The tiles are sized with this engine's bytes per pixel, so an image stored at any other
    // depth has to stop here.
    if (!stored.IsCreated() || stored.GetBytesPerPixel() != engine.GetBytesPerPixel()) return false;
    std::vector<uint8_t> tiles(size_t(region.Width()) * size_t(region.Height()) * size_t(engine.GetBytesPerPixel()));
    engine.TileDibIntoBuffer(tiles.data(), region, stored);
    // The tiles cover just the region, while the mask is still laid out over the whole clip
    // rectangle, so both rectangles are passed. The region is this function's own copy, and the
    // caller's is not affected.
    engine.PutPixels(engine.GetEditPixels(), region, tiles.data(), region.Width(), CPoint(), mask, clip,
                     uint16_t(flags | 0x4E), nullptr);
    return true;
}

// False when the gradation drew nothing into this document.
bool PutGradation(CImageEditor& engine, IImageEditorHost& host, IGradationRenderer& renderer, const uint8_t* mask,
                  const CRect& clip, CRect region, uint8_t flags) {
    // A relative gradation spans the region; any other spans the image and is cut out. For a
    // region from (30, 20) to (80, 60) in a 200 x 100 image, the first is drawn 50 x 40 and read
    // from (0, 0), the second 200 x 100 and read from (30, 20).
    const bool relative = renderer.IsRelative();
    CDibSection drawn;
    if (!renderer.Render(host, drawn, relative ? region.Size() : engine.GetImageSize(),
                         relative ? CPoint() : region.TopLeft()) ||
        !drawn.IsCreated())
        return false;
    const int bits = drawn.GetBits();
    if (bits != 8 && bits != 24) return false;
    // Indices mean nothing to a true-colour engine, while 24-bit output can be stored by either.
    if (bits == 8 && engine.GetBytesPerPixel() != 1) return false;
    const CPoint at = relative ? CPoint() : region.TopLeft();
    // The renderer decides the size of what it returns, so it is checked before CopyBlock reads
    // the region out of it.
    if (at.x + region.Width() > drawn.GetWidth() || at.y + region.Height() > drawn.GetHeight()) return false;
    CDibSection part;
    if (!part.CreateEx(region.Width(), region.Height(), bits)) return false;
    const int bpp = bits / 8;
    // Row 0 is the top row and lies last in memory, so negative strides lead downward. Widths and
    // x offsets are in bytes, rows are not.
    CopyBlock(part.GetRow(0), -part.GetStride(), 0, 0, region.Width() * bpp, region.Height(), drawn.GetRow(0),
              -drawn.GetStride(), at.x * bpp, at.y);
    CDibSection stored;
    const CDibSection* put = &part;
    // Only true colour goes through StoreDib, which gets the region's corner as its position in
    // the image. 8-bit output is taken as indices and written as it is.
    if (bits == 24) {
        engine.StoreDib(stored, part, region.TopLeft(), nullptr);
        if (!stored.IsCreated() || stored.GetBytesPerPixel() != engine.GetBytesPerPixel()) return false;
        put = &stored;
    }
    engine.PutPixels(engine.GetEditPixels(), region, put->GetRow(0), -put->GetRowWidth(), CPoint(), mask, clip,
                     uint16_t(flags | 0x4E), nullptr);
    return true;
}
}  // namespace

void CImageEditor::FloodFill(CPoint point, uint8_t flags, CRect& changed, bool swap) {
    const EngineSettings& s = GetEngineSettings();
    // Every return before the last line leaves changed as it came in, so it grows only after a
    // fill was put down.
    CRect clip = GetFillClipRect(point);
    // The row or column styles keep to the clip rectangle's part of it.
    if (s.fillStyle == 3) {
        // A clip one row high confines the scan to that row. Taking max and min with the old edges
        // means a point outside the clip cannot widen it; the check below then rejects it.
        clip.top = std::max(clip.top, point.y);
        clip.bottom = std::min(clip.bottom, point.y + 1);
    } else if (s.fillStyle == 4) {
        clip.left = std::max(clip.left, point.x);
        clip.right = std::min(clip.right, point.x + 1);
    }
    if (clip.IsRectEmpty() || !clip.PtInRect(point)) return;
    const uint8_t* judge = nullptr;
    std::vector<uint8_t> judgeCopy;
    if (!GetJudgeImage(judge, judgeCopy)) return;

    // One byte for each cell of the clip rectangle, zeroed as ScanRegion needs it. It keeps this
    // layout through the outline and drawing steps.
    std::vector<uint8_t> mask(size_t(clip.Width()) * size_t(clip.Height()), 0);
    CRect region;
    ScanFillRegion(point, mask.data(), clip, judge, region, true);
    // Frees the copy before the drawing steps allocate their own images. From here on judge may
    // dangle and must not be read.
    judgeCopy = std::vector<uint8_t>();
    if (s.fillStyle == 1) {
        // The outline lies within the filled region, so the region's rectangle still covers it.
        KeepMaskOutline(mask.data(), clip);
    } else if (s.fillStyle == 2) {
        // The outer outline lies one pixel outside the region, so the rectangle has to grow with
        // it or the ring would be cut off.
        GetMaskOuterOutline(mask.data(), clip);
        // The ring never leaves the mask, which covers the clip rectangle.
        region.InflateRect(1, 1);
        region.IntersectRect(region, clip);
    }

    // A texture takes precedence over a gradation, and the plain colour is what remains, also when
    // a gradation is set but no renderer is available.
    if (CImageEditor* texture = m_view->GetFillTexture()) {
        if (!PutTexture(*this, *texture, mask.data(), clip, region, flags)) return;
    } else if (IGradationRenderer* renderer = s.gradationKind != 0 ? m_view->GetGradationRenderer() : nullptr) {
        if (!PutGradation(*this, *m_view, *renderer, mask.data(), clip, region, flags)) return;
    } else {
        PutBuffer(mask.data(), clip, flags, &region, swap ? 1 : 0);
    }
    changed.UnionRect(changed, region);
}

void CImageEditor::DrawShapeWithPen(CShape& shape, CShapePen& pen, int x1, int y1, int x2, int y2, bool redraw,
                                    CRect* changed) {
    CRect rect;
    // The shape draws first and reports what it touched. The rectangle is clipped afterwards and
    // serves only the change report and the redraw.
    shape.Draw(pen, x1, y1, x2, y2, &rect);
    if (!ClipRectToDrawArea(rect)) return;
    if (changed) changed->UnionRect(*changed, rect);
    if (redraw) RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, false, false, false);
}

void CImageEditor::BlendLinePixel(CDibSection& dib, double coverage, int x, int y, const CRect& rect, uint8_t* lineMask,
                                  bool swap) {
    // Zero coverage must leave before the mask is set, or an untouched neighbour would be written
    // back to the layer. The rectangle test lets the caller ask for pixels beyond the clipped
    // area.
    if (!rect.PtInRect(CPoint(x, y)) || coverage == 0.0 || dib.GetBits() != 24) return;
    uint8_t pen[3];
    if (swap)
        m_view->GetPaletteEditor()->GetBackColor(pen);
    else
        m_view->GetPaletteEditor()->GetDrawColor(pen);
    uint8_t* p = dib.GetRow(y - rect.top) + size_t(x - rect.left) * 3;
    // The result is truncated: 100 toward a pen of 200 at coverage 0.25 gives 125.
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(double(p[c]) * (1.0 - coverage) + double(pen[c]) * coverage);
    lineMask[size_t(y - rect.top) * size_t(rect.Width()) + size_t(x - rect.left)] = 1;
}

void CImageEditor::DrawAntialiasedLine(int x1, int y1, int x2, int y2, bool swap) {
    // The right and bottom edges are exclusive, hence the added 1; it also gives a horizontal or
    // vertical line a rectangle that is not empty.
    CRect rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    if (!ClipRectToDrawArea(rect)) return;
    // This chooses only what the line is blended against. The result goes to the edit pixels in
    // either case.
    const uint8_t* base =
        GetEngineSettings().antialiasWithVisibleLayers && m_displayImage ? m_displayImage : m_editPixels;
    CDibSection24Bit dib;
    BufferToDib24(dib, base, m_imageSize, &rect, nullptr);
    if (!dib.IsCreated()) return;
    std::vector<uint8_t> lineMask(size_t(rect.Width()) * size_t(rect.Height()), 0);
    auto blend = [&](int x, int y, double coverage) {
        BlendLinePixel(dib, coverage, x, y, rect, lineMask.data(), swap);
    };

    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    // Floor, not truncation: a line reaching left of or above the image keeps
    // its coverages at the edge.
    if (dx == 0 && dy == 0) {
        // A single point is handled apart, since the loops below would divide 0 by 0.
        blend(x1, y1, 1.0);
    } else if (dx < dy) {
        // The loop follows the longer axis, so each row gets the line once and no gap appears.
        // Exact diagonals go to the other branch.
        for (int i = 0; i <= dy; ++i) {
            const double q = double(i) / double(dy);
            const double t = (1.0 - q) * double(x1) + q * double(x2);
            // At t = -0.25 floor gives column -1 with f = 0.75, so column 0 rightly receives 0.75.
            const double u = std::floor(t), f = t - u;
            blend(int(u), y1 + i * sy, 1.0 - f);
            blend(int(u) + 1, y1 + i * sy, f);
        }
    } else {
        for (int i = 0; i <= dx; ++i) {
            const double q = double(i) / double(dx);
            const double t = (1.0 - q) * double(y1) + q * double(y2);
            // The pixel's weight is shared between two rows. From (0, 0) to (4, 2), x = 1 gives t
            // = 0.5 and half coverage to rows 0 and 1; x = 2 gives t = 1, so row 1 takes all and
            // row 2 is skipped.
            const double u = std::floor(t), f = t - u;
            blend(x1 + i * sx, int(u), 1.0 - f);
            blend(x1 + i * sx, int(u) + 1, f);
        }
    }

    CDibSection stored;
    StoreDib(stored, dib, rect.TopLeft(), nullptr);
    // PutPixels reads the stored image as a rectangle of this size and depth, so any mismatch ends
    // the drawing with the layer unchanged.
    if (!stored.IsCreated() || stored.GetBytesPerPixel() != GetBytesPerPixel() || stored.GetWidth() != rect.Width() ||
        stored.GetHeight() != rect.Height())
        return;
    CRect destination = rect;
    // The line mask lets only blended pixels through. The rest of the rectangle holds the base
    // image, which may show other layers and must not be copied into this one.
    PutPixels(m_editPixels, destination, stored.GetRow(0), -stored.GetRowWidth(), CPoint(), lineMask.data(), rect,
              0x0041, nullptr);
}
