/*
 * Packs a layer for the undo history and unpacks it again. Store moves the layer in, compresses
 * its pixels and snapshots its selection; Restore undoes this in reverse and hands the layer out,
 * leaving the object empty.
 */
#include "core/CLayerCompData.h"

#include <cstring>

#include "core/CCompData.h"
#include "core/CImageSelectionCompData.h"
#include "core/CLayer.h"

CLayerCompData::CLayerCompData() = default;
CLayerCompData::~CLayerCompData() = default;

void CLayerCompData::Store(std::unique_ptr<CLayer> layer, ISnapshotView* view) {
    m_pixels.reset();
    m_selection.reset();
    m_layer = std::move(layer);
    if (!m_layer) return;
    m_pixels = std::make_unique<CCompData>();
    if (m_layer->HasPixels()) m_pixels->Compress(m_layer->GetPixels(), m_layer->GetPixelBytes());
    // The returned buffer owner is dropped at once, which frees the uncompressed pixels.
    m_layer->ReleasePixels();
    m_selection = std::make_unique<CImageSelectionCompData>();
    m_selection->Store(*m_layer, true, view);
    // Cleared only after the snapshot above has been taken from it.
    m_layer->GetSelection().Clear();
}

std::unique_ptr<CLayer> CLayerCompData::Restore() {
    if (!m_layer) return nullptr;
    const size_t size = m_layer->GetPixelBytes();
    CPixelBuffer pixels = AllocatePixelBuffer(size);
    // On a size mismatch nothing is inflated and the fresh buffer keeps its zeros. A failed
    // inflation may have written part of it, so it is zeroed again.
    if (pixels && m_pixels && size_t(m_pixels->GetUncompressedSize()) == size &&
        !m_pixels->Decompress(pixels.get(), size))
        std::memset(pixels.get(), 0, size);
    m_layer->AttachPixels(std::move(pixels));
    m_pixels.reset();
    if (m_selection) m_selection->Restore(*m_layer);
    m_selection.reset();
    return std::move(m_layer);
}

size_t CLayerCompData::GetSize() const {
    size_t size = 32;
    if (m_selection) size += m_selection->GetMemorySize(true);
    if (m_pixels) size += m_pixels->GetMemorySize(true);
    if (m_layer) size += 184;
    return size;
}

size_t CLayerCompDataPtrList::GetSize(bool withList) const {
    size_t size = withList ? 56 : 0;
    for (const auto& snapshot : *this) size += snapshot->GetSize();
    return size;
}
