// The pens of the drawing tools: the normal pen, the single pixel, the spray,
// the blur pen and the smudge pen. The normal pen and the spray decide their
// tests once a dot and run one loop made for that set; the effect and the
// blur read the backup (the layer as last committed), so overlapping dots of
// one stroke never apply them twice; the smudge pen reads the layer as it is.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/BlendTables.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/IScreenTone.h"
#include "engine/OrderedDither.h"
#include "platform/Host.h"

namespace {

// InitSprayTable fills this many entries and PenLoop wraps at the same number, so both must use
// this constant.
constexpr int kSprayTableSize = 30000;

// Tests of one dot.
enum : unsigned {
    // Dispatch strips the bits from the lowest up and checks each partial set with IsValid. A test
    // that depends on another therefore needs the higher bit, as kDither stands above kTable.
    kSelection = 1u << 0,
    kToneMask = 1u << 1,
    kToneTwoColor = 1u << 2,
    kColorMask = 1u << 3,  // indexed only
    kTable = 1u << 4,
    kDither = 1u << 5,   // indexed table with dither planes
    kReplace = 1u << 6,  // true colour, kind 6
    kSpray = 1u << 7,
    // Must cover every bit above; Dispatch ignores a test outside it.
    kAllTests = (1u << 8) - 1,
};

// Names the sets that PlanPen, PlanEffect and PlanColorMask never put together, so that no loop is
// compiled for them. A new combination there has to be allowed here too, or its dots draw nothing.
template <int Bpp>
constexpr bool IsValid(unsigned t) {
    if ((t & kToneMask) && (t & kToneTwoColor)) return false;
    if ((t & kDither) && !(t & kTable)) return false;
    if ((t & kReplace) && (t & kTable)) return false;
    if ((t & kSpray) && (t & kToneTwoColor)) return false;
    if (Bpp == 3 && (t & (kColorMask | kDither))) return false;
    if (Bpp == 1 && (t & kReplace)) return false;
    return true;
}

// Everything one dot needs, worked out before the loop.
struct PenPlan {
    // Both pointers start at the layer's first pixel; the loop adds the same offset to each, so
    // the two buffers must have the same size and layout.
    uint8_t* dst = nullptr;
    const uint8_t* backup = nullptr;
    int width = 0;
    // The clipped rectangle in image pixels; ox and oy below are the pen mask cell that lies on
    // its top-left corner.
    int x = 0, y = 0, w = 0, h = 0;
    const uint8_t* penMask = nullptr;
    int penSize = 0, ox = 0, oy = 0;
    const uint8_t* selection = nullptr;
    // The selection mask's own row length, and the cell of it that lies on the clipped rectangle's
    // corner.
    int selectionWidth = 0, selectionX = 0, selectionY = 0;
    // Cell (y & 15, x & 15): the tone lets the pixel through (offsets folded in).
    uint8_t tonePass[16][16] = {};
    // Indexed pixels use only the first byte.
    uint8_t a[3] = {};  // the colour drawn
    uint8_t b[3] = {};  // the other one, the replace key
    uint8_t colorMask[256] = {};
    // Effect table: index = pen value x valueStep + backup value.
    const uint8_t* table = nullptr;
    // Dithered tables hold three planes of this size in a row: first index, second index, level.
    size_t planeSize = 0;
    // 256 for a table indexed by both values, 0 for one that depends on the backup alone, which
    // makes the pen value drop out of the index.
    unsigned valueStep = 0;
    const uint16_t* spray = nullptr;
    unsigned sprayStart = 0;
    uint16_t probability = 0;
};

// One loop for one set of tests. T is known at compile time, so tests that are not in the set cost
// nothing per pixel. Each failed test leaves the layer's pixel as it is.
template <int Bpp, unsigned T>
void PenLoop(const PenPlan& p) {
    unsigned chance = p.sprayStart;
    for (int row = 0; row < p.h; ++row) {
        const int Y = p.y + row;
        const size_t start = (size_t(Y) * size_t(p.width) + size_t(p.x)) * Bpp;
        uint8_t* d = p.dst + start;
        const uint8_t* e = p.backup + start;
        const uint8_t* pen = p.penMask + size_t(p.oy + row) * size_t(p.penSize) + size_t(p.ox);
        const uint8_t* sel = nullptr;
        // The selection pointer is null when the bit is not set, so the address is formed only
        // under the test.
        if constexpr ((T & kSelection) != 0)
            sel = p.selection + size_t(p.selectionY + row) * size_t(p.selectionWidth) + size_t(p.selectionX);
        // The tone is looked up by image position and not by pen position, so the pattern stays in
        // place while the pen moves.
        const uint8_t* tone = p.tonePass[Y & 15];
        for (int col = 0; col < p.w; ++col, d += Bpp, e += Bpp) {
            const int X = p.x + col;
            if constexpr ((T & kSpray) != 0) {
                // Table values run from 0 to 9999, so a probability of 2500 lets about a quarter
                // of the pixels through.
                const bool lucky = p.spray[chance] < p.probability;
                // Advances for each cell of the rectangle, before the pen mask is looked at, and
                // wraps from entry 29999 to 0.
                chance = chance + 1 == kSprayTableSize ? 0 : chance + 1;
                if (!lucky) continue;
            }
            if (!pen[col]) continue;
            if constexpr ((T & kToneMask) != 0)
                if (!tone[X & 15]) continue;
            // The colour mask looks at the layer's present index, not at the backup, so a colour
            // laid down earlier in the stroke can protect its pixel.
            if constexpr ((T & kColorMask) != 0)
                if (p.colorMask[*d]) continue;
            if constexpr ((T & kSelection) != 0)
                if (!sel[col]) continue;
            // The replace test compares the backup with the other colour, so it does not depend on
            // what earlier dots of the stroke have drawn.
            if constexpr ((T & kReplace) != 0)
                if (e[0] != p.b[0] || e[1] != p.b[1] || e[2] != p.b[2]) continue;
            const uint8_t* v = p.a;
            // A two-colour tone blocks nothing: its cells choose between the two colours.
            if constexpr ((T & kToneTwoColor) != 0) v = tone[X & 15] ? p.a : p.b;
            if constexpr ((T & kTable) == 0) {
                std::memcpy(d, v, Bpp);
            } else if constexpr (Bpp == 3) {
                // Each channel goes through the table by itself: pen value 10 over backup value 20
                // reads entry 10 x 256 + 20 = 2580, or entry 20 when the step is 0.
                for (int c = 0; c < 3; ++c) d[c] = p.table[v[c] * p.valueStep + e[c]];
            } else {
                // With planes of 65536 entries, i = 2580 finds the two candidates at 2580 and
                // 68116 and the level at 133652.
                const size_t i = size_t(*v) * p.valueStep + *e;
                if constexpr ((T & kDither) != 0)
                    *d = OrderedDither::Pick(p.table[i], p.table[p.planeSize + i], p.table[2 * p.planeSize + i], X, Y);
                else
                    *d = p.table[i];
            }
        }
    }
}

// Turns the run-time test bits into a template argument. Each step moves one bit from Left into
// Chosen or drops it, and when none is left the loop made for that set runs.
template <int Bpp, unsigned Chosen, unsigned Left>
void Dispatch(const PenPlan& p, unsigned tests) {
    if constexpr (Left == 0) {
        PenLoop<Bpp, Chosen>(p);
    } else {
        // Isolates the lowest set bit: 1100 in binary gives 0100.
        constexpr unsigned bit = Left & (~Left + 1);
        if (tests & bit) {
            // A set that IsValid refuses ends here without drawing.
            if constexpr (IsValid<Bpp>(Chosen | bit)) Dispatch<Bpp, Chosen | bit, Left & ~bit>(p, tests);
        } else {
            Dispatch<Bpp, Chosen, Left & ~bit>(p, tests);
        }
    }
}

// The lowest byte comes first, so an indexed value lands in bytes[0] and a colour comes out as
// blue, green, red.
void Unpack(uint32_t value, uint8_t* bytes) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
}

// The pen square of a dot at (x, y) clipped to the image: its rectangle and
// the offsets of its top-left cell in the pen mask. False when the pen is not
// set up or nothing is left.
bool ClipPenSquare(const CImageEditor& engine, int x, int y, int& left, int& top, int& w, int& h, int& ox, int& oy) {
    const EngineSettings& s = GetEngineSettings();
    const int size = s.penSize;
    // The mask must have exactly size x size cells; the loops index it without further checks.
    if (size <= 0 || s.penMask.size() != size_t(size) * size_t(size) || !engine.GetEditPixels()) return false;
    // Integer division places the square: at x = 10 a pen of 5 covers 8 to 12, and a pen of 4
    // covers 8 to 11, one more cell to the left than to the right.
    left = x - size / 2;
    top = y - size / 2;
    w = h = size;
    ox = oy = 0;
    return engine.ClipPenRect(left, top, w, h, ox, oy);
}

// The edit layer's selection when the drawing tools honour it, else none.
const CImageSelection* DrawSelection(const CImageEditor& engine) {
    // Null means that drawing is not restricted, and callers then skip the selection tests
    // altogether.
    const CImageSelection* selection = engine.GetEditSelection();
    if (!GetEngineSettings().enableSelMaskAtDrawTool || !selection || !selection->HasMask()) return nullptr;
    return selection;
}

// The tests and values shared by the normal pen and the spray. The spray
// uses the tone as a mask without its offsets.
bool PlanPen(CImageEditor& engine, PenPlan& p, unsigned& tests, int x, int y, bool swap, bool spray) {
    const EngineSettings& s = GetEngineSettings();
    // One offset serves layer and backup in PenLoop, so a backup of another size would be read at
    // the wrong place.
    if (!engine.GetBackupBuffer() || !(engine.GetBackupSize() == engine.GetImageSize())) return false;
    if (!ClipPenSquare(engine, x, y, p.x, p.y, p.w, p.h, p.ox, p.oy)) return false;
    p.dst = engine.GetEditPixels();
    p.backup = engine.GetBackupBuffer();
    p.width = engine.GetImageSize().cx;
    p.penMask = s.penMask.data();
    p.penSize = s.penSize;
    const CPaletteEditor* colors = engine.GetPaletteEditor();
    // Swap exchanges both roles, so the replace key and the second tone colour change along with
    // the colour drawn.
    Unpack(swap ? colors->GetBackPixel() : colors->GetDrawPixel(), p.a);
    Unpack(swap ? colors->GetDrawPixel() : colors->GetBackPixel(), p.b);

    const IScreenTone* tone = engine.GetView()->GetScreenTone();
    // A tone that lets everything through adds no test, and the shorter loop runs.
    if (tone && !tone->LetsEveryPixelThrough()) {
        // For the spray a two-colour tone becomes a plain mask, which IsValid relies on.
        const bool twoColor = tone->IsTwoColor() && !spray;
        const uint8_t* pattern = tone->GetPattern(tone->GetCurrentTone());
        const uint8_t passValue = tone->IsInverted() ? 0 : 1;
        const CPoint offset = twoColor || spray ? CPoint() : tone->GetOffset();
        // The & 15 wraps the 16 x 16 pattern, negative offsets included: column 0 with offset -3
        // reads column 13. Without a pattern all cells stay false, so a mask blocks the whole dot
        // and a two-colour tone draws the other colour.
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                p.tonePass[r][c] = pattern && pattern[((r + offset.y) & 15) * 16 + ((c + offset.x) & 15)] == passValue;
        tests |= twoColor ? kToneTwoColor : kToneMask;
    }

    if (const CImageSelection* selection = DrawSelection(engine)) {
        // Narrows the rectangle once more and moves ox and oy with it. The selection's offsets
        // below are taken from the narrowed x and y, so they must come after this.
        if (!selection->ClipRect(p.x, p.y, p.w, p.h, p.ox, p.oy)) return false;
        const CRect& r = selection->GetRect();
        p.selection = selection->GetMask();
        p.selectionWidth = r.Width();
        p.selectionX = p.x - r.left;
        p.selectionY = p.y - r.top;
        tests |= kSelection;
    }
    return true;
}

// Table mode when the pen effect has a table (rebuilt first when dirty); the
// true-colour replace rule for kind 6 without one.
template <int Bpp>
void PlanEffect(CImageEditor& engine, const std::vector<uint8_t>& table, PenPlan& p, unsigned& tests) {
    // Chooses between three ways to draw: through the effect table, by the replace rule, or
    // plainly with the pen colour when neither applies.
    const int kind = engine.m_penEffect;
    bool twoD = false;
    if (engine.HasEffectTable(kind, twoD)) {
        // The table argument refers to the member that the rebuild fills, so its size and address
        // may only be read after this call.
        if (engine.m_effectTableDirty) engine.BuildEffectTable();
        const size_t plane = twoD ? 65536 : 256;
        // The table has to belong to this effect and have the size its kind calls for, because
        // PenLoop reads it without bounds checks.
        if (!table.empty() && kind == engine.GetEffectiveEffect() &&
            (table.size() == plane || (Bpp == 1 && table.size() == 3 * plane))) {
            p.table = table.data();
            p.planeSize = plane;
            p.valueStep = twoD ? 256 : 0;
            // A table of three planes gets past the size test only for indexed pixels, so kDither
            // never reaches the true-colour loops.
            tests |= kTable | (table.size() == plane ? 0u : unsigned(kDither));
            return;
        }
    }
    if (Bpp == 3 && kind == 6) tests |= kReplace;
}

void PlanColorMask(const CImageEditor& engine, PenPlan& p, unsigned& tests) {
    const CRuvo2Palette* palette = engine.GetPalette();
    if (!GetEngineSettings().enableColorMask || !palette || !palette->HasTables()) return;
    // Entries past the palette's end keep their 0 and stay unprotected.
    const int count = std::min(palette->GetColorCount(), 256);
    for (int i = 0; i < count; ++i) p.colorMask[i] = palette->GetMask()[i] != 0;
    tests |= kColorMask;
}

// Works out the plan, then draws. A failed PlanPen ends the dot before anything is written.
template <int Bpp>
void Dot(CImageEditor& engine, const std::vector<uint8_t>& table, int x, int y, bool swap, bool spray) {
    PenPlan p;
    unsigned tests = 0;
    if (!PlanPen(engine, p, tests, x, y, swap, spray)) return;
    if (Bpp == 1) PlanColorMask(engine, p, tests);
    PlanEffect<Bpp>(engine, table, p, tests);
    if (spray) {
        // Must come before the pointer is taken, since the first call resizes the table.
        CImageEditor::InitSprayTable();
        p.spray = GetEngineSettings().sprayTable.data();
        // A random start for each dot gives a different scatter without a call of rand for every
        // pixel.
        p.sprayStart = unsigned(std::rand() % kSprayTableSize);
        p.probability = GetEngineSettings().sprayProbability;
        tests |= kSpray;
    }
    Dispatch<Bpp, 0, kAllTests>(p, tests);
    // Runs over the whole clipped rectangle, so pixels that the tests left alone are quantized
    // too.
    if (Bpp == 3) engine.GetData().GetColorPrecision().QuantizeImageRect(p.dst, p.width, p.x, p.y, p.w, p.h);
}

// The single pixel: the tone without offsets, the colour mask and the
// selection decide; neither the pen mask nor the effect plays a part.
bool SetPixelAllowed(CImageEditor& engine, int x, int y, bool indexed) {
    // Tells whether the pixel may be written and changes nothing itself. Positions outside the
    // image are refused before any buffer is indexed.
    const CSize size = engine.GetImageSize();
    if (!engine.GetEditPixels() || x < 0 || y < 0 || x >= size.cx || y >= size.cy) return false;
    if (const IScreenTone* tone = engine.GetView()->GetScreenTone(); tone && !tone->LetsEveryPixelThrough()) {
        const uint8_t* pattern = tone->GetPattern(tone->GetCurrentTone());
        // A tone without a pattern refuses the pixel, as it does for the masked pen.
        if (!pattern || pattern[(y & 15) * 16 + (x & 15)] != (tone->IsInverted() ? 0 : 1)) return false;
    }
    if (indexed) {
        const CRuvo2Palette* palette = engine.GetPalette();
        // The colour mask protects the index that is in the layer now, not the one about to be
        // drawn.
        const uint8_t index = engine.GetEditPixels()[size_t(y) * size_t(size.cx) + size_t(x)];
        if (GetEngineSettings().enableColorMask && palette && palette->HasTables() &&
            index < palette->GetColorCount() && palette->GetMask()[index])
            return false;
    }
    if (const CImageSelection* selection = DrawSelection(engine)) {
        const CRect& r = selection->GetRect();
        // The rectangle is tested first because the mask covers only that rectangle.
        if (!r.PtInRect(CPoint(x, y))) return false;
        if (!selection->GetMask()[size_t(y - r.top) * size_t(r.Width()) + size_t(x - r.left)]) return false;
    }
    return true;
}

// A pixel's colour, blue, green, red: its own three bytes, or the palette's
// colour of its index (black past the palette's end).
template <int Bpp>
struct ColorReader {
    // The reader returns a pointer into the pixels, the palette or a static black, not a copy; it
    // holds only as long as that memory does.
    const CRuvo2Palette* palette = nullptr;
    const uint8_t* operator()(const uint8_t* p) const {
        if constexpr (Bpp == 3) {
            return p;
        } else {
            static const uint8_t black[3] = {0, 0, 0};
            return palette && palette->HasTables() && *p < palette->GetColorCount() ? palette->GetColor(*p) : black;
        }
    }
};

// The work DIBs the blur and smudge pens compute in: work DIB 2 (24 bits) and,
// indexed, work DIB 1 (8 bits), both at least pen-sized.
bool WorkDibsFit(CImageEditor& engine, int bpp) {
    // GetWorkDib counts from 0, so work DIB 2 above is GetWorkDib(1) and work DIB 1 is
    // GetWorkDib(0). Cells are addressed by pen position, hence the pen's size as the minimum.
    const int size = GetEngineSettings().penSize;
    auto fits = [size](const CDibSection& dib, int bits) {
        return dib.IsCreated() && dib.GetBits() == bits && dib.GetWidth() >= size && dib.GetHeight() >= size;
    };
    return fits(engine.GetWorkDib(1), 24) && (bpp == 3 || fits(engine.GetWorkDib(0), 8));
}

// Cell (i, j) of the pen square in a work DIB, counted from its top row.
uint8_t* Cell(CDibSection& dib, int i, int j) { return dib.GetRow(j) + size_t(i) * size_t(dib.GetBytesPerPixel()); }

// The blur's or smudge's colours go to the layer through the pixel transfer
// (tone, colour mask, selection by the setting), under the pen mask.
void PutWorkDib(CImageEditor& engine, int x, int y, CRect rect, CPoint origin) {
    const EngineSettings& s = GetEngineSettings();
    const CDibSection& dib = engine.GetWorkDib(engine.GetBytesPerPixel() == 3 ? 1 : 0);
    // The full, unclipped pen square: it says where the pen mask lies, while rect and origin
    // describe the clipped part.
    const CRect pen(CPoint(x - s.penSize / 2, y - s.penSize / 2), CSize(s.penSize, s.penSize));
    // The row step is negative because the top row is passed as the start and the DIB's rows are
    // stored from the bottom up.
    engine.PutPixels(engine.GetEditPixels(), rect, dib.GetRow(0), -dib.GetRowWidth(), origin, s.penMask.data(), pen,
                     0x0046, nullptr);
}

// Computes the blurred colours into the 24-bit work DIB and returns the clipped rectangle with its
// cell in that DIB. The layer is not touched; the caller puts the result there.
template <int Bpp>
bool Blur(CImageEditor& engine, int x, int y, CRect& rect, CPoint& origin) {
    int left, top, w, h, ox, oy;
    if (!WorkDibsFit(engine, Bpp) || !engine.GetBackupBuffer() || !(engine.GetBackupSize() == engine.GetImageSize()))
        return false;
    if (!ClipPenSquare(engine, x, y, left, top, w, h, ox, oy)) return false;
    const CImageSelection* selection = DrawSelection(engine);
    if (selection && !selection->ClipRect(left, top, w, h, ox, oy)) return false;
    const EngineSettings& s = GetEngineSettings();
    const int strength = s.blurStrength;
    const CSize size = engine.GetImageSize();
    const uint8_t* backup = engine.GetBackupBuffer();
    const ColorReader<Bpp> color{engine.GetPalette()};
    // Reads the backup, so dots that overlap within a stroke start from the same colours.
    auto at = [&](int px, int py) { return color(backup + (size_t(py) * size_t(size.cx) + size_t(px)) * Bpp); };
    CDibSection& work = engine.GetWorkDib(1);
    for (int j = 0; j < h; ++j) {
        const int py = top + j;
        for (int i = 0; i < w; ++i) {
            const int px = left + i;
            // Skipped cells keep what an earlier dot left in the work DIB; PutWorkDib gets the
            // same pen mask and passes over them.
            if (!s.penMask[size_t(oy + j) * size_t(s.penSize) + size_t(ox + i)]) continue;
            if (selection) {
                const CRect& r = selection->GetRect();
                if (!selection->GetMask()[size_t(py - r.top) * size_t(r.Width()) + size_t(px - r.left)]) continue;
            }
            const uint8_t* c = at(px, py);
            // At the image's edge the pixel stands in for its missing neighbour, so the weights
            // still add up to the divisor.
            const uint8_t* l = px > 0 ? at(px - 1, py) : c;
            const uint8_t* r = px < size.cx - 1 ? at(px + 1, py) : c;
            const uint8_t* u = py > 0 ? at(px, py - 1) : c;
            const uint8_t* d = py < size.cy - 1 ? at(px, py + 1) : c;
            uint8_t* out = Cell(work, ox + i, oy + j);
            // A weighted mean, with 100 for the centre and the strength for each neighbour. With
            // strength 50, centre 100 and neighbours of 200 it is (10000 + 40000) / 300 = 166;
            // strength 0 returns the centre unchanged.
            for (int k = 0; k < 3; ++k)
                out[k] = uint8_t((c[k] * 100 + strength * (l[k] + r[k] + u[k] + d[k])) / (100 + 4 * strength));
        }
    }
    rect = CRect(CPoint(left, top), CSize(w, h));
    origin = CPoint(ox, oy);
    return true;
}

// Loads the work DIB with the colours under the pen, which the following scrape dots carry on. It
// has to run at the start of a stroke, as Scrape itself never resets the carried colours.
template <int Bpp>
void BeginScrapeDot(CImageEditor& engine, int x, int y) {
    if (!WorkDibsFit(engine, Bpp)) return;
    CDibSection& work = engine.GetWorkDib(1);
    uint8_t back[3];
    engine.GetPaletteEditor()->GetBackColor(back);
    // The back colour fills the cells first, so pen cells that start outside the image have a
    // defined colour to bring in later.
    for (int j = 0; j < work.GetHeight(); ++j)
        for (int i = 0; i < work.GetWidth(); ++i) std::memcpy(Cell(work, i, j), back, 3);
    int left, top, w, h, ox, oy;
    if (!ClipPenSquare(engine, x, y, left, top, w, h, ox, oy)) return;
    const EngineSettings& s = GetEngineSettings();
    const ColorReader<Bpp> color{engine.GetPalette()};
    const uint8_t* pixels = engine.GetEditPixels();
    const int width = engine.GetImageSize().cx;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (s.penMask[size_t(oy + j) * size_t(s.penSize) + size_t(ox + i)])
                std::memcpy(Cell(work, ox + i, oy + j),
                            color(pixels + (size_t(top + j) * size_t(width) + size_t(left + i)) * Bpp), 3);
}

// Each dot lays 60 % of what is under the pen over 40 % of what it carries,
// and carries the mixture on.
template <int Bpp>
bool Scrape(CImageEditor& engine, int x, int y, CRect& rect, CPoint& origin) {
    int left, top, w, h, ox, oy;
    if (!WorkDibsFit(engine, Bpp) || !ClipPenSquare(engine, x, y, left, top, w, h, ox, oy)) return false;
    const EngineSettings& s = GetEngineSettings();
    const uint8_t* alpha = GetAlphaTable();
    // The table is read as rows of 256 values, one row per percentage. The two rows make up 100,
    // so the sum of the two shares stays within a byte.
    const uint8_t* present = alpha + 60 * 256;
    const uint8_t* carried = alpha + 40 * 256;
    const ColorReader<Bpp> color{engine.GetPalette()};
    // Unlike the blur this reads the layer itself, so each dot sees what the last one left there.
    const uint8_t* pixels = engine.GetEditPixels();
    const int width = engine.GetImageSize().cx;
    CDibSection& work = engine.GetWorkDib(1);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (!s.penMask[size_t(oy + j) * size_t(s.penSize) + size_t(ox + i)]) continue;
            const uint8_t* v = color(pixels + (size_t(top + j) * size_t(width) + size_t(left + i)) * Bpp);
            uint8_t* carry = Cell(work, ox + i, oy + j);
            // The cell is both this dot's output and the next dot's carried colour. With 200 in
            // the layer and 100 carried, 120 + 40 gives 160.
            for (int k = 0; k < 3; ++k) carry[k] = uint8_t(present[v[k]] + carried[carry[k]]);
        }
    }
    rect = CRect(CPoint(left, top), CSize(w, h));
    origin = CPoint(ox, oy);
    return true;
}

}  // namespace

void CImageEditor::InitSprayTable() {
    std::vector<uint16_t>& table = GetEngineSettings().sprayTable;
    // The table is filled once and then kept, so later calls cost only this test.
    if (!table.empty()) return;
    Host().SetStatusText("スプレーを初期化しています。");
    table.resize(kSprayTableSize);
    // Values run from 0 to 9999, so a probability of 0 stops every pixel and 10000 stops none.
    for (uint16_t& chance : table) chance = uint16_t(std::rand() % 10000);
    Host().SetStatusText("");
}

// Makes the square DIBs for the blur and smudge pens. True colour needs only the 24-bit one;
// indexed pixels add an 8-bit one for the indices and, with dithering, a second pair for the other
// candidate. A size of 0 or less only frees them.
void CImageEditor::PrepareWorkDibs(int size) {
    FreeWorkDibs();
    if (size <= 0) return;
    m_workDibs[1].CreateEx(size, size, 24);
    if (GetBytesPerPixel() != 1) return;
    m_workDibs[0].CreateEx(size, size, 8);
    if (!GetEngineSettings().enableDithering) return;
    m_workDibs[2].CreateEx(size, size, 24);
    m_workDibs[3].CreateEx(size, size, 8);
}

void CImageEditor::FreeWorkDibs() {
    for (CDibSection& dib : m_workDibs) dib.Destroy();
}

// Pen and spray share Dot; the effect table goes along by reference, so that a rebuild inside Dot
// is seen there.
template <class T>
void CImageEditorDepth<T>::PenDot(int x, int y, bool swap) {
    Dot<T::kBytes>(*this, m_effectTable, x, y, swap, false);
}
template <class T>
void CImageEditorDepth<T>::SprayDot(int x, int y, bool swap) {
    Dot<T::kBytes>(*this, m_effectTable, x, y, swap, true);
}
template <class T>
void CImageEditorDepth<T>::BeginScrape(int x, int y) {
    BeginScrapeDot<T::kBytes>(*this, x, y);
}
template void CImageEditorDepth<IndexedPixels>::PenDot(int, int, bool);
template void CImageEditorDepth<TrueColorPixels>::PenDot(int, int, bool);
template void CImageEditorDepth<IndexedPixels>::SprayDot(int, int, bool);
template void CImageEditorDepth<TrueColorPixels>::SprayDot(int, int, bool);
template void CImageEditorDepth<IndexedPixels>::BeginScrape(int, int);
template void CImageEditorDepth<TrueColorPixels>::BeginScrape(int, int);

void CImageEditor8Bit::SetPixel(int x, int y) {
    if (!SetPixelAllowed(*this, x, y, true)) return;
    // The backup is taken after the test and before the write: a refused pixel takes none, and the
    // old value is still in the layer.
    TakeBackup();
    GetEditPixels()[size_t(y) * size_t(GetImageSize().cx) + size_t(x)] = GetPaletteEditor()->GetDrawIndex();
}

void CImageEditor24Bit::SetPixel(int x, int y) {
    if (!SetPixelAllowed(*this, x, y, false)) return;
    TakeBackup();
    uint8_t* p = GetEditPixels() + (size_t(y) * size_t(GetImageSize().cx) + size_t(x)) * 3;
    // The colour is written straight into the layer's pixel, then reduced in place to the colour
    // precision.
    GetPaletteEditor()->GetDrawColor(p);
    GetData().GetColorPrecision().QuantizeRgb(p);
}

void CImageEditor8Bit::BlurDot(int x, int y) {
    CRect rect;
    CPoint origin;
    // The order matters: Blur leaves 24-bit colours, the mapping turns them into indices in the
    // 8-bit work DIB, and PutWorkDib reads that DIB.
    if (!Blur<1>(*this, x, y, rect, origin)) return;
    MapWorkDibToPalette(rect.left, rect.top, rect.Width(), rect.Height(), origin.x, origin.y);
    PutWorkDib(*this, x, y, rect, origin);
}

void CImageEditor24Bit::BlurDot(int x, int y) {
    CRect rect;
    CPoint origin;
    // Without a palette the 24-bit result goes to the layer directly.
    if (Blur<3>(*this, x, y, rect, origin)) PutWorkDib(*this, x, y, rect, origin);
}

void CImageEditor8Bit::ScrapeDot(int x, int y) {
    CRect rect;
    CPoint origin;
    if (!Scrape<1>(*this, x, y, rect, origin)) return;
    // The mapping only reads the 24-bit DIB, so the carried mixture keeps its full colours from
    // dot to dot and is not rounded to the palette.
    MapWorkDibToPalette(rect.left, rect.top, rect.Width(), rect.Height(), origin.x, origin.y);
    PutWorkDib(*this, x, y, rect, origin);
}

void CImageEditor24Bit::ScrapeDot(int x, int y) {
    CRect rect;
    CPoint origin;
    if (Scrape<3>(*this, x, y, rect, origin)) PutWorkDib(*this, x, y, rect, origin);
}

// Turns the 24-bit work DIB into palette indices in work DIB 0, dithered when the setting and the
// DIBs allow it. Here x and y are image pixels for the pattern, while ox and oy are cells in the
// DIBs.
void CImageEditor8Bit::MapWorkDibToPalette(int x, int y, int w, int h, int ox, int oy) {
    CDibSection& colors = GetWorkDib(1);
    CDibSection& first = GetWorkDib(0);
    auto remap = [this](CDibSection& dib) {
        // Without a full map the indices already are palette indices and stay as they are.
        if (m_blurIndexMap.size() != 256) return;
        uint8_t* p = dib.GetPixels();
        for (int i = 0, n = dib.GetImageSize(); i < n; ++i) p[i] = m_blurIndexMap[p[i]];
    };
    // The copy matches against the colour table set by PrepareBlurColorTable. The remap has to
    // follow at once, because the colour lookups below expect palette indices.
    first.CopyFrom(colors);
    remap(first);

    CDibSection& mirrored = GetWorkDib(2);
    CDibSection& second = GetWorkDib(3);
    const int size = GetEngineSettings().penSize;
    auto fits = [&](const CDibSection& dib, int bits) {
        return dib.IsCreated() && dib.GetBits() == bits && dib.GetWidth() >= size && dib.GetHeight() >= size;
    };
    // Without dithering the first match is already the result.
    if (!GetEngineSettings().enableDithering || !fits(mirrored, 24) || !fits(second, 8)) return;
    const ColorReader<1> color{GetPalette()};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            OrderedDither::Mirror(Cell(colors, ox + i, oy + j), color(Cell(first, ox + i, oy + j)),
                                  Cell(mirrored, ox + i, oy + j));
    second.CopyFrom(mirrored);
    remap(second);
    const std::vector<uint8_t>& pen = GetEngineSettings().penMask;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Cells outside the pen mask are not put on the layer, so they need no decision.
            if (!pen[size_t(oy + j) * size_t(size) + size_t(ox + i)]) continue;
            uint8_t* f = Cell(first, ox + i, oy + j);
            const uint8_t s = *Cell(second, ox + i, oy + j);
            const int level = OrderedDither::Level(Cell(colors, ox + i, oy + j), color(f), color(&s));
            // The pattern position is the image position, so neighbouring dots share one dither
            // pattern. The choice goes back into the first DIB, the one that PutWorkDib reads.
            if (!OrderedDither::TakesFirst(level, x + i, y + j)) *f = s;
        }
    }
}
