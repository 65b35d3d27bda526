/*
 * Copies a layer rectangle into a packed buffer and compresses it, and later inflates it and
 * copies it back. Both directions clip the rectangle the same way, so the sizes match as long as
 * image size, layer size and pixel depth are unchanged.
 */
#include "undo/CImageCompData.h"

#include <vector>

#include "core/BufferFunctions.h"
#include "core/CLayer.h"
#include "engine/CImageEditor.h"

namespace {

// The image's part of the rectangle, and never more than the layer holds.
bool ClipToLayer(CImageEditor& engine, const CLayer& layer, CRect& part) {
    return engine.ClipRectToImage(part) && part.IntersectRect(part, CRect(0, 0, layer.GetWidth(), layer.GetHeight())) &&
           layer.HasPixels();
}

}  // namespace

CImageCompData::~CImageCompData() = default;

void CImageCompData::Capture(CImageEditor& engine, const CLayer& layer, const CRect& rect) {
    CRect part = rect;
    if (!ClipToLayer(engine, layer, part)) return;
    const int bpp = layer.GetBytesPerPixel(), rowBytes = part.Width() * bpp;
    std::vector<uint8_t> buffer(size_t(rowBytes) * size_t(part.Height()));
    // The copy counts columns in bytes: at 4 bytes per pixel, a part 10 pixels wide from x 3 is
    // read as rows of 40 bytes from byte 12.
    CopyBlock(buffer.data(), rowBytes, 0, 0, rowBytes, part.Height(), layer.GetPixels(), layer.GetWidth() * bpp,
              part.left * bpp, part.top);
    m_block.Compress(buffer.data(), buffer.size());
}

void CImageCompData::Restore(CImageEditor& engine, CLayer& layer, const CRect& rect) {
    CRect part = rect;
    if (!ClipToLayer(engine, layer, part)) return;
    const int bpp = layer.GetBytesPerPixel(), rowBytes = part.Width() * bpp;
    const size_t expected = size_t(rowBytes) * size_t(part.Height());
    std::vector<uint8_t> buffer;
    const bool fits =
        size_t(m_block.GetUncompressedSize()) == expected && !m_block.IsEmpty() && m_block.Decompress(buffer, true);
    // The record is released on a size mismatch as well; only a rectangle clipped away entirely
    // returns earlier and leaves it held.
    m_block.Free();
    if (fits)
        CopyBlock(layer.GetPixels(), layer.GetWidth() * bpp, part.left * bpp, part.top, rowBytes, part.Height(),
                  buffer.data(), rowBytes, 0, 0);
}

int64_t CImageCompDataPtrList::GetSize() const {
    int64_t size = 0;
    for (const auto& record : *this) size += record->GetSize();
    return size;
}
