/*
 * Derives new selection masks from old ones by cropping, growing, eroding, smoothing and scaling.
 * In the source masks only the byte 1 counts as selected. Eroding and smoothing share
 * ForEachBoxCount and differ in the test they put on each count, while growing works with one
 * running sum per source row because its disc is not a square window. No state is kept between
 * calls, and only TrimMaskToBounds adjusts the rectangle that belongs to the mask.
 */
#include "undo/SelectionShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/BufferFunctions.h"
#include "engine/CImageEditor.h"

namespace {

// A negative side counts as zero, and the product is taken in size_t so that it does not overflow
// int.
size_t Cells(int width, int height) { return size_t(std::max(width, 0)) * size_t(std::max(height, 0)); }

// Calls emit(y, prefix) for each row: the number of selected cells in the
// (2r + 1)-square centred on (x, y) is prefix[x + 2r + 1] - prefix[x], cells
// outside the mask counting as not selected. Column sums move down one row
// at a time and each row needs one running sum over them, so the cost does
// not grow with r.
template <class Emit>
void ForEachBoxCount(const uint8_t* mask, int width, int height, int r, Emit emit) {
    // Column sums with r zero columns on each side.
    const size_t padded = size_t(width) + 2 * size_t(r);
    std::vector<uint32_t> columns(padded, 0);
    std::vector<uint32_t> prefix(padded + 1, 0);
    // inner[x] is the sum for mask column x; the r columns on either side stay zero, so windows
    // over the edge need no special case.
    uint32_t* inner = columns.data() + r;
    auto addRow = [&](int y, int sign) {
        const uint8_t* row = mask + size_t(y) * size_t(width);
        if (sign > 0)
            for (int x = 0; x < width; ++x) inner[x] += row[x] == 1;
        else
            for (int x = 0; x < width; ++x) inner[x] -= row[x] == 1;
    };
    // Rows 0 to r - 1 go in beforehand; the loop below adds row y + r, which completes the window
    // of row y.
    for (int y = 0; y < std::min(r, height); ++y) addRow(y, 1);
    for (int y = 0; y < height; ++y) {
        if (y + r < height) addRow(y + r, 1);
        // With r = 1, the cell x = 0 reads prefix[3] - prefix[0], which is one zero column plus
        // mask columns 0 and 1.
        for (size_t i = 0; i < padded; ++i) prefix[i + 1] = prefix[i] + columns[i];
        emit(y, static_cast<const uint32_t*>(prefix.data()));
        // Row y - r is the top of this window and not part of the next one, so it leaves only
        // after emit has used the sums.
        if (y - r >= 0) addRow(y - r, -1);
    }
}

// The bounding box of the cells equal to 1; empty when there are none.
CRect MaskBounds(const uint8_t* mask, int width, int height) {
    // Starts inside out, so the first row with a selected cell sets all four sides and an empty
    // mask leaves right at 0.
    CRect box(width, height, 0, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = mask + size_t(y) * size_t(width);
        const void* first = std::memchr(row, 1, size_t(width));
        if (!first) continue;
        const int left = int(static_cast<const uint8_t*>(first) - row);
        // The backward scan needs no bounds test: memchr has found a 1 in this row, so it stops
        // there at the latest.
        int right = width - 1;
        while (row[right] != 1) --right;
        box.left = std::min(box.left, left);
        box.right = std::max(box.right, right + 1);
        if (box.top > y) box.top = y;
        box.bottom = y + 1;
    }
    return box.right > box.left ? box : CRect();
}

}  // namespace

void TrimMaskToBounds(std::vector<uint8_t>& mask, CRect& rect) {
    // A mask whose size does not fit its rectangle is treated like an empty selection, since its
    // rows could not be located.
    if (rect.IsRectEmpty() || mask.size() != Cells(rect.Width(), rect.Height())) {
        mask.clear();
        rect = CRect();
        return;
    }
    const CRect old = rect;
    const CRect box = MaskBounds(mask.data(), old.Width(), old.Height());
    if (box.IsRectEmpty()) {
        mask.clear();
        rect = CRect();
        return;
    }
    // The box is relative to the mask, the rectangle is not: a left of 10 with a box left of 2
    // becomes 12.
    rect = CRect(old.left + box.left, old.top + box.top, old.left + box.right, old.top + box.bottom);
    if (rect == old) return;
    std::vector<uint8_t> cropped(Cells(rect.Width(), rect.Height()));
    // The source stride is the old width, which is why the old rectangle was saved before rect
    // changed.
    CopyBlock(cropped.data(), rect.Width(), 0, 0, rect.Width(), rect.Height(), mask.data(), old.Width(), box.left,
              box.top);
    mask = std::move(cropped);
}

std::vector<uint8_t> BuildSelectionDisc(int diameter) { return CImageEditor::BuildPenMask(diameter, 0); }

std::vector<uint8_t> ExpandMask(const uint8_t* mask, int width, int height, int n) {
    // The result has a border of n cells on each side, so source cell (x, y) lies at (x + n, y +
    // n).
    const int d = 2 * n + 1, outWidth = width + 2 * n, outHeight = height + 2 * n;
    std::vector<uint8_t> out(Cells(outWidth, outHeight), 0);
    if (width <= 0 || height <= 0) return out;
    // The disc is convex: each of its rows is one run of columns.
    const std::vector<uint8_t> disc = BuildSelectionDisc(d);
    // Each disc row starts as an empty run, low = d and high = -1, and keeps that when it has no
    // cell set.
    std::vector<int> low(size_t(d), d), high(size_t(d), -1);
    for (int r = 0; r < d; ++r)
        for (int c = 0; c < d; ++c)
            if (disc[size_t(r) * size_t(d) + size_t(c)]) {
                low[size_t(r)] = std::min(low[size_t(r)], c);
                high[size_t(r)] = std::max(high[size_t(r)], c);
            }
    std::vector<uint32_t> prefix(size_t(width) + 1);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = mask + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) prefix[size_t(x) + 1] = prefix[size_t(x)] + (row[x] == 1);
        // A source row without selected cells cannot mark anything, so the pass over the disc rows
        // is skipped.
        if (prefix[size_t(width)] == 0) continue;
        for (int r = 0; r < d; ++r) {
            if (high[size_t(r)] < 0) continue;
            uint8_t* line = out.data() + size_t(y + r) * size_t(outWidth);
            for (int x = 0; x < outWidth; ++x) {
                // Source column s reaches output column x when x - s lies within low to high, so s
                // runs from x - high to x - low, cut to the mask. With low 0, high 2 and x = 3
                // these are columns 1 to 3, and the prefix difference tells whether one of them is
                // selected.
                const int a = std::max(0, x - high[size_t(r)]), b = std::min(width - 1, x - low[size_t(r)]);
                if (a <= b && prefix[size_t(b) + 1] != prefix[size_t(a)]) line[x] = 1;
            }
        }
    }
    return out;
}

std::vector<uint8_t> MarkErodedCells(const uint8_t* mask, int width, int height, int n) {
    std::vector<uint8_t> out(Cells(width, height), 1);
    // No window of 2n + 1 cells fits inside the mask, so every cell stays marked.
    if (width <= 2 * n || height <= 2 * n) return out;
    // A window reaching outside counts fewer cells than its area.
    const uint32_t area = uint32_t(2 * n + 1) * uint32_t(2 * n + 1);
    const int d = 2 * n + 1;
    ForEachBoxCount(mask, width, height, n, [&](int y, const uint32_t* prefix) {
        uint8_t* line = out.data() + size_t(y) * size_t(width);
        // With n = 1 the area is 9; a corner cell counts 4 at most and is marked even in a full
        // mask.
        for (int x = 0; x < width; ++x) line[x] = prefix[x + d] - prefix[x] != area;
    });
    return out;
}

std::vector<uint8_t> BlurMask(const uint8_t* mask, int width, int height, int r) {
    std::vector<uint8_t> out(Cells(width, height), 0);
    if (out.empty()) return out;
    const uint32_t area = uint32_t(2 * r + 1) * uint32_t(2 * r + 1);
    const int d = 2 * r + 1;
    ForEachBoxCount(mask, width, height, r, [&](int y, const uint32_t* prefix) {
        uint8_t* line = out.data() + size_t(y) * size_t(width);
        // The area is odd, so twice the count never equals it and there are no ties: with r = 1, 5
        // of 9 cells select and 4 do not.
        for (int x = 0; x < width; ++x) line[x] = 2 * (prefix[x + d] - prefix[x]) >= area;
    });
    return out;
}

std::vector<uint8_t> ResampleMaskCorners(const uint8_t* mask, int width, int height, int newWidth, int newHeight) {
    auto sourceIndex = [](int j, int from, int to) {
        // A single target cell takes the first source cell; the formula below would divide by
        // zero.
        if (to <= 1) return 0;
        // The ends map onto the ends: from 5 cells to 3, j = 0, 1, 2 gives 0, 2, 4. Halves round
        // up.
        const int index = int(std::floor(double(j) * double(from - 1) / double(to - 1) + 0.5));
        return std::clamp(index, 0, from - 1);
    };
    std::vector<uint8_t> out(Cells(newWidth, newHeight), 0);
    if (out.empty() || width <= 0 || height <= 0) return out;
    // The column mapping is the same for each row, so it is worked out once.
    std::vector<int> columns(static_cast<size_t>(newWidth));
    for (int j = 0; j < newWidth; ++j) columns[size_t(j)] = sourceIndex(j, width, newWidth);
    for (int i = 0; i < newHeight; ++i) {
        const uint8_t* source = mask + size_t(sourceIndex(i, height, newHeight)) * size_t(width);
        uint8_t* line = out.data() + size_t(i) * size_t(newWidth);
        for (int j = 0; j < newWidth; ++j) line[j] = source[columns[size_t(j)]] == 1;
    }
    return out;
}
