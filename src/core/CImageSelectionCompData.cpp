/*
 * Packs a layer's selection into three compressed blocks and puts it back. Store and Restore
 * handle the whole selection, StoreArea and RestoreArea a sub-rectangle copied out into tightly
 * packed rows. Both store paths begin in StartStore, which also records that a layer had no
 * selection, so that restoring can clear it. On the way back all three blocks are inflated into
 * temporary buffers before the selection receives any of them.
 */
#include "core/CImageSelectionCompData.h"

#include <vector>

#include "core/BufferFunctions.h"
#include "core/CLayer.h"
#include "core/ISnapshotView.h"

namespace {

size_t Cells(const CRect& rect) { return size_t(rect.Width()) * size_t(rect.Height()); }

// False unless the block inflates to exactly the expected size.
bool InflateExact(CCompData& block, size_t expected, std::vector<uint8_t>& out) {
    // The recorded size is compared first, so a block of the wrong size is not inflated at all.
    if (size_t(block.GetUncompressedSize()) != expected) return false;
    return block.Decompress(out);
}

void CompressPart(CCompData& block, const uint8_t* source, const CRect& rect, const CRect& part, int bytesPerPixel) {
    const int rowBytes = part.Width() * bytesPerPixel;
    std::vector<uint8_t> copy(size_t(rowBytes) * size_t(part.Height()));
    // Horizontal values are in bytes, vertical ones in rows. With rect.left 10, part.left 12 and 3
    // bytes per pixel, copying starts 6 bytes into a source row.
    CopyBlock(copy.data(), rowBytes, 0, 0, rowBytes, part.Height(), source, rect.Width() * bytesPerPixel,
              (part.left - rect.left) * bytesPerPixel, part.top - rect.top);
    block.Compress(copy.data(), copy.size());
}

void WritePart(uint8_t* target, const CRect& rect, const CRect& part, int bytesPerPixel,
               const std::vector<uint8_t>& source) {
    const int rowBytes = part.Width() * bytesPerPixel;
    // The reverse of CompressPart: packed rows go back to their offset within the full rectangle,
    // and cells outside the part keep their values.
    CopyBlock(target, rect.Width() * bytesPerPixel, (part.left - rect.left) * bytesPerPixel, part.top - rect.top,
              rowBytes, part.Height(), source.data(), rowBytes, 0, 0);
}

}  // namespace

CImageSelectionCompData::~CImageSelectionCompData() = default;

void CImageSelectionCompData::Clear() {
    m_floating = CCompData();
    m_under = CCompData();
    m_mask = CCompData();
    m_rect.SetRectEmpty();
    m_area.SetRectEmpty();
    m_hasSelection = 0;
}

CImageSelection* CImageSelectionCompData::StartStore(CLayer& layer) {
    // Clearing comes before the mask test, so reusing a snapshot on a layer without a selection
    // leaves no old blocks behind.
    Clear();
    CImageSelection& selection = layer.GetSelection();
    if (!selection.HasMask()) return nullptr;
    m_hasSelection = 1;
    m_rect = selection.GetRect();
    m_bytesPerPixel = selection.GetBytesPerPixel();
    return &selection;
}

void CImageSelectionCompData::Store(CLayer& layer, bool prepare, ISnapshotView* view) {
    CImageSelection* stored = StartStore(layer);
    if (!stored) return;
    CImageSelection& selection = *stored;
    // Has to run before compression, since it changes the buffers that are about to be packed.
    if (view) view->ClearSelectionSlack(selection, layer, prepare);
    const size_t pixelBytes = selection.GetCellCount() * size_t(m_bytesPerPixel);
    m_floating.Compress(selection.GetFloatingPixels(), pixelBytes);
    m_under.Compress(selection.GetUnderPixels(), pixelBytes);
    m_mask.Compress(selection.GetMask(), selection.GetCellCount());
}

void CImageSelectionCompData::Restore(CLayer& layer) {
    CImageSelection& selection = layer.GetSelection();
    // Cleared before anything can fail, so a block that does not inflate leaves the layer without
    // a selection rather than with the newer one.
    selection.Clear();
    if (!m_hasSelection) return;
    const size_t cells = Cells(m_rect);
    const size_t pixelBytes = cells * size_t(m_bytesPerPixel);
    std::vector<uint8_t> mask, floating, under;
    if (!InflateExact(m_mask, cells, mask) || !InflateExact(m_floating, pixelBytes, floating) ||
        !InflateExact(m_under, pixelBytes, under))
        return;
    selection.Attach(m_rect, std::move(mask), std::move(floating), std::move(under), m_bytesPerPixel);
}

void CImageSelectionCompData::StoreArea(ISnapshotView& view, CLayer& layer, CRect& area, bool prepare) {
    CImageSelection* stored = StartStore(layer);
    if (!stored) return;
    CImageSelection& selection = *stored;
    // With no overlap the snapshot still holds the rectangle and the selection flag, but no blocks
    // and an empty m_area. RestoreArea then resizes the selection and writes no cells.
    if (!area.IntersectRect(area, m_rect)) return;
    m_area = area;
    if (prepare) {
        CRect inside;
        // The fill position is relative to the selection rectangle: for inside.left 0 and
        // m_rect.left -4 it starts at column 4. This changes the layer's live floating pixels, and
        // must precede their compression.
        if (inside.IntersectRect(area, CRect(0, 0, layer.GetWidth(), layer.GetHeight())))
            view.FillRectWithBackColor(selection.GetFloatingPixels(), m_rect.Width(), inside.left - m_rect.left,
                                       inside.top - m_rect.top, inside.Width(), inside.Height());
    }
    // The mask has one byte a cell whatever the pixel depth.
    CompressPart(m_mask, selection.GetMask(), m_rect, area, 1);
    CompressPart(m_floating, selection.GetFloatingPixels(), m_rect, area, m_bytesPerPixel);
    CompressPart(m_under, selection.GetUnderPixels(), m_rect, area, m_bytesPerPixel);
}

void CImageSelectionCompData::RestoreArea(ISnapshotView& view, CLayer& layer, CRect& area) {
    CImageSelection& selection = layer.GetSelection();
    if (!m_hasSelection) {
        selection.Clear();
        return;
    }
    view.ResizeSelection(layer, m_rect);
    // WritePart computes its offsets from m_rect and m_bytesPerPixel, so the live buffers must
    // have exactly that shape before anything is written.
    if (!area.IntersectRect(area, m_rect) || !selection.HasMask() || selection.GetRect() != m_rect ||
        selection.GetBytesPerPixel() != m_bytesPerPixel)
        return;
    // Only the area that was stored fits the blocks.
    if (area != m_area) return;
    const size_t cells = Cells(area);
    std::vector<uint8_t> mask, floating, under;
    // All three parts are ready before the first write, so a failing block cannot leave a new mask
    // beside old pixels.
    if (!InflateExact(m_mask, cells, mask) || !InflateExact(m_floating, cells * size_t(m_bytesPerPixel), floating) ||
        !InflateExact(m_under, cells * size_t(m_bytesPerPixel), under))
        return;
    WritePart(selection.GetMask(), m_rect, area, 1, mask);
    WritePart(selection.GetFloatingPixels(), m_rect, area, m_bytesPerPixel, floating);
    WritePart(selection.GetUnderPixels(), m_rect, area, m_bytesPerPixel, under);
}

size_t CImageSelectionCompData::GetMemorySize(bool withObject) const {
    return m_floating.GetMemorySize(false) + m_under.GetMemorySize(false) + m_mask.GetMemorySize(false) +
           (withObject ? kObjectSize : 0);
}

size_t CImageSelectionCompDataPtrList::GetMemorySize() const {
    size_t size = 0;
    // Two snapshots with 300 and 500 bytes of blocks count as 300 + 104 + 500 + 104 = 1008.
    for (const auto& snapshot : *this) size += snapshot->GetMemorySize(true);
    return size;
}
