#include "undo/SelectionShapes.h"

#include <algorithm>
#include <cmath>

#include "core/BufferFunctions.h"
#include "engine/CImageEditor.h"

namespace {

size_t Cells(int width, int height) { return size_t(std::max(width, 0)) * size_t(std::max(height, 0)); }

// Selected cells above and left of each corner, (w + 1) x (h + 1). Sums wrap
// modulo 2^32, which keeps every window difference exact.
std::vector<uint32_t> SummedCounts(const uint8_t* mask, int width, int height) {
    const size_t stride = size_t(width) + 1;
    std::vector<uint32_t> sums(stride * (size_t(height) + 1), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = mask + size_t(y) * size_t(width);
        const uint32_t* above = sums.data() + size_t(y) * stride;
        uint32_t* line = sums.data() + size_t(y + 1) * stride;
        uint32_t run = 0;
        for (int x = 0; x < width; ++x) {
            run += row[x] == 1;
            line[x + 1] = above[x + 1] + run;
        }
    }
    return sums;
}

uint32_t WindowCount(const std::vector<uint32_t>& sums, int width, int x0, int y0, int x1, int y1) {
    const size_t stride = size_t(width) + 1;
    return sums[size_t(y1) * stride + size_t(x1)] - sums[size_t(y0) * stride + size_t(x1)] -
           sums[size_t(y1) * stride + size_t(x0)] + sums[size_t(y0) * stride + size_t(x0)];
}

}  // namespace

void TrimMaskToBounds(std::vector<uint8_t>& mask, CRect& rect) {
    if (mask.size() != Cells(rect.Width(), rect.Height())) {
        mask.clear();
        rect = CRect();
        return;
    }
    const CRect old = rect;
    uint8_t* data = mask.data();
    ShrinkMaskToBounds(&data, &rect, true);
    if (rect.IsRectEmpty()) {
        mask.clear();
        return;
    }
    if (rect == old) return;
    std::vector<uint8_t> cropped(Cells(rect.Width(), rect.Height()));
    CopyBlock(cropped.data(), rect.Width(), 0, 0, rect.Width(), rect.Height(), mask.data(), old.Width(),
              rect.left - old.left, rect.top - old.top);
    mask = std::move(cropped);
}

std::vector<uint8_t> BuildSelectionDisc(int diameter) { return CImageEditor::BuildPenMask(diameter, 0); }

std::vector<uint8_t> ExpandMask(const uint8_t* mask, int width, int height, int n) {
    const int d = 2 * n + 1, outWidth = width + 2 * n, outHeight = height + 2 * n;
    std::vector<uint8_t> out(Cells(outWidth, outHeight), 0);
    if (width <= 0 || height <= 0) return out;
    // The disc is convex: each of its rows is one run of columns.
    const std::vector<uint8_t> disc = BuildSelectionDisc(d);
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
        if (prefix[size_t(width)] == 0) continue;
        for (int r = 0; r < d; ++r) {
            if (high[size_t(r)] < 0) continue;
            uint8_t* line = out.data() + size_t(y + r) * size_t(outWidth);
            for (int x = 0; x < outWidth; ++x) {
                const int a = std::max(0, x - high[size_t(r)]), b = std::min(width - 1, x - low[size_t(r)]);
                if (a <= b && prefix[size_t(b) + 1] != prefix[size_t(a)]) line[x] = 1;
            }
        }
    }
    return out;
}

std::vector<uint8_t> MarkErodedCells(const uint8_t* mask, int width, int height, int n) {
    std::vector<uint8_t> out(Cells(width, height), 1);
    if (width <= 2 * n || height <= 2 * n) return out;
    const std::vector<uint32_t> sums = SummedCounts(mask, width, height);
    const uint32_t area = uint32_t(2 * n + 1) * uint32_t(2 * n + 1);
    for (int y = n; y < height - n; ++y) {
        uint8_t* line = out.data() + size_t(y) * size_t(width);
        for (int x = n; x < width - n; ++x)
            line[x] = WindowCount(sums, width, x - n, y - n, x + n + 1, y + n + 1) != area;
    }
    return out;
}

std::vector<uint8_t> BlurMask(const uint8_t* mask, int width, int height, int r) {
    std::vector<uint8_t> out(Cells(width, height), 0);
    if (out.empty()) return out;
    const std::vector<uint32_t> sums = SummedCounts(mask, width, height);
    const uint32_t area = uint32_t(2 * r + 1) * uint32_t(2 * r + 1);
    for (int y = 0; y < height; ++y) {
        const int y0 = std::max(0, y - r), y1 = std::min(height, y + r + 1);
        uint8_t* line = out.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const uint32_t count = WindowCount(sums, width, std::max(0, x - r), y0, std::min(width, x + r + 1), y1);
            line[x] = 2 * count / area >= 1;
        }
    }
    return out;
}

std::vector<uint8_t> ResampleMaskCorners(const uint8_t* mask, int width, int height, int newWidth, int newHeight) {
    auto sourceIndex = [](int j, int from, int to) {
        if (to <= 1) return 0;
        const int index = int(std::floor(double(j) * double(from - 1) / double(to - 1) + 0.5));
        return std::clamp(index, 0, from - 1);
    };
    std::vector<uint8_t> out(Cells(newWidth, newHeight), 0);
    if (out.empty() || width <= 0 || height <= 0) return out;
    std::vector<int> columns(static_cast<size_t>(newWidth));
    for (int j = 0; j < newWidth; ++j) columns[size_t(j)] = sourceIndex(j, width, newWidth);
    for (int i = 0; i < newHeight; ++i) {
        const uint8_t* source = mask + size_t(sourceIndex(i, height, newHeight)) * size_t(width);
        uint8_t* line = out.data() + size_t(i) * size_t(newWidth);
        for (int j = 0; j < newWidth; ++j) line[j] = source[columns[size_t(j)]] == 1;
    }
    return out;
}
