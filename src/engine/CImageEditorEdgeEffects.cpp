// The effects around a layer's selection: edges outside and inside it, the
// drop shadow and the cut-out. The base bodies blend in a true-colour work
// image of the affected rectangle; the indexed engine writes indices directly
// where the effect is opaque and hard-edged.
#include <algorithm>
#include <cstring>

#include "core/CLayer.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/EffectPixels.h"
#include "engine/WorkImage.h"
#include "platform/CWaitProgressBar.h"

namespace {
// A layer's selection as the effects read it; the rectangle may reach
// outside the layer.
class SelectionView {
public:
    explicit SelectionView(const CLayer& layer)
        : m_rect(layer.GetSelection().GetRect()), m_mask(layer.GetSelection().GetMask()) {}

    bool Selected(int x, int y) const {
        return m_mask && m_rect.PtInRect(CPoint(x, y)) &&
               m_mask[size_t(y - m_rect.top) * size_t(m_rect.Width()) + size_t(x - m_rect.left)] != 0;
    }
    // A selected pixel on the rectangle's edge or beside an unselected one.
    bool Border(int x, int y) const {
        return x == m_rect.left || x == m_rect.right - 1 || y == m_rect.top || y == m_rect.bottom - 1 ||
               !Selected(x - 1, y) || !Selected(x + 1, y) || !Selected(x, y - 1) || !Selected(x, y + 1);
    }
    // The border pixel one step outward: left, right, up, else down.
    CPoint Outward(int x, int y) const {
        if (x == m_rect.left || !Selected(x - 1, y)) return {x - 1, y};
        if (x == m_rect.right - 1 || !Selected(x + 1, y)) return {x + 1, y};
        if (y == m_rect.top || !Selected(x, y - 1)) return {x, y - 1};
        return {x, y + 1};
    }
    const CRect& Rect() const { return m_rect; }
    bool HasMask() const { return m_mask != nullptr; }

private:
    CRect m_rect;
    const uint8_t* m_mask;
};

CRect LayerRect(const CLayer& layer) { return CRect(0, 0, layer.GetWidth(), layer.GetHeight()); }

// The selection rectangle clipped to the layer; false when nothing is left
// (or the layer has no selection or pixels).
bool ClipSelection(const CLayer& layer, const SelectionView& selection, CRect& clipped) {
    if (!selection.HasMask() || !layer.HasPixels()) return false;
    return clipped.IntersectRect(selection.Rect(), LayerRect(layer));
}

// Visits the pixels of a rectangle row by row, one progress step a row.
template <class Visit>
void ForEachPixel(const CRect& rect, Visit visit, CWaitProgressBar* progress) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) visit(x, y);
        if (progress) progress->Step();
    }
}

// The true-colour work image of a rectangle of the layer: pixels are blended
// or set there at most once each, then the marked ones go back into the layer.
class WorkPass {
public:
    WorkPass(CImageEditor& engine, CLayer& layer, const CRect& rect)
        : m_engine(engine), m_layer(layer), m_rect(rect), m_changed(size_t(rect.Width()) * size_t(rect.Height()), 0) {
        MakeWorkImage(engine, m_work, layer.GetPixels(), CSize(layer.GetWidth(), layer.GetHeight()), &rect, nullptr);
    }
    bool IsReady() const { return m_work.IsCreated(); }
    bool IsMarked(int x, int y) const { return m_changed[Index(x, y)] != 0; }
    void Blend(int x, int y, uint32_t colour, float f) {
        BlendPixelToward(Pixel(x, y), colour, f);
        m_changed[Index(x, y)] = 1;
    }
    void Set(int x, int y, uint32_t colour) {
        uint8_t* p = Pixel(x, y);
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(colour >> (8 * c));
        m_changed[Index(x, y)] = 1;
    }
    void Finish() {
        PutWorkImage(m_engine, m_work, m_rect.TopLeft(), nullptr, m_layer.GetPixels(), m_layer.GetWidth(),
                     m_rect.TopLeft(), m_changed.data());
    }

private:
    size_t Index(int x, int y) const {
        return size_t(y - m_rect.top) * size_t(m_rect.Width()) + size_t(x - m_rect.left);
    }
    uint8_t* Pixel(int x, int y) { return m_work.GetRow(y - m_rect.top) + ptrdiff_t(x - m_rect.left) * 3; }

    CImageEditor& m_engine;
    CLayer& m_layer;
    CRect m_rect;
    CDibSection24Bit m_work;
    std::vector<uint8_t> m_changed;
};

// Lays the pen around every border pixel of the clipped selection (inside:
// centred one step outward) and paints its cells within area that are
// unselected (outside) or selected (inside).
template <class Paint>
void LayEdge(const SelectionView& selection, const CRect& clipped, const CRect& area, const EdgePen& pen, bool inside,
             Paint paint, CWaitProgressBar* progress) {
    ForEachPixel(
        clipped,
        [&](int x, int y) {
            if (!selection.Selected(x, y) || !selection.Border(x, y)) return;
            const CPoint centre = inside ? selection.Outward(x, y) : CPoint(x, y);
            for (int row = 0; row < pen.side; ++row)
                for (int column = 0; column < pen.side; ++column) {
                    const CPoint p(centre.x + column - pen.radius, centre.y + row - pen.radius);
                    if (pen.Covers(column, row) && area.PtInRect(p) && selection.Selected(p.x, p.y) == inside)
                        paint(p.x, p.y);
                }
        },
        progress);
}

// The rectangle an edge can reach: the selection grown by the width, in the layer.
CRect EdgeArea(const CLayer& layer, const SelectionView& selection, int width) {
    CRect area = selection.Rect();
    const int grow = std::clamp(width, 0, 255);
    area.InflateRect(grow, grow);
    area.IntersectRect(area, LayerRect(layer));
    return area;
}

void BlendEdge(CImageEditor& engine, CLayer& layer, uint32_t color, int width, int shape, int opacity,
               CWaitProgressBar* progress, bool inside) {
    const SelectionView selection(layer);
    CRect clipped;
    if (!ClipSelection(layer, selection, clipped)) return;
    const CRect area = EdgeArea(layer, selection, width);
    WorkPass pass(engine, layer, area);
    if (!pass.IsReady()) return;
    const float f = OpacityFraction(opacity);
    LayEdge(
        selection, clipped, area, EdgePen(width, shape), inside,
        [&](int x, int y) {
            if (!pass.IsMarked(x, y)) pass.Blend(x, y, color, f);
        },
        progress);
    pass.Finish();
}

// Blurred shadows and cut-outs read the coverage map the command made.
bool UsesMap(int blur, const uint8_t* map) { return blur > 1 && map != nullptr; }

uint8_t MapValue(const uint8_t* map, const CRect& mapRect, int x, int y) {
    if (!mapRect.PtInRect(CPoint(x, y))) return 0;
    return map[size_t(y - mapRect.top) * size_t(mapRect.Width()) + size_t(x - mapRect.left)];
}
}  // namespace

void CImageEditor::EdgeOutside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                               CWaitProgressBar* progress) {
    BlendEdge(*this, layer, color, width, shape, opacity, progress, false);
}

void CImageEditor::EdgeInside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                              CWaitProgressBar* progress) {
    BlendEdge(*this, layer, color, width, shape, opacity, progress, true);
}

void CImageEditor::Shadow(CLayer& layer, uint32_t color, int blur, int opacity, int offsetX, int offsetY,
                          const uint8_t* map, const CRect& mapRect, CWaitProgressBar* progress) {
    const SelectionView selection(layer);
    const float f = OpacityFraction(opacity);
    CRect clipped;
    if (!UsesMap(blur, map)) {
        if (!ClipSelection(layer, selection, clipped)) return;
        CRect rect = selection.Rect();
        rect.OffsetRect(offsetX, offsetY);
        if (!rect.IntersectRect(rect, LayerRect(layer))) return;
        WorkPass pass(*this, layer, rect);
        if (!pass.IsReady()) return;
        ForEachPixel(
            rect,
            [&](int x, int y) {
                if (!selection.Selected(x, y) && selection.Selected(x - offsetX, y - offsetY))
                    pass.Blend(x, y, color, f);
            },
            progress);
        pass.Finish();
        return;
    }
    if (!selection.HasMask() || !layer.HasPixels() || !clipped.IntersectRect(mapRect, LayerRect(layer))) return;
    WorkPass pass(*this, layer, clipped);
    if (!pass.IsReady()) return;
    ForEachPixel(
        clipped,
        [&](int x, int y) {
            const uint8_t v = MapValue(map, mapRect, x, y);
            if (v != 0 && !selection.Selected(x, y)) pass.Blend(x, y, color, float(v) / 255.0f * f);
        },
        progress);
    pass.Finish();
}

void CImageEditor::Cutout(CLayer& layer, uint32_t shadowColor, uint32_t fillColor, bool fill, int blur, int opacity,
                          int offsetX, int offsetY, const uint8_t* map, const CRect& mapRect,
                          CWaitProgressBar* progress) {
    const SelectionView selection(layer);
    CRect clipped;
    if (!ClipSelection(layer, selection, clipped)) return;
    WorkPass pass(*this, layer, clipped);
    if (!pass.IsReady()) return;
    const float f = OpacityFraction(opacity);
    const bool useMap = UsesMap(blur, map);
    ForEachPixel(
        clipped,
        [&](int x, int y) {
            if (!selection.Selected(x, y)) return;
            if (fill) pass.Set(x, y, fillColor);
            const int v =
                useMap ? MapValue(map, mapRect, x, y) : (selection.Selected(x - offsetX, y - offsetY) ? 255 : 0);
            // The shadow goes over the fill.
            if (v < 255) pass.Blend(x, y, shadowColor, float(255 - v) / 255.0f * f);
        },
        progress);
    pass.Finish();
}

void CImageEditor8Bit::EdgeOutside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                                   CWaitProgressBar* progress) {
    if (opacity < 100) return CImageEditor::EdgeOutside(layer, color, width, shape, opacity, progress);
    const SelectionView selection(layer);
    CRect clipped;
    if (!ClipSelection(layer, selection, clipped)) return;
    uint8_t* pixels = layer.GetPixels();
    const int w = layer.GetWidth();
    LayEdge(
        selection, clipped, EdgeArea(layer, selection, width), EdgePen(width, shape), false,
        [&](int x, int y) { pixels[size_t(y) * size_t(w) + size_t(x)] = uint8_t(color >> 24); }, progress);
}

void CImageEditor8Bit::EdgeInside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                                  CWaitProgressBar* progress) {
    if (opacity < 100) return CImageEditor::EdgeInside(layer, color, width, shape, opacity, progress);
    const SelectionView selection(layer);
    CRect clipped;
    if (!ClipSelection(layer, selection, clipped)) return;
    uint8_t* pixels = layer.GetPixels();
    const int w = layer.GetWidth();
    LayEdge(
        selection, clipped, EdgeArea(layer, selection, width), EdgePen(width, shape), true,
        [&](int x, int y) { pixels[size_t(y) * size_t(w) + size_t(x)] = uint8_t(color >> 24); }, progress);
}

void CImageEditor8Bit::Shadow(CLayer& layer, uint32_t color, int blur, int opacity, int offsetX, int offsetY,
                              const uint8_t* map, const CRect& mapRect, CWaitProgressBar* progress) {
    if (UsesMap(blur, map) || opacity < 100)
        return CImageEditor::Shadow(layer, color, blur, opacity, offsetX, offsetY, map, mapRect, progress);
    const SelectionView selection(layer);
    CRect clipped;
    if (!ClipSelection(layer, selection, clipped)) return;
    uint8_t* pixels = layer.GetPixels();
    const CRect bounds = LayerRect(layer);
    ForEachPixel(
        selection.Rect(),
        [&](int x, int y) {
            const CPoint to(x + offsetX, y + offsetY);
            if (selection.Selected(x, y) && bounds.PtInRect(to) && !selection.Selected(to.x, to.y))
                pixels[size_t(to.y) * size_t(bounds.right) + size_t(to.x)] = uint8_t(color >> 24);
        },
        progress);
}

void CImageEditor8Bit::Cutout(CLayer& layer, uint32_t shadowColor, uint32_t fillColor, bool fill, int blur, int opacity,
                              int offsetX, int offsetY, const uint8_t* map, const CRect& mapRect,
                              CWaitProgressBar* progress) {
    const SelectionView selection(layer);
    CRect clipped;
    if (!ClipSelection(layer, selection, clipped)) return;
    uint8_t* pixels = layer.GetPixels();
    const int w = layer.GetWidth();
    auto at = [&](int x, int y) -> uint8_t& { return pixels[size_t(y) * size_t(w) + size_t(x)]; };
    if (fill)
        ForEachPixel(
            clipped,
            [&](int x, int y) {
                if (selection.Selected(x, y)) at(x, y) = uint8_t(fillColor >> 24);
            },
            nullptr);
    if (UsesMap(blur, map) || opacity < 100)
        return CImageEditor::Cutout(layer, shadowColor, fillColor, false, blur, opacity, offsetX, offsetY, map, mapRect,
                                    progress);
    ForEachPixel(
        clipped,
        [&](int x, int y) {
            if (selection.Selected(x, y) && !selection.Selected(x - offsetX, y - offsetY))
                at(x, y) = uint8_t(shadowColor >> 24);
        },
        progress);
}
