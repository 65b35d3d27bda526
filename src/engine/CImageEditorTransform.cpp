// The buffer transforms of both engine families: flips, nearest-neighbour
// rotation and resize, mask images and the shifts by whole dots.
#include <algorithm>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "engine/BufferTransforms.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "platform/CWaitProgressBar.h"

namespace {
bool IsEmpty(CSize size) { return size.cx <= 0 || size.cy <= 0; }

size_t Cells(CSize size) { return size_t(size.cx) * size_t(size.cy); }

// The mask is flipped along with the pixels so that each mask byte stays with its pixel. It has
// one byte per pixel at either depth, hence the 8-bit functions for it.
template <int Bpp>
void Flip(uint8_t* buffer, CSize size, uint8_t* mask, bool horizontal) {
    if (IsEmpty(size)) return;
    if (horizontal) {
        (Bpp == 3 ? FlipHorizontal24 : FlipHorizontal8)(buffer, size.cx, size);
        if (mask) FlipHorizontal8(mask, size.cx, size);
    } else {
        (Bpp == 3 ? FlipVertical24 : FlipVertical8)(buffer, size.cx, size);
        if (mask) FlipVertical8(mask, size.cx, size);
    }
}

template <int Bpp>
void RotateBuffer(double angle, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                  std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask, CWaitProgressBar* progress) {
    // The outputs are emptied before source is read, so source and sourceMask must not point into
    // buffer or mask.
    buffer.clear();
    mask.clear();
    if (IsEmpty(size)) return;
    buffer.assign(Cells(size) * Bpp, 0);
    // The zeroed mask matters when the source is empty or Init fails: the caller then gets a
    // buffer of the requested size in which no pixel is marked.
    mask.assign(Cells(size), 0);
    RotationMapping mapping;
    if (IsEmpty(sourceSize) || !mapping.Init(angle, sourceSize, size)) return;
    (Bpp == 3 ? RotateNearest24 : RotateNearest8)(mapping, source, sourceSize, sourceMask, buffer.data(), size,
                                                  mask.data(), progress);
}

template <int Bpp>
void Resample(const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask, std::vector<uint8_t>& buffer,
              CSize size, std::vector<uint8_t>& mask, CWaitProgressBar* progress) {
    buffer.clear();
    mask.clear();
    // Unlike in RotateBuffer, an empty source leaves both outputs empty rather than zero-filled.
    if (IsEmpty(size) || IsEmpty(sourceSize)) return;
    buffer.assign(Cells(size) * Bpp, 0);
    mask.assign(Cells(size), 0);
    for (int i = 0; i < size.cy; ++i) {
        // Integer scaling rounds down, in 64 bits so that the product cannot overflow. Enlarging 4
        // rows to 6 reads source rows 0, 0, 1, 2, 2, 3.
        const int y = std::min(int(int64_t(i) * sourceSize.cy / size.cy), sourceSize.cy - 1);
        for (int j = 0; j < size.cx; ++j) {
            const int x = std::min(int(int64_t(j) * sourceSize.cx / size.cx), sourceSize.cx - 1);
            const size_t from = size_t(y) * size_t(sourceSize.cx) + size_t(x);
            const size_t to = size_t(i) * size_t(size.cx) + size_t(j);
            std::memcpy(&buffer[to * Bpp], source + from * Bpp, Bpp);
            // Pixels are copied whether masked or not, and the mask is scaled by the same mapping,
            // so sourceMask must not be null.
            mask[to] = sourceMask[from];
        }
        if (progress) progress->Step();
    }
}

// The k-th masked element after (k > 0) or before (k < 0) position start of
// a cyclic list of masked positions; start is in the list.
int CyclicStep(const std::vector<int>& positions, int start, int k) {
    const int n = int(positions.size());
    // lower_bound needs the positions in ascending order and, as start is in the list, lands
    // exactly on it.
    const int index = int(std::lower_bound(positions.begin(), positions.end(), start) - positions.begin());
    // % keeps the sign of the dividend, so a negative remainder needs n added. In {2, 5, 9}, a
    // step of -1 from 2 gives -1, then index 2, hence 9; a step of 4 from 5 gives 5 % 3 = 2, also
    // 9.
    const int64_t moved = (int64_t(index) + k) % n;
    return positions[size_t(moved < 0 ? moved + n : moved)];
}

// Each masked pixel fetches the value lying offset places further on, so a positive x offset moves
// the content left: three masked pixels a b c with offset.x 1 become b c a. Unmasked pixels
// neither move nor count as places.
template <int Bpp>
void RotateDots(uint8_t* buffer, CSize size, const uint8_t* mask, CPoint offset) {
    if ((offset.x == 0 && offset.y == 0) || IsEmpty(size) || !mask) return;
    const int w = size.cx, h = size.cy;
    // The masked positions of every row and column: the walks count masked
    // pixels only, so a step of k is k places along these lists.
    std::vector<std::vector<int>> rows(static_cast<size_t>(h)), columns(static_cast<size_t>(w));
    // Going through y and x in ascending order leaves every list sorted, as the search in
    // CyclicStep requires.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[size_t(y) * size_t(w) + size_t(x)]) {
                rows[size_t(y)].push_back(x);
                columns[size_t(x)].push_back(y);
            }
    // Pixels are overwritten while later ones still need their old values, so reading goes through
    // a copy.
    const std::vector<uint8_t> copy(buffer, buffer + Cells(size) * Bpp);
    for (int y = 0; y < h; ++y)
        for (int x : rows[size_t(y)]) {
            const int f = offset.x == 0 ? x : CyclicStep(rows[size_t(y)], x, offset.x);
            // The column step uses column f, the one the row step arrived in. Since (f, y) is
            // masked, y is in that column's list, as CyclicStep expects.
            const int e = offset.y == 0 ? y : CyclicStep(columns[size_t(f)], y, offset.y);
            std::memcpy(buffer + (size_t(y) * size_t(w) + size_t(x)) * Bpp,
                        &copy[(size_t(e) * size_t(w) + size_t(f)) * Bpp], Bpp);
        }
}

// Here offset counts real pixels and nothing wraps: a masked pixel whose source is outside the
// buffer or unmasked takes the back colour. In a row 5 wide with offset.x 2, x = 0 reads pixel 2,
// while x = 3 would need pixel 5 and is filled.
template <int Bpp>
void ShiftDots(uint8_t* buffer, CSize size, const uint8_t* mask, CPoint offset, uint32_t back) {
    if ((offset.x == 0 && offset.y == 0) || IsEmpty(size) || !mask) return;
    const int w = size.cx, h = size.cy;
    // The bytes are taken from the low end, and at one byte per pixel only the first is copied, so
    // an index has to sit in the low byte of back.
    const uint8_t backBytes[3] = {uint8_t(back), uint8_t(back >> 8), uint8_t(back >> 16)};
    const std::vector<uint8_t> copy(buffer, buffer + Cells(size) * Bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask[size_t(y) * size_t(w) + size_t(x)]) continue;
            const int64_t sx = int64_t(x) + offset.x, sy = int64_t(y) + offset.y;
            const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
            const size_t from = inside ? size_t(sy) * size_t(w) + size_t(sx) : 0;
            const uint8_t* value = inside && mask[from] ? &copy[from * Bpp] : backBytes;
            std::memcpy(buffer + (size_t(y) * size_t(w) + size_t(x)) * Bpp, value, Bpp);
        }
}
}  // namespace

template <class T>
void CImageEditorDepth<T>::FlipHorizontal(uint8_t* buffer, CSize size, uint8_t* mask) {
    Flip<T::kBytes>(buffer, size, mask, true);
}
template <class T>
void CImageEditorDepth<T>::FlipVertical(uint8_t* buffer, CSize size, uint8_t* mask) {
    Flip<T::kBytes>(buffer, size, mask, false);
}
template <class T>
void CImageEditorDepth<T>::Rotate(double angle, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                                  std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask,
                                  CWaitProgressBar* progress) {
    RotateBuffer<T::kBytes>(angle, source, sourceSize, sourceMask, buffer, size, mask, progress);
}
template <class T>
void CImageEditorDepth<T>::ResampleNearest(const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                                           std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask,
                                           CWaitProgressBar* progress) {
    Resample<T::kBytes>(source, sourceSize, sourceMask, buffer, size, mask, progress);
}
template <class T>
void CImageEditorDepth<T>::DotRotate(uint8_t* buffer, CSize size, const uint8_t* mask, CPoint offset) {
    RotateDots<T::kBytes>(buffer, size, mask, offset);
}
template <class T>
void CImageEditorDepth<T>::DotShift(uint8_t* buffer, CSize size, const uint8_t* mask, CPoint offset) {
    ShiftDots<T::kBytes>(buffer, size, mask, offset, GetPixelKey(nullptr).value);
}

// The template bodies live in this source file, so other files can link only to the members
// instantiated here; a further transform or pixel type needs its own lines.
template void CImageEditorDepth<IndexedPixels>::FlipHorizontal(uint8_t*, CSize, uint8_t*);
template void CImageEditorDepth<IndexedPixels>::FlipVertical(uint8_t*, CSize, uint8_t*);
template void CImageEditorDepth<IndexedPixels>::Rotate(double, const uint8_t*, CSize, const uint8_t*,
                                                       std::vector<uint8_t>&, CSize, std::vector<uint8_t>&,
                                                       CWaitProgressBar*);
template void CImageEditorDepth<IndexedPixels>::ResampleNearest(const uint8_t*, CSize, const uint8_t*,
                                                                std::vector<uint8_t>&, CSize, std::vector<uint8_t>&,
                                                                CWaitProgressBar*);
template void CImageEditorDepth<IndexedPixels>::DotRotate(uint8_t*, CSize, const uint8_t*, CPoint);
template void CImageEditorDepth<IndexedPixels>::DotShift(uint8_t*, CSize, const uint8_t*, CPoint);
template void CImageEditorDepth<TrueColorPixels>::FlipHorizontal(uint8_t*, CSize, uint8_t*);
template void CImageEditorDepth<TrueColorPixels>::FlipVertical(uint8_t*, CSize, uint8_t*);
template void CImageEditorDepth<TrueColorPixels>::Rotate(double, const uint8_t*, CSize, const uint8_t*,
                                                         std::vector<uint8_t>&, CSize, std::vector<uint8_t>&,
                                                         CWaitProgressBar*);
template void CImageEditorDepth<TrueColorPixels>::ResampleNearest(const uint8_t*, CSize, const uint8_t*,
                                                                  std::vector<uint8_t>&, CSize, std::vector<uint8_t>&,
                                                                  CWaitProgressBar*);
template void CImageEditorDepth<TrueColorPixels>::DotRotate(uint8_t*, CSize, const uint8_t*, CPoint);
template void CImageEditorDepth<TrueColorPixels>::DotShift(uint8_t*, CSize, const uint8_t*, CPoint);

void CImageEditor8Bit::MakeMaskImage(uint8_t* buffer, CSize size) {
    if (IsEmpty(size)) return;
    const uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    // Only the index is compared: another palette entry with the same colour as the back colour
    // still gets blackIndex.
    const uint8_t back = GetData().GetBackColor().m_index;
    // The palette may lack pure white or black, so the nearest entries are used; they are looked
    // up once, before the loop.
    const uint8_t whiteIndex = uint8_t(GetPaletteEditor()->FindNearestColor(white));
    const uint8_t blackIndex = uint8_t(GetPaletteEditor()->FindNearestColor(black));
    for (size_t i = 0; i < Cells(size); ++i) buffer[i] = buffer[i] == back ? whiteIndex : blackIndex;
}

void CImageEditor24Bit::MakeMaskImage(uint8_t* buffer, CSize size) {
    if (IsEmpty(size)) return;
    const RGBTRIPLE back = GetData().GetBackColor().m_color;
    for (size_t i = 0; i < Cells(size); ++i) {
        uint8_t* p = buffer + i * 3;
        // The comparison has to be finished before memset overwrites the same three bytes. 255 in
        // each gives white, 0 black.
        const bool isBack = p[0] == back.rgbtBlue && p[1] == back.rgbtGreen && p[2] == back.rgbtRed;
        std::memset(p, isBack ? 255 : 0, 3);
    }
}
