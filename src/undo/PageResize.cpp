/*
 * Swaps a layer's pixel buffer for one of another size and back again. The resize splits the old
 * pixels: the kept part lives on in the layer, the rest goes compressed into the block. The
 * restore therefore needs both, with the same KeptPart.
 */
#include "undo/PageResize.h"

#include <cstring>

#include "core/CLayer.h"
#include "engine/PixelCopy.h"

namespace {

std::vector<uint8_t> CopyOf(const CLayer& layer) {
    return {layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()};
}

}  // namespace

bool ResizeLayerKeeping(CLayer& layer, CSize newSize, const KeptPart& kept, uint32_t fill, uint32_t blank,
                        CCompData& block) {
    const CSize oldSize(layer.GetWidth(), layer.GetHeight());
    const int bpp = layer.GetBytesPerPixel();
    // Taken before ResizeBuffer, since the failure path, the kept part and the block all read the
    // old pixels.
    std::vector<uint8_t> old = CopyOf(layer);
    if (!layer.ResizeBuffer(newSize.cx, newSize.cy)) {
        layer.ResizeBuffer(oldSize.cx, oldSize.cy);
        std::memcpy(layer.GetPixels(), old.data(), old.size());
        return false;
    }
    const PixelView target = LayerPixels(layer);
    FillPixels(target, target.Bounds(), fill, nullptr, false);
    const PixelView oldView = PixelView::Packed(old.data(), oldSize.cx, oldSize.cy, bpp);
    if (!kept.target.IsRectEmpty()) {
        CopyPixels(target, oldView, {kept.target, kept.source, {}});
        // oldView writes into old, so this must follow the copy. A 100 x 50 target with source
        // (20, 10) blanks (20, 10)-(120, 60).
        FillPixels(oldView, CRect(kept.source, kept.target.Size()), blank, nullptr, false);
    }
    CompressPixels(block, oldView, oldView.Bounds());
    return true;
}

bool RestoreLayerKeeping(CLayer& layer, CSize oldSize, const KeptPart& kept, CCompData& block) {
    const int bpp = layer.GetBytesPerPixel();
    std::vector<uint8_t> old(size_t(oldSize.cx) * size_t(oldSize.cy) * size_t(bpp));
    const PixelView oldView = PixelView::Packed(old.data(), oldSize.cx, oldSize.cy, bpp);
    if (!ExpandPixels(block, oldView, oldView.Bounds())) return false;
    // Must run before ResizeBuffer, while the layer still holds the kept part. It overwrites the
    // blanked area, so the blank value does not come back.
    if (!kept.target.IsRectEmpty())
        CopyPixels(oldView, LayerPixels(layer), {CRect(kept.source, kept.target.Size()), kept.target.TopLeft(), {}});
    if (!layer.ResizeBuffer(oldSize.cx, oldSize.cy)) return false;
    std::memcpy(layer.GetPixels(), old.data(), old.size());
    return true;
}

void OffsetSelection(CLayer& layer, CPoint delta) {
    CImageSelection& selection = layer.GetSelection();
    if (!selection.HasMask()) return;
    const CRect& r = selection.GetRect();
    selection.MoveTo(CPoint(r.left + delta.x, r.top + delta.y));
}
