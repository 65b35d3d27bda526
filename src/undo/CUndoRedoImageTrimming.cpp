/*
 * Crops the edit page to the selection's rectangle and puts it back. Execute only checks the
 * conditions and fixes the rectangle, page, layer count, old size and background colour; Redo does
 * the work from those values, so a repeated run gives the same crop. For each layer Redo saves the
 * pixels lost by resizing, the selection, and the pixels outside the mask, and Undo applies these
 * in reverse order. Both methods return without touching anything when the page no longer has the
 * expected shape.
 */
#include "undo/CUndoRedoImageTrimming.h"

#include <algorithm>
#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PixelCopy.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/IUndoRedoView.h"
#include "undo/PageResize.h"

CUndoRedoImageTrimming::CUndoRedoImageTrimming(CSize limits, IUndoRedoView* view)
    : CUndoRedoImage(view), m_limits(limits) {}

bool CUndoRedoImageTrimming::Execute() {
    CPage* page = GetEditPage();
    if (!page || !CheckPageLayersUnlocked(*page)) return false;
    const CLayer* edit = GetEditLayer();
    if (!edit || !edit->GetSelection().HasMask()) {
        LastError() = "領域が選択されていないため、トリミングを実行する事が出来ません。";
        return false;
    }
    m_rect = edit->GetSelection().GetRect();
    // Only the new size is limited, and a rectangle of exactly the limit passes: with 8000 x 8000,
    // a width of 8000 is accepted and 8001 refused.
    if (m_rect.Width() > m_limits.cx || m_rect.Height() > m_limits.cy) {
        LastError() = "画像のサイズが大きすぎます。";
        return false;
    }
    m_page = GetData().GetCurrentPageIndex();
    m_layerCount = page->GetLayerCount();
    m_oldSize = CSize(page->GetWidth(), page->GetHeight());
    m_backColor = GetView()->GetPaletteEditor()->GetBackPixel();
    Redo();
    return true;
}

void CUndoRedoImageTrimming::FillFloatingOutside(CPage& page) const {
    const CRect image(CPoint(0, 0), m_oldSize);
    for (int l = 0; l < page.GetLayerCount(); ++l) {
        CImageSelection& s = page.GetLayer(l)->GetSelection();
        if (!s.HasMask()) continue;
        const CRect& r = s.GetRect();
        // Starts with every cell marked as outside, then the loops clear the part that overlaps
        // the image. A selection from x = -2 to 3 in a wide image gives the row 1, 1, 0, 0, 0, so
        // only its first two cells are filled.
        std::vector<uint8_t> outside(size_t(r.Width()) * size_t(r.Height()), 1);
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.bottom); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, image.right); ++x)
                outside[size_t(y - r.top) * size_t(r.Width()) + size_t(x - r.left)] = 0;
        const PixelView floating =
            PixelView::Packed(s.GetFloatingPixels(), r.Width(), r.Height(), page.GetLayer(l)->GetBytesPerPixel());
        FillPixels(floating, floating.Bounds(), m_backColor, outside.data(), false);
    }
}

CPage* CUndoRedoImageTrimming::Target() const {
    CPage* page = GetEditPage();
    return page && GetData().GetCurrentPageIndex() == m_page && page->GetLayerCount() == m_layerCount ? page : nullptr;
}

KeptPart CUndoRedoImageTrimming::Kept() const {
    CRect inside;
    inside.IntersectRect(m_rect, CRect(CPoint(0, 0), m_oldSize));
    // The same area in new and old coordinates. For a 40 x 40 image and a rectangle from (-10, 5)
    // to (50, 45), the overlap runs from (0, 5) to (40, 40): it lands at (10, 0) in the new page
    // with size 40 x 35 and came from (0, 5) in the old one.
    return {CRect(inside.TopLeft() - m_rect.TopLeft(), inside.Size()), inside.TopLeft()};
}

void CUndoRedoImageTrimming::Redo() {
    CPage* page = Target();
    if (!page || page->GetWidth() != m_oldSize.cx || page->GetHeight() != m_oldSize.cy) return;
    CImageEditor& engine = *GetImageEditor();
    CEngineSnapshotView snapshotView(engine);
    m_layers = std::vector<CLayerSave>(size_t(m_layerCount));
    engine.PickUpFloatingPixelsOfPage(*page);
    engine.RestoreUnderFloatingOfPage(*page);
    // Has to come before the resizing and the storing of selections below, which then work with
    // the filled floating pixels.
    FillFloatingOutside(*page);
    const CSize newSize = m_rect.Size();
    const KeptPart kept = Kept();
    // Moves positions into the new page: with the rectangle starting at (30, 20), selections shift
    // by (-30, -20) and the edit layer's selection ends up at the origin.
    const CPoint back = CPoint(0, 0) - m_rect.TopLeft();
    for (int l = 0; l < m_layerCount; ++l) {
        CLayer& layer = *page->GetLayer(l);
        ResizeLayerKeeping(layer, newSize, kept, m_backColor, m_backColor, m_layers[size_t(l)].pixels);
        OffsetSelection(layer, back);
    }
    page->Resize(newSize.cx, newSize.cy, false);
    if (page->HasChipMap()) {
        m_chips = std::make_unique<CImageTipCompData>();
        m_chips->Store(*page);
        page->BuildChipMap(GetData().GetChipWidth(), GetData().GetChipHeight());
    }
    engine.ResizeCanvas(*page);

    // The selection's mask now covers the whole page.
    std::vector<uint8_t> mask;
    // The mask is copied because the next loop clears the selection that owns it, while the fill
    // further down still needs it.
    const CImageSelection& editSelection = page->GetEditLayer()->GetSelection();
    if (editSelection.HasMask() && editSelection.GetRect() == CRect(CPoint(0, 0), newSize))
        mask.assign(editSelection.GetMask(), editSelection.GetMask() + editSelection.GetCellCount());
    for (int l = 0; l < m_layerCount; ++l) {
        CLayer& layer = *page->GetLayer(l);
        if (!layer.GetSelection().HasMask()) continue;
        m_layers[size_t(l)].selection = std::make_unique<CImageSelectionCompData>();
        m_layers[size_t(l)].selection->Store(layer, true, &snapshotView);
        layer.GetSelection().Clear();
    }
    if (mask.empty()) return;
    for (int l = 0; l < m_layerCount; ++l) {
        CLayer& layer = *page->GetLayer(l);
        const PixelView pixels = LayerPixels(layer);
        // A full copy is taken before the fill destroys the outside cells. Cells inside the mask
        // are then zeroed in the copy, as they remain in the layer and need no saving.
        std::vector<uint8_t> outside(pixels.data, pixels.data + layer.GetPixelBytes());
        const PixelView copy = PixelView::Packed(outside.data(), newSize.cx, newSize.cy, layer.GetBytesPerPixel());
        FillPixels(pixels, pixels.Bounds(), m_backColor, mask.data(), true);
        FillPixels(copy, copy.Bounds(), 0, mask.data(), false);
        CompressPixels(m_layers[size_t(l)].outside, copy, copy.Bounds());
    }
    GetView()->UpdateAfterPageChange();
}

void CUndoRedoImageTrimming::Undo() {
    CPage* page = Target();
    // After a crop the page has the rectangle's size. Undo empties m_layers at its end, so calling
    // it again without a Redo in between stops here.
    if (!page || m_layers.size() != size_t(m_layerCount) || page->GetWidth() != m_rect.Width() ||
        page->GetHeight() != m_rect.Height())
        return;
    CImageEditor& engine = *GetImageEditor();
    // Selections return first, since the edit layer's mask tells which cells the outside records
    // belong to.
    for (int l = 0; l < m_layerCount; ++l)
        if (m_layers[size_t(l)].selection) m_layers[size_t(l)].selection->Restore(*page->GetLayer(l));
    engine.BindCurrentLayer();
    engine.CollectTargetLayers();
    engine.PickUpFloatingPixels();
    const CImageSelection& editSelection = page->GetEditLayer()->GetSelection();
    const CRect whole(CPoint(0, 0), m_rect.Size());
    if (editSelection.HasMask() && editSelection.GetRect() == whole) {
        const ConstPixelView mask = ConstPixelView::Packed(editSelection.GetMask(), whole.Width(), whole.Height(), 1);
        for (int l = 0; l < m_layerCount; ++l) {
            CLayer& layer = *page->GetLayer(l);
            const int bpp = layer.GetBytesPerPixel();
            std::vector<uint8_t> outside(layer.GetPixelBytes());
            const PixelView copy = PixelView::Packed(outside.data(), whole.Width(), whole.Height(), bpp);
            // Copies only the cells outside the mask; the zeros stored for the inside must not
            // reach the layer. A record that fails to expand leaves its layer as it is.
            if (ExpandPixels(m_layers[size_t(l)].outside, copy, whole))
                CopyPixelsMasked(LayerPixels(layer), copy, mask, {whole, CPoint(0, 0), CPoint(0, 0)}, true);
        }
    }
    const KeptPart kept = Kept();
    for (int l = 0; l < m_layerCount; ++l) {
        CLayer& layer = *page->GetLayer(l);
        // Runs after the outside cells are back, because the saved pixels hold the kept part only
        // as background colour and the real cells come from the cropped layer.
        RestoreLayerKeeping(layer, m_oldSize, kept, m_layers[size_t(l)].pixels);
        // The exact opposite of the shift made in Redo.
        OffsetSelection(layer, m_rect.TopLeft());
    }
    page->Resize(m_oldSize.cx, m_oldSize.cy, false);
    if (m_chips) {
        page->FreeChipMap();
        if (!m_chips->Restore(*page)) page->BuildChipMap(GetData().GetChipWidth(), GetData().GetChipHeight());
        m_chips.reset();
    }
    m_layers.clear();
    GetView()->UpdateAfterPageChange();
}

int64_t CUndoRedoImageTrimming::GetSize(bool recompute) {
    if (!recompute) return m_size;
    // The two records of pixels, the selection and the chip map are counted on top of fixed
    // amounts for the objects themselves.
    int64_t total = 120;
    for (const CLayerSave& save : m_layers) {
        total += 24 + int64_t(save.pixels.GetMemorySize(true)) + int64_t(save.outside.GetMemorySize(true));
        if (save.selection) total += int64_t(save.selection->GetMemorySize(true));
    }
    if (m_chips) total += int64_t(m_chips->GetMemorySize());
    return m_size = total;
}
