/*
 * Holds a layer's selection as parallel buffers over one rectangle and saves or loads them as
 * tagged chunks. Create and Attach check buffer sizes before replacing anything, and the other
 * methods index cells row by row on the strength of that match. Saving keeps one pixel per
 * selected cell, from the under or the floating buffer depending on whether the cell lies in the
 * layer. Loading fills a separate selection and hands its buffers over through Attach at the end.
 */
#include "core/CImageSelection.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/CFileOperatorChunk.h"
#include "platform/CFileException.h"
#include "platform/Host.h"

namespace {
constexpr uint16_t kTagRect = 1000;
constexpr uint16_t kTagMask = 1001;
constexpr uint16_t kTagPixels = 1002;

bool ValidBytesPerPixel(int bytesPerPixel) { return bytesPerPixel >= 1 && bytesPerPixel <= 3; }

size_t CellCount(const CRect& rect) {
    // An empty or inverted rectangle must stop here, as a negative side would turn into a huge
    // unsigned count.
    if (rect.IsRectEmpty()) return 0;
    // The sides are widened before subtracting, because right - left can exceed an int when the
    // coordinates lie far apart.
    return size_t(int64_t(rect.right) - rect.left) * size_t(int64_t(rect.bottom) - rect.top);
}

// Calls fn(cell index, inside the layer) for every selected cell in row order.
template <class Fn>
void ForEachSelectedCell(const CRect& rect, const uint8_t* mask, int layerWidth, int layerHeight, Fn&& fn) {
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    for (int64_t y = 0; y < height; ++y) {
        const int64_t layerY = rect.top + y;
        const bool rowInside = layerY >= 0 && layerY < layerHeight;
        for (int64_t x = 0; x < width; ++x) {
            // With a width of 5, cell 7 is row 1, column 2; if the rectangle starts at -2, that is
            // layer column 0.
            const size_t i = size_t(y * width + x);
            if (!mask[i]) continue;
            const int64_t layerX = rect.left + x;
            fn(i, rowInside && layerX >= 0 && layerX < layerWidth);
        }
    }
}
}  // namespace

void CImageSelection::Clear() {
    // The rectangle and the bytes per pixel keep their old values; the empty mask alone marks the
    // selection as gone.
    m_mask = {};
    m_floating = {};
    m_under = {};
    m_outline.RemoveAll();
}

void CImageSelection::AllocatePixels(int bytesPerPixel) {
    m_bytesPerPixel = bytesPerPixel;
    // A negative depth counts as 0 and gives empty buffers. A 4 by 2 rectangle at 3 bytes per
    // pixel needs 24 bytes in each buffer.
    const size_t size = CellCount(m_rect) * size_t(std::max(bytesPerPixel, 0));
    m_floating.assign(size, 0);
    m_under.assign(size, 0);
}

void CImageSelection::Create(const CRect& rect, const uint8_t* mask, int bytesPerPixel) {
    std::vector<uint8_t> copy;
    if (mask)
        copy.assign(mask, mask + CellCount(rect));
    else
        copy.assign(CellCount(rect), 0);
    Create(rect, std::move(copy), bytesPerPixel);
}

void CImageSelection::Create(const CRect& rect, std::vector<uint8_t>&& mask, int bytesPerPixel) {
    // Checked before Clear, so a throw leaves the old selection intact.
    if (mask.size() != CellCount(rect)) throw std::invalid_argument("selection mask does not cover its rectangle");
    Clear();
    m_rect = rect;
    m_mask = std::move(mask);
    AllocatePixels(bytesPerPixel);
}

void CImageSelection::Attach(const CRect& rect, std::vector<uint8_t>&& mask, std::vector<uint8_t>&& floating,
                             std::vector<uint8_t>&& under, int bytesPerPixel) {
    const size_t cells = CellCount(rect);
    const size_t pixelBytes = cells * size_t(std::max(bytesPerPixel, 0));
    if (mask.size() != cells || floating.size() != pixelBytes || under.size() != pixelBytes)
        throw std::invalid_argument("selection buffers do not cover their rectangle");
    Clear();
    m_rect = rect;
    m_bytesPerPixel = bytesPerPixel;
    m_mask = std::move(mask);
    m_floating = std::move(floating);
    m_under = std::move(under);
}

void CImageSelection::MoveTo(CPoint topLeft) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const int width = m_rect.Width(), height = m_rect.Height();
    // For a width of 10 the left edge stops at 2147483637, which puts the right edge exactly at
    // the largest int.
    topLeft.x = std::min(topLeft.x, kMax - std::max(width, 0));
    topLeft.y = std::min(topLeft.y, kMax - std::max(height, 0));
    m_rect = CRect(topLeft, CSize(width, height));
}

void CImageSelection::BuildOutline(bool force) {
    if (HasMask()) m_outline.Build(m_mask.data(), m_rect.Width(), m_rect.Height(), force);
}

bool CImageSelection::ClipRect(int& x, int& y, int& width, int& height, int& sourceX, int& sourceY) const {
    if (x < m_rect.left) {
        // With a left edge of 5 and a right edge of 12, x = 3 and width = 10 give a cut of 2: x
        // becomes 5, width 8 and sourceX grows by 2. The right edge then limits the width to 7.
        const int cut = m_rect.left - x;
        width -= cut;
        sourceX += cut;
        x = m_rect.left;
    }
    if (y < m_rect.top) {
        const int cut = m_rect.top - y;
        height -= cut;
        sourceY += cut;
        y = m_rect.top;
    }
    width = int(std::min<int64_t>(width, int64_t(m_rect.right) - x));
    height = int(std::min<int64_t>(height, int64_t(m_rect.bottom) - y));
    // The arguments are changed even when the result is false, and the sizes can then be zero or
    // negative, so callers must not use them.
    return width > 0 && height > 0;
}

bool CImageSelection::IntersectRect(CRect& rect) const { return rect.IntersectRect(rect, m_rect); }

void CImageSelection::ChangeBitDepth(int bitDepth) {
    // Depths up to 8 take 1 byte a cell, deeper ones 3. The mask and rectangle stay as they are.
    if (HasMask()) AllocatePixels(bitDepth <= 8 ? 1 : 3);
}

void CImageSelection::WriteChunks(CFileOperatorChunk& writer, int bytesPerPixel, int layerWidth,
                                  int layerHeight) const {
    if (!HasMask()) return;
    // The rectangle has to come first, since ReadChunks sizes its buffers from it and skips mask
    // and pixel chunks that precede it.
    writer.WriteChunkRect(kTagRect, m_rect);
    writer.BeginChunk(kTagMask);
    writer.Write(m_mask.data(), m_mask.size());
    writer.EndChunk();

    // The buffers hold m_bytesPerPixel bytes a cell; another size cannot be
    // taken from them.
    if (!ValidBytesPerPixel(bytesPerPixel) || bytesPerPixel != m_bytesPerPixel) {
        // The rectangle and mask are already written by now, so such a record ends without a pixel
        // chunk and reads back with zeroed pixels.
        AfxMessageBox("error : 2105458");
        return;
    }
    const size_t bpp = size_t(bytesPerPixel);
    std::vector<uint8_t> pixels;
    pixels.reserve(m_floating.size());
    ForEachSelectedCell(m_rect, m_mask.data(), layerWidth, layerHeight, [&](size_t i, bool inside) {
        // The other buffer's pixel for this cell is not saved and is zero after loading. The
        // reader must use the same layer size, or it will sort the pixels into different buffers.
        const uint8_t* source = (inside ? m_under : m_floating).data() + i * bpp;
        pixels.insert(pixels.end(), source, source + bpp);
    });
    writer.BeginChunk(kTagPixels);
    writer.Write(pixels.data(), pixels.size());
    writer.EndChunk();
}

void CImageSelection::ReadChunks(CFileOperator& reader, uint32_t blockSize, int bytesPerPixel, int layerWidth,
                                 int layerHeight) {
    CFile* file = reader.GetFile();
    // Capped at the file length, so a block size larger than the file cannot loosen the rectangle
    // check below.
    const uint64_t blockEnd = std::min(file->GetPosition() + blockSize, file->GetLength());
    // Read aside, so that a damaged record leaves this selection as it was.
    CImageSelection staged;
    bool haveRect = false;
    reader.ReadChunks(blockSize, [&](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagRect: {
            if (size < 16 || !ValidBytesPerPixel(bytesPerPixel)) CFileException::ThrowCorrupt();
            const CRect rect(op.ReadRect());
            // The mask of every cell follows in this block, so a rectangle
            // larger than what remains of it is damage, not a selection.
            const uint64_t position = file->GetPosition();
            const size_t cells = CellCount(rect);
            // The position is compared first because blockEnd - position would wrap around if it
            // were negative. With 100 bytes left, a 20 by 10 rectangle needs 200 mask bytes and is
            // rejected.
            if (cells == 0 || position > blockEnd || cells > blockEnd - position) CFileException::ThrowCorrupt();
            staged.Create(rect, nullptr, bytesPerPixel);
            haveRect = true;
            break;
        }
        case kTagMask:
            // An overlong chunk is cut to the mask's size; a short one leaves the remaining cells
            // unselected.
            if (haveRect) op.Read(staged.m_mask.data(), std::min<size_t>(size, staged.m_mask.size()));
            break;
        case kTagPixels:
            // The mask must have been read by now, because the expected pixel size depends on the
            // number of selected cells.
            if (haveRect) staged.ReadPixels(op, size, layerWidth, layerHeight);
            break;
        default: break;
        }
    });
    // Without a rectangle chunk the current selection stays. Attach also empties the outline,
    // which has to be built again afterwards.
    if (haveRect)
        Attach(staged.m_rect, std::move(staged.m_mask), std::move(staged.m_floating), std::move(staged.m_under),
               staged.m_bytesPerPixel);
}

// The pixels of the selected cells in row order: under pixels for cells inside
// the layer, floating pixels for the others.
void CImageSelection::ReadPixels(CFileOperator& reader, uint32_t size, int layerWidth, int layerHeight) {
    const size_t bpp = size_t(m_bytesPerPixel);
    const size_t selected = size_t(std::count_if(m_mask.begin(), m_mask.end(), [](uint8_t m) { return m != 0; }));
    // The copy below takes bpp bytes for each selected cell without checking the end of the data,
    // so the size must match exactly: 4 cells at 3 bytes need 12.
    if (size != selected * bpp) CFileException::ThrowCorrupt();
    std::vector<uint8_t> pixels(size);
    reader.Read(pixels.data(), size);
    const uint8_t* source = pixels.data();
    ForEachSelectedCell(m_rect, m_mask.data(), layerWidth, layerHeight, [&](size_t i, bool inside) {
        std::copy_n(source, bpp, (inside ? m_under : m_floating).begin() + i * bpp);
        source += bpp;
    });
}
