// BMP files, checked against Pillow, ImageMagick and netpbm's bmptopnm.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "ImageTools.h"
#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/CSerializerImageBmp.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;
using bitmap_le::Read16;
using bitmap_le::Read32;

// The program is named by its full path and looked up with HasTool before it is run, so on a
// machine without it the write tests fail instead of being skipped.
constexpr char kBmptopnm[] = "/usr/bin/bmptopnm";

// A 13 x 7 picture of random colours (rgb.png) and a 16-colour version of it.
const char kMakeFixtures[] = R"(
import sys, random
from PIL import Image
random.seed(7)
d = sys.argv[1]
im = Image.new('RGB', (13, 7))
im.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(91)])
im.save(d + '/rgb.png')
im.save(d + '/rgb24.bmp')
p = Image.new('P', (13, 7))
p.putpalette([(i * 37 + k * 91) % 256 for i in range(16) for k in range(3)])
p.putdata([random.randrange(16) for _ in range(91)])
p.save(d + '/p16.bmp')
im.convert('1').save(d + '/mono.bmp')
im.convert('RGBA').save(d + '/rgba.bmp')
)";

// Runs the script above and returns the path of rgb.png; the BMP fixtures stay in the same
// directory, so dir has to outlive their use. The checks are EXPECT because ASSERT needs a
// function returning void, so a failed script is recorded here but does not stop the caller.
std::string Make(const TempDir& dir) {
    EXPECT_TRUE(tools::HasTool(tools::kPython));
    std::string out;
    EXPECT_EQ(tools::RunPython(dir, kMakeFixtures, {dir.Path().string()}, &out), 0) << out;
    return dir.File("rgb.png");
}

// An empty result means success. A failure whose text is empty comes back as "?", so it cannot
// pass for a success where tests compare the result with "".
std::string ReadBmp(const std::string& path, CRuvo2Data& data) {
    CSerializerImageBmp bmp;
    return bmp.Read(path, data, false) ? std::string() : bmp.GetErrorText().empty() ? "?" : bmp.GetErrorText();
}

// The size check comes first and ends the helper on a mismatch, which keeps b[i] in range. ASSERT
// returns from this helper alone: the failure is recorded, but the calling test runs on.
void ExpectNear(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_LE(std::abs(int(a[i]) - int(b[i])), tolerance) << "byte " << i;
}

TEST(BmpFormat, OtherToolsBitmapsOpenWithPillowsPixels) {
    TempDir dir;
    const std::string png = Make(dir);
    ASSERT_TRUE(tools::HasTool(tools::kConvert));
    const std::string convert = std::string(tools::kConvert) + " " + tools::Quote(png) + " ";
    ASSERT_EQ(tools::Run(convert + "-colors 16 -type Palette BMP3:" + tools::Quote(dir.File("c4.bmp"))), 0);
    ASSERT_EQ(tools::Run(convert + "-define bmp:subtype=RGB565 BMP:" + tools::Quote(dir.File("s565.bmp"))), 0);
    ASSERT_EQ(tools::Run(convert + "-define bmp:subtype=RGB555 BMP:" + tools::Quote(dir.File("s555.bmp"))), 0);
    ASSERT_EQ(tools::Run(convert + "BMP2:" + tools::Quote(dir.File("os2.bmp"))), 0);
    ASSERT_EQ(tools::Run(convert + "BMP:" + tools::Quote(dir.File("v5.bmp"))), 0);
    // The 5:5:5 file without its bit fields: plain 16-bit pixels are 5:5:5.
    Bytes plain = ReadAllBytes(dir.File("s555.bmp"));
    // Offset 30 holds the compression value: 3 announces bit fields, 0 plain pixels. Nothing else
    // is changed, so the pixel offset at 10 still points at the same pixels.
    bitmap_le::Write32(plain.data() + 30, 0);
    WriteAllBytes(dir.File("plain16.bmp"), plain);

    struct Case {
        const char* name;
        // The tolerance covers different ways to widen 5- and 6-bit channels. A 5-bit 3 becomes 24
        // when its top bits are repeated, (3 << 3) | (3 >> 2), but 25 when 3 * 255 / 31 is
        // rounded.
        int depth, colors, tolerance;
    };
    // p16.bmp has 8-bit pixels but must report 16 colours, so the count has to come from the file
    // and not from 2^8. The two 5:5:5 files count as depth 15, which sets them apart from 5:6:5 at
    // 16, and depths above 8 report 256 colours.
    const Case cases[] = {
        {"mono.bmp", 1, 2, 0},       {"p16.bmp", 8, 16, 0},    {"c4.bmp", 4, 16, 0},
        {"rgb24.bmp", 24, 256, 0},   {"s565.bmp", 16, 256, 1}, {"s555.bmp", 15, 256, 1},
        {"plain16.bmp", 15, 256, 1}, {"os2.bmp", 24, 256, 0},  {"v5.bmp", 24, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuvo2Data data;
        ASSERT_EQ(ReadBmp(dir.File(c.name), data), "");
        EXPECT_EQ(data.GetBitDepth(), c.depth);
        EXPECT_EQ(data.GetColorCount(), c.colors);
        EXPECT_EQ(data.GetLoadDefaultPalette(), c.depth > 8);
        const tools::RawImage pillow = tools::PillowPixels(dir, dir.File(c.name), "RGB");
        ASSERT_EQ(pillow.width, 13);
        ExpectNear(tools::DocumentRgb(data), pillow.bytes, c.tolerance);
    }
}

// The bytes are taken by value, so one fixture can feed several damaged variants without being
// changed itself. The caller must keep at + 4 within the size.
Bytes PatchHeader(Bytes bytes, size_t at, uint32_t value) {
    bitmap_le::Write32(bytes.data() + at, value);
    return bytes;
}

Bytes PatchBitCount(Bytes bytes, uint16_t bits) {
    // The bit count is a 16-bit field. A 32-bit write at 28 would also overwrite the low half of
    // the compression value at 30.
    bitmap_le::Write16(bytes.data() + 28, bits);
    return bytes;
}

// A 2 x 2 bitmap with a 12-byte core header of the bit count and room for its pixels.
Bytes CoreHeader(uint16_t bits) {
    // The 26 bytes are 14 of file header and 12 of core header, which is also the pixel offset
    // stored at 10. Four 32-bit pixels need 16 bytes, so with 64 present the file is not refused
    // for being short.
    Bytes bytes(26 + 64, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    bitmap_le::Write32(bytes.data() + 2, uint32_t(bytes.size()));
    bitmap_le::Write32(bytes.data() + 10, 26);
    bitmap_le::Write32(bytes.data() + 14, 12);
    // A core header stores width and height in 16 bits, so the plane and bit counts follow at 22
    // and 24, four bytes earlier than in the 40-byte header.
    bitmap_le::Write16(bytes.data() + 18, 2);
    bitmap_le::Write16(bytes.data() + 20, 2);
    bitmap_le::Write16(bytes.data() + 22, 1);
    bitmap_le::Write16(bytes.data() + 24, bits);
    return bytes;
}

TEST(BmpFormat, RefusesWhatItCannotReadWithAMessage) {
    TempDir dir;
    Make(dir);
    ASSERT_EQ(tools::Run(std::string(tools::kConvert) + " " + tools::Quote(dir.File("rgb.png")) +
                         " -colors 8 -compress RLE BMP3:" + tools::Quote(dir.File("rle8.bmp"))),
              0);
    const Bytes rgb = ReadAllBytes(dir.File("rgb24.bmp"));
    const Bytes p16 = ReadAllBytes(dir.File("p16.bmp"));
    Bytes shortRows = rgb;
    shortRows.resize(rgb.size() - 1);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // A table of 200 colours would run from 54 to 854, while the pixels of a 16-colour file can
    // start at 118. The huge sizes have to be refused before row sizes are worked out: 0x7FFFFFFF
    // times 3 bytes overflows 32 bits, and INT32_MIN has no positive counterpart in an int.
    const Case cases[] = {
        {"rle8", ReadAllBytes(dir.File("rle8.bmp")), "このビットマップファイルには対応しておりません。"},
        {"32 bits", ReadAllBytes(dir.File("rgba.bmp")), "対応していないビット数です。"},
        {"32 bits in bit fields", PatchHeader(ReadAllBytes(dir.File("rgba.bmp")), 30, 3), "対応していないビット数です。"},
        {"30000 bits", PatchBitCount(rgb, 30000), "対応していないビット数です。"},
        {"0 bits", PatchBitCount(rgb, 0), "対応していないビット数です。"},
        {"32-bit core header", CoreHeader(32), "対応していないビット数です。"},
        {"not a bitmap", Bytes{'P', 'K', 3, 4}, "このファイルはビットマップ形式ではありません。"},
        {"rows past the end", shortRows, "壊れている"},
        {"pixel offset past the end", PatchHeader(rgb, 10, uint32_t(rgb.size() + 1)), "壊れている"},
        {"used colours above 2^8", PatchHeader(p16, 46, 257), "壊れている"},
        {"table past the pixels", PatchHeader(p16, 46, 200), "壊れている"},
        {"huge width", PatchHeader(rgb, 18, 0x7FFFFFFF), "キャンバスサイズが上限を超えています。"},
        {"huge top-down height", PatchHeader(rgb, 22, uint32_t(INT32_MIN)), "キャンバスサイズが上限を超えています。"},
        {"zero width", PatchHeader(rgb, 18, 0), "キャンバスサイズが異常です。"},
        {"odd header size", PatchHeader(rgb, 14, 64), "このビットマップファイルには対応しておりません。"},
        {"truncated header", Bytes(rgb.begin(), rgb.begin() + 20), "壊れている"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.bmp");
        WriteAllBytes(path, c.bytes);
        CRuvo2Data data;
        // The listed message may be just a part of the reader's text, hence find. The second read
        // runs when the check fails, to print the whole text.
        EXPECT_NE(ReadBmp(path, data).find(c.message), std::string::npos) << ReadBmp(path, data);
    }
    CRuvo2Data data;
    EXPECT_EQ(ReadBmp(dir.File("missing.bmp"), data), "ファイルのオープンに失敗しました。");
}

// A bitmap stored top-down (negative height) reads as the picture Pillow sees
// in it, the same as the bottom-up file it was made from.
TEST(BmpFormat, ReadsTopDownBitmaps) {
    TempDir dir;
    Make(dir);
    for (const char* name : {"p16.bmp", "rgb24.bmp"}) {
        SCOPED_TRACE(name);
        const Bytes bottomUp = ReadAllBytes(dir.File(name));
        const uint32_t offset = Read32(bottomUp.data() + 10);
        const int height = int(Read32(bottomUp.data() + 22));
        // Dividing the pixel area by the height gives the row size with its padding: 40 bytes for
        // 13 pixels of 24 bits (39 used), 16 for 13 indexed pixels. This relies on nothing
        // following the last row.
        const size_t stride = (bottomUp.size() - offset) / size_t(height);
        Bytes topDown = PatchHeader(bottomUp, 22, uint32_t(-height));
        // With the height negated, the rows must be reversed too or the picture would be upside
        // down. For height 7, stored row 6 goes to place 0 and row 0 to place 6.
        for (int y = 0; y < height; ++y)
            std::copy_n(bottomUp.begin() + std::ptrdiff_t(offset + size_t(height - 1 - y) * stride), stride,
                        topDown.begin() + std::ptrdiff_t(offset + size_t(y) * stride));
        const std::string path = dir.File("topdown.bmp");
        WriteAllBytes(path, topDown);
        CRuvo2Data data, reference;
        ASSERT_EQ(ReadBmp(path, data), "");
        ASSERT_EQ(ReadBmp(dir.File(name), reference), "");
        const tools::RawImage pillow = tools::PillowPixels(dir, path, "RGB");
        ASSERT_EQ(pillow.height, height);
        EXPECT_EQ(tools::DocumentRgb(data), pillow.bytes);
        EXPECT_EQ(tools::DocumentRgb(data), tools::DocumentRgb(reference));
    }
}

// An indexed document of the size whose pixel at i is i % colors.
void MakeIndexed(CRuvo2Data& data, int width, int height, int colors) {
    std::string error;
    ASSERT_TRUE(CreateImageData(data, width, height, 8, colors, error)) << error;
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    for (int i = 0; i < colors; ++i) {
        // The factors 13 and 7 are odd, so green and red differ between any two of up to 256
        // entries even after wrapping at 256. A wrong index therefore shows up as a wrong colour.
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = uint8_t(i * 40);
        bgr[1] = uint8_t(255 - i * 13);
        bgr[2] = uint8_t(i * 7 + 3);
    }
    // The entries were changed through raw pointers, so the rebuild comes after the last of them.
    palette.RebuildColorTable();
    CLayer& layer = *data.GetPage(0)->GetLayer(0);
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = uint8_t(i % size_t(colors));
}

// The file read back by Pillow and bmptopnm equals the document.
void ExpectOthersReadIt(const TempDir& dir, const std::string& path, const CRuvo2Data& data) {
    const tools::RawImage pillow = tools::PillowPixels(dir, path, "RGB");
    EXPECT_EQ(pillow.bytes, tools::DocumentRgb(data));
    ASSERT_TRUE(tools::HasTool(kBmptopnm));
    const std::string ppm = dir.File("netpbm.ppm");
    ASSERT_EQ(tools::Run(std::string(kBmptopnm) + " -quiet " + tools::Quote(path) + " > " + tools::Quote(ppm)), 0);
    tools::RawImage netpbm = tools::ReadPnm(ppm);
    // Repeating each grey value three times brings the data to the length and layout of the RGB
    // bytes it is compared with.
    if (netpbm.channels == 1) {  // a grey palette comes out as P5
        Bytes rgb;
        for (uint8_t v : netpbm.bytes) rgb.insert(rgb.end(), {v, v, v});
        netpbm.bytes = rgb;
    }
    EXPECT_EQ(netpbm.bytes, tools::DocumentRgb(data));
}

TEST(BmpFormat, WritesIndexedBitmapsOthersRead) {
    TempDir dir;
    Make(dir);
    struct Case {
        int colors, bits;
        uint32_t used;
    };
    // The writer must pick the smallest of 1, 4 and 8 bits that holds the colours: 3 colours need
    // 4 bits. The used-colours field is 0 when the table is full, as with 16 colours in 4 bits,
    // and otherwise the real count.
    for (const Case c : {Case{2, 1, 0}, Case{3, 4, 3}, Case{16, 4, 0}, Case{200, 8, 200}, Case{256, 8, 0}}) {
        SCOPED_TRACE(c.colors);
        CRuvo2Data data;
        MakeIndexed(data, 11, 5, c.colors);
        const std::string path = dir.File("out.bmp");
        CSerializerImageBmp bmp;
        ASSERT_TRUE(bmp.Write(path, data)) << bmp.GetErrorText();
        const Bytes file = ReadAllBytes(path);
        EXPECT_EQ(Read16(file.data() + 28), c.bits);
        EXPECT_EQ(Read32(file.data() + 46), c.used);
        // The table holds just the document's colours, even when the bit count allows more: 3
        // colours at 4 bits put the pixels at 54 + 12 = 66.
        EXPECT_EQ(Read32(file.data() + 10), 54 + 4 * uint32_t(c.colors));
        EXPECT_EQ(Read32(file.data() + 2), file.size());
        ExpectOthersReadIt(dir, path, data);
        CRuvo2Data back;
        ASSERT_EQ(ReadBmp(path, back), "");
        // For 2, 16 and 256 colours the file stores 0, so the reader has to turn that back into
        // 2^bits.
        EXPECT_EQ(back.GetColorCount(), c.colors);
        EXPECT_EQ(tools::DocumentRgb(back), tools::DocumentRgb(data));
    }
}

TEST(BmpFormat, WritesTrueColourBitmapsOthersRead) {
    TempDir dir;
    Make(dir);
    for (int depth : {24, 16, 15}) {
        SCOPED_TRACE(depth);
        CRuvo2Data data;
        std::string error;
        ASSERT_TRUE(CreateImageData(data, 10, 3, depth, 256, error)) << error;
        CLayer& layer = *data.GetPage(0)->GetLayer(0);
        // Values every depth keeps exactly (5- and 6-bit channels widened).
        const uint8_t levels[] = {0, 255, 8, 16, 24, 255};
        // The step spreads the levels so that the channels of a pixel differ: the first bytes are
        // 0, 8, 24, then 255, 16, 255. Swapped channels or shifted pixels would change the result.
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = levels[(i * 7 / 3) % 6];
        const std::string path = dir.File("out.bmp");
        CSerializerImageBmp bmp;
        ASSERT_TRUE(bmp.Write(path, data)) << bmp.GetErrorText();
        const Bytes file = ReadAllBytes(path);
        // 5:6:5 needs three 4-byte masks after the 54 header bytes, giving 66. 5:5:5 is what plain
        // 16-bit pixels mean, so it does without them.
        const uint32_t offset = depth == 16 ? 66 : 54;
        EXPECT_EQ(Read32(file.data() + 10), offset);
        EXPECT_EQ(Read32(file.data() + 30), depth == 16 ? 3u : 0u);
        EXPECT_EQ(file.size(), offset + 3 * size_t(depth == 24 ? 32 : 20));  // 10 pixels: 30 or 20 bytes, padded
        CRuvo2Data back;
        ASSERT_EQ(ReadBmp(path, back), "");
        EXPECT_EQ(back.GetBitDepth(), depth);
        EXPECT_EQ(tools::DocumentRgb(back), tools::DocumentRgb(data));
        // At 24 bits other readers must agree exactly. At 15 and 16 bits their widening may differ
        // by one, so Pillow alone is compared, with that tolerance.
        if (depth == 24)
            ExpectOthersReadIt(dir, path, data);
        else
            ExpectNear(tools::PillowPixels(dir, path, "RGB").bytes, tools::DocumentRgb(data), 1);
    }
}

}  // namespace
