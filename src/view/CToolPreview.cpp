/*
 * Collects the uncommitted pixels a tool has put into layers and swaps them out for the duration
 * of a read. A tool fills a CToolPreview with patches, taking the covered pixels from the engine's
 * backup or from its own saved block. CPreviewAside then stores what each patch shows, writes the
 * covered pixels into the layer, and later writes the shown ones back. SetAside and PutBack calls
 * must pair up, as a depth counter decides which of them act.
 */
#include "view/CToolPreview.h"

#include <cstring>
#include <utility>

#include "core/CLayer.h"
#include "engine/CImageEditor.h"
#include "view/CImageTool.h"

namespace {

size_t RowBytes(const CLayer& layer, const CRect& rect) { return size_t(rect.Width()) * size_t(layer.GetBytesPerPixel()); }

// Layer rows follow each other without padding: at width 100 and 3 bytes per pixel, (5, 2) is at
// byte 615.
size_t Offset(const CLayer& layer, int x, int y) {
    return (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * size_t(layer.GetBytesPerPixel());
}

bool ClipToLayer(const CLayer& layer, CRect& rect) {
    return rect.IntersectRect(rect, CRect(0, 0, layer.GetWidth(), layer.GetHeight()));
}

void Redraw(CImageEditor& engine, const CRect& area, bool present) {
    engine.RedrawImageRect(area.left, area.top, area.Width(), area.Height(), present, true, true, true, true);
}

}  // namespace

// Does no clipping: rect must already lie inside the layer, as the Add methods ensure for patches.
std::vector<uint8_t> CToolPreview::ReadRect(const CLayer& layer, const CRect& rect) {
    const size_t row = RowBytes(layer, rect);
    std::vector<uint8_t> pixels(row * size_t(rect.Height()));
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(&pixels[size_t(y - rect.top) * row], layer.GetPixels() + Offset(layer, rect.left, y), row);
    return pixels;
}

void CToolPreview::WriteRect(CLayer& layer, const CRect& rect, const std::vector<uint8_t>& pixels) {
    const size_t row = RowBytes(layer, rect);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(layer.GetPixels() + Offset(layer, rect.left, y), &pixels[size_t(y - rect.top) * row], row);
}

void CToolPreview::AddFromBackup(CImageEditor& engine, CRect rect) {
    CLayer* layer = engine.GetEditLayer();
    // The backup is read below with offsets computed from the layer, so layer, image and backup
    // must agree in size, and layer and engine in bytes per pixel. Otherwise no patch is added.
    if (!layer || !layer->GetPixels() || !(CSize(layer->GetWidth(), layer->GetHeight()) == engine.GetImageSize()) ||
        layer->GetBytesPerPixel() != engine.GetBytesPerPixel() || !ClipToLayer(*layer, rect))
        return;
    const uint8_t* backup = engine.GetBackupBuffer();
    if (!backup || !(engine.GetBackupSize() == engine.GetImageSize())) return;
    Patch patch{layer, rect, {}};
    const size_t row = RowBytes(*layer, rect);
    patch.beneath.resize(row * size_t(rect.Height()));
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(&patch.beneath[size_t(y - rect.top) * row], backup + Offset(*layer, rect.left, y), row);
    m_patches.push_back(std::move(patch));
}

void CToolPreview::AddSaved(CLayer& layer, CRect rect, const std::vector<uint8_t>& saved, const CRect& savedRect) {
    const size_t bpp = size_t(layer.GetBytesPerPixel());
    if (!layer.GetPixels() || !ClipToLayer(layer, rect) || !rect.IntersectRect(rect, savedRect) ||
        saved.size() < size_t(savedRect.Width()) * size_t(savedRect.Height()) * bpp)
        return;
    Patch patch{&layer, rect, {}};
    const size_t row = RowBytes(layer, rect);
    patch.beneath.resize(row * size_t(rect.Height()));
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Rows of saved are as wide as savedRect, not as the clipped rect. With savedRect at (10,
        // 20) and 30 wide, a rect starting at (12, 21) begins at pixel 1 * 30 + 2 = 32.
        const size_t from = (size_t(y - savedRect.top) * size_t(savedRect.Width()) + size_t(rect.left - savedRect.left)) * bpp;
        std::memcpy(&patch.beneath[size_t(y - rect.top) * row], &saved[from], row);
    }
    m_patches.push_back(std::move(patch));
}

void CPreviewAside::SetAside(CImageEditor* engine, CImageTool* tool) {
    // Nested calls only count; the engine and tool of the outermost call stay in force.
    if (m_depth++ > 0) return;
    m_engine = engine;
    m_tool = tool;
    m_stashes.clear();
    if (engine && tool) TakeOut(*engine, *tool);
}

void CPreviewAside::TakeOut(CImageEditor& engine, CImageTool& tool) {
    CToolPreview preview;
    tool.CollectPreview(preview);
    CRect area;
    for (CToolPreview::Patch& patch : preview.GetPatches()) {
        // Must be read before the next line overwrites these pixels, or there would be nothing to
        // put back.
        std::vector<uint8_t> shown = CToolPreview::ReadRect(*patch.layer, patch.rect);
        CToolPreview::WriteRect(*patch.layer, patch.rect, patch.beneath);
        area.UnionRect(area, patch.rect);
        m_stashes.push_back({std::move(patch), std::move(shown)});
    }
    // The composites follow the layers, so a reader of the page sees it too.
    if (!area.IsRectEmpty()) Redraw(engine, area, false);
}

void CPreviewAside::PutBack(CImageEditor* engine, CImageTool* tool) {
    if (m_depth == 0 || --m_depth > 0) return;
    // Emptying the member first clears the state on every path. If the engine or tool is no longer
    // the one set aside, the stored pixels are dropped and no layer is touched.
    std::vector<Stash> stashes = std::exchange(m_stashes, {});
    if (stashes.empty() || !engine || engine != m_engine || !tool || tool != m_tool) return;
    CRect area;
    for (const Stash& stash : stashes) {
        CToolPreview::WriteRect(*stash.patch.layer, stash.patch.rect, stash.shown);
        area.UnionRect(area, stash.patch.rect);
    }
    Redraw(*engine, area, true);
}
