/*
 * Cuts a document to m_params.count colours in up to two passes over its pages. AddPageColors
 * feeds pixels to a builder that wants a survey, MakePaletteEntry turns the builder's colours into
 * a table, and ConvertPage runs the mapper over each layer against that table. Execute drives this
 * page by page with a table each, or over all pages with one shared table; without a builder the
 * pages' own palettes are the target. While m_protect is set, entry 0 belongs to the background,
 * so builder and mapper work from entry 1 up. The old palettes are read until the last page is
 * converted, so ApplyPalettes comes after that.
 */
#include "effects/CReduceColor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/CColorPrecision.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/MessageFunctions.h"
#include "platform/CWaitProgressBar.h"

namespace {

using Node = CReduceColorHistogramList::Node;

void Step(CWaitProgressBar* progress) {
    if (progress) progress->Step();
}

// Weighs the channels by perceived brightness, reading blue first: full green gives about 150,
// full red 76.5 and full blue 28.
float Luminance(const uint8_t* bgr) { return 0.30f * bgr[2] + 0.59f * bgr[1] + 0.11f * bgr[0]; }

// Thresholds 1 to 16, each appearing once, so a level t below 16 leaves exactly 16 - t cells of a
// tile above it.
constexpr int kPattern[4][4] = {{1, 9, 3, 11}, {13, 5, 15, 7}, {4, 12, 2, 10}, {16, 8, 14, 6}};

// Each kernel: radius, divisor, then the weights of the same row to the
// right and of the rows below, left to right.
constexpr uint8_t kKernels[] = {1, 16, 7, 3, 5, 1, 2, 48, 7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1};

}  // namespace

// ---- Histogram ----

void CReduceColorHistogramList::Add(uint8_t red, uint8_t green, uint8_t blue) {
    ++m_total;
    // The index runs from 0 to 65535 (red 2, green 3 is bucket 515), so a chain differs in blue
    // alone and holds at most 256 nodes.
    auto& chain = m_buckets[size_t(red) * 256 + green];
    for (Node& node : chain)
        if (node.blue == blue) {
            ++node.count;
            return;
        }
    chain.push_back({red, green, blue, 1});
    ++m_distinct;
}

CReduceColorHistogramArray::CReduceColorHistogramArray(const CReduceColorHistogramList& list) {
    m_entries.reserve(size_t(list.GetDistinctCount()));
    for (const auto& chain : list.GetBuckets()) m_entries.insert(m_entries.end(), chain.begin(), chain.end());
}

// ---- Palette builders ----

bool CReduceColorPalette::Init() { return false; }

// False here means that no survey is needed, on success as well as on failure; IsLoaded tells the
// two apart. Later calls return at once and keep the colours, so the file is read successfully
// just once even when every page asks.
bool CReduceColorPaletteLoad::Init() {
    if (m_loaded) return false;
    std::vector<std::unique_ptr<CRuvo2Palette>> palettes;
    // An empty path (no registered palette chosen) is the reader's to refuse,
    // with its own message.
    if (!m_reader || !m_reader(m_path, palettes) || palettes.empty() || !palettes[0] || !palettes[0]->HasTables())
        return false;
    // A file with fewer colours than wanted leaves the remaining entries black, and m_found stays
    // -1, so they count as part of the palette.
    const int n = std::min(m_wanted, palettes[0]->GetColorCount());
    std::memcpy(m_colors.data(), palettes[0]->GetColors(), size_t(n) * 3);
    m_loaded = true;
    return false;
}

// Starts afresh on each call, so in a per-page run neither the colours nor the counts of the page
// before leak into the next one.
bool CReduceColorPaletteMedianCut::Init() {
    m_colors.fill(0);
    m_found = -1;
    m_histogram = std::make_unique<CReduceColorHistogramList>();
    return true;
}

void CReduceColorPaletteMedianCut::AddColor(const uint8_t* bgr) {
    if (m_histogram) m_histogram->Add(bgr[2], bgr[1], bgr[0]);
}

void CReduceColorPaletteMedianCut::Build() {
    if (!m_histogram) return;
    const int wanted = m_wanted;
    // With no more distinct colours than wanted there is nothing to merge, so they are copied
    // exactly. An empty survey also ends here, with m_found 0, so the splitting below starts from
    // at least one entry.
    if (wanted >= m_histogram->GetDistinctCount()) {
        int copied = 0;
        for (const auto& chain : m_histogram->GetBuckets())
            for (const Node& node : chain) {
                if (copied == wanted) break;
                uint8_t* c = &m_colors[size_t(copied++) * 3];
                c[0] = node.blue, c[1] = node.green, c[2] = node.red;
            }
        m_found = copied;
        m_histogram.reset();
        return;
    }
    std::vector<Node> entries = CReduceColorHistogramArray(*m_histogram).m_entries;
    m_histogram.reset();
    // A box is a run of entries and the sum of their pixel counts. The boxes cover all entries
    // without overlap and none is empty; sorting inside one box leaves the others intact.
    struct Box {
        size_t first, count;
        int64_t pixels;
    };
    std::vector<Box> boxes;
    int64_t total = 0;
    for (const Node& e : entries) total += e.count;
    boxes.push_back({0, entries.size(), total});
    while (int(boxes.size()) < wanted) {
        Box* box = nullptr;
        // Picks the box with the most pixels among those that can still be split; on a tie the
        // earlier one wins. A box with a single colour is left out however many pixels it has,
        // because it cannot give two non-empty halves.
        for (Box& b : boxes)
            if (b.count >= 2 && (!box || b.pixels > box->pixels)) box = &b;
        if (!box) break;
        const auto begin = entries.begin() + std::ptrdiff_t(box->first);
        const auto end = begin + std::ptrdiff_t(box->count);
        uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (auto it = begin; it != end; ++it) {
            const uint8_t v[3] = {it->red, it->green, it->blue};
            for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
        }
        const int r = hi[0] - lo[0], g = hi[1] - lo[1], b = hi[2] - lo[2];
        // Sorts along the channel with the widest range, so that the cut separates the colours
        // that differ most. Ties go to red, then green.
        if (r >= g && r >= b)
            std::sort(begin, end, [](const Node& x, const Node& y) { return x.red < y.red; });
        else if (g >= b)
            std::sort(begin, end, [](const Node& x, const Node& y) { return x.green < y.green; });
        else
            std::sort(begin, end, [](const Node& x, const Node& y) { return x.blue < y.blue; });
        // Cuts where the running count reaches half the pixels. Counts 2, 1, 4, 1, 2 total 10: the
        // sum goes 2, 3, 7 and stops, leaving three colours with 7 pixels here and two with 3 in
        // the rest. Starting at 1 and stopping at count - 1 keeps both halves non-empty.
        size_t taken = 1;
        int64_t pixels = begin->count;
        while (taken < box->count - 1 && pixels < box->pixels / 2) pixels += entries[box->first + taken++].count;
        // The rest is worked out while the box still has its old totals, and the box is shrunk
        // before push_back, which may move the vector's storage and leave the pointer dangling.
        const Box rest{box->first + taken, box->count - taken, box->pixels - pixels};
        box->count = taken;
        box->pixels = pixels;
        boxes.push_back(rest);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        // Sums are weighted by pixel count in 64 bits, as 32 bits would overflow after about 16.8
        // million full-intensity pixels.
        uint64_t sum[3] = {}, weight = 0;
        for (size_t e = box.first; e < box.first + box.count; ++e) {
            sum[0] += uint64_t(entries[e].count) * entries[e].red;
            sum[1] += uint64_t(entries[e].count) * entries[e].green;
            sum[2] += uint64_t(entries[e].count) * entries[e].blue;
            weight += entries[e].count;
        }
        int64_t mean[3];
        for (int c = 0; c < 3; ++c) mean[c] = weight ? int64_t(std::min<uint64_t>(sum[c] / weight, 255)) : 0;
        // Takes the existing colour nearest to the mean instead of the mean itself, so each
        // palette entry occurs in the surveyed pixels. Three pixels of grey 0 and one of grey 10
        // have the mean 30 / 4 = 7, which picks 10.
        const Node* best = &entries[box.first];
        int64_t bestDistance = INT64_MAX;
        for (size_t e = box.first; e < box.first + box.count; ++e) {
            const int64_t dr = entries[e].red - mean[0], dg = entries[e].green - mean[1],
                          db = entries[e].blue - mean[2];
            const int64_t d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) bestDistance = d, best = &entries[e];
        }
        uint8_t* c = &m_colors[i * 3];
        c[0] = best->blue, c[1] = best->green, c[2] = best->red;
    }
    // With every wanted box made, m_found keeps the -1 from Init and MakePaletteEntry takes all
    // m_make colours.
    if (int(boxes.size()) < wanted) m_found = int(boxes.size());
}

// ---- Mappers ----

CReduceColorImage::CReduceColorImage() {
    // Entry 255 + d holds d squared, so the signed difference of two bytes needs no branch or
    // multiplication: -3 is looked up at 252 and gives 9. Differences from -255 to 255 use indexes
    // 0 to 510, and their largest square, 65025, fits 16 bits.
    for (int i = 0; i < 512; ++i) m_squares[size_t(i)] = uint16_t((i - 255) * (i - 255));
}

// Squared distances order the entries as the distances do, without the root.
int CReduceColorImage::FindNearest(int blue, int green, int red) const {
    int best = std::numeric_limits<int>::max();
    // The search begins at m_first, so a reserved entry 0 is not returned even when it matches
    // exactly. The strict comparison below lets the lowest index win among equal distances.
    int found = m_first;
    for (int i = m_first; i < m_count; ++i) {
        const uint8_t* p = m_palette + size_t(i) * 3;
        const int d = m_squares[size_t(255 + blue - p[0])] + m_squares[size_t(255 + green - p[1])] +
                      m_squares[size_t(255 + red - p[2])];
        if (d < best) {
            best = d, found = i;
            if (d == 0) break;
        }
    }
    return found;
}

void CReduceColorImageBeta::Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width, int height,
                                    const uint8_t* palette, int count, CWaitProgressBar* progress, CPoint) {
    // The mapper borrows the palette instead of copying it, and FindNearest reads through this
    // pointer, so both members must be set before the first lookup.
    m_palette = palette, m_count = count;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            // In speed mode the mask is ignored and background pixels get an ordinary nearest
            // colour too. FixUpIndexes sets them to 0 afterwards from the old pixels, which
            // ConvertLayer saves whenever ditherKind is 0.
            if (!m_speed && !mask[i]) continue;
            const uint8_t* p = source + i * 3;
            output[i] = uint8_t(FindNearest(p[0], p[1], p[2]));
        }
        Step(progress);
    }
}

void CReduceColorImagePattern::Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width,
                                       int height, const uint8_t* palette, int count, CWaitProgressBar* progress,
                                       CPoint position) {
    m_palette = palette, m_count = count;
    // The mixing ratio needs true distances. For 10 and 30 the share is 16 * 10 / 40 = 4
    // sixteenths, while their squares would give 1.
    const auto distance = [&](const uint8_t* p, int index) {
        const uint8_t* c = palette + size_t(index) * 3;
        return float(std::sqrt(double(m_squares[size_t(255 + p[0] - c[0])] + m_squares[size_t(255 + p[1] - c[1])] +
                                      m_squares[size_t(255 + p[2] - c[2])])));
    };
    for (int y = 0; y < height; ++y) {
        // The row comes from the absolute position, so the pattern in a floating selection lines
        // up with that of the layer. The second modulo handles negative positions: -1 % 4 is -1 in
        // C++, and this turns it into 3.
        const int row = ((position.y + y) % 4 + 4) % 4;
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (!mask[i]) continue;
            const uint8_t* p = source + i * 3;
            // The first colour is the nearest one; the second is the nearest to the pixel's mirror
            // image across it, so the two tend to lie on opposite sides and their mixture comes
            // close to the pixel. An exact match is written without a pattern.
            const int c1 = FindNearest(p[0], p[1], p[2]);
            const uint8_t* q = palette + size_t(c1) * 3;
            if (std::memcmp(p, q, 3) == 0) {
                output[i] = uint8_t(c1);
                continue;
            }
            // The reflected colour is held inside the channel range so that the
            // squares table is never read outside its ends.
            const int c2 = FindNearest(std::clamp(2 * p[0] - q[0], 0, 255), std::clamp(2 * p[1] - q[1], 0, 255),
                                       std::clamp(2 * p[2] - q[2], 0, 255));
            const float d1 = distance(p, c1), d2 = distance(p, c2);
            // Grey 100 with entries 80 and 130: c1 is 80, the mirror image is 120 and c2 is 130.
            // The distances are as 20 to 30, so t = int(6.4) = 6; ten cells of a tile take 80 and
            // six take 130, averaging 98.75.
            const int t = d1 + d2 > 0.0f ? int(16.0f * d1 / (d1 + d2)) : 0;
            const int column = ((position.x + x) % 4 + 4) % 4;
            // As c1 is the nearest entry, d1 does not exceed d2 and t stays at 8 or less, so the
            // nearest colour gets at least half of the cells.
            output[i] = uint8_t(t < kPattern[row][column] ? c1 : c2);
        }
        Step(progress);
    }
}

// Targets carry diffused error, so they can be fractional or lie outside 0 to 255, where the
// squares table has no entry. As in FindNearest, the lowest index wins a tie.
int CReduceColorImageErrorDiffusion::FindNearestFloat(const float* target) const {
    float best = std::numeric_limits<float>::max();
    int found = m_first;
    for (int i = m_first; i < m_count; ++i) {
        const uint8_t* p = m_palette + size_t(i) * 3;
        const float db = target[0] - p[0], dg = target[1] - p[1], dr = target[2] - p[2];
        const float d = db * db + dg * dg + dr * dr;
        if (d < best) best = d, found = i;
    }
    return found;
}

void CReduceColorImageErrorDiffusion::Convert(uint8_t* output, const uint8_t* source, const uint8_t* mask, int width,
                                              int height, const uint8_t* palette, int count, CWaitProgressBar* progress,
                                              CPoint) {
    m_palette = palette, m_count = count;
    const uint8_t* kernel = kKernels;
    // Skips the first kernel: two header bytes and the four weights of a 3x3 window after its
    // centre.
    if (m_wide) kernel += 2 + (3 * 3) / 2;
    const int r = kernel[0];
    // Half the window, rounded down, counts the cells after the centre in reading order: 9 / 2 = 4
    // for radius 1 and 25 / 2 = 12 for radius 2.
    const int weightCount = (2 * r + 1) * (2 * r + 1) / 2;
    std::vector<float> weights(static_cast<size_t>(weightCount));
    // The weights of each kernel add up to its divisor, so together they pass on m_level percent
    // of the error. At level 70 the first weight of the small kernel is 7 / 16 * 0.7, about 0.306.
    for (int k = 0; k < weightCount; ++k)
        weights[size_t(k)] = float(kernel[2 + k]) * float(m_level) / kernel[1] / 100.0f;
    // The r spare cells at each end let spread write past the left and right edges without bounds
    // tests; error that lands there is dropped.
    const size_t rowCells = size_t(width + 2 * r);
    // Row 0 holds the errors for the line being converted and rows 1 to r those for the lines
    // below it.
    std::vector<std::vector<float>> errors(size_t(r + 1), std::vector<float>(rowCells * 3, 0.0f));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            // A masked pixel passes nothing on, and the error it received is lost, so diffusion
            // does not flow through the background.
            if (!mask[i]) continue;
            const uint8_t* p = source + i * 3;
            const float* e = &errors[0][size_t(x + r) * 3];
            const float target[3] = {p[0] + e[0], p[1] + e[1], p[2] + e[2]};
            const int chosen = FindNearestFloat(target);
            output[i] = uint8_t(chosen);
            const uint8_t* c = palette + size_t(chosen) * 3;
            // Only the pixel's own error goes on, not what it received.
            const float error[3] = {float(p[0] - c[0]), float(p[1] - c[1]), float(p[2] - c[2])};
            const auto spread = [&](int row, int dx, float w) {
                float* cell = &errors[size_t(row)][size_t(x + r + dx) * 3];
                for (int ch = 0; ch < 3; ++ch) cell[ch] += w * error[ch];
            };
            // The counter k walks the weights in the order of the kernel table, first to the right
            // and then row by row below, so these loops and the table must change together.
            int k = 0;
            for (int dx = 1; dx <= r; ++dx) spread(0, dx, weights[size_t(k++)]);
            for (int row = 1; row <= r; ++row)
                for (int dx = -r; dx <= r; ++dx) spread(row, dx, weights[size_t(k++)]);
        }
        // The next line's errors move to the front. The finished row goes to the back and must be
        // cleared, or its old errors would be added again to a later line.
        std::rotate(errors.begin(), errors.begin() + 1, errors.end());
        std::fill(errors.back().begin(), errors.back().end(), 0.0f);
        Step(progress);
    }
}

// ---- The run ----

bool CReduceColor::Validate(const CRuvo2Data& data) const {
    if (m_params.count < 2 || m_params.count > 256) {
        ReportMessage("色数指定が異常です。");
        return false;
    }
    if (data.IsChipMode()) {
        ReportMessage("チップモードの場合は実行できません。");
        return false;
    }
    // A true-colour document passes whatever the count. An indexed one passes when its count
    // drops, such as 256 to 16, but not 16 to 16.
    return !(data.GetBitDepth() <= 8 && data.GetColorCount() <= m_params.count);
}

// Gives the progress total for one pass, used for the survey and for the conversion. A masked
// selection counts twice because its floating and covered pixels are handled separately: two
// layers on a page 100 high, one with a selection 20 high, make 240.
int CReduceColor::CountPageRows(const CPage& page) const {
    int rows = 0;
    for (int l = 0; l < page.GetLayerCount(); ++l) {
        const CLayer& layer = *page.GetLayer(l);
        rows += page.GetHeight();
        if (layer.GetSelection().HasMask()) rows += 2 * layer.GetSelection().GetRect().Height();
    }
    return rows;
}

// Compares the index at one byte a pixel and the colour otherwise, so it must be given pixels in
// their old format; once converted, an index no longer refers to the palette that
// m_backgroundIndex was taken from.
bool CReduceColor::IsBackground(const uint8_t* pixel, int bytesPerPixel) const {
    if (!Protecting()) return false;
    return bytesPerPixel == 1 ? *pixel == m_backgroundIndex : std::memcmp(pixel, m_backgroundRgb, 3) == 0;
}

// Returns cells * 3 bytes in every case. Missing pixels, a palette without tables and indexes past
// the palette's end all come out black, so the mappers need no checks of their own.
std::vector<uint8_t> CReduceColor::SourceOf(const uint8_t* pixels, int bytesPerPixel, size_t cells,
                                            const CRuvo2Palette* palette) const {
    std::vector<uint8_t> bgr(cells * 3);
    if (!pixels) return bgr;
    if (bytesPerPixel != 1) {
        std::memcpy(bgr.data(), pixels, cells * 3);
        return bgr;
    }
    if (!palette || !palette->HasTables()) return bgr;
    for (size_t i = 0; i < cells; ++i)
        if (pixels[i] < palette->GetColorCount()) std::memcpy(&bgr[i * 3], palette->GetColor(pixels[i]), 3);
    return bgr;
}

namespace {

// A floating selection can hang over the edge of the layer. With left -2 and width 5, cell 6 is
// column 1 of the second row, so x is -1 and the cell is outside.
bool InsideLayer(const CLayer& layer, const CRect& rect, size_t cell) {
    const int w = rect.Width();
    const int x = rect.left + int(cell % size_t(w)), y = rect.top + int(cell / size_t(w));
    return x >= 0 && y >= 0 && x < layer.GetWidth() && y < layer.GetHeight();
}

}  // namespace

void CReduceColor::AddPageColors(const CPage& page, const CRuvo2Palette* palette, CWaitProgressBar& progress) {
    const auto add = [&](const uint8_t* pixels, int bpp, size_t cells, const uint8_t* mask, auto wanted) {
        if (!pixels) return;
        // True-colour pixels are read in place; only indices need looking up.
        std::vector<uint8_t> mapped;
        if (bpp == 1) mapped = SourceOf(pixels, bpp, cells, palette);
        const uint8_t* bgr = bpp == 1 ? mapped.data() : pixels;
        // Background pixels are left out so that they don't use up a palette entry or pull a box
        // towards their colour; entry 0 already stands for them. The wanted test applies just
        // where there is a mask.
        for (size_t i = 0; i < cells; ++i)
            if ((!mask || (mask[i] && wanted(i))) && !IsBackground(pixels + i * size_t(bpp), bpp))
                m_builder->AddColor(bgr + i * 3);
    };
    for (int l = 0; l < page.GetLayerCount(); ++l) {
        const CLayer& layer = *page.GetLayer(l);
        const int bpp = layer.GetBytesPerPixel();
        const CImageSelection& s = layer.GetSelection();
        if (s.HasMask()) {
            const CRect rect = s.GetRect();
            add(s.GetFloatingPixels(), bpp, s.GetCellCount(), s.GetMask(), [](size_t) { return true; });
            // The pixels under a selection are counted as well, because ConvertLayer maps them to
            // the same palette. Cells beyond the layer are skipped, as they are there.
            add(s.GetUnderPixels(), bpp, s.GetCellCount(), s.GetMask(),
                [&](size_t i) { return InsideLayer(layer, rect, i); });
            progress.Step(2 * rect.Height());
        }
        add(layer.GetPixels(), bpp, size_t(layer.GetWidth()) * size_t(layer.GetHeight()), nullptr,
            [](size_t) { return true; });
        progress.Step(page.GetHeight());
    }
}

CReduceColor::Table CReduceColor::MakePaletteEntry(const uint8_t* background) const {
    // Sorts a copy, so the builder's own order stays as it was when a loaded palette is used again
    // for the next page.
    std::array<uint8_t, 256 * 3> colors = m_builder->m_colors;
    // Just the valid colours are sorted. With the unused black entries included, they would move
    // to the front and push the real colours back.
    const int n = m_builder->m_found >= 0 ? m_builder->m_found : m_make;
    if (m_params.sortByLuminance) {
        std::vector<std::array<uint8_t, 3>> sorted(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) std::memcpy(sorted[size_t(i)].data(), &colors[size_t(i) * 3], 3);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return Luminance(a.data()) < Luminance(b.data()); });
        for (int i = 0; i < n; ++i) std::memcpy(&colors[size_t(i) * 3], sorted[size_t(i)].data(), 3);
    }
    Table table(256 * 3, 0);
    // With 16 colours, protection on and three colours found, entry 0 is the background, 1 to 3
    // are the sorted colours and 4 to 15 stay black. The offset plus m_make equals the requested
    // count, so the copy fits the table.
    const int offset = Protecting() ? 1 : 0;
    if (offset) std::memcpy(table.data(), background, 3);
    std::memcpy(&table[size_t(offset) * 3], colors.data(), size_t(m_make) * 3);
    return table;
}

void CReduceColor::FixUpIndexes(uint8_t* pixels, size_t cells, const uint8_t* palette, const uint8_t* old,
                                int oldBytes) const {
    if (!pixels || !old) return;
    // The mapper returns the lowest of several equal entries, which would move pixels off their
    // own index. If entries 3 and 7 have the same colour and a pixel was 7, the mapper's 3 is
    // turned back into 7. A dithered run with a new palette leaves the mapper's choice alone.
    const bool keepOwn = oldBytes == 1 && (m_params.paletteMode == 0 || m_params.ditherKind == 0);
    for (size_t i = 0; i < cells; ++i) {
        const uint8_t* before = old + i * size_t(oldBytes);
        if (IsBackground(before, oldBytes)) {
            pixels[i] = 0;
        } else if (keepOwn && *before != pixels[i] && *before < m_params.count &&
                   std::memcmp(palette + size_t(*before) * 3, palette + size_t(pixels[i]) * 3, 3) == 0) {
            pixels[i] = *before;
        }
    }
}

// Everything that depends on the old format (colours, masks and saved pixels) is collected before
// each depth change, and the pixel pointers are fetched again after it.
void CReduceColor::ConvertLayer(CLayer& layer, const uint8_t* palette, const CRuvo2Palette* pagePalette,
                                CWaitProgressBar& progress) {
    const int bpp = layer.GetBytesPerPixel();
    const size_t cells = size_t(layer.GetWidth()) * size_t(layer.GetHeight());
    // Must cover each case in which FixUpIndexes does something, since the old pixels it compares
    // with are gone after the depth change.
    const bool keep = Protecting() || m_params.paletteMode == 0 || m_params.ditherKind == 0;
    CImageSelection& s = layer.GetSelection();
    std::vector<uint8_t> oldPixels, oldFloating, oldUnder;
    if (keep && layer.GetPixels()) oldPixels.assign(layer.GetPixels(), layer.GetPixels() + cells * size_t(bpp));
    if (s.HasMask()) {
        const CRect rect = s.GetRect();
        const size_t n = s.GetCellCount();
        std::vector<uint8_t> floating = SourceOf(s.GetFloatingPixels(), bpp, n, pagePalette);
        std::vector<uint8_t> under = SourceOf(s.GetUnderPixels(), bpp, n, pagePalette);
        std::vector<uint8_t> outsideMask(n), insideMask(n);
        // The floating and covered pixels need separate masks: both follow the selection's shape,
        // but each has its own background pixels, and covered cells outside the layer are left
        // out.
        for (size_t i = 0; i < n; ++i) {
            outsideMask[i] = s.GetMask()[i] && !IsBackground(s.GetFloatingPixels() + i * size_t(bpp), bpp);
            insideMask[i] = s.GetMask()[i] && InsideLayer(layer, rect, i) &&
                            !IsBackground(s.GetUnderPixels() + i * size_t(bpp), bpp);
        }
        if (keep) {
            oldFloating.assign(s.GetFloatingPixels(), s.GetFloatingPixels() + n * size_t(bpp));
            oldUnder.assign(s.GetUnderPixels(), s.GetUnderPixels() + n * size_t(bpp));
        }
        s.ChangeBitDepth(8);
        // Passing the selection's corner keeps its ordered pattern in step with the layer, which
        // is converted from (0, 0).
        const CPoint corner(rect.left, rect.top);
        m_mapper->Convert(s.GetFloatingPixels(), floating.data(), outsideMask.data(), rect.Width(), rect.Height(),
                          palette, m_params.count, &progress, corner);
        m_mapper->Convert(s.GetUnderPixels(), under.data(), insideMask.data(), rect.Width(), rect.Height(), palette,
                          m_params.count, &progress, corner);
    }
    const std::vector<uint8_t> source = SourceOf(layer.GetPixels(), bpp, cells, pagePalette);
    std::vector<uint8_t> mask(cells, 1);
    if (layer.GetPixels())
        for (size_t i = 0; i < cells; ++i) mask[i] = !IsBackground(layer.GetPixels() + i * size_t(bpp), bpp);
    layer.SetBitDepth(8);
    if (!layer.GetPixels()) return;
    m_mapper->Convert(layer.GetPixels(), source.data(), mask.data(), layer.GetWidth(), layer.GetHeight(), palette,
                      m_params.count, &progress, CPoint(0, 0));
    if (!keep) return;
    if (s.HasMask()) {
        FixUpIndexes(s.GetFloatingPixels(), s.GetCellCount(), palette, oldFloating.data(), bpp);
        FixUpIndexes(s.GetUnderPixels(), s.GetCellCount(), palette, oldUnder.data(), bpp);
    }
    FixUpIndexes(layer.GetPixels(), cells, palette, oldPixels.empty() ? nullptr : oldPixels.data(), bpp);
}

void CReduceColor::ConvertPage(CPage& page, const Table* table, const CRuvo2Palette* pagePalette, int colorCount,
                               CWaitProgressBar& progress) {
    // Without a table the page's own palette is the target. The mapper looks at its first
    // m_params.count entries, so when 256 colours become 16, a pixel with index 200 goes to the
    // nearest of entries 0 to 15.
    Table own(256 * 3, 0);
    if (!table && pagePalette && pagePalette->HasTables())
        std::memcpy(own.data(), pagePalette->GetColors(),
                    size_t(std::min(colorCount, pagePalette->GetColorCount())) * 3);
    const uint8_t* palette = table ? table->data() : own.data();
    for (int l = 0; l < page.GetLayerCount(); ++l) ConvertLayer(*page.GetLayer(l), palette, pagePalette, progress);
    page.SetBitDepth(8);
}

void CReduceColor::ApplyPalettes(CRuvo2Data& data, const std::vector<Table>& tables) const {
    // No tables means that the palettes are kept: they are resized in place, and the pages' links
    // to them are not touched.
    if (tables.empty()) {
        const uint8_t black[3] = {};
        for (int i = 0; i < data.GetPaletteCount(); ++i) {
            data.GetPalette(i)->SetColorCount(m_params.count, black);
            data.GetPalette(i)->RebuildColorTable();
        }
        return;
    }
    data.SetPerPagePalettes(false);
    data.GetPalettes().DeleteAll();
    for (size_t i = 0; i < tables.size(); ++i) {
        // The list receives the raw pointer and nothing here deletes it. The memcpy needs the
        // colour storage, so Init comes first, and the colour table is rebuilt after the colours
        // are in.
        auto* palette = new CRuvo2Palette;
        palette->Init(m_params.count, int(i), true);
        std::memcpy(palette->GetColors(), tables[i].data(), size_t(m_params.count) * 3);
        palette->RebuildColorTable();
        data.GetPalettes().InsertElement(int(i), palette, true, true);
    }
    data.SetPaletteCounter(int32_t(tables.size()));
    // Several tables arise when each page was converted on its own, pushed in page order, so table
    // j belongs to page j and the links can be set one to one.
    if (tables.size() > 1 && int(tables.size()) == data.GetPageCount()) {
        data.GetPalettes().SetCurrentIndex(data.GetCurrentPageIndex());
        data.SetPerPagePalettes(true);
        for (int j = 0; j < data.GetPageCount(); ++j) data.GetPage(j)->GetPaletteLink().Set(j, j);
    }
}

bool CReduceColor::Execute(CRuvo2Data& data) {
    if (!Validate(data)) return false;
    // The back colour is resolved now, while the old depth and palette still apply; the end of the
    // run needs this colour to find its new index.
    const RGBTRIPLE back = data.GetBackColor().GetRgb(data.GetBitDepth(), data.GetCurrentPalette());
    m_backgroundRgb[0] = back.rgbtBlue, m_backgroundRgb[1] = back.rgbtGreen, m_backgroundRgb[2] = back.rgbtRed;
    m_backgroundIndex = data.GetBackColor().m_index;
    const int colorCount = data.GetColorCount();
    const bool wasIndexed = data.GetBitDepth() <= 8;

    // One back index has to mean transparent on every page, so with several
    // palettes each keeps an entry for its page's back colour.
    const int pages = data.GetPageCount();
    bool severalPalettes = m_params.palettePerPage && pages > 1;
    // Pages that use different palettes may show different colours for the same back index, and
    // the first such page settles the matter. Without a builder there is no table to reserve an
    // entry in, so m_protect stays false in mode 0.
    for (int p = 1; p < pages && wasIndexed && !severalPalettes; ++p)
        severalPalettes = data.GetPagePaletteIndex(p) != data.GetPagePaletteIndex(0);
    m_protect = m_params.paletteMode != 0 && (m_params.protectBackground || severalPalettes);

    m_builder.reset();
    if (m_params.paletteMode == 1)
        m_builder = std::make_unique<CReduceColorPaletteMedianCut>();
    else if (m_params.paletteMode == 2)
        m_builder = std::make_unique<CReduceColorPaletteLoad>(m_params.palettePath, m_reader);
    // The reserved entry comes out of the requested count: 16 colours with protection leave 15 for
    // the builder.
    m_make = m_params.count - (m_builder && Protecting() ? 1 : 0);
    if (m_builder) m_builder->m_wanted = m_make;
    // An unreadable palette stops the run before anything changes (the
    // reader has shown why).
    if (auto* load = dynamic_cast<CReduceColorPaletteLoad*>(m_builder.get())) {
        load->Init();
        if (!load->IsLoaded()) return false;
    }

    switch (m_params.ditherKind) {
    case 1: m_mapper = std::make_unique<CReduceColorImagePattern>(); break;
    case 2: m_mapper = std::make_unique<CReduceColorImageErrorDiffusion>(m_params.wideDiffusion, m_params.level); break;
    // Any other kind falls back to the plain nearest colour. Speed is passed on for kind 0 alone,
    // the case in which the ignored mask is made good later.
    default: m_mapper = std::make_unique<CReduceColorImageBeta>(m_params.ditherKind == 0 && m_params.speed); break;
    }
    // Ordinary pixels must not land on entry 0, even if they have its exact colour, or they would
    // turn into background.
    if (m_builder && Protecting()) m_mapper->SetFirstEntry(1);

    const auto backgroundThrough = [&](const CRuvo2Palette* palette, uint8_t* bgr) {
        const RGBTRIPLE rgb = data.GetBackColor().GetRgb(data.GetBitDepth(), palette);
        bgr[0] = rgb.rgbtBlue, bgr[1] = rgb.rgbtGreen, bgr[2] = rgb.rgbtRed;
    };
    std::vector<Table> tables;
    // Each page is surveyed and converted before the next, as the single builder holds the colours
    // of one page at a time. In mode 0 there is no builder, so the other branch runs whatever
    // palettePerPage says.
    if (m_params.palettePerPage && m_builder && pages > 1) {
        for (int p = 0; p < pages; ++p) {
            CPage& page = *data.GetPage(p);
            const CRuvo2Palette* palette = data.GetPagePalette(p);
            const int total = CountPageRows(page);
            if (m_builder->Init()) {
                CWaitProgressBar progress("色を調査しています。", total);
                AddPageColors(page, palette, progress);
                m_builder->Build();
            }
            uint8_t background[3];
            // Resolved through this page's palette, because the same back index can mean another
            // colour on each page.
            backgroundThrough(palette, background);
            tables.push_back(MakePaletteEntry(background));
            CWaitProgressBar progress("画像を作成しています。", total);
            // The pointer into tables is used at once and not kept, since the next push_back may
            // move the elements.
            ConvertPage(page, &tables.back(), palette, colorCount, progress);
        }
    } else {
        int total = 0;
        for (int p = 0; p < pages; ++p) total += CountPageRows(*data.GetPage(p));
        if (m_builder && m_builder->Init()) {
            CWaitProgressBar progress("色を調査しています。", total);
            // The survey covers every page before Build, so the shared palette is weighted by the
            // pixels of the whole document.
            for (int p = 0; p < pages; ++p) AddPageColors(*data.GetPage(p), data.GetPagePalette(p), progress);
            m_builder->Build();
        }
        if (m_builder) tables.push_back(MakePaletteEntry(m_backgroundRgb));
        CWaitProgressBar progress("画像を作成しています。", total);
        for (int p = 0; p < pages; ++p)
            ConvertPage(*data.GetPage(p), tables.empty() ? nullptr : &tables[0], data.GetPagePalette(p), colorCount,
                        progress);
    }
    ApplyPalettes(data, tables);
    data.ChangeBitDepth(8);
    data.SetColorCount(m_params.count);
    data.GetColorPrecision().SetMode(CColorPrecision::k888);
    // The old drawing index referred to the former palette and may lie past the new count.
    data.GetDrawColor().m_index = 0;
    if (const CRuvo2Palette* current = data.GetCurrentPalette()) {
        // Cells that kept their own index kept the back index too, where it
        // still shows the back colour; an earlier equal entry must not take it over.
        const bool ownKept = wasIndexed && (m_params.paletteMode == 0 || m_params.ditherKind == 0) && !Protecting() &&
                             m_backgroundIndex < m_params.count && m_backgroundIndex < current->GetColorCount() &&
                             std::memcmp(current->GetColor(m_backgroundIndex), m_backgroundRgb, 3) == 0;
        // Under protection FixUpIndexes wrote 0 for each background pixel, so the back index has
        // to be 0 too. Otherwise the kept index is used where it still holds, or the entry nearest
        // to the colour saved at the start.
        data.GetBackColor().m_index = Protecting() ? 0
                                      : ownKept    ? m_backgroundIndex
                                                   : uint8_t(current->FindNearestColor(m_backgroundRgb));
    }
    // The mapper still points into the palette data of this run, which ends with the function, so
    // it is not kept for a later one.
    m_builder.reset();
    m_mapper.reset();
    return true;
}
