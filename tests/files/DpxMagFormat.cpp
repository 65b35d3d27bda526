// D-Pixed and MAG files. No independent tool reads either format (the "dpx"
// of ImageMagick is the unrelated SMPTE format), so the fixtures are built
// byte by byte from the formats' tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImageTools.h"
#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/CSerializerImageDpx.h"
#include "files/CSerializerImageMag.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;
using bitmap_le::Read32;

// The first layer header starts at 1184, since the palette takes 256 entries of 4 bytes. Tests add
// field offsets to this to look into written files.
constexpr size_t kFirstLayer = 160 + 1024;  // file header and palette
constexpr size_t kLayerHeader = 384;
constexpr int kMilliseconds = 2;
const char kCorrupt[] = "壊れている";  // part of the corrupt-file text

// Grows the vector with zero bytes when the field would pass its end, and otherwise overwrites in
// place. Growing can move the storage, so pointers into the vector must not be kept across a call.
void Put32(Bytes& bytes, size_t at, uint32_t value) {
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    bitmap_le::Write32(bytes.data() + at, value);
}

// A D-Pixed file by hand: header, palette, then the given layers (each a
// 384-byte header with its fields and its run-coded data).
struct DpxLayer {
    uint32_t flags = 0x110020;
    std::string name;
    Bytes packed;
    // This value is both stored in the header and used as the number of header bytes written, so a
    // wrong size shifts whatever follows, as it would in a real file.
    uint32_t headerSize = 384;
    // The mask is written as this many zero bytes after the packed pixels. The flags are set
    // separately, so a layer with a mask needs both.
    uint32_t maskSize = 0;
};

// The default ~0u stores the real number of layers. Another value is stored as it stands, which
// lets a test claim more layers than the file has.
Bytes DpxFile(uint32_t width, uint32_t height, const std::vector<DpxLayer>& layers, uint32_t layerCount = ~0u) {
    Bytes file(160 + 1024, 0);
    // The 13 bytes are the four of the magic and nine of text, without a terminator; the bytes
    // after them are zero already.
    std::memcpy(file.data(), "DPX\nhand-made", 13);
    Put32(file, 132, 1);
    Put32(file, 136, width);
    Put32(file, 140, height);
    Put32(file, 144, layerCount == ~0u ? uint32_t(layers.size()) : layerCount);
    for (int i = 0; i < 256; ++i) file[160 + size_t(i) * 4] = uint8_t(i);  // blue = index
    for (const DpxLayer& layer : layers) {
        Bytes h(kLayerHeader, 0);
        Put32(h, 0, layer.headerSize);
        Put32(h, 4, layer.flags);
        Put32(h, 16, layer.maskSize);
        Put32(h, 24, uint32_t(layer.packed.size()));
        // The copy stops at 64 bytes, the length of the name field. A name of exactly 64 fills it
        // and leaves no terminating zero.
        std::memcpy(h.data() + 32, layer.name.data(), std::min<size_t>(layer.name.size(), 64));
        // The cut to headerSize has to follow the Put32 calls, which would grow a shorter header
        // again. With 388 four zero bytes are added; with 3 not even the size field is whole.
        h.resize(layer.headerSize);
        file.insert(file.end(), h.begin(), h.end());
        file.insert(file.end(), layer.packed.begin(), layer.packed.end());
        file.resize(file.size() + layer.maskSize, 0);
    }
    file.insert(file.end(), {'E', 'O', 'F', ' ', 0, 0, 0, 0});
    return file;
}

// Reads bytes as a D-Pixed file; the error text comes back.
std::string ReadDpx(const TempDir& dir, const Bytes& bytes, CRuvo2Data& data) {
    const std::string path = dir.File("in.dpx");
    WriteAllBytes(path, bytes);
    CSerializerImageDpx dpx;
    // The return value is left aside because the callers judge by the text: empty means the file
    // was read. A new reader for each call keeps an earlier error from showing up.
    dpx.Read(path, data, false);
    return dpx.GetErrorText();
}

TEST(DpxFormat, ThreeLayersRoundTripWithTheirFrames) {
    TempDir dir;
    CRuvo2Data data;
    // A new page starts with one layer, so the two AddLayer calls below bring it to the three that
    // are named, with index 0 on top.
    ASSERT_TRUE(data.Create(5, 3, 8, 16, 0, true));
    CPage& page = *data.GetPage(0);
    ASSERT_TRUE(page.AddLayer(0));
    ASSERT_TRUE(page.AddLayer(0));
    const char* names[] = {"上のレイヤ", "middle", "bottom"};
    for (int i = 0; i < 3; ++i) {
        CLayer& layer = *page.GetLayer(i);
        layer.SetName(names[i]);
        layer.SetVisible(i != 1);
        // The layers get different delays, 120, 155 and 190, and after modes 1, 2 and 3, so frame
        // data that lands on the wrong layer is noticed. The unit is the same for setting and
        // reading.
        layer.GetFrame().SetDelay(120 + i * 35, kMilliseconds);
        layer.GetFrame().SetAfterMode(i + 1);
        layer.GetFrame().SetTransparent(i == 2);
        // Since 3 and 16 share no factor, the 15 pixels of a layer have 15 different values, and
        // adding i makes the layers differ. Swapped rows, shifted pixels or exchanged layers all
        // fail the comparison.
        for (size_t p = 0; p < layer.GetPixelBytes(); ++p) layer.GetPixels()[p] = uint8_t((p * 3 + size_t(i)) % 16);
    }
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    for (int i = 0; i < 16; ++i) palette.GetColor(i)[2] = uint8_t(i * 16);
    palette.GetMask()[5] = 1;
    // The red values were set through pointers into the palette, so the colour table is rebuilt
    // before the document is written.
    palette.RebuildColorTable();
    data.GetBackColor().m_index = 7;

    const std::string path = dir.File("three.dpx");
    CSerializerImageDpx dpx;
    ASSERT_TRUE(dpx.Write(path, data)) << dpx.GetErrorText();
    CRuvo2Data back;
    ASSERT_TRUE(dpx.Read(path, back, true)) << dpx.GetErrorText();
    const CPage& read = *back.GetPage(0);
    ASSERT_EQ(read.GetLayerCount(), 3);
    EXPECT_EQ(back.GetBackColor().m_index, 7);
    // Entry 3 was given red 3 * 16 = 48. The mask is checked at 5 and at its neighbour 4, so a
    // mask that is set everywhere or moved by one place fails.
    EXPECT_EQ(back.GetCurrentPalette()->GetColor(3)[2], 48);
    EXPECT_EQ(back.GetCurrentPalette()->GetMask()[5], 1);
    EXPECT_EQ(back.GetCurrentPalette()->GetMask()[4], 0);
    // The file stores the layers from the bottom up, so equal indices here prove that the reader
    // turns the order round again.
    for (int i = 0; i < 3; ++i) {
        const CLayer& a = *page.GetLayer(i);
        const CLayer& b = *read.GetLayer(i);
        EXPECT_EQ(b.GetName(), names[i]);
        EXPECT_EQ(b.IsVisible(), i != 1);
        EXPECT_EQ(b.GetFrame().GetDelay(kMilliseconds), 120 + i * 35);
        EXPECT_EQ(b.GetFrame().GetAfterMode(), i + 1);
        EXPECT_EQ(b.GetFrame().GetTransparent(), i == 2 ? 1 : 0);
        EXPECT_EQ(Bytes(b.GetPixels(), b.GetPixels() + b.GetPixelBytes()),
                  Bytes(a.GetPixels(), a.GetPixels() + a.GetPixelBytes()))
            << i;
    }
    // The bottom layer comes first in the file, with the background index at 8 and 20.
    const Bytes bytes = ReadAllBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DPX\n");
    // The string is read up to its first zero, which works because "bottom" is far shorter than
    // the 64-byte field. Layer 2 of the document is the first one in the file.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[kFirstLayer + 32])), "bottom");
    EXPECT_EQ(Read32(&bytes[kFirstLayer + 4]), 0x110020u);
    EXPECT_EQ(Read32(&bytes[kFirstLayer + 8]), 7u);
    EXPECT_EQ(Read32(&bytes[kFirstLayer + 20]), 7u);
    EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "EOF ");
}

TEST(DpxFormat, NamesAreCutTo63BytesWithoutSplittingACharacter) {
    TempDir dir;
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(4, 1, 8, 256, 0, true));
    const std::string longName(70, 'n');
    data.GetPage(0)->GetLayer(0)->SetName(longName);
    const std::string path = dir.File("name.dpx");
    CSerializerImageDpx dpx;
    ASSERT_TRUE(dpx.Write(path, data));
    CRuvo2Data back;
    ASSERT_TRUE(dpx.Read(path, back, false));
    // The writer keeps the last of the 64 bytes for the terminating zero, so 63 of the 70 letters
    // survive.
    EXPECT_EQ(back.GetPage(0)->GetLayer(0)->GetName(), longName.substr(0, 63));

    // 31 two-byte characters and one more: the last cannot fit in 63 bytes.
    std::string japanese;
    for (int i = 0; i < 32; ++i) japanese += "あ";
    data.GetPage(0)->GetLayer(0)->SetName(japanese);
    ASSERT_TRUE(dpx.Write(path, data));
    ASSERT_TRUE(dpx.Read(path, back, false));
    // In the file 31 characters take 62 bytes and a 32nd would need 64. In memory each takes three
    // bytes in UTF-8, so the expected name is 93 bytes long.
    EXPECT_EQ(back.GetPage(0)->GetLayer(0)->GetName(), japanese.substr(0, 31 * 3));

    // A name field without its zero ends at 64 bytes.
    DpxLayer layer{0x110020, std::string(64, 'z'), {1, 1, 4}};
    CRuvo2Data full;
    // The writer stops at 63 bytes, so a name that fills the field has to be built by hand. The
    // reader must stop at the field's end without finding a zero. The packed 1, 1, 4 is one run
    // that fills the 4 x 1 picture.
    EXPECT_EQ(ReadDpx(dir, DpxFile(4, 1, {layer}), full), "");
    EXPECT_EQ(full.GetPage(0)->GetLayer(0)->GetName(), std::string(64, 'z'));
}

TEST(DpxFormat, RunCoding) {
    const Bytes run300(300, 9);
    // A run is its byte twice and then its full length, at most 255. So 300 nines become a run of
    // 255 and one of 45, six bytes in total.
    EXPECT_EQ(DpxCompress(run300.data(), run300.size()), (Bytes{9, 9, 255, 9, 9, 45}));
    const Bytes mixed = {4, 4, 5, 6, 6, 6, 6, 7, 7, 7};
    // Single bytes are stored as they are: the lone 5 gets no length. Two equal bytes are a run
    // already, so 4, 4 must be followed by 2, or the next byte would be taken for the length.
    EXPECT_EQ(DpxCompress(mixed.data(), mixed.size()), (Bytes{4, 4, 2, 5, 6, 6, 4, 7, 7, 3}));
    const Bytes run256(256, 3);  // a run of 255 and a lone byte, which is not a run's start
    const Bytes packed256 = DpxCompress(run256.data(), run256.size());
    EXPECT_EQ(packed256, (Bytes{3, 3, 255, 3}));
    for (const Bytes* source : {&run300, &mixed, &run256}) {
        const Bytes packed = DpxCompress(source->data(), source->size());
        Bytes out(source->size());
        // The output buffer has exactly the original size, so the expansion has to fill it
        // completely and stop there.
        ASSERT_TRUE(DpxExpand(packed.data(), packed.size(), out.data(), out.size()));
        EXPECT_EQ(out, *source);
    }

    struct Bad {
        Bytes packed;
        size_t outSize;
    };
    const Bad bad[] = {
        {{1, 1, 5}, 4},  // the run passes the output's end
        {{1, 2}, 4},     // the input ends early
        {{1, 1}, 2},     // the run's length is missing
        {{1, 1, 1}, 3},  // a run length below 2
    };
    // outSize is the number of bytes the caller expects. Input that is well formed but yields
    // fewer fails too: 1, 2 gives two bytes where four are wanted.
    for (const Bad& b : bad) {
        Bytes out(b.outSize);
        EXPECT_FALSE(DpxExpand(b.packed.data(), b.packed.size(), out.data(), out.size()));
    }

    // In a file: 300 equal bytes of one row, and two equal bytes, as written.
    TempDir dir;
    CRuvo2Data data;
    // 300 is a multiple of 4, so the row gets no padding and the packed data is the same six bytes
    // as in the direct call above.
    ASSERT_TRUE(data.Create(300, 1, 8, 256, 0, true));
    std::memset(data.GetPage(0)->GetLayer(0)->GetPixels(), 9, 300);
    CSerializerImageDpx dpx;
    const std::string path = dir.File("runs.dpx");
    ASSERT_TRUE(dpx.Write(path, data));
    Bytes bytes = ReadAllBytes(path);
    // The field at 24 holds the size of the packed data, which a reader needs to find the next
    // layer.
    EXPECT_EQ(Read32(&bytes[kFirstLayer + 24]), 6u);
    EXPECT_EQ(Bytes(bytes.begin() + kFirstLayer + kLayerHeader, bytes.begin() + kFirstLayer + kLayerHeader + 6),
              (Bytes{9, 9, 255, 9, 9, 45}));
    // Creating again on the same object replaces the 300-pixel document, and the next write
    // replaces the file, so the bytes must be read anew.
    ASSERT_TRUE(data.Create(2, 1, 8, 256, 0, true));
    data.GetPage(0)->GetLayer(0)->GetPixels()[0] = data.GetPage(0)->GetLayer(0)->GetPixels()[1] = 5;
    ASSERT_TRUE(dpx.Write(path, data));
    bytes = ReadAllBytes(path);
    // A row of 2 pixels is padded to 4: the two 5s, then two zero padding bytes.
    EXPECT_EQ(Bytes(bytes.begin() + kFirstLayer + kLayerHeader, bytes.begin() + kFirstLayer + kLayerHeader + 6),
              (Bytes{5, 5, 2, 0, 0, 2}));
}

TEST(DpxFormat, RowsAreBottomUpAndPadded) {
    TempDir dir;
    // 3 x 2: the file holds the bottom row first, each padded to 4 bytes.
    DpxLayer layer{0x110020, "x", {7, 8, 9, 0, 1, 2, 3, 0}};
    CRuvo2Data data;
    // No two neighbouring bytes in this layer are equal, so the run coding leaves them unchanged
    // and the packed data shows the file's row layout directly.
    ASSERT_EQ(ReadDpx(dir, DpxFile(3, 2, {layer}), data), "");
    const uint8_t* pixels = data.GetPage(0)->GetLayer(0)->GetPixels();
    // In memory the top row comes first and there is no padding: the stored 7, 8, 9, 0 and 1, 2,
    // 3, 0 become 1, 2, 3, 7, 8, 9.
    EXPECT_EQ(Bytes(pixels, pixels + 6), (Bytes{1, 2, 3, 7, 8, 9}));
    EXPECT_EQ(data.GetCurrentPalette()->GetColor(200)[0], 200);
}

TEST(DpxFormat, RefusesWhatItCannotRead) {
    TempDir dir;
    const Bytes fourZeros = {0, 0, 4};
    struct Case {
        const char* what;
        Bytes file;
        std::string message;
    };
    // The layers differ from the readable 0x110020 in one respect each. Without 0x20 the pixels
    // count as uncompressed. With 0x01 a mask follows, and it is accepted when 0x10 marks it as
    // compressed, refused otherwise.
    DpxLayer plain{0x110000, "raw", {0, 0, 0, 0}};
    DpxLayer maskPlain{0x110021, "m", fourZeros, 384, 4};
    DpxLayer maskPacked{0x110031, "m", fourZeros, 384, 4};
    DpxLayer tooBig{0x110020, "h", fourZeros, 388};
    DpxLayer tooSmall{0x110020, "h", fourZeros, 3};
    // Two equal bytes start a run, but the data ends before its length. The next layer instead
    // claims nine bytes in a row of four.
    DpxLayer shortData{0x110020, "s", {1, 1}};
    DpxLayer overrun{0x110020, "o", {1, 1, 9}};
    // The budget case holds no layers at all, yet must report the size limit: 8000 x 8000 x 17 is
    // 1,088,000,000 pixels. That check therefore has to work from the header alone, before layers
    // are read, or the file would be reported as corrupt.
    const Case cases[] = {
        {"uncompressed", DpxFile(4, 1, {plain}), "画像データが圧縮されていません。"},
        {"plain mask", DpxFile(4, 1, {maskPlain}), "マスクデータが圧縮されていません。"},
        {"header above 384", DpxFile(4, 1, {tooBig}), kCorrupt},
        {"header below 4", DpxFile(4, 1, {tooSmall}), kCorrupt},
        {"data ends early", DpxFile(4, 1, {shortData}), kCorrupt},
        {"run past the row", DpxFile(4, 1, {overrun}), kCorrupt},
        {"more layers than the file holds", DpxFile(4, 1, {maskPacked}, 100000), kCorrupt},
        {"layers past the pixel budget", DpxFile(8000, 8000, {}, 17), "キャンバスサイズが上限を超えています。"},
        {"width 0", DpxFile(0, 4, {}), "キャンバスサイズが異常です。"},
        {"not D-Pixed", Bytes{'S', 'D', 'P', 'X', 0, 0}, "このファイルはD-Pixed形式ではありません。"},
    };
    for (const Case& c : cases) {
        CRuvo2Data data;
        const std::string error = ReadDpx(dir, c.file, data);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // A compressed mask is skipped by its size.
    CRuvo2Data data;
    // Two masked layers are needed to show the skip. If the four mask bytes were not passed over,
    // the second header would be read from the wrong place.
    EXPECT_EQ(ReadDpx(dir, DpxFile(4, 1, {maskPacked, maskPacked}), data), "");
    EXPECT_EQ(data.GetPage(0)->GetLayerCount(), 2);

    // More than 8 bits is refused before anything is written.
    CRuvo2Data rgb;
    ASSERT_TRUE(rgb.Create(4, 4, 24, 256, 0, true));
    CSerializerImageDpx dpx;
    EXPECT_FALSE(dpx.Write(dir.File("rgb.dpx"), rgb));
    EXPECT_EQ(dpx.GetErrorText(), "この色数には対応していません。");
    // The depth check has to come before the file is opened for writing, or an empty file would be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("rgb.dpx")));
}

TEST(DpxFormat, AnSmpteDpxIsNotDPixed) {
    ASSERT_TRUE(tools::HasTool(tools::kConvert));
    TempDir dir;
    const std::string path = dir.File("smpte.dpx");
    // An SMPTE file begins with SDPX or XPDS, not with DPX and a line feed, so the first bytes
    // already decide the refusal.
    ASSERT_EQ(tools::Run(std::string(tools::kConvert) + " -size 4x4 xc:red " + tools::Quote(path)), 0);
    CSerializerImageDpx dpx;
    CRuvo2Data data;
    EXPECT_FALSE(dpx.Read(path, data, true));
    EXPECT_EQ(dpx.GetErrorText(), "このファイルはD-Pixed形式ではありません。");
}

// A MAG file: magic, comment, 0x1A, header, palette and the three areas
// placed one after the other.
struct MagParts {
    uint8_t mode = 0;
    // The end coordinates are inclusive: xEnd 15 with xStart 0 is a width of 16, and yEnd 3 with
    // yStart 0 a height of 4.
    uint16_t xStart = 0, yStart = 0, xEnd = 0, yEnd = 0;
    Bytes palette, flagA, flagB, pixels;
};

Bytes MagFile(const MagParts& m, bool withEnd = true) {
    Bytes file = {'M', 'A', 'K', 'I', '0', '2', ' ', ' '};
    const std::string comment = "PC98 user comment";
    file.insert(file.end(), comment.begin(), comment.end());
    // This byte ends the comment, and the header starts right after it. Leaving it out gives a
    // file whose header cannot be located.
    if (withEnd) file.push_back(0x1A);
    Bytes h(32, 0);
    h[3] = m.mode;
    bitmap_le::Write16(&h[4], m.xStart);
    bitmap_le::Write16(&h[6], m.yStart);
    bitmap_le::Write16(&h[8], m.xEnd);
    bitmap_le::Write16(&h[10], m.yEnd);
    // Offsets count from the start of the header, not of the file, so the first area follows the
    // 32 header bytes and the palette. For 256 colours that is 32 + 768 = 800.
    const uint32_t flagA = uint32_t(32 + m.palette.size());
    const uint32_t flagB = flagA + uint32_t(m.flagA.size());
    const uint32_t pixels = flagB + uint32_t(m.flagB.size());
    Put32(h, 12, flagA);
    Put32(h, 16, flagB);
    Put32(h, 20, uint32_t(m.flagB.size()));
    Put32(h, 24, pixels);
    Put32(h, 28, uint32_t(m.pixels.size()));
    // The order here must match the offsets worked out above, since each one is the sum of the
    // sizes before it.
    const Bytes* parts[] = {&h, &m.palette, &m.flagA, &m.flagB, &m.pixels};
    for (const Bytes* part : parts) file.insert(file.end(), part->begin(), part->end());
    return file;
}

std::string ReadMag(const TempDir& dir, const Bytes& bytes, CRuvo2Data& data) {
    const std::string path = dir.File("in.mag");
    WriteAllBytes(path, bytes);
    CSerializerImageMag mag;
    // As with ReadDpx, the text alone carries the result, and it is empty after a successful read.
    mag.Read(path, data, true);
    return mag.GetErrorText();
}

// 16 x 4 at 256 colours: 8 cells a row, 4 flag bytes a row.
MagParts HandWorked256() {
    MagParts m;
    // This mode goes with 256 colours and one byte per pixel, so a two-byte cell covers two
    // pixels. The default 0 gives 16 colours and four pixels in a cell.
    m.mode = 0x80;
    m.xEnd = 15;
    m.yEnd = 3;
    m.palette.assign(256 * 3, 0);
    m.palette[0] = 255;  // entry 0: green, red, blue = green
    m.palette[4] = 255;  // entry 1: red
    m.palette[8] = 255;  // entry 2: blue
    // Flag rows: [00 01 00 00], [44 01 05 00], the same, [00 01 05 00]; flag
    // A marks the flag bytes that change (XORed with the next flag B byte).
    m.flagA = {0x4A, 0x08};  // 0100 1010 0000 1000
    // One byte for each set bit of flag A, four in all. In row 1 the bits 1010 change bytes 0 and
    // 2: 00 ^ 44 = 44 and 00 ^ 05 = 05. In row 3 the bit 1000 turns 44 back into 00.
    m.flagB = {0x01, 0x44, 0x05, 0x44};
    // The four flag rows hold 7, 4, 4 and 6 zero nibbles, so 21 cells take two new bytes each.
    // That is 42 bytes, the values 10 to 51.
    for (int i = 10; i <= 51; ++i) m.pixels.push_back(uint8_t(i));
    return m;
}

TEST(MagFormat, DecodesFlagsAndCopyPositions) {
    TempDir dir;
    CRuvo2Data data;
    ASSERT_EQ(ReadMag(dir, MagFile(HandWorked256()), data), "");
    const CLayer& layer = *data.GetPage(0)->GetLayer(0);
    ASSERT_EQ(layer.GetWidth(), 16);
    ASSERT_EQ(layer.GetHeight(), 4);
    EXPECT_EQ(data.GetColorCount(), 256);
    // Worked by hand: a flag nibble of 1 repeats the cell to the left, 4 the
    // cell above, 5 the cell above and to the left; 0 takes two new bytes.
    const Bytes expected = {
        10, 11, 12, 13, 14, 15, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 10, 11, 12, 13, 24, 25,
        24, 25, 26, 27, 16, 17, 28, 29, 30, 31, 10, 11, 12, 13, 32, 33, 32, 33, 34, 35, 26, 27,
        36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 44, 45, 46, 47, 34, 35, 48, 49, 50, 51,
    };
    // Row 1 has the nibbles 4, 4, 0, 1, 0, 5, 0, 0. The first two copy 10 to 13 from above, the
    // third takes 24, 25 and the fourth repeats them. After 26, 27 the 5 copies 16, 17 from one
    // cell to the left in row 0.
    EXPECT_EQ(Bytes(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()), expected);
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    // The file stores green, red, blue, while the palette in memory is blue, green, red, so the
    // reader has to reorder the bytes of an entry.
    EXPECT_EQ(Bytes(palette.GetColor(0), palette.GetColor(0) + 9), (Bytes{0, 255, 0, 0, 0, 255, 255, 0, 0}));
}

TEST(MagFormat, SixteenColoursTakeUnitsOfEightPixels) {
    TempDir dir;
    MagParts m;
    m.xStart = 3;
    m.xEnd = 100;
    m.yEnd = 0;
    m.palette.assign(16 * 3, 0);
    m.palette[3 * 3 + 1] = 200;  // entry 3: red
    m.flagA = {0, 0};            // 13 flag bytes, none changed
    // 104 pixels are 26 cells of four, which makes 13 flag bytes and, with no copies, 52 pixel
    // bytes. The high nibble is 3 throughout and the low one counts up, so the order of the
    // nibbles can be seen.
    for (int i = 0; i < 52; ++i) m.pixels.push_back(uint8_t(0x30 | (i % 16)));
    CRuvo2Data data;
    ASSERT_EQ(ReadMag(dir, MagFile(m), data), "");
    const CLayer& layer = *data.GetPage(0)->GetLayer(0);
    EXPECT_EQ(layer.GetWidth(), 104);  // (100 / 8 - 3 / 8 + 1) x 8
    EXPECT_EQ(data.GetColorCount(), 16);
    EXPECT_EQ(data.GetBitDepth(), 4);
    EXPECT_EQ(Bytes(layer.GetPixels(), layer.GetPixels() + 6), (Bytes{3, 0, 3, 1, 3, 2}));  // high nibble first
    EXPECT_EQ(data.GetCurrentPalette()->GetColor(3)[2], 200);
}

TEST(MagFormat, RefusesDamagedFiles) {
    TempDir dir;
    const MagParts good = HandWorked256();
    // The change is made to a copy of the parts before the file is built, so offsets and sizes
    // agree with the changed areas and just the intended damage remains.
    auto with = [&](auto change) {
        MagParts m = good;
        change(m);
        return MagFile(m);
    };
    const std::string readError = "MAGファイル読み込み中にエラーが発生しました。";
    Bytes truncatedPixels = MagFile(good);
    // The cut is made after building, so the header still promises the byte that is gone.
    truncatedPixels.resize(truncatedPixels.size() - 1);
    MagParts noPixels = good;  // its pixels hold the byte 0x1A
    // With the pixels left in, the value 26 among them would be taken for the missing end mark,
    // and the file would fail for another reason.
    noPixels.pixels.clear();
    const Bytes whole = MagFile(good);
    // The cut leaves 8 bytes of magic, 18 of comment with its end mark, the 32-byte header and 100
    // of the 768 palette bytes.
    const Bytes paletteCut(whole.begin(), whole.begin() + 8 + 18 + 32 + 100);
    Bytes flagAOutside = MagFile(good);
    // The header starts at 26, after the magic, the 17-letter comment and the end mark; its field
    // at 12 is the offset of flag area A.
    Put32(flagAOutside, 8 + 17 + 1 + 12, 0xFFFFFF00u);
    struct Case {
        const char* what;
        Bytes file;
        std::string message;
    };
    // In the case that copies from above the first row, the first flag B byte becomes 0x40 and
    // lands in row 0. Its nibble 4 asks for the cell above, which does not exist there.
    const Case cases[] = {
        {"no 0x1A", MagFile(noPixels, false), "MAGファイルではありません。"},
        {"other magic", Bytes{'M', 'A', 'K', 'I', '0', '1', 'A', ' ', 0x1A}, "MAGファイルではありません。"},
        {"x end below x start", with([](MagParts& m) {
             m.xStart = 40;
             m.xEnd = 20;
         }),
         "キャンバスサイズが異常です。"},
        {"y end below y start", with([](MagParts& m) { m.yStart = 5; }), "キャンバスサイズが異常です。"},
        {"too wide", with([](MagParts& m) { m.xEnd = 9000; }), "キャンバスサイズが上限を超えています。"},
        {"pixel area runs out", truncatedPixels, readError},
        {"flag area A outside the file", flagAOutside, readError},
        {"flag area B runs out", with([](MagParts& m) {
             // Flag A has four set bits, so the last one finds no byte when B has three. Without
             // pixels nothing follows B in the file that could be read in its place.
             m.flagB.resize(3);
             m.pixels.clear();
         }),
         readError},
        {"copy from above the first row", with([](MagParts& m) { m.flagB[0] = 0x40; }), readError},
        {"copy left of the first cell", with([](MagParts& m) {
             // The first bit changes flag byte 0 of row 0 to 0x10, so the very first cell asks for
             // the one to its left. Such a copy must be refused before it reads outside the
             // picture.
             m.flagA = {0x80, 0};
             m.flagB = {0x10};
         }),
         readError},
        {"palette runs out", paletteCut, readError},
    };
    for (const Case& c : cases) {
        CRuvo2Data data;
        EXPECT_EQ(ReadMag(dir, c.file, data), c.message) << c.what;
    }
}

}  // namespace
