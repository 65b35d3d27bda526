/*
 * Turns the layers' pixel buffers into a queue of compressed blocks and later drains that queue
 * into the same buffers. Storing appends at the tail and restoring takes from the head. The blocks
 * carry no mark of the buffer they came from, so both walks must visit pages, layers and
 * selections alike, and a change to the order in one needs the same change in the other.
 */
#include "core/CCompDataPtrList.h"

#include <memory>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ISnapshotView.h"

namespace {

// The block is added even if compression failed, so that later blocks keep their place in the
// queue.
void Append(CCompDataPtrList& list, const uint8_t* data, size_t size) {
    auto block = std::make_unique<CCompData>();
    block->Compress(data, size);
    list.AddTail(std::move(block));
}

// False when the list ran out.
bool TakeInto(CCompDataPtrList& list, uint8_t* buffer, size_t size) {
    std::unique_ptr<CCompData> block = list.RemoveHead();
    if (!block) return false;
    // The block is used up whether or not it is written, which keeps the following ones in step.
    if (buffer && size_t(block->GetUncompressedSize()) == size) block->Decompress(buffer, size, true);
    return true;
}

}  // namespace

size_t CCompDataPtrList::GetMemorySize(bool withObject) const {
    size_t size = withObject ? kObjectSize : 0;
    // Blocks count with their object size even when the list's own is left out: three blocks of
    // 100 bytes give 3 * 124 = 372, or 428 with the list.
    for (const auto& block : *this) size += block->GetMemorySize(true);
    return size;
}

void CCompDataPtrList::StoreAllLayers(ISnapshotView& view) {
    CRuvo2Data& data = view.GetSnapshotData();
    for (int p = 0; p < data.GetPageCount(); ++p) {
        CPage* page = data.GetPage(p);
        for (int l = 0; page && l < page->GetLayerCount(); ++l) {
            CLayer* layer = page->GetLayer(l);
            Append(*this, layer->GetPixels(), layer->GetPixelBytes());
            CImageSelection& selection = layer->GetSelection();
            if (!selection.HasMask()) continue;
            view.ClearSelectionSlack(selection, *layer, true);
            const size_t bytes = selection.GetCellCount() * size_t(selection.GetBytesPerPixel());
            Append(*this, selection.GetFloatingPixels(), bytes);
            Append(*this, selection.GetUnderPixels(), bytes);
        }
    }
}

void CCompDataPtrList::RestoreAllLayers(ISnapshotView& view) {
    CRuvo2Data& data = view.GetSnapshotData();
    for (int p = 0; p < data.GetPageCount(); ++p) {
        CPage* page = data.GetPage(p);
        for (int l = 0; page && l < page->GetLayerCount(); ++l) {
            CLayer* layer = page->GetLayer(l);
            if (!TakeInto(*this, layer->GetPixels(), layer->GetPixelBytes())) return;
            CImageSelection& selection = layer->GetSelection();
            if (!selection.HasMask()) continue;
            // Floating and under pixels belong together; with fewer than two blocks left neither
            // is written.
            if (GetCount() < 2) return;
            const size_t bytes = selection.GetCellCount() * size_t(selection.GetBytesPerPixel());
            TakeInto(*this, selection.GetFloatingPixels(), bytes);
            TakeInto(*this, selection.GetUnderPixels(), bytes);
        }
    }
}
