/*
 * Recolours cells in place, without moving them, along two routes. The luma effects collect the
 * work buffers into a LumaPasses object, which holds 24-bit copies, optionally measures the luma
 * range of each page, then maps every masked cell and writes the result back before FinishInPlace.
 * The other effects implement ApplyToBuffer, which changes one buffer of colour numbers or pixels
 * directly, and leave the rest of the run to the base class. Measuring has to come before mapping,
 * because mapping overwrites the copies that are measured.
 */
#include "effects/ColorEffects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ChipBaseIndices.h"
#include "core/ColorSpace.h"
#include "effects/IEffectDialogs.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PixelCopy.h"
#include "engine/WorkImage.h"
#include "platform/CWaitProgressBar.h"
#include "undo/IUndoRedoView.h"

namespace {

int ClampByte(int v) { return std::clamp(v, 0, 255); }

// The processed buffers as 24-bit work images; the luma rule maps each
// masked cell's Y (page: the buffer's page) and the result goes back into
// the masked cells only.
class LumaPasses {
public:
    LumaPasses(CImageEditor& engine, std::vector<CUndoRedoImageEffect::WorkBuffer> buffers)
        : m_engine(engine), m_buffers(std::move(buffers)), m_works(m_buffers.size()) {
        for (size_t i = 0; i < m_buffers.size(); ++i)
            MakeWorkImage(engine, m_works[i], m_buffers[i].pixels, m_buffers[i].size, nullptr, m_buffers[i].page);
    }

    // Calls visit(page, Y) for every masked cell.
    template <class Visit>
    void ForEachLuma(CWaitProgressBar* progress, Visit visit) {
        // Only reads the work images, so a caller can gather values here and still run Apply on
        // the same object afterwards.
        for (size_t i = 0; i < m_buffers.size(); ++i) {
            const auto& b = m_buffers[i];
            if (!m_works[i].IsCreated()) continue;
            for (int y = 0; y < b.size.cy; ++y) {
                const uint8_t* row = m_works[i].GetRow(y);
                for (int x = 0; x < b.size.cx; ++x) {
                    // The mask holds one entry per cell, row by row with size.cx entries to a row;
                    // zero leaves the cell out.
                    if (!b.mask[size_t(y) * size_t(b.size.cx) + size_t(x)]) continue;
                    const uint8_t* p = row + size_t(x) * 3;
                    uint16_t ycc[3];
                    // The 24-bit rows store blue, green, red, so the bytes are handed over in
                    // reverse to give red first.
                    RgbToYCbCr(ycc, p[2], p[1], p[0]);
                    visit(b.page, int(ycc[0]));
                }
                // One step per row, masked or not. Each pass over the buffers therefore uses up
                // one full progress total, which is why callers running both passes ask for twice
                // the total.
                if (progress) progress->Step();
            }
        }
    }

    // Rebuilds every masked cell with the new Y from map(page, Y).
    template <class Map>
    void Apply(CWaitProgressBar* progress, Map map) {
        for (size_t i = 0; i < m_buffers.size(); ++i) {
            const auto& b = m_buffers[i];
            if (!m_works[i].IsCreated()) continue;
            for (int y = 0; y < b.size.cy; ++y) {
                uint8_t* row = m_works[i].GetRow(y);
                for (int x = 0; x < b.size.cx; ++x) {
                    if (!b.mask[size_t(y) * size_t(b.size.cx) + size_t(x)]) continue;
                    uint8_t* p = row + size_t(x) * 3;
                    uint16_t ycc[3];
                    RgbToYCbCr(ycc, p[2], p[1], p[0]);
                    // The map may return values outside a byte, such as 250 + 20 = 270, which
                    // becomes 255 here. Callers need no clamping of their own.
                    const int luma = ClampByte(map(b.page, int(ycc[0])));
                    // Rebuilding loses a step; an unchanged luma keeps the colour.
                    if (luma != ycc[0]) YCbCrToBgr(p, uint8_t(luma), uint8_t(ycc[1]), uint8_t(ycc[2]));
                }
                if (progress) progress->Step();
            }
            // Until this call the new colours exist only in the work image. It runs once per
            // buffer, after all its rows are done.
            PutWorkImage(m_engine, m_works[i], b.origin, b.page, b.pixels, b.size.cx, CPoint(), b.mask);
        }
    }

private:
    CImageEditor& m_engine;
    // Must stay declared before m_works: members are initialised in declaration order, and the
    // constructor sizes m_works from this vector after the buffers have been moved into it.
    std::vector<CUndoRedoImageEffect::WorkBuffer> m_buffers;
    std::vector<CDibSection24Bit> m_works;
};

// Starts inverted, so that the first luma between 0 and 255 sets both ends. A range that never
// received a value keeps highest below lowest.
struct Range {
    int lowest = 255;
    int highest = 0;
};

}  // namespace

// ---- Automatic contrast ----

bool CUndoRedoImageEffectAutoContrast::Execute() {
    if (!CheckTargets()) return false;
    BeginPreview();
    CWaitProgressBar progress("", 2 * GetProgressTotal(GetTargetPages()));
    // Declared ahead of passes so that it is destroyed after it; the work buffers are collected
    // together with these masks.
    std::vector<std::vector<uint8_t>> masks;
    LumaPasses passes(*GetImageEditor(), CollectWorkBuffers(masks));
    std::map<const CPage*, Range> ranges;
    passes.ForEachLuma(&progress, [&](const CPage* page, int y) {
        Range& r = ranges[page];
        r.lowest = std::min(r.lowest, y);
        r.highest = std::max(r.highest, y);
    });
    passes.Apply(&progress, [&](const CPage* page, int y) {
        const Range& r = ranges[page];
        // Besides keeping a flat page as it is, this avoids a division by zero below.
        if (r.highest <= r.lowest) return y;
        // With a range of 50 to 150, a luma of 50 becomes 0, 150 becomes 255, and 100 gives 0.5 *
        // 255 = 127.5, cut to 127.
        return int(double(y - r.lowest) / double(r.highest - r.lowest) * 255.0);
    });
    FinishInPlace();
    return true;
}

// ---- Brightness and contrast ----

bool CUndoRedoImageEffectLightness::Execute() {
    if (!CheckTargets()) return false;
    // An installed dialog takes over the whole run and its result is returned. Without one, the
    // values from the constructor are applied once.
    if (IEffectDialogs* dialogs = GetEffectDialogs()) return dialogs->RunLightness(*this);
    BeginPreview();
    return UpdatePreview();
}

bool CUndoRedoImageEffectLightness::UpdatePreview() {
    if (!GetImageEditor()) return false;
    const int b = m_brightness, c = m_contrast;
    const int total = GetProgressTotal(GetTargetPages());
    // The measuring pass runs only when there is a contrast to apply; a pure brightness change
    // needs no range and takes one pass.
    CWaitProgressBar progress("", c != 0 ? 2 * total : total);
    std::vector<std::vector<uint8_t>> masks;
    LumaPasses passes(*GetImageEditor(), CollectWorkBuffers(masks));
    std::map<const CPage*, Range> ranges;
    if (c != 0)
        passes.ForEachLuma(&progress, [&](const CPage* page, int y) {
            Range& r = ranges[page];
            // The range is measured after the brightness shift, so the mapping below has to use y
            // + b against it as well.
            r.lowest = std::min(r.lowest, y + b);
            r.highest = std::max(r.highest, y + b);
        });
    passes.Apply(&progress, [&](const CPage* page, int y) {
        if (c == 0) return y + b;
        const Range& r = ranges[page];
        // With b = 0, c = 20 and a range of 100 to 200, the new ends are 80 and 220: luma 100
        // becomes 80, 150 stays 150 and 200 becomes 220.
        int lo = r.lowest - c, hi = r.highest + c;
        // A strongly negative contrast makes the ends cross. For a range of 100 to 200 and c = -60
        // they are 160 and 140, so every cell of the page gets the midpoint 150.
        if (hi < lo) {
            const int m = (lo + hi) / 2;
            lo = ClampByte(m);
            hi = m;
        }
        if (lo == hi) return lo;
        // A page with a single luma has no width to interpolate over; returning here keeps the
        // next line from dividing by zero.
        if (r.highest == r.lowest) return y + b;
        const double x = double(y + b - r.lowest) / double(r.highest - r.lowest);
        return int((1 - x) * lo + x * hi);
    });
    FinishInPlace();
    return true;
}

void CUndoRedoImageEffectLightness::ReadParams(const CPreviewParams& params) {
    // Parameters of another type, or with fewer than two values, leave the current settings
    // untouched.
    if (const auto* values = dynamic_cast<const CValueSliderParams*>(&params); values && values->values.size() >= 2) {
        m_brightness = values->values[0];
        m_contrast = values->values[1];
    }
}

// ---- Colour-number shift ----

void CUndoRedoImageEffectIndexOffset::BuildTable(uint8_t* table, int colorCount, int offset, bool wrap) {
    // At least 1, so that the remainder below never divides by zero and the clamp never gets an
    // upper bound under its lower one.
    const int n = std::clamp(colorCount, 1, 256);
    for (int i = 0; i < 256; ++i) {
        if (i >= n) {
            table[i] = 0;
            continue;
        }
        const int v = i + offset;
        // The remainder of a negative number is negative in C++, hence the added n and the second
        // remainder. With n = 16, offset -3 and i = 1, v is -2: wrapping gives 14, clamping gives
        // 0.
        table[i] = uint8_t(wrap ? ((v % n) + n) % n : std::clamp(v, 0, n - 1));
    }
}

bool CUndoRedoImageEffectIndexOffset::Execute() {
    if (!CheckTargets()) return false;
    // The shift works through a table of 256 one-byte entries, so deeper images are refused before
    // any preview starts.
    if (GetData().GetBitDepth() > 8) {
        LastError() = "256色画像ではないため、処理出来ません。";
        return false;
    }
    if (IEffectDialogs* dialogs = GetEffectDialogs()) return dialogs->RunIndexOffset(*this);
    BeginPreview();
    return UpdatePreview();
}

void CUndoRedoImageEffectIndexOffset::ReadParams(const CPreviewParams& params) {
    if (const auto* p = dynamic_cast<const IndexOffsetParams*>(&params)) {
        m_offset = int16_t(p->offset);
        m_wrap = p->choice == 1;
    }
}

void CUndoRedoImageEffectIndexOffset::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t*, CWaitProgressBar* progress,
                                                    CPoint, const CPage&) {
    uint8_t table[256];
    // Built anew for each buffer from the current members, so values taken over by ReadParams
    // count from the next run on.
    BuildTable(table, GetData().GetColorCount(), m_offset, m_wrap);
    GetImageEditor()->RemapIndices(pixels, table, size.cx, size.cx, size.cy, progress);
}

// ---- Mask ----

void CUndoRedoImageEffectMask::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t*, CWaitProgressBar*, CPoint,
                                             const CPage&) {
    GetImageEditor()->MakeMaskImage(pixels, size);
}

// ---- Delete and fill ----

void CUndoRedoImageEffectDelete::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t*, CWaitProgressBar*, CPoint origin,
                                               const CPage& page) {
    CPaletteEditor& palettes = *GetView()->GetPaletteEditor();
    const int bpp = GetImageEditor()->GetBytesPerPixel();
    const PixelView view = PixelView::Packed(pixels, size.cx, size.cy, bpp);
    // The drawing colour fills the buffer evenly, also in chip mode; the chip colour numbers below
    // concern only the other mode.
    if (m_mode == kFillDrawColor) {
        FillPixels(view, view.Bounds(), palettes.GetDrawPixel(), nullptr, false);
        return;
    }
    FillPixels(view, view.Bounds(), palettes.GetBackPixel(), nullptr, false);
    // Runs after the even fill and replaces it chip by chip. It needs one byte per cell, since it
    // writes colour numbers, and the origin to relate buffer cells to the chips of the page.
    if (GetData().IsChipMode() && bpp == 1)
        FillChipBaseIndices(pixels, size, origin, page, GetData(), palettes.GetBackIndex());
}

// ---- Chip colour correction ----

void CUndoRedoImageEffectTipRevision::ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask,
                                                    CWaitProgressBar* progress, CPoint origin, const CPage& page) {
    const CRuvo2Data& data = GetData();
    const uint8_t* map = page.GetChipMap();
    const CRuvo2Palette* palette = GetView()->GetPaletteEditor()->GetPaletteOfPage(&page);
    if (!map || !palette || GetImageEditor()->GetBytesPerPixel() != 1) return;
    // Kept at 1 or more because both are divisors below.
    const int chipWidth = std::max(data.GetChipWidth(), 1), chipHeight = std::max(data.GetChipHeight(), 1);
    const int colors = palette->GetColorCount();
    for (int y = 0; y < size.cy; ++y) {
        const int py = origin.y + y;
        for (int x = 0; x < size.cx; ++x) {
            const int px = origin.x + x;
            const size_t cell = size_t(y) * size_t(size.cx) + size_t(x);
            // A null mask selects every cell. The position tests keep cells of a buffer that
            // reaches beyond the page from indexing outside the chip map.
            if ((mask && !mask[cell]) || px < 0 || py < 0 || px >= page.GetWidth() || py >= page.GetHeight()) continue;
            const int column = px / chipWidth, row = py / chipHeight;
            // A page that is not a whole number of chips wide or high can have cells past the last
            // chip column or row; they have no map entry.
            if (column >= page.GetChipColumns() || row >= page.GetChipRows()) continue;
            const int p = map[size_t(row) * size_t(page.GetChipColumns()) + size_t(column)];
            const int v = pixels[cell];
            // Skips entries whose range would start at 256 or above, cells already within their
            // range, and colour numbers without a palette entry to compare.
            if (p >= 16 || v / 16 == p || v >= colors) continue;
            const uint8_t* c = palette->GetColor(v);
            int best = 16 * p;
            float bestDistance = 0;
            // Stops at the colour count too: with 40 colours and p = 2, only 32 to 39 are
            // compared.
            for (int i = 16 * p; i < 16 * p + 16 && i < colors; ++i) {
                const uint8_t* d = palette->GetColor(i);
                const double db = c[0] - d[0], dg = c[1] - d[1], dr = c[2] - d[2];
                const float distance = float(std::sqrt(db * db + dg * dg + dr * dr));
                // The first candidate sets the starting distance. The strict comparison means that
                // of several equally close colours the lowest number wins.
                if (i == 16 * p || distance < bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
            pixels[cell] = uint8_t(best);
        }
        if (progress) progress->Step();
    }
}
