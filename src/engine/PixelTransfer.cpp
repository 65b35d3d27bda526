// The universal pixel transfer (PutPixels) of both engines. The tests that
// apply to a call are decided once and encoded in a set of bits; one loop,
// instantiated for that set, then runs over the rectangle without testing a
// flag or a setting per pixel.
#include <algorithm>
#include <cstring>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/IScreenTone.h"
#include "engine/OrderedDither.h"

namespace {

// Tests of one call. A bit another depends on has the lower value, so the
// dispatch below has decided it before it meets the dependent one.
enum : unsigned {
    kSource = 1u << 0,
    kByteMask = 1u << 1,
    kSelection = 1u << 2,
    kToneMask = 1u << 3,
    kToneTwoColor = 1u << 4,  // without a source
    kColorMask = 1u << 5,     // indexed only
    kBackFilter = 1u << 6,    // with a source only
    kTable = 1u << 7,
    kDither = 1u << 8,   // indexed table with dither planes
    kReplace = 1u << 9,  // true colour, kind 6
    kAllTests = (1u << 10) - 1,
};

// Tells whether a set of tests can occur. Dispatch also asks it about partly decided sets, which
// works because a needed bit is decided earlier: by the time kBackFilter is tried, a missing
// kSource means there is no source.
template <int Bpp>
constexpr bool IsValid(unsigned t) {
    if ((t & kToneTwoColor) && (t & (kToneMask | kSource))) return false;
    if ((t & kBackFilter) && !(t & kSource)) return false;
    if ((t & kDither) && !(t & kTable)) return false;
    if ((t & kReplace) && (t & kTable)) return false;
    if (Bpp == 3 && (t & (kColorMask | kDither))) return false;
    if (Bpp == 1 && (t & kReplace)) return false;
    return true;
}

// Everything one call needs, worked out before the loop.
struct PutPlan {
    // Widths are in pixels, not bytes. The loop checks no bounds, so each origin below must
    // already be inside its buffer for the whole w x h rectangle.
    uint8_t* dst = nullptr;
    int dstWidth = 0;
    int x = 0, y = 0, w = 0, h = 0;
    const uint8_t* src = nullptr;
    int srcWidth = 0, srcX = 0, srcY = 0;
    const uint8_t* mask = nullptr;
    int maskWidth = 0, maskX = 0, maskY = 0;
    const uint8_t* selection = nullptr;
    int selectionWidth = 0, selectionX = 0, selectionY = 0;
    // Cell (y & 15, x & 15): the tone lets the pixel through (offsets folded in).
    uint8_t tonePass[16][16] = {};
    uint8_t draw[3] = {};  // A: the pen value
    uint8_t back[3] = {};  // B: the other colour, the key of true colour
    // Non-zero protects pixels that now hold this index.
    uint8_t colorMask[256] = {};
    const uint8_t* backgroundTable = nullptr;  // indexed: 0 = background
    // Effect table: index = value x valueStep + existing x existingStep.
    const uint8_t* table = nullptr;
    // Entries in one plane, 256 or 65536; a dithered table has three planes one after the other.
    size_t planeSize = 0;
    // The two steps make one formula serve each layout. With steps 256 and 1, value 3 over
    // existing 5 reads entry 773; with 1 and 0 the value alone chooses the entry, with 0 and 1 the
    // existing pixel does.
    unsigned valueStep = 0;
    unsigned existingStep = 0;
};

// Runs the tests of set T in a fixed order and writes a pixel that passes them all. Tests outside
// T are compiled away, so their pointers in the plan may stay null. A rejected pixel uses
// continue, which still advances d through the loop header.
template <int Bpp, unsigned T>
void PutLoop(const PutPlan& p) {
    for (int row = 0; row < p.h; ++row) {
        const int Y = p.y + row;
        uint8_t* d = p.dst + (size_t(Y) * size_t(p.dstWidth) + size_t(p.x)) * Bpp;
        const uint8_t* s = nullptr;
        if constexpr ((T & kSource) != 0)
            s = p.src + (size_t(p.srcY + row) * size_t(p.srcWidth) + size_t(p.srcX)) * Bpp;
        const uint8_t* m = nullptr;
        if constexpr ((T & kByteMask) != 0) m = p.mask + size_t(p.maskY + row) * size_t(p.maskWidth) + size_t(p.maskX);
        const uint8_t* sel = nullptr;
        if constexpr ((T & kSelection) != 0)
            sel = p.selection + size_t(p.selectionY + row) * size_t(p.selectionWidth) + size_t(p.selectionX);
        // The tone is addressed by page position, not by position in the rectangle, so
        // neighbouring transfers continue one pattern: row 18 uses tone row 2.
        const uint8_t* tone = p.tonePass[Y & 15];
        for (int col = 0; col < p.w; ++col, d += Bpp) {
            const int X = p.x + col;
            if constexpr ((T & kByteMask) != 0)
                if (!m[col]) continue;
            if constexpr ((T & kSelection) != 0)
                if (!sel[col]) continue;
            if constexpr ((T & kToneMask) != 0)
                if (!tone[X & 15]) continue;
            // This looks at the index already in the target, not at the one about to be written.
            if constexpr ((T & kColorMask) != 0)
                if (p.colorMask[*d]) continue;
            const uint8_t* v;
            if constexpr ((T & kSource) != 0) {
                v = s + size_t(col) * Bpp;
                if constexpr ((T & kBackFilter) != 0) {
                    if constexpr (Bpp == 1) {
                        if (!p.backgroundTable[*v]) continue;
                    } else {
                        if (v[0] == p.back[0] && v[1] == p.back[1] && v[2] == p.back[2]) continue;
                    }
                }
            } else if constexpr ((T & kToneTwoColor) != 0) {
                // A two-colour tone rejects nothing: cells that do not pass receive the other
                // colour.
                v = tone[X & 15] ? p.draw : p.back;
            } else {
                v = p.draw;
            }
            // Only target pixels that now equal the other colour in all three bytes are
            // overwritten.
            if constexpr ((T & kReplace) != 0)
                if (d[0] != p.back[0] || d[1] != p.back[1] || d[2] != p.back[2]) continue;
            if constexpr ((T & kTable) == 0) {
                if constexpr (Bpp == 1)
                    *d = *v;
                else
                    std::memcpy(d, v, 3);
            } else if constexpr (Bpp == 3) {
                // Each colour byte goes through the same table on its own, paired with the
                // existing byte of its channel.
                for (int c = 0; c < 3; ++c) d[c] = p.table[v[c] * p.valueStep + d[c] * p.existingStep];
            } else {
                // The same entry is read from each plane, and Pick chooses among the three
                // candidates by the page position.
                const size_t i = size_t(*v) * p.valueStep + size_t(*d) * p.existingStep;
                if constexpr ((T & kDither) != 0)
                    *d = OrderedDither::Pick(p.table[i], p.table[p.planeSize + i], p.table[2 * p.planeSize + i], X, Y);
                else
                    *d = p.table[i];
            }
        }
    }
}

// Turns the run-time set of tests into the loop made for it, one bit at a
// time; impossible sets are never instantiated.
template <int Bpp, unsigned Chosen, unsigned Left>
void Dispatch(const PutPlan& p, unsigned tests) {
    if constexpr (Left == 0) {
        PutLoop<Bpp, Chosen>(p);
    } else {
        // Isolates the lowest undecided bit: 1100 in binary gives 0100. Going upwards is what lets
        // IsValid rely on the earlier decisions.
        constexpr unsigned bit = Left & (~Left + 1);
        if (tests & bit) {
            // A set that IsValid rejects ends here without drawing anything, so code that raises a
            // bit must also respect the rules there.
            if constexpr (IsValid<Bpp>(Chosen | bit)) Dispatch<Bpp, Chosen | bit, Left & ~bit>(p, tests);
        } else {
            Dispatch<Bpp, Chosen, Left & ~bit>(p, tests);
        }
    }
}

// Low byte first, the order of a stored three-byte pixel; for an indexed target the loop uses just
// the first byte.
void Unpack(uint32_t value, uint8_t* bytes) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
}

// The steps common to both engines: clipping, colours, tone, selection and
// addressing. False when nothing is left after the target clip (the
// rectangle argument holds what it left) or after the selection clip.
bool PlanTransfer(CImageEditor& engine, PutPlan& p, unsigned& tests, uint8_t* dst, CRect& rect, const uint8_t* source,
                  int sourceWidth, CPoint sourceOrigin, const uint8_t* mask, const CRect& maskRect, uint16_t flags,
                  const CPage* page) {
    const EngineSettings& settings = GetEngineSettings();
    // Kept from before the clip, because sourceOrigin belongs to the top-left of the rectangle as
    // it was passed.
    const CRect passed = rect;
    const CPage* target = page ? page : engine.GetPage();
    if (!engine.ClipRectToPage(rect, target) || !dst) return false;
    p.dst = dst;
    p.dstWidth = target->GetWidth();

    const bool swapped = (flags & CImageEditor::kPutSwapColors) != 0;
    const CPaletteEditor* colors = engine.GetPaletteEditor();
    if (!colors) colors = engine.GetView()->GetPaletteEditor();
    Unpack(swapped ? colors->GetBackPixel() : colors->GetDrawPixel(), p.draw);
    Unpack(swapped ? colors->GetDrawPixel() : colors->GetBackPixel(), p.back);

    if (flags & CImageEditor::kPutTone) {
        const IScreenTone* tone = engine.GetView()->GetScreenTone();
        // A tone that lets every pixel through adds no test, which keeps the loop free of it.
        if (tone && !tone->LetsEveryPixelThrough()) {
            // For a range effect the tone either masks or is ignored, as UseInRange says.
            // Otherwise it masks, except that a two-colour tone without a source paints both
            // colours.
            bool asMask = false, twoColor = false;
            if (flags & CImageEditor::kPutRangeEffect)
                asMask = tone->UseInRange();
            else if (!tone->IsTwoColor() || source)
                asMask = true;
            else
                twoColor = true;
            if (asMask || twoColor) {
                const uint8_t* pattern = tone->GetPattern(tone->GetCurrentTone());
                // Inverting swaps which pattern cells pass, those holding 1 or those holding 0.
                // Without a pattern no cell passes: a mask then blocks everything, and a
                // two-colour tone paints the back colour throughout.
                const uint8_t passValue = tone->IsInverted() ? 0 : 1;
                const CPoint offset = twoColor ? CPoint() : tone->GetOffset();
                // Folding the offset in here leaves the loop a plain lookup. With offset 5, column
                // 14 takes pattern column 19 & 15 = 3; the mask wraps negative offsets as well.
                for (int r = 0; r < 16; ++r)
                    for (int c = 0; c < 16; ++c)
                        p.tonePass[r][c] =
                            pattern && pattern[((r + offset.y) & 15) * 16 + ((c + offset.x) & 15)] == passValue;
                tests |= asMask ? kToneMask : kToneTwoColor;
            }
        }
    }

    // The selection clip works on these copies, so rect keeps the page-clipped area that the
    // callers quantize and redraw.
    int x = rect.left, y = rect.top, w = rect.Width(), h = rect.Height();
    // With the by-setting flag the user setting decides alone, and the plain selection flag is not
    // looked at.
    const bool useSelection = (flags & CImageEditor::kPutSelectionMaskBySetting)
                                  ? settings.enableSelMaskAtDrawTool
                                  : (flags & CImageEditor::kPutSelectionMask) != 0;
    const CImageSelection* selection = engine.GetEditSelection();
    if (useSelection && selection && selection->HasMask()) {
        int ox = 0, oy = 0;
        if (!selection->ClipRect(x, y, w, h, ox, oy)) return false;
        const CRect& s = selection->GetRect();
        p.selection = selection->GetMask();
        p.selectionWidth = s.Width();
        // The selection mask covers the selection's own rectangle: page x 40 in a selection that
        // starts at 32 is mask column 8.
        p.selectionX = x - s.left;
        p.selectionY = y - s.top;
        tests |= kSelection;
    }
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    if (source) {
        p.src = source;
        p.srcWidth = sourceWidth;
        // Whatever the clips cut from the left or top is skipped in the source too: a rectangle
        // passed at -4 and clipped to 0, with source origin 10, starts reading at 14.
        p.srcX = x - passed.left + sourceOrigin.x;
        p.srcY = y - passed.top + sourceOrigin.y;
        tests |= kSource;
        if ((flags & CImageEditor::kPutFilterBackground) && settings.filterOutSelectionBGColor) tests |= kBackFilter;
    }
    if (mask) {
        p.mask = mask;
        p.maskWidth = maskRect.Width();
        // maskRect is in page coordinates and is not clipped against here, so it must cover the
        // rectangle that remains.
        p.maskX = x - maskRect.left;
        p.maskY = y - maskRect.top;
        tests |= kByteMask;
    }
    return true;
}

// The table of the kind in force, when the transfer applies one: rebuilt
// first when dirty; its layout decides between the plain and the dithered
// form and between one and two dimensions.
const uint8_t* EffectTableFor(CImageEditor& engine, const std::vector<uint8_t>& table, int kind, bool& twoD,
                              size_t& planeSize, bool& dithered) {
    twoD = false;
    if (!engine.HasEffectTable(kind, twoD)) return nullptr;
    // The rebuild has to come before the size tests, since table refers to the engine's own vector
    // and its layout may change. The pointer returned below holds until that vector is next
    // changed.
    if (engine.m_effectTableDirty) engine.BuildEffectTable();
    // The engine passes one table for whichever kind is in effect, so a request for another kind
    // gets none.
    if (table.empty() || kind != engine.GetEffectiveEffect()) return nullptr;
    planeSize = twoD ? 65536 : 256;
    // The length alone tells the layout: 256 or 65536 entries are plain, 768 or 196608 are
    // dithered. Any other length counts as no table.
    if (table.size() == planeSize) {
        dithered = false;
    } else if (table.size() == 3 * planeSize) {
        dithered = true;
    } else {
        return nullptr;
    }
    return table.data();
}

int EffectKind(const CImageEditor& engine, uint16_t flags) {
    // The range effect wins when both flags are set; 0 means that no effect applies.
    if (flags & CImageEditor::kPutRangeEffect) return engine.m_rangeEffect;
    if (flags & CImageEditor::kPutPenEffect) return engine.m_penEffect;
    return 0;
}

}  // namespace

void CImageEditor24Bit::PutPixels(uint8_t* dst, CRect& rect, const uint8_t* source, int sourceWidth,
                                  CPoint sourceOrigin, const uint8_t* mask, const CRect& maskRect, uint16_t flags,
                                  const CPage* page) {
    // The backup must be taken before the first write, and applies only when the transfer goes to
    // the edit pixels.
    if (dst == GetEditPixels()) TakeBackup();
    PutPlan p;
    unsigned tests = 0;
    if (!PlanTransfer(*this, p, tests, dst, rect, source, sourceWidth, sourceOrigin, mask, maskRect, flags, page))
        return;
    const int kind = EffectKind(*this, flags);
    if (kind != 0) {
        bool twoD = false, dithered = false;
        // True colour has no dithered form, so such a table is passed over and the pixels are
        // written as they are, or by replacement for kind 6.
        if ((p.table = EffectTableFor(*this, m_effectTable, kind, twoD, p.planeSize, dithered)) && !dithered) {
            // A one-dimensional table changes the existing bytes here; the source or pen value
            // then does not affect the result, though a source can still filter pixels.
            p.valueStep = twoD ? 256 : 0;
            p.existingStep = 1;
            tests |= kTable;
        } else if (kind == 6) {
            tests |= kReplace;
        }
    }
    Dispatch<3, 0, kAllTests>(p, tests);
    const int width = page ? page->GetWidth() : GetImageSize().cx;
    // Covers the whole page-clipped rectangle, including pixels that a mask, tone or selection
    // left alone.
    GetData().GetColorPrecision().QuantizeImageRect(dst, width, rect.left, rect.top, rect.Width(), rect.Height());
    if (flags & kPutRedraw)
        RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, false, false, false);
}

void CImageEditor8Bit::PutPixels(uint8_t* dst, CRect& rect, const uint8_t* source, int sourceWidth, CPoint sourceOrigin,
                                 const uint8_t* mask, const CRect& maskRect, uint16_t flags, const CPage* page) {
    if (dst == GetEditPixels()) TakeBackup();
    PutPlan p;
    unsigned tests = 0;
    if (!PlanTransfer(*this, p, tests, dst, rect, source, sourceWidth, sourceOrigin, mask, maskRect, flags, page))
        return;
    const CRuvo2Palette* palette = GetPalette();
    if ((flags & kPutColorMask) && GetEngineSettings().enableColorMask && palette && palette->HasTables()) {
        // Indices past the palette's colour count keep 0 and stay unprotected.
        const int count = std::min(palette->GetColorCount(), 256);
        for (int i = 0; i < count; ++i) p.colorMask[i] = palette->GetMask()[i] != 0;
        tests |= kColorMask;
    }
    // Has to follow PlanTransfer, which decides whether background pixels of the source are
    // filtered.
    if (tests & kBackFilter) p.backgroundTable = GetBackgroundIndexTable();
    const int kind = EffectKind(*this, flags);
    if (kind != 0) {
        bool twoD = false, dithered = false;
        if ((p.table = EffectTableFor(*this, m_effectTable, kind, twoD, p.planeSize, dithered))) {
            // A one-dimensional kind changes the source index where there is
            // one, else the existing index.
            p.valueStep = twoD ? 256 : (source ? 1 : 0);
            p.existingStep = twoD || !source ? 1 : 0;
            // If no table was found, the transfer goes on as a plain write.
            tests |= kTable | (dithered ? unsigned(kDither) : 0u);
        }
    }
    Dispatch<1, 0, kAllTests>(p, tests);
    if (flags & kPutRedraw)
        RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, false, false, false);
}

// Gives a 256-entry table in which 0 marks a background index. It belongs to the editor, and a
// later call may change it in place.
const uint8_t* CImageEditor8Bit::GetBackgroundIndexTable() {
    if (GetData().IsChipMode()) {
        // Entry 1 is non-zero once the table is built, so it doubles as the mark that the work is
        // done.
        if (!m_chipBackgroundTable[1])
            for (int i = 0; i < 256; ++i) m_chipBackgroundTable[size_t(i)] = (i & 0x0F) != 0;
        return m_chipBackgroundTable.data();
    }
    // A negative last index means that the table is not filled yet. After that two writes a call
    // are enough: going from index 7 to 12 sets entry 7 back to 1 and clears entry 12. The old
    // entry must be restored first, or an unchanged index would end up as 1.
    if (m_lastBackIndex < 0)
        m_backgroundTable.fill(1);
    else
        m_backgroundTable[size_t(m_lastBackIndex)] = 1;
    m_lastBackIndex = GetData().GetBackColor().m_index;
    m_backgroundTable[size_t(m_lastBackIndex)] = 0;
    return m_backgroundTable.data();
}
