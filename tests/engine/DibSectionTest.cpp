#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RecordingHost.h"
#include "engine/CDib.h"
#include "engine/CDibSection16Bit.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/CDibSectionWnd.h"

namespace {

// Copies the bytes instead of casting the pointer, which would need aligned data. The result is in
// the machine's byte order, so the expected numbers hold on a little-endian machine.
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t U16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// RGBTRIPLE is initialised in the order blue, green, red, so the 255 in third place is full red.
constexpr RGBTRIPLE kRed{0, 0, 255};
constexpr RGBTRIPLE kColor{0x12, 0x34, 0x56};

// The pixel at image position (x, y) as a number in the section's own format.
uint32_t PixelAt(const CDibSection& dib, int x, int y) {
    // There is no range check here: x must lie inside the row, and y must be an image row counted
    // from the top.
    const uint8_t* p = dib.GetRow(y) + x * dib.GetBytesPerPixel();
    switch (dib.GetBytesPerPixel()) {
    case 1: return p[0];
    case 2: return U16(p);
    // The first byte in memory becomes the lowest one, so kRed reads as 0xFF0000 and kColor as
    // 0x563412.
    case 3: return p[0] | p[1] << 8 | p[2] << 16;
    default: return U32(p);
    }
}

// Image rows as text, '#' for a pixel equal to `on`, '.' otherwise.
std::vector<std::string> Picture(const CDibSection& dib, uint32_t on) {
    // Walks only GetWidth() columns, so stray writes into the row padding do not show in a
    // picture. Tests that care about the padding read its bytes themselves.
    std::vector<std::string> rows;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < dib.GetWidth(); ++x) row += PixelAt(dib, x, y) == on ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Keeps the address of the section, not a copy of it, so a test can tell which section was drawn.
struct Blit {
    const CDibSection* section;
    int x, y;
};
class RecordingTarget : public IDibTarget {
public:
    void BlitDib(const CDibSection& section, int x, int y) override { blits.push_back({&section, x, y}); }
    std::vector<Blit> blits;
};

}  // namespace

// Storing one dirtied byte in a volatile gives the fill an observable use. Without it the compiler
// may drop a memset on a buffer that is deleted straight afterwards.
volatile uint8_t dirtySink;

// A row grows to the smallest whole number of pixels whose bytes divide by 4. Five pixels at 24
// bits become 8, since 18 and 21 bytes do not divide but 24 does, and three rows take 72 bytes.
// The header is 40 bytes plus 4 for each colour, or plus 12 for the three masks at 16 bits: 40 +
// 16 * 4 = 104. A full table of 256 is recorded as 0 colours used, a shorter one by its count.
TEST(DibSectionCreate, PadsRowsByDepthAndDescribesThemInTheHeader) {
    struct Case {
        int bits, colors, rowWidth, imageSize;
        uint16_t bitCount;
        uint32_t compression, clrUsed;
        size_t header;
    };
    for (const Case c : {Case{24, 256, 8, 72, 24, 0, 0, 40},
                         {8, 256, 8, 24, 8, 0, 0, 1064},
                         {8, 16, 8, 24, 8, 0, 16, 104},
                         {16, 256, 6, 36, 16, 3, 0, 52},
                         {15, 256, 6, 36, 16, 0, 0, 40},
                         {32, 256, 5, 60, 32, 0, 0, 40}}) {
        // Both ways of creating must give the same layout; they differ only in which bytes are
        // sure to be 0.
        for (bool clear : {true, false}) {
            SCOPED_TRACE(c.bits);
            SCOPED_TRACE(clear);
            if (!clear) {
                // Leave dirty memory of the pixels' size for the allocator to hand back.
                auto* dirty = new uint8_t[size_t(c.imageSize)];
                std::memset(dirty, 0xA5, size_t(c.imageSize));
                dirtySink = dirty[c.imageSize - 1];
                delete[] dirty;
            }
            CDibSection dib;
            ASSERT_TRUE(clear ? dib.CreateEx(5, 3, c.bits, c.colors) : dib.CreateUncleared(5, 3, c.bits, c.colors));
            EXPECT_EQ(dib.GetRowWidth(), c.rowWidth);
            EXPECT_EQ(dib.GetImageSize(), c.imageSize);
            EXPECT_EQ(dib.GetStride() % 4, 0);
            EXPECT_EQ(dib.GetBits(), c.bits);
            ASSERT_EQ(dib.GetHeaderSize(), c.header);
            const BITMAPINFOHEADER h = ReadInfoHeader(dib.GetHeader());
            EXPECT_EQ(h.biSize, 40u);
            // The header carries the padded row width, not the 5 pixels asked for, so a reader of
            // the header steps through the rows correctly.
            EXPECT_EQ(h.biWidth, c.rowWidth);
            EXPECT_EQ(h.biHeight, 3);
            EXPECT_EQ(h.biPlanes, 1);
            EXPECT_EQ(h.biBitCount, c.bitCount);
            EXPECT_EQ(h.biCompression, c.compression);
            EXPECT_EQ(h.biClrUsed, c.clrUsed);
            // At 16 bits the red, green and blue masks follow the 40-byte header. At 15 bits there
            // are none, and the header says 16 bits with compression 0.
            if (c.bits == 16) {
                EXPECT_EQ(U32(dib.GetHeader() + 40), 0xF800u);
                EXPECT_EQ(U32(dib.GetHeader() + 44), 0x07E0u);
                EXPECT_EQ(U32(dib.GetHeader() + 48), 0x001Fu);
            }
            // Uncleared, only the row padding is known to be 0.
            const int from = clear ? 0 : 5 * dib.GetBytesPerPixel();
            // For an uncleared 24-bit section this checks bytes 15 to 23 of each row; for a
            // cleared one it checks the whole row.
            for (int y = 0; y < 3; ++y)
                for (int i = from; i < dib.GetStride(); ++i) ASSERT_EQ(dib.GetRow(y)[i], 0) << y << " " << i;
        }
    }
}

// Two kinds of refusal are kept apart. An unknown depth returns false before the existing section
// is touched and shows no box, while an impossible size first gives up the old section and then
// reports it.
TEST(DibSectionCreate, RefusesOtherDepthsAndReportsSizesItCannotMake) {
    RecordingHost host;
    CDibSection24Bit dib;
    ASSERT_TRUE(dib.Create(4, 4));
    EXPECT_FALSE(dib.CreateEx(4, 4, 4, 16));
    EXPECT_TRUE(dib.IsCreated()) << "an unknown depth changes nothing";
    EXPECT_TRUE(host.boxes.empty());

    EXPECT_FALSE(dib.CreateEx(0, 4, 24, 256));
    EXPECT_FALSE(dib.IsCreated());
    // 70000 * 70000 * 4 is 19,600,000,000 bytes, far beyond a 32-bit int, so the size must be
    // caught before it wraps to something small.
    EXPECT_FALSE(dib.CreateEx(70000, 70000, 32, 256));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].type, unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(dib.GetPixels(), nullptr);

    // Create with only a size needs a class that settles the depth itself. The base class and the
    // 8-bit class return false, and the 16-bit and 32-bit classes supply their own.
    CDibSection plain;
    CDibSection8Bit indexed;
    EXPECT_FALSE(plain.Create(4, 4));
    EXPECT_FALSE(indexed.Create(4, 4));
    CDibSection16Bit d16;
    CDibSection32Bit d32;
    EXPECT_TRUE(d16.Create(3, 3));
    EXPECT_TRUE(d32.Create(3, 3));
    EXPECT_EQ(d16.GetBits(), 16);
    EXPECT_EQ(d32.GetBits(), 32);
}

TEST(DibSectionPixels, ImageRowZeroIsTheLastRowInMemoryInEveryDepth) {
    CDibSection16Bit d16;
    CDibSection24Bit d24;
    CDibSection32Bit d32;
    struct Case {
        CDibSection* dib;
        uint32_t red;
    };
    for (const Case c : {Case{&d16, 0xF800}, {&d24, 0xFF0000}, {&d32, 0x00FF0000}}) {
        SCOPED_TRACE(c.dib->GetBits());
        ASSERT_TRUE(c.dib->Create(5, 3));
        c.dib->SetPixel(0, 0, kRed);
        // With three rows stored bottom-up, image row 0 starts two strides into the pixels.
        const uint8_t* lastRow = c.dib->GetPixels() + 2 * c.dib->GetStride();
        EXPECT_EQ(PixelAt(*c.dib, 0, 0), c.red);
        EXPECT_EQ(std::memcmp(lastRow, c.dib->GetRow(0), size_t(c.dib->GetBytesPerPixel())), 0);
        // Picks the byte that holds red: byte 1 at 16 bits and byte 2 at 24. At 32 bits the last
        // byte is unused and stays 0, so one more is subtracted, which gives byte 2 again.
        EXPECT_NE(lastRow[c.dib->GetBytesPerPixel() - 1 - (c.dib->GetBits() == 32)], 0);
        EXPECT_EQ(c.dib->GetPixels()[0], 0) << "the bottom row is untouched";
    }
    d16.SetPixel(1, 0, kColor);
    // Red and blue keep their top 5 bits and green its top 6: 10 << 11, 13 << 5 and 2 add up to
    // 0x51A2.
    EXPECT_EQ(PixelAt(d16, 1, 0), uint32_t(((0x56 >> 3) << 11) + ((0x34 >> 2) << 5) + (0x12 >> 3)));
    d32.SetPixel(1, 0, kColor);
    EXPECT_EQ(PixelAt(d32, 1, 0), 0x00563412u);
    CDibSection16Bit d15;  // a 16-bit class made at 15 bits draws 5:5:5
    ASSERT_TRUE(d15.CreateEx(2, 1, 15, 256));
    d15.SetPixel(0, 0, kRed);
    // Red 255 >> 3 is 31, and 31 << 10 is 0x7C00. With the 5:6:5 layout it would be 0xF800, so the
    // depth chosen at creation decides, not the class.
    EXPECT_EQ(PixelAt(d15, 0, 0), 0x7C00u);
}

// Clipping goes by the image width of 5, not by the row width of 8. Columns 5 to 7 exist in
// memory, so a write there would not crash but would dirty the padding.
TEST(DibSectionDraw, FillsAndLinesStayInsideTheSectionAndItsRows) {
    CDibSection24Bit dib;
    ASSERT_TRUE(dib.Create(5, 4));  // row width 8: three padding pixels a row
    dib.FillRect(1, 1, 3, 2, kRed);
    dib.DrawHLine(3, 3, 5, kRed);   // runs past the right edge
    dib.DrawVLine(0, -2, 3, kRed);  // starts above the top
    dib.SetPixel(7, 0, kRed);       // in the padding: outside the image
    EXPECT_EQ(Picture(dib, 0xFF0000), (std::vector<std::string>{"#....", ".###.", ".###.", "...##"}));
    // Five pixels of 3 bytes end at byte 15, and the rest of the 24-byte row must still be 0.
    for (int y = 0; y < 4; ++y)
        for (int i = 15; i < dib.GetStride(); ++i) ASSERT_EQ(dib.GetRow(y)[i], 0) << "padding of row " << y;

    // Columns -3 to 0 and rows 2 to 10 are cut to column 0 and rows 2 and 3. The result is true as
    // long as something is left to fill.
    EXPECT_TRUE(dib.FillRectClipped(-3, 2, 4, 9, kColor));
    EXPECT_EQ(PixelAt(dib, 0, 3), 0x563412u);
    // Column 5 is the first one past the right edge, so nothing remains, and an empty width gives
    // the same answer.
    EXPECT_FALSE(dib.FillRectClipped(5, 0, 2, 2, kColor));
    EXPECT_FALSE(dib.FillRectClipped(0, 0, 0, 2, kColor));

    // The arguments are changed in place. Columns -2 to 7 become 0 to 4 and rows 1 to 10 become 1
    // to 3; clipping to the row width would have left a width of 8.
    int x = -2, y = 1, w = 10, h = 10;
    EXPECT_TRUE(dib.ClipXYWH(x, y, w, h));
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 1, 5, 3}));
    // The right and bottom edges are exclusive, so they are cut to 5 and 4 at most. Here right
    // falls from 9 to 5, and bottom stays 2.
    RECT r{4, -1, 9, 2};
    EXPECT_TRUE(dib.ClipRect(r));
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{4, 0, 5, 2}));
    // Starts at column 6, inside the padded row but outside the image, so it counts as fully
    // outside.
    RECT outside{6, 0, 9, 2};
    EXPECT_FALSE(dib.ClipRect(outside));
}

TEST(DibSectionDraw, FramesAndMarkersFollowTheirRuns) {
    CDibSection32Bit dib;
    ASSERT_TRUE(dib.Create(6, 5));
    // The arguments are position and size: 4 by 3 pixels from (1, 1) covers columns 1 to 4 and
    // rows 1 to 3, with a border one pixel thick.
    dib.FrameRect(1, 1, 4, 3, kRed);
    EXPECT_EQ(Picture(dib, 0xFF0000), (std::vector<std::string>{"......", ".####.", ".#..#.", ".####.", "......"}));

    dib.FillRect(0, 0, 6, 5, {});
    // The frame spans columns -2 to 2 and rows 3 to 7. Its left column and bottom row are outside,
    // and the clipped frame must not draw them along the section's edge instead.
    dib.FrameRectClipped(-2, 3, 5, 5, kRed);  // only the top run and the right run show
    EXPECT_EQ(Picture(dib, 0xFF0000), (std::vector<std::string>{"......", "......", "......", "###...", "..#..."}));

    dib.FillRect(0, 0, 6, 5, {});
    dib.DrawVLineClipped(6, 0, 5, kRed);  // its column is outside: nothing
    dib.DrawHLineClipped(-1, 2, 3, kRed);
    EXPECT_EQ(Picture(dib, 0xFF0000)[2], "##....");

    const RGBTRIPLE light{255, 255, 255};
    dib.FillRect(0, 0, 6, 5, {});
    // The first colour takes the top and left runs, the second the right and bottom ones. The two
    // shared corners, top right and bottom left, go to the second colour, so the light top run is
    // 3 pixels long, not 4.
    dib.FrameRect3D(RECT{0, 0, 4, 3}, light, kRed);
    EXPECT_EQ(Picture(dib, 0xFFFFFF), (std::vector<std::string>{"###...", "#.....", "......", "......", "......"}));
    EXPECT_EQ(Picture(dib, 0xFF0000), (std::vector<std::string>{"...#..", "...#..", "####..", "......", "......"}));

    CDibSection24Bit marker;
    ASSERT_TRUE(marker.Create(9, 5));
    // Row y gets the pixels at 4 - y and 4 + y, and the last row is a full base of 9. The outline
    // leaves the tip in row 0 blank, while the filled marker below does draw it.
    marker.DrawTriangleMarker(4, 0, kRed);
    EXPECT_EQ(Picture(marker, 0xFF0000),
              (std::vector<std::string>{".........", "...#.#...", "..#...#..", ".#.....#.", "#########"}));
    marker.FillRect(0, 0, 9, 5, {});
    // Row y is 2 * y + 1 pixels wide, which gives 1, 3, 5, 7 and 9.
    marker.FillTriangleMarker(4, 0, kRed);
    EXPECT_EQ(Picture(marker, 0xFF0000),
              (std::vector<std::string>{"....#....", "...###...", "..#####..", ".#######.", "#########"}));
}

// At 8 bits a pixel is an index into the table. The colour calls must leave the indices alone, and
// drawing goes through the Index methods and the bevel.
TEST(DibSectionDraw, EightBitSectionsDrawIndicesOnly) {
    CDibSection8Bit dib;
    ASSERT_TRUE(dib.CreateEx(7, 4, 8, 256));
    dib.FillRectIndex(0, 0, 7, 4, 9);
    dib.FillRect(0, 0, 7, 4, kRed);  // colours mean nothing here
    dib.SetPixel(0, 0, kRed);
    EXPECT_EQ(Picture(dib, 9), std::vector<std::string>(4, "#######"));

    // The tip is at (3, 0) and the last argument gives four rows, drawn with index 0. Unlike the
    // colour marker, this outline includes its tip.
    dib.DrawTriangleIndex(3, 0, 4);
    EXPECT_EQ(Picture(dib, 0), (std::vector<std::string>{"...#...", "..#.#..", ".#...#.", "#######"}));

    dib.FillRectIndex(0, 0, 7, 4, 9);
    // Index 4 forms the top and left runs and index 3 the right and bottom ones. Index 3 also
    // takes the corners at (4, 0) and (1, 3).
    dib.FrameRectBevel(1, 0, 4, 4);
    EXPECT_EQ(Picture(dib, 4), (std::vector<std::string>{".###...", ".#.....", ".#.....", "......."}));
    EXPECT_EQ(Picture(dib, 3), (std::vector<std::string>{"....#..", "....#..", "....#..", ".####.."}));
    dib.FrameRectIndex(0, 0, 7, 4, 1);
    // Nine pixels from column 5 are cut to columns 5 and 6, and the second of these overwrites the
    // frame drawn just before.
    dib.DrawHLineIndex(5, 1, 9, 2);
    dib.DrawVLineIndex(2, 2, -1, 2);  // nothing for a negative count
    EXPECT_EQ(Picture(dib, 2), (std::vector<std::string>{".......", ".....##", ".......", "......."}));
    EXPECT_EQ(PixelAt(dib, 0, 3), 1u);
}

TEST(DibSectionColorTable, SetsAndReadsOnlyTheEntriesThatExist) {
    CDibSection dib;
    ASSERT_TRUE(dib.CreateEx(2, 2, 8, 16));
    RGBQUAD table[20];
    for (int i = 0; i < 20; ++i) table[i] = {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2), 0};
    // Of the 20 entries offered only 16 - 10 = 6 fit, and the return value is the number stored.
    // So entry 15 receives table[5], and entry 9 keeps the zeros it was created with.
    EXPECT_EQ(dib.SetColorTable(10, 20, table), 6);
    RGBQUAD back[16] = {};
    EXPECT_EQ(dib.GetColorTable(0, 16, back), 16);
    EXPECT_EQ(back[9], RGBQUAD{});
    EXPECT_EQ(back[10], table[0]);
    EXPECT_EQ(back[15], table[5]);
    // A start just past the last entry stores nothing, and neither does a section without a table,
    // as the 24-bit one shows.
    EXPECT_EQ(dib.SetColorTable(16, 1, table), 0);

    CDibSection wide;
    ASSERT_TRUE(wide.CreateEx(2, 2, 24, 256));
    EXPECT_EQ(wide.SetColorTable(0, 1, table), 0);
}

// Attach makes two sections share one set of pixels. The borrower is destroyed explicitly and then
// leaves its scope, and neither step may free what the owner still uses.
TEST(DibSectionShare, ABorrowedSectionLetsGoWithoutTakingTheOwnersPixels) {
    CDibSection24Bit owner;
    ASSERT_TRUE(owner.Create(3, 2));
    CDibSection empty;
    CDibSection24Bit borrower;
    EXPECT_FALSE(borrower.Attach(empty));
    {
        CDibSection24Bit scoped;
        ASSERT_TRUE(scoped.Attach(owner));
        EXPECT_TRUE(scoped.IsBorrowed());
        EXPECT_EQ(scoped.GetPixels(), owner.GetPixels());
        scoped.SetPixel(1, 1, kRed);
        // The font belongs to the shared state: it is selected through the borrower, yet the owner
        // still reports it after the borrower has gone. It goes away with the owner's Destroy.
        scoped.SelectUIFont();
        scoped.Destroy();
        EXPECT_FALSE(scoped.IsCreated());
    }
    ASSERT_TRUE(owner.IsCreated());
    EXPECT_EQ(PixelAt(owner, 1, 1), 0xFF0000u);
    owner.SetPixel(0, 0, kRed);
    EXPECT_EQ(PixelAt(owner, 0, 0), 0xFF0000u);
    ASSERT_NE(owner.GetFont(), nullptr);
    EXPECT_EQ(owner.GetFont()->face, "MS UI Gothic");
    // The size is in tenths of a point, so 115 means 11.5 points.
    EXPECT_EQ(owner.GetFont()->pointSizeTenths, 115);
    owner.Destroy();
    EXPECT_EQ(owner.GetFont(), nullptr);
}

TEST(DibSectionShare, CloneCopiesDepthTablePixelsAndDrawing) {
    CDibSection empty;
    EXPECT_EQ(empty.Clone(), nullptr);
    CDibSection8Bit indexed;
    ASSERT_TRUE(indexed.CreateEx(3, 3, 8, 4));
    const RGBQUAD table[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    indexed.SetColorTable(0, 4, table);
    indexed.FillRectIndex(1, 1, 2, 2, 3);
    auto copy = indexed.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetColorCount(), 4);
    RGBQUAD back[4];
    EXPECT_EQ(copy->GetColorTable(0, 4, back), 4);
    EXPECT_EQ(back[3], table[3]);
    // Compares the whole image, padding included. The next check, that the addresses differ, shows
    // that the copy has pixels of its own.
    EXPECT_EQ(std::memcmp(copy->GetPixels(), indexed.GetPixels(), size_t(indexed.GetImageSize())), 0);
    EXPECT_NE(copy->GetPixels(), indexed.GetPixels());

    CDibSection32Bit wide;
    ASSERT_TRUE(wide.Create(2, 2));
    auto wideCopy = wide.Clone();
    // Drawing on the copy must produce 32-bit pixels there and leave the source pixel at 0.
    wideCopy->SetPixel(0, 0, kRed);
    EXPECT_EQ(PixelAt(*wideCopy, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(wide, 0, 0), 0u);
}

TEST(DibSectionCopy, ConvertsBetweenDepthsAndCutsToTheSmallerSize) {
    CDibSection24Bit source;
    ASSERT_TRUE(source.Create(3, 2));
    source.SetPixel(0, 0, kRed);
    source.SetPixel(2, 1, kColor);

    CDibSection16Bit d16;
    // The two sizes overlap in 2 by 2 pixels, so the coloured source pixel at (2, 1) is cut off.
    ASSERT_TRUE(d16.Create(2, 3));
    d16.CopyFrom(source);
    EXPECT_EQ(PixelAt(d16, 0, 0), 0xF800u);
    EXPECT_EQ(PixelAt(d16, 1, 1), 0u);

    CDibSection32Bit d32;
    ASSERT_TRUE(d32.Create(3, 2));
    d32.CopyFrom(d16);  // 5:6:5 widened by repeating the top bits
    EXPECT_EQ(PixelAt(d32, 0, 0), 0x00FF0000u);

    CDibSection8Bit d8;
    ASSERT_TRUE(d8.CreateEx(3, 2, 8, 3));
    // No source colour is in this table exactly, so the closest entry must win. Pure red lies 15
    // away from entry 2, and kColor differs from entry 1 by only 2, 4 and 6.
    const RGBQUAD table[3] = {{0, 0, 0, 0}, {0x10, 0x30, 0x50, 0}, {0, 0, 0xF0, 0}};
    d8.SetColorTable(0, 3, table);
    d8.CopyFrom(source);
    EXPECT_EQ(PixelAt(d8, 0, 0), 2u);
    EXPECT_EQ(PixelAt(d8, 2, 1), 1u);
    EXPECT_EQ(PixelAt(d8, 1, 0), 0u);

    CDibSection24Bit back;
    ASSERT_TRUE(back.Create(3, 2));
    back.CopyFrom(d8);  // through the colour table
    // The trip through the table loses precision: what comes back is the table's colour, 0xF0 for
    // red, not the original 255.
    EXPECT_EQ(PixelAt(back, 0, 0), 0xF00000u);
    EXPECT_EQ(PixelAt(back, 2, 1), 0x503010u);

    // Equal tables copy indices as they are, even where colours repeat.
    CDibSection8Bit twin;
    const RGBQUAD same[3] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    ASSERT_TRUE(twin.CreateEx(3, 2, 8, 3));
    twin.SetColorTable(0, 3, same);
    twin.FillRectIndex(0, 0, 3, 2, 2);
    CDibSection8Bit other;
    ASSERT_TRUE(other.CreateEx(3, 2, 8, 3));
    other.SetColorTable(0, 3, same);
    other.CopyFrom(twin);
    // All three entries are black, so a search by colour could settle on any of them. Index 2
    // survives only if indices are copied directly.
    EXPECT_EQ(PixelAt(other, 1, 1), 2u);
}

TEST(DibSectionCopy, CopyNearestMapsSameSizedSectionsAndCopiesTheRest) {
    CDibSection16Bit source;
    ASSERT_TRUE(source.Create(2, 1));
    source.SetPixel(0, 0, kRed);
    // The grey widens from 5:6:5 to about 203 to 206 in each channel. That is closer to white,
    // entry 0, than to red, entry 1.
    source.SetPixel(1, 0, {200, 200, 200});
    CDibSection8Bit d8;
    ASSERT_TRUE(d8.CreateEx(2, 1, 8, 2));
    const RGBQUAD table[2] = {{255, 255, 255, 0}, {0, 0, 255, 0}};
    d8.SetColorTable(0, 2, table);
    d8.CopyNearest(source);
    EXPECT_EQ(PixelAt(d8, 0, 0), 1u);
    EXPECT_EQ(PixelAt(d8, 1, 0), 0u);

    CDibSection24Bit wide, narrow;
    ASSERT_TRUE(wide.Create(4, 2));
    ASSERT_TRUE(narrow.Create(2, 2));
    wide.FillRect(0, 0, 4, 2, kColor);
    // The widths 4 and 2 differ, so this takes the copying path, and equal depths keep the colour
    // exact.
    narrow.CopyNearest(wide);
    EXPECT_EQ(PixelAt(narrow, 1, 1), 0x563412u);
}

TEST(DibSectionFromDib, WidensIndexedRowsAndCopiesTheRest) {
    CDib one;
    ASSERT_TRUE(one.Create(3, 2, 1, 2));
    const RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    one.SetColorTable(bw);
    const uint8_t indices[] = {1, 0, 0, /**/ 0, 0, 1};
    // The second argument is the distance between source rows in pixels. One byte holds one index,
    // and the top row comes first.
    one.PackRows(indices, 3);
    CDibSection dib;
    ASSERT_TRUE(dib.CreateFromDib(one));
    EXPECT_EQ(dib.GetBits(), 8);
    EXPECT_EQ(dib.GetColorCount(), 2);
    EXPECT_EQ(Picture(dib, 1), (std::vector<std::string>{"#..", "..#"}));
    RGBQUAD back[2];
    ASSERT_EQ(dib.GetColorTable(0, 2, back), 2);
    EXPECT_EQ(back[1], bw[1]);

    CDib four;
    ASSERT_TRUE(four.Create(3, 1, 4, 16));
    const uint8_t nibbles[] = {15, 2, 9};
    four.PackRows(nibbles, 3);
    // Reuses the section filled above: a new CreateFromDib replaces its size, table and pixels.
    ASSERT_TRUE(dib.CreateFromDib(four));
    EXPECT_EQ((std::vector<uint32_t>{PixelAt(dib, 0, 0), PixelAt(dib, 1, 0), PixelAt(dib, 2, 0)}),
              (std::vector<uint32_t>{15, 2, 9}));

    for (int bits : {8, 15, 16, 24}) {
        SCOPED_TRACE(bits);
        CDib packed;
        ASSERT_TRUE(packed.Create(3, 2, bits, 256));
        const uint8_t bgr[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, /**/ 250, 251, 252, 0, 0, 0, 0x12, 0x34, 0x56};
        // At 8 bits the same bytes serve as indices, 9 to a row with 3 used. At the other depths
        // they are 3 pixels of 3 bytes, so both readings start the second row at byte 9.
        packed.PackRows(bgr, bits == 8 ? 9 : 3);
        ASSERT_TRUE(dib.CreateFromDib(packed));
        EXPECT_EQ(dib.GetBits(), bits);
        // Compares only the bytes of the 3 image pixels, so the row padding plays no part.
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(std::memcmp(dib.GetRow(y), packed.GetRow(y), size_t(3 * dib.GetBytesPerPixel())), 0);
    }
    CDib empty;
    EXPECT_FALSE(dib.CreateFromDib(empty));
}

TEST(DibSectionWnd, MakesItsSectionAtTheClientSizeAndDrawsThroughTheWindow) {
    class FakeWindow : public IDibWindow {
    public:
        bool CreateInPlaceOf(int controlId, unsigned exStyle, CSize& clientSize) override {
            // The size is filled in even when the window refuses, so a caller must go by the
            // return value and not by the size.
            id = controlId;
            style = exStyle;
            clientSize = CSize(30, 20);
            return refuse == false;
        }
        IDibTarget& ClientTarget() override { return target; }
        RecordingTarget target;
        int id = 0;
        unsigned style = 0;
        bool refuse = false;
    };
    FakeWindow window;
    CDibSectionWnd wnd;
    // Drawing later goes to this window's target, so the window has to outlive the calls to
    // DrawNow and OnPaint.
    ASSERT_TRUE(wnd.CreateInPlaceOf(1021, window, 24, 0x200));
    EXPECT_EQ(window.id, 1021);
    EXPECT_EQ(window.style, 0x200u);
    EXPECT_EQ(wnd.GetClientSize(), CSize(30, 20));
    EXPECT_EQ(wnd.Section().GetWidth(), 30);
    EXPECT_EQ(wnd.Section().GetBits(), 24);
    // Each of the two calls draws the whole section once, at the window's origin.
    wnd.DrawNow();
    wnd.OnPaint();
    ASSERT_EQ(window.target.blits.size(), 2u);
    EXPECT_EQ(window.target.blits[0].section, &wnd.Section());
    EXPECT_EQ(window.target.blits[0].x, 0);

    FakeWindow refusing;
    refusing.refuse = true;
    CDibSectionWnd none;
    EXPECT_FALSE(none.CreateInPlaceOf(5, refusing, 24));
    // After a refusal there is nothing to draw, and the call must be harmless and leave the target
    // untouched.
    none.DrawNow();
    EXPECT_TRUE(refusing.target.blits.empty());

    RecordingTarget target;
    wnd.Section().DrawAtPoint(target, POINT{4, 7});
    ASSERT_EQ(target.blits.size(), 1u);
    EXPECT_EQ(target.blits[0].y, 7);
}
