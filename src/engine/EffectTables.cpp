// The pen and range effect tables of both engines: one lookup table for the
// effect in force, rebuilt lazily when something it depends on changed.
#include <algorithm>

#include "core/CColorIndexRange.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/OrderedDither.h"
#include "platform/Host.h"

namespace {
// A one-dimensional table has an entry per existing value; a two-dimensional one has a row of 256
// existing values for each of 256 pen values.
constexpr size_t kTable1D = 256;
constexpr size_t kTable2D = 65536;
const char* const kDitherMessage = "ディザリング描画準備をしています。不必要な場合は設定をオフにしてください。";

// Tied to the scope, so the early returns of the table builders restore the cursor too. The view
// is used at both ends and must not be null.
class WaitCursor {
public:
    explicit WaitCursor(IImageEditorHost* view) : m_view(view) { m_view->BeginWaitCursor(); }
    ~WaitCursor() { m_view->EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    IImageEditorHost* m_view;
};

// A new size gets a new table; the same size keeps the old contents.
void Allocate(std::vector<uint8_t>& table, unsigned& rememberedSize, size_t size) {
    if (table.size() != size) table.assign(size, 0);
    rememberedSize = unsigned(size);
}

uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// The option bar keeps percentages at 0..100; the tables are defined there.
int Percent(uint8_t value) { return std::min<int>(value, 100); }
}  // namespace

// ---- True colour ----

void CImageEditor24Bit::FreeEffectTable() {
    // Emptiness is what HasEffectTable tests; clear alone would keep the memory, so shrink_to_fit
    // asks for its release.
    m_effectTable.clear();
    m_effectTable.shrink_to_fit();
    m_effectTableSize = 0;
}

// Kind 6 returns before twoD is set, so the caller's value stands.
bool CImageEditor24Bit::HasEffectTable(int kind, bool& twoD) {
    if (kind == 6) return true;
    // An empty table that is not dirty means the build decided against one, as for kind 1 at full
    // opacity. A dirty one is answered by kind, since its build is still to come.
    if (m_effectTable.empty() && !m_effectTableDirty) return false;
    switch (kind) {
    case 1:
    case 7:
    case 8: twoD = true; return true;
    case 2:
    case 3: twoD = false; return true;
    default: return false;
    }
}

void CImageEditor24Bit::BuildEffectTable() {
    if (!m_effectTableDirty) return;
    // Cleared before the work, so an outcome without a table also counts as built and is not tried
    // again until something marks it dirty.
    m_effectTableDirty = false;
    WaitCursor wait(GetView());
    const int kind = GetEffectiveEffect();
    size_t size = 0;
    switch (kind) {
    // At full opacity the blend would give back the pen value itself, so no table is made.
    case 1: size = m_effectOpacity >= 100 ? 0 : kTable2D; break;
    case 2:
    case 3: size = kTable1D; break;
    case 7:
    case 8: size = kTable2D; break;
    default: break;
    }
    if (size == 0) {
        FreeEffectTable();
        return;
    }
    Allocate(m_effectTable, m_effectTableSize, size);
    // An amount of 50 gives 12750 / 100, cut to 127.
    const int delta = Percent(m_effectAmount) * 255 / 100;
    switch (kind) {
    case 1: FillTranslucentTable(); break;
    case 2: FillLevelTable(delta); break;
    case 3: FillLevelTable(-delta); break;
    case 7: FillAddSubtractTable(true); break;
    case 8: FillAddSubtractTable(false); break;
    default: break;
    }
    Host().SetStatusText("");
}

// Rows are pen values, columns existing ones. At 25 percent, pen 200 over existing 100 gives 75 +
// 50 = 125, stored at 200 x 256 + 100.
void CImageEditor24Bit::FillTranslucentTable() {
    const double a = double(Percent(m_effectOpacity)) / 100.0;
    for (int p = 0; p < 256; ++p)
        for (int e = 0; e < 256; ++e)
            m_effectTable[size_t(p) * 256 + size_t(e)] = uint8_t(int(double(e) * (1.0 - a) + double(p) * a));
}

void CImageEditor24Bit::FillLevelTable(int delta) {
    // With a delta of 127, 200 is held at 255; with -127 it becomes 73.
    for (int e = 0; e < 256; ++e) m_effectTable[size_t(e)] = Clamp255(e + delta);
}

void CImageEditor24Bit::FillAddSubtractTable(bool add) {
    // Subtracting takes the existing value from the pen's.
    for (int p = 0; p < 256; ++p)
        for (int e = 0; e < 256; ++e) m_effectTable[size_t(p) * 256 + size_t(e)] = Clamp255(add ? p + e : p - e);
}

// ---- Indexed ----

void CImageEditor8Bit::FreeEffectTable() {
    m_effectTable.clear();
    m_effectTable.shrink_to_fit();
    m_effectTableSize = 0;
}

// Unlike in true colour, kind 6 works through a table here, and kinds 4 and 5 exist.
bool CImageEditor8Bit::HasEffectTable(int kind, bool& twoD) {
    if (m_effectTable.empty() && !m_effectTableDirty) return false;
    switch (kind) {
    case 1:
    case 7:
    case 8: twoD = true; return true;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: twoD = false; return true;
    default: return false;
    }
}

// Gathers what the palette search needs; a null palette means the editor's current one. Without
// colour tables the colour fields keep their defaults, and without a current range so do the
// marks.
PaletteSearchInput CImageEditor8Bit::GetSearchInput(const CRuvo2Palette* palette) const {
    if (!palette) palette = GetPalette();
    PaletteSearchInput input;
    if (palette && palette->HasTables()) {
        input.colorValues = palette->GetColorTable();
        input.paletteColorCount = palette->GetColorCount();
    }
    const CRuvo2Data& data = GetData();
    input.documentColorCount = data.GetColorCount();
    input.useSearchRange = data.GetUseColorIndexRanges();
    if (const CColorIndexRange* range = data.GetCurrentColorIndexRange()) {
        input.rangeMarks = range->GetMarks();
        input.rangeMarkCount = CColorIndexRange::kMarkCount;
    }
    return input;
}

bool CImageEditor8Bit::MapDibToPalette(bool create, CDibSection8Bit& destination, const CDibSection& source,
                                       const CRuvo2Palette* palette) {
    // The leading :: reaches the free function; the plain name would find this member.
    return ::MapDibToPalette(create, destination, source, GetSearchInput(palette));
}

// Works in palette indices: the exact result colours are computed into a bitmap, then mapped to
// the palette. With dithering the table has three planes of equal size: first choice, second
// choice and the level between them.
void CImageEditor8Bit::BuildEffectTable() {
    if (!m_effectTableDirty) return;
    m_effectTableDirty = false;
    WaitCursor wait(GetView());
    const int kind = GetEffectiveEffect();
    size_t size = 0;
    switch (kind) {
    case 1: size = m_effectOpacity >= 100 ? 0 : kTable2D; break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: size = kTable1D; break;
    case 7:
    case 8: size = kTable2D; break;
    default: break;
    }
    const CRuvo2Palette* palette = GetPalette();
    // Result colours come from the palette, so there is nothing to build without its tables.
    if (size == 0 || !palette || !palette->HasTables()) {
        FreeEffectTable();
        return;
    }
    // The smaller colour count limits both pen and existing indices: 16 document colours with a
    // 256-colour palette give n = 16. Rows stay 256 entries apart all the same, and entries from n
    // on are not written.
    const int n = std::clamp(std::min(GetData().GetColorCount(), palette->GetColorCount()), 1, 256);
    const bool dither = GetEngineSettings().enableDithering;
    const size_t planeSize = size;
    if (dither) size *= 3;
    // Only the three-plane pair table, 196608 bytes, is announced in the status bar.
    if (size == 3 * kTable2D) Host().SetStatusText(kDitherMessage);
    Allocate(m_effectTable, m_effectTableSize, size);

    if (kind == 1 || kind == 7 || kind == 8) {
        CDibSection24Bit colors;
        if (colors.Create(n, n)) {
            if (kind == 1)
                BuildTranslucentTable(colors, n);
            else
                BuildAddSubtractTable(colors, n, kind == 7);
            // The first plane has to be in place before the dither planes, which are worked out
            // from it.
            MapTableColors(colors, n);
            if (dither) AddDitherPlanes(colors, n, planeSize);
        }
    } else if (kind == 2 || kind == 3) {
        BuildLevelTable(n, dither);
    } else {
        if (kind == 6)
            BuildReplaceTable(n);
        else
            BuildIndexStepTable(n, kind == 4 ? m_indexStep : -int(m_indexStep));
        // Index results are exact: always the first choice.
        if (dither) std::fill_n(m_effectTable.begin() + 2 * kTable1D, kTable1D, uint8_t(16));
    }
    Host().SetStatusText("");
}

// Pixel e of row p is pen colour p laid over existing colour e, channel by channel. At 25 percent,
// pen 200 over 100 gives 100 + 100 x 0.25 = 125.
void CImageEditor8Bit::BuildTranslucentTable(CDibSection& colors, int n) {
    const CRuvo2Palette& palette = *GetPalette();
    const double a = double(Percent(m_effectOpacity)) / 100.0;
    for (int p = 0; p < n; ++p) {
        uint8_t* row = colors.GetRow(p);
        const uint8_t* pen = palette.GetColor(p);
        for (int e = 0; e < n; ++e, row += 3) {
            const uint8_t* existing = palette.GetColor(e);
            for (int c = 0; c < 3; ++c)
                row[c] = uint8_t(int(double(existing[c]) - double(int(existing[c]) - int(pen[c])) * a));
        }
    }
}

void CImageEditor8Bit::BuildAddSubtractTable(CDibSection& colors, int n, bool add) {
    // Subtracting takes the pen colour from the existing one.
    const CRuvo2Palette& palette = *GetPalette();
    for (int p = 0; p < n; ++p) {
        uint8_t* row = colors.GetRow(p);
        const uint8_t* pen = palette.GetColor(p);
        for (int e = 0; e < n; ++e, row += 3) {
            const uint8_t* existing = palette.GetColor(e);
            // Each channel is clamped on its own, so 200 + 100 becomes 255 without carrying into
            // the next channel.
            for (int c = 0; c < 3; ++c) row[c] = Clamp255(add ? int(existing[c]) + pen[c] : int(existing[c]) - pen[c]);
        }
    }
}

// Kinds 2 and 3 depend on the existing colour alone, so a bitmap one row high is enough; the same
// delta is added to all three channels.
void CImageEditor8Bit::BuildLevelTable(int n, bool dither) {
    const CRuvo2Palette& palette = *GetPalette();
    int delta = int(double(Percent(m_effectAmount)) / 100.0 * 255.0);
    // Kind 3 is kind 2 with the sign turned.
    if (GetEffectiveEffect() == 3) delta = -delta;
    CDibSection24Bit colors;
    if (!colors.Create(n, 1)) return;
    uint8_t* row = colors.GetRow(0);
    for (int e = 0; e < n; ++e, row += 3) {
        const uint8_t* c = palette.GetColor(e);
        for (int k = 0; k < 3; ++k) row[k] = Clamp255(int(c[k]) + delta);
    }
    MapTableRow(colors, n);
    if (dither) AddDitherPlanesRow(colors, n);
}

// Steps wrap around within the n colours: with n = 16, entry 14 and step 5 give 19, hence 3.
void CImageEditor8Bit::BuildIndexStepTable(int n, int step) {
    for (int e = 0; e < n; ++e) {
        // The remainder of a negative number is negative in C++, so v is lifted first: entry 2 and
        // step -5 give -3, then 13.
        int v = e + step;
        while (v < 0) v += n;
        m_effectTable[size_t(e)] = uint8_t(v % n);
    }
}

void CImageEditor8Bit::BuildReplaceTable(int n) {
    // Every index maps to itself first; the assignment after the loop then overrides the one entry
    // of the back colour.
    for (int e = 0; e < n; ++e) m_effectTable[size_t(e)] = uint8_t(e);
    const CPaletteEditor* colors = GetView()->GetPaletteEditor();
    m_effectTable[colors->GetBackIndex()] = colors->GetDrawIndex();
}

// Fills the first plane with the palette index found for each exact colour. If the mapping fails,
// the table stays as it was.
void CImageEditor8Bit::MapTableColors(const CDibSection& colors, int n) {
    CDibSection8Bit mapped;
    if (!MapDibToPalette(true, mapped, colors, nullptr)) return;
    for (int p = 0; p < colors.GetHeight(); ++p) {
        const uint8_t* row = mapped.GetRow(p);
        // The bitmap is n wide but table rows are 256 apart, so the entries are placed one by one.
        for (int e = 0; e < n; ++e) m_effectTable[size_t(p) * 256 + size_t(e)] = row[e];
    }
}

void CImageEditor8Bit::MapTableRow(const CDibSection& colors, int n) { MapTableColors(colors, n); }

// Reads the first plane, so MapTableColors must have run with the same colours. Each exact colour
// and its first choice give a mirrored colour, whose own palette match becomes the second choice.
// If a bitmap or the mapping fails, the second and third planes are left alone.
void CImageEditor8Bit::AddDitherPlanes(const CDibSection& colors, int n, size_t planeSize) {
    const CRuvo2Palette& palette = *GetPalette();
    const int rows = colors.GetHeight();
    CDibSection24Bit mirrored;
    if (!mirrored.Create(n, rows)) return;
    for (int p = 0; p < rows; ++p) {
        const uint8_t* x = colors.GetRow(p);
        uint8_t* m = mirrored.GetRow(p);
        for (int e = 0; e < n; ++e, x += 3, m += 3)
            OrderedDither::Mirror(x, palette.GetColor(m_effectTable[size_t(p) * 256 + size_t(e)]), m);
    }
    CDibSection8Bit second;
    if (!MapDibToPalette(true, second, mirrored, nullptr)) return;
    for (int p = 0; p < rows; ++p) {
        const uint8_t* x = colors.GetRow(p);
        const uint8_t* s = second.GetRow(p);
        for (int e = 0; e < n; ++e, x += 3) {
            // With a plane size of 256, entry 5 has its first choice at 5, its second at 261 and
            // its level at 517.
            const size_t i = size_t(p) * 256 + size_t(e);
            m_effectTable[planeSize + i] = s[e];
            m_effectTable[2 * planeSize + i] =
                OrderedDither::Level(x, palette.GetColor(m_effectTable[i]), palette.GetColor(s[e]));
        }
    }
}

// The bitmap's single row keeps p at 0, so the offsets stay within planes of 256 entries.
void CImageEditor8Bit::AddDitherPlanesRow(const CDibSection& colors, int n) { AddDitherPlanes(colors, n, kTable1D); }
