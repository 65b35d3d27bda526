/*
 * Checks a bitmap held as one continuous block: a 40-byte header, then colour masks or a table,
 * then bottom-up pixels. The creation and packing tests compare that block byte by byte, and the
 * clipboard tests write it out and read it back. Packed builds foreign and damaged blocks without
 * the class's help, so the reader is not judged only by its own writer. The last test covers the
 * static row converters, which work on plain buffers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "RecordingHost.h"
#include "core/CColorPrecision.h"
#include "engine/CDib.h"

namespace {

// Builds the number from single bytes, so neither alignment nor the machine's byte order matters.
// The top byte is widened before the shift, because 0x80 << 24 would not fit in an int.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A packed bitmap built byte by byte, as another program would put it on the
// clipboard: header of headerSize bytes, `between` bytes of masks or table,
// then the pixel bytes.
std::vector<uint8_t> Packed(uint32_t headerSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            uint32_t clrUsed, const std::vector<uint8_t>& between, const std::vector<uint8_t>& pixels) {
    // The fixed offsets below follow the BITMAPINFOHEADER layout, and bytes not written stay 0.
    // The header must have room for the last field written, at bytes 32 to 35.
    std::vector<uint8_t> b(headerSize, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, headerSize);
    put32(4, uint32_t(width));
    // A negative height keeps its two's complement bits, which is how a top-down bitmap is marked.
    put32(8, uint32_t(height));
    b[12] = 1;
    // Only the low byte is stored, which is enough for the depths used here.
    b[14] = uint8_t(bits);
    put32(16, compression);
    put32(32, clrUsed);
    b.insert(b.end(), between.begin(), between.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Gives 12 bytes, each mask with its lowest byte first: 0xF800 becomes 00 F8 00 00.
std::vector<uint8_t> Masks(uint32_t r, uint32_t g, uint32_t bl) {
    std::vector<uint8_t> m;
    for (uint32_t v : {r, g, bl})
        for (int i = 0; i < 4; ++i) m.push_back(uint8_t(v >> (8 * i)));
    return m;
}

class RecordingClipboard : public IDibClipboard {
public:
    bool SetDib(const uint8_t* block, size_t size) override {
        // Copies the bytes, so the tests can still read them once the call has returned.
        data.assign(block, block + size);
        return true;
    }
    std::vector<uint8_t> data;
};

}  // namespace

TEST(DibStride, RowsArePaddedTo32Bits) {
    struct Case {
        int width, bits, stride;
    };
    // Bits are rounded up to whole groups of 32: 5 * 24 = 120 becomes 128 bits, or 16 bytes, and
    // 33 single bits need two groups, or 8 bytes. These rows need not hold a whole number of
    // pixels, unlike those of the sections.
    for (const Case c : {Case{5, 24, 16},
                         {3, 1, 4},
                         {1, 15, 4},
                         {9, 16, 20},
                         {33, 1, 8},
                         {7, 4, 4},
                         {9, 4, 8},
                         {5, 8, 8},
                         {3, 32, 12}})
        EXPECT_EQ(CDib::GetDibStride(c.width, c.bits), c.stride) << c.width << " x " << c.bits;
    // Depth 15 is stored in 2 bytes, depths below 8 count as 1, and an unsupported depth gives 0.
    EXPECT_EQ(CDib::GetBytesPerPixel(15), 2);
    EXPECT_EQ(CDib::GetBytesPerPixel(4), 1);
    EXPECT_EQ(CDib::GetBytesPerPixel(12), 0);
}

TEST(DibCreate, WritesTheHeaderAndPlacesTableMasksAndPixels) {
    struct Case {
        int bits, colors;
        uint16_t bitCount;
        uint32_t compression, clrUsed;
        size_t pixelOffset;
    };
    // Pixels start after the header and 4 bytes for each colour, so 5 colours give 40 + 20 = 60,
    // or after the 12 bytes of masks at 16 bits. The colours-used field is 0 when the table is
    // full for its depth and otherwise holds the count.
    for (const Case c : {Case{1, 2, 1, 0, 0, 48},
                         {4, 16, 4, 0, 0, 104},
                         {4, 5, 4, 0, 5, 60},
                         {8, 256, 8, 0, 0, 1064},
                         {8, 16, 8, 0, 16, 104},
                         {15, 256, 16, 0, 0, 40},
                         {16, 256, 16, 3, 0, 52},
                         {24, 256, 24, 0, 0, 40},
                         {32, 256, 32, 0, 0, 40}}) {
        SCOPED_TRACE(c.bits);
        CDib dib;
        ASSERT_TRUE(dib.Create(5, 3, c.bits, c.colors));
        const uint8_t* h = dib.GetBlock();
        EXPECT_EQ(U32(h), 40u);
        EXPECT_EQ(U32(h + 4), 5u);
        EXPECT_EQ(U32(h + 8), 3u);  // positive: bottom-up
        EXPECT_EQ(U16(h + 12), 1);
        EXPECT_EQ(U16(h + 14), c.bitCount);
        EXPECT_EQ(U32(h + 16), c.compression);
        EXPECT_EQ(U32(h + 32), c.clrUsed);
        EXPECT_EQ(dib.GetPixels() - dib.GetBlock(), ptrdiff_t(c.pixelOffset));
        // Nothing may follow the last row or lie between the parts, since the block is handed to
        // the clipboard as it is.
        EXPECT_EQ(dib.GetBlockSize(), c.pixelOffset + size_t(dib.GetStride()) * 3);
        if (c.bits == 16) {
            EXPECT_EQ(U32(h + 40), 0xF800u);
            EXPECT_EQ(U32(h + 44), 0x07E0u);
            EXPECT_EQ(U32(h + 48), 0x001Fu);
            EXPECT_TRUE(CDib::IsBitfields565(h, dib.GetBlockSize()));
        }
    }
}

TEST(DibCreate, RefusesOtherDepthsAndEmptySizesAndKeepsIndexedTablesWhole) {
    CDib dib;
    for (int bits : {0, 2, 12, 48}) EXPECT_FALSE(dib.Create(4, 4, bits, 256)) << bits;
    EXPECT_FALSE(dib.Create(0, 4, 8, 256));
    EXPECT_FALSE(dib.Create(4, -1, 8, 256));
    // The byte count of such an image overflows an int, so Create has to refuse it instead of
    // allocating a wrapped size.
    EXPECT_FALSE(dib.Create(INT_MAX / 2, INT_MAX / 2, 24, 0));
    EXPECT_TRUE(dib.IsEmpty());
    // No table at all would make readers take the pixels for colours.
    ASSERT_TRUE(dib.Create(2, 2, 8, 0));
    EXPECT_EQ(dib.GetColorCount(), 256);
    ASSERT_TRUE(dib.Create(2, 2, 4, 256));
    // Four bits can address 16 entries, so the 256 asked for are cut to that.
    EXPECT_EQ(dib.GetColorCount(), 16);
}

TEST(DibPackRows, StoresTopDownRowsBottomUpInEachFormat) {
    // 3 x 2 source, row 0 at the top.
    const uint8_t indices[] = {1, 0, 1, /**/ 0, 1, 1};
    CDib one;
    ASSERT_TRUE(one.Create(3, 2, 1, 2));
    one.PackRows(indices, 3);
    // The leftmost pixel goes to the highest bit: 0 1 1 becomes 0110 0000, or 0x60, and 1 0 1
    // becomes 1010 0000, or 0xA0.
    EXPECT_EQ(one.GetPixels()[0], 0x60);                // bottom row 0 1 1
    EXPECT_EQ(one.GetPixels()[one.GetStride()], 0xA0);  // top row 1 0 1

    const uint8_t nibbles[] = {0xA, 0x3, 0xF, /**/ 0x1, 0x2, 0x4};
    CDib four;
    ASSERT_TRUE(four.Create(3, 2, 4, 16));
    four.PackRows(nibbles, 3);
    // Two pixels share a byte, the left one in the high half. The third pixel sits alone, so 4 is
    // stored as 0x40, and the upper image row begins one 4-byte stride later.
    EXPECT_EQ(four.GetPixels()[0], 0x12);
    EXPECT_EQ(four.GetPixels()[1], 0x40);
    EXPECT_EQ(four.GetPixels()[4], 0xA3);
    EXPECT_EQ(four.GetPixels()[5], 0xF0);

    // Blue, green, red: pure red, then (0x12, 0x34, 0x56).
    const uint8_t bgr[] = {0, 0, 255, 0x12, 0x34, 0x56, 9, 9, 9, /**/ 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CDib d16, d15, d24;
    ASSERT_TRUE(d16.Create(2, 2, 16, 0));
    ASSERT_TRUE(d15.Create(2, 2, 15, 0));
    ASSERT_TRUE(d24.Create(2, 2, 24, 0));
    for (CDib* d : {&d16, &d15, &d24}) d->PackRows(bgr, 3);  // rows 3 pixels apart, 2 used
    // With two rows stored bottom-up, the top one lies one stride into the pixels.
    const uint8_t* top16 = d16.GetPixels() + d16.GetStride();
    EXPECT_EQ(U16(top16), 0xF800);
    EXPECT_EQ(U16(top16 + 2), ((0x56 >> 3) << 11) | ((0x34 >> 2) << 5) | (0x12 >> 3));
    EXPECT_EQ(U16(d15.GetPixels() + d15.GetStride()), 0x7C00);
    // Green loses 3 bits here but only 2 at 16 bits: 0x34 >> 3 is 6, and the pixel becomes 0x28C2
    // instead of 0x51A2.
    EXPECT_EQ(U16(d15.GetPixels() + d15.GetStride() + 2), ((0x56 >> 3) << 10) | ((0x34 >> 3) << 5) | (0x12 >> 3));
    EXPECT_EQ(std::memcmp(d24.GetPixels() + d24.GetStride(), bgr, 6), 0);
    EXPECT_EQ(U16(d16.GetPixels()), 0);
}

TEST(DibPackRows, OrsOneBitPixelsAndRefuses32Bits) {
    CDib dib;
    ASSERT_TRUE(dib.Create(8, 1, 1, 2));
    const uint8_t a[] = {1, 0, 0, 0, 0, 0, 0, 0}, b[] = {0, 0, 0, 0, 0, 0, 0, 3};
    dib.PackRows(a, 8);
    // The second call adds its bits to those already there: 0x80 from the first and 0x01 from the
    // second give 0x81. Only the lowest bit of an index counts, so 3 acts as 1. To replace a
    // picture, the pixels must be 0 beforehand.
    dib.PackRows(b, 8);
    EXPECT_EQ(dib.GetPixels()[0], 0x81);

    RecordingHost host;
    CDib wide;
    ASSERT_TRUE(wide.Create(1, 1, 32, 0));
    const uint8_t pixel[] = {1, 2, 3, 4};
    // Packing at 32 bits is refused with one message box, and the pixel stays 0.
    wide.PackRows(pixel, 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "未実装");
    EXPECT_EQ(U32(wide.GetPixels()), 0u);
}

TEST(DibReadFromGlobal, RoundTripsEveryDepthThroughTheClipboard) {
    for (int bits : {1, 4, 8, 15, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CDib dib;
        // One entry fewer than the depth allows, so 1, 15 or 255, makes the colours-used field
        // non-zero and forces the reader to honour it.
        ASSERT_TRUE(dib.Create(7, 3, bits, bits <= 8 ? (1 << bits) - 1 : 0));  // a short table where there is one
        std::vector<RGBQUAD> table(size_t(dib.GetColorCount()));
        for (size_t k = 0; k < table.size(); ++k) table[k] = {uint8_t(k), uint8_t(2 * k), 7, 0};
        if (!table.empty()) dib.SetColorTable(table.data());
        // Fills the padding bytes too. Since 37 is odd, the values do not repeat within 256 bytes,
        // so a shifted or swapped row would show in the comparison.
        for (int i = 0; i < dib.GetStride() * 3; ++i) dib.GetPixels()[i] = uint8_t(i * 37 + 11);
        RecordingClipboard clipboard;
        ASSERT_TRUE(dib.CopyToClipboard(clipboard));
        CDib back;
        ASSERT_TRUE(back.ReadFromGlobal(clipboard.data.data(), clipboard.data.size()));
        // Depths 15 and 16 both say 16 in the header, so the reader has to recover the difference
        // from the compression field and the masks.
        EXPECT_EQ(back.GetBits(), bits);
        EXPECT_EQ(back.GetWidth(), 7);
        EXPECT_EQ(back.GetHeight(), 3);
        EXPECT_EQ(back.GetColorCount(), dib.GetColorCount());
        EXPECT_EQ(std::vector<uint8_t>(back.GetBlock(), back.GetBlock() + back.GetBlockSize()), clipboard.data);
    }
    CDib empty;
    RecordingClipboard clipboard;
    EXPECT_FALSE(empty.CopyToClipboard(clipboard));
}

TEST(DibReadFromGlobal, ReadsAMemoryBlockAndLeavesItAsItWas) {
    CDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 24, 0));
    dib.GetPixels()[0] = 0x5A;
    // A movable block has no fixed address, so it must be locked to be filled and unlocked before
    // it is handed over.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.GetBlockSize());
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), dib.GetBlock(), dib.GetBlockSize());
    GlobalUnlock(block);
    CDib back;
    ASSERT_TRUE(back.ReadFromGlobal(block));
    EXPECT_EQ(back.GetPixels()[0], 0x5A);
    // GlobalUnlock returns false on a block with no lock left. A true result here would mean that
    // ReadFromGlobal had kept its own lock.
    EXPECT_FALSE(GlobalUnlock(block)) << "the block is unlocked again";
    EXPECT_EQ(GlobalSize(block), dib.GetBlockSize());
    // The caller still owns the block after reading and has to free it.
    GlobalFree(block);
    // A null handle is refused, and the bitmap read before it is dropped as well.
    EXPECT_FALSE(back.ReadFromGlobal(HGLOBAL(nullptr)));
    EXPECT_TRUE(back.IsEmpty());
}

TEST(DibReadFromGlobal, TellsFiveFiveFiveFromFiveSixFive) {
    const std::vector<uint8_t> row = {0x00, 0x7C, 0, 0};
    CDib dib;
    // The size is 40 header bytes and one padded row of 4. With compression 0 there are no masks,
    // and 16 bits then means 5:5:5.
    ASSERT_TRUE(dib.ReadFromGlobal(Packed(40, 1, 1, 16, 0, 0, {}, row).data(), 44));
    EXPECT_EQ(dib.GetBits(), 15);
    auto bitfields = Packed(40, 1, 1, 16, 3, 0, Masks(0xF800, 0x07E0, 0x001F), row);
    ASSERT_TRUE(dib.ReadFromGlobal(bitfields.data(), bitfields.size()));
    EXPECT_EQ(dib.GetBits(), 16);
    // Explicit masks can also describe 5:5:5, so the depth must come from their values and not
    // merely from their presence.
    bitfields = Packed(40, 1, 1, 16, 3, 0, Masks(0x7C00, 0x03E0, 0x001F), row);
    ASSERT_TRUE(dib.ReadFromGlobal(bitfields.data(), bitfields.size()));
    EXPECT_EQ(dib.GetBits(), 15);
}

TEST(DibReadFromGlobal, TurnsTopDownAndLongHeadersIntoTheOwnLayout) {
    // 1 x 2 top-down 8-bit with a 124-byte header: the table follows the header.
    std::vector<uint8_t> table(4 * 2, 0);
    table[4] = 0xEE;  // entry 1 blue
    const std::vector<uint8_t> rows = {1, 0, 0, 0, /**/ 0, 0, 0, 0};
    // The height of -2 marks the first stored row as the top one. The reader must flip the rows,
    // find the table after 124 bytes and write a plain 40-byte header with a positive height.
    const auto packed = Packed(124, 1, -2, 8, 0, 2, table, rows);
    CDib dib;
    ASSERT_TRUE(dib.ReadFromGlobal(packed.data(), packed.size()));
    EXPECT_EQ(dib.GetHeight(), 2);
    EXPECT_EQ(U32(dib.GetBlock()), 40u);
    EXPECT_EQ(int32_t(U32(dib.GetBlock() + 8)), 2);
    EXPECT_EQ(dib.GetColor(1).rgbBlue, 0xEE);
    EXPECT_EQ(dib.GetRow(0)[0], 1);  // the first stored row is the top one
    EXPECT_EQ(dib.GetRow(1)[0], 0);

    // A true-colour bitmap may carry a table of biClrUsed entries before its pixels.
    const auto withTable = Packed(40, 1, 1, 24, 0, 1, {9, 9, 9, 0}, {1, 2, 3, 0});
    // The pixels start at 40 + 4 = 44. A reader that ignored the table would return its 9s as the
    // first pixel.
    ASSERT_TRUE(dib.ReadFromGlobal(withTable.data(), withTable.size()));
    EXPECT_EQ(dib.GetPixels()[0], 1);
    EXPECT_EQ(dib.GetPixels()[2], 3);
}

TEST(DibReadFromGlobal, RefusesDamagedHeadersAndLeavesTheDibEmpty) {
    const std::vector<uint8_t> row8 = {5, 0, 0, 0};
    const std::vector<uint8_t> table2(8, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each entry breaks one rule. With 0 colours used, an 8-bit bitmap needs 256 entries, or 1024
    // bytes, but only 8 are given. Two padded rows need 8 bytes, and the short one has 7.
    // INT32_MIN has no positive counterpart, so it cannot simply be negated. 0xFFFFFFFF entries of
    // 4 bytes would wrap in 32 bits and appear to fit.
    std::vector<Case> cases = {
        {"shorter than a header", std::vector<uint8_t>(39, 0)},
        {"header size below 40", Packed(40, 1, 1, 8, 0, 2, table2, row8)},
        {"header size beyond the data", Packed(40, 1, 1, 8, 0, 2, table2, row8)},
        {"no such depth", Packed(40, 1, 1, 7, 0, 0, {}, row8)},
        {"depth 0 (embedded PNG or JPEG)", Packed(40, 1, 1, 0, 4, 0, {}, row8)},
        {"run-length compression", Packed(40, 1, 1, 8, 1, 2, table2, row8)},
        {"bit fields on 8 bits", Packed(40, 1, 1, 8, 3, 2, table2, row8)},
        {"zero width", Packed(40, 0, 1, 8, 0, 2, table2, row8)},
        {"negative width", Packed(40, -4, 1, 8, 0, 2, table2, row8)},
        {"zero height", Packed(40, 1, 0, 8, 0, 2, table2, row8)},
        {"most negative height", Packed(40, 1, INT32_MIN, 8, 0, 2, table2, row8)},
        {"more than 256 colours", Packed(40, 1, 1, 8, 0, 257, std::vector<uint8_t>(257 * 4), row8)},
        {"table cut short", Packed(40, 1, 1, 8, 0, 0, table2, {})},
        {"masks cut short", Packed(40, 1, 1, 16, 3, 0, {0, 0xF8, 0, 0}, {})},
        {"last row cut short", Packed(40, 1, 2, 8, 0, 2, table2, {5, 0, 0, 0, 6, 0, 0})},
        {"rows beyond any size", Packed(40, INT32_MAX, INT32_MAX, 32, 0, 0, {}, row8)},
        {"true-colour table beyond the data", Packed(40, 1, 1, 24, 0, 0xFFFFFFFF, {}, row8)},
    };
    // Overwrites the low byte of the header size in otherwise valid blocks. The indices rely on
    // the order of the list, so a case added near its start would shift them.
    cases[1].bytes[0] = 12;   // a core header
    cases[2].bytes[0] = 200;  // more than the data
    for (const Case& c : cases) {
        CDib dib;
        // Starts from a filled bitmap, so that an empty one afterwards proves the failed read
        // cleared it.
        ASSERT_TRUE(dib.Create(2, 2, 8, 256));
        EXPECT_FALSE(dib.ReadFromGlobal(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
    }
    // The same parts without damage are accepted, so the refusals above come from the one thing
    // changed in each.
    const auto good = Packed(40, 1, 1, 8, 0, 2, table2, row8);
    CDib dib;
    EXPECT_TRUE(dib.ReadFromGlobal(good.data(), good.size()));
    EXPECT_FALSE(dib.ReadFromGlobal(nullptr, 100));
    EXPECT_FALSE(dib.ReadFromGlobal(good.data(), size_t(INT_MAX) + 1));  // refused before anything is read
    EXPECT_TRUE(dib.IsEmpty());
}

TEST(DibRows, UnpackAndWidenRowsWalkingEitherWay) {
    const uint8_t bits[] = {0xA5, 0x80, /**/ 0x0F, 0x00};
    uint8_t out[2][9] = {};
    CDib::Unpack1BitRows(&out[1][0], -9, 9, 2, bits, 2);  // source top row first, written bottom-up
    // 0xA5 is 1010 0101, and the ninth pixel comes from the top bit of the next byte, 0x80. The
    // negative step puts the first source row into out[1] and the second into out[0].
    EXPECT_EQ(std::vector<uint8_t>(out[1], out[1] + 9), (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(std::vector<uint8_t>(out[0], out[0] + 9), (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 1, 0}));

    const uint8_t nibbles[] = {0x12, 0x3F};
    uint8_t four[3] = {};
    // With an odd width the low half of the last byte, F, is not a pixel. The buffer has exactly 3
    // bytes, so writing a fourth would overrun it.
    CDib::Unpack4BitRows(four, 3, 3, 1, nibbles, 2);
    EXPECT_EQ(std::vector<uint8_t>(four, four + 3), (std::vector<uint8_t>{1, 2, 3}));

    // 5:5:5 red 31, green 16, blue 1; 5:6:5 red 16, green 63, blue 0.
    const uint16_t p555 = (31 << 10) | (16 << 5) | 1, p565 = (16 << 11) | (63 << 5);
    uint8_t src[2][2];
    std::memcpy(src[0], &p555, 2);
    std::memcpy(src[1], &p565, 2);
    uint8_t bgr[3];
    CDib::Convert555RowsTo24Bit(bgr, 3, 1, 1, src[0], 2);
    // Five bits widen by repeating their top bits below: 1 gives 8, 16 gives 128 + 4 = 132, and 31
    // gives 255, so the full level stays full.
    EXPECT_EQ(bgr[0], 8);
    EXPECT_EQ(bgr[1], 132);
    EXPECT_EQ(bgr[2], 255);
    CDib::Convert565RowsTo24Bit(bgr, 3, 1, 1, src[1], 2);
    EXPECT_EQ(bgr[0], 0);
    // Green has 6 bits in this layout, and its highest level of 63 must also reach 255.
    EXPECT_EQ(bgr[1], 255);
    EXPECT_EQ(bgr[2], 132);

    // Every level widens as the colour precision expands it.
    for (unsigned level = 0; level < 64; ++level) {
        // Green runs through all 64 levels. Red has only 32, so its level is masked to 5 bits and
        // the range is run through twice.
        const uint16_t green = uint16_t(level << 5), red = uint16_t((level & 31) << 11);
        uint8_t g[2], r[2], out[6];
        std::memcpy(g, &green, 2);
        std::memcpy(r, &red, 2);
        CDib::Convert565RowsTo24Bit(out, 3, 1, 1, g, 2);
        CDib::Convert565RowsTo24Bit(out + 3, 3, 1, 1, r, 2);
        ASSERT_EQ(out[1], ExpandChannel(uint8_t(level), 6)) << level;
        // The second pixel starts at out[3] with blue first, so its red is out[5].
        ASSERT_EQ(out[5], ExpandChannel(uint8_t(level & 31), 5)) << level;
    }
}
