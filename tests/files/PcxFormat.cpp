// PCX files, checked against Pillow and netpbm's pcxtoppm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTools.h"
#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/CSerializerImagePcx.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks PCX in both directions: files made by Pillow are read and compared pixel by pixel, and
// files written here are read by Pillow, by pcxtoppm and by the serializer again. The row coder is
// also tested alone on small byte strings, and headers built by hand drive the refusals. Pixels
// are compared as RGB bytes, so palette and true-colour documents share the same checks.
constexpr char kPcxtoppm[] = "/usr/bin/pcxtoppm";

const char kMakeFixtures[] = R"(
import sys, random
from PIL import Image
random.seed(3)
d = sys.argv[1]
im = Image.new('RGB', (13, 7))
im.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(91)])
im.save(d + '/rgb.pcx')
p = Image.new('P', (13, 7))
p.putpalette([random.randrange(256) for _ in range(768)])
p.putdata([random.choice([0, 0, 0, 5, 200, 255]) for _ in range(91)])
p.save(d + '/p.pcx')
)";

// An empty result means success. A failure without any text becomes "?", so it can't be mistaken
// for a successful read.
std::string ReadPcx(const std::string& path, CRuvo2Data& data) {
    CSerializerImagePcx pcx;
    return pcx.Read(path, data, false) ? std::string() : pcx.GetErrorText().empty() ? "?" : pcx.GetErrorText();
}

TEST(PcxFormat, PillowsFilesOpenWithItsPixels) {
    TempDir dir;
    ASSERT_TRUE(tools::HasTool(tools::kPython));
    std::string out;
    ASSERT_EQ(tools::RunPython(dir, kMakeFixtures, {dir.Path().string()}, &out), 0) << out;
    for (const char* name : {"rgb.pcx", "p.pcx"}) {
        SCOPED_TRACE(name);
        CRuvo2Data data;
        ASSERT_EQ(ReadPcx(dir.File(name), data), "");
        // The first letter of the name tells the two fixtures apart: p.pcx is the palette picture
        // and must open at 8 bits, rgb.pcx at 24.
        EXPECT_EQ(data.GetBitDepth(), name[0] == 'p' ? 8 : 24);
        EXPECT_EQ(tools::DocumentRgb(data), tools::PillowPixels(dir, dir.File(name), "RGB").bytes);
    }
}

TEST(PcxFormat, RunLengthCodingSplitsLongRunsAndEscapesHighBytes) {
    Bytes run(100, 7), coded;
    PcxEncodeRow(run.data(), run.size(), coded);
    // A count byte carries its count in the low six bits, so one run holds at most 63: 100 equal
    // bytes become 63 + 37.
    EXPECT_EQ(coded, (Bytes{0xC0 | 63, 7, 0xC0 | 37, 7}));
    coded.clear();
    const Bytes mixed{0xC5, 1, 2, 2};
    PcxEncodeRow(mixed.data(), mixed.size(), coded);
    // 0xC5 has both top bits set and would read as a count, so even a single one needs the prefix
    // 0xC1. The plain 1 is stored as it is, and the pair of 2s becomes a run.
    EXPECT_EQ(coded, (Bytes{0xC1, 0xC5, 1, 0xC2, 2}));
    Bytes decoded(6);
    // The coded bytes hold four pixels. The size of the output vector says how many are wanted, so
    // asking for six must fail and asking for four must succeed.
    EXPECT_TRUE(PcxDecode(coded.data(), coded.size(), decoded, nullptr) == false);  // ends early
    decoded.resize(4);
    EXPECT_TRUE(PcxDecode(coded.data(), coded.size(), decoded, nullptr));
    EXPECT_EQ(decoded, mixed);
}

// The ASSERTs here leave this helper and not the calling test, which goes on to read the file
// back.
void ExpectOthersReadIt(const TempDir& dir, const std::string& path, const CRuvo2Data& data) {
    EXPECT_EQ(tools::PillowPixels(dir, path, "RGB").bytes, tools::DocumentRgb(data));
    ASSERT_TRUE(tools::HasTool(kPcxtoppm));
    const std::string ppm = dir.File("netpbm.ppm");
    ASSERT_EQ(tools::Run(std::string(kPcxtoppm) + " -quiet " + tools::Quote(path) + " > " + tools::Quote(ppm)), 0);
    EXPECT_EQ(tools::ReadPnm(ppm).bytes, tools::DocumentRgb(data));
}

TEST(PcxFormat, WrittenFilesReadEqualInOtherToolsAndBack) {
    TempDir dir;
    for (int depth : {8, 24}) {
        SCOPED_TRACE(depth);
        CRuvo2Data data;
        std::string error;
        ASSERT_TRUE(CreateImageData(data, 9, 4, depth, depth == 8 ? 20 : 256, error)) << error;
        CRuvo2Palette& palette = *data.GetCurrentPalette();
        // The depth test in the loop condition skips the palette for 24 bits. Only 20 entries are
        // set, matching the colour count given at creation.
        for (int i = 0; i < 20 && depth == 8; ++i) {
            palette.GetColor(i)[0] = uint8_t(i * 11);
            palette.GetColor(i)[1] = uint8_t(200 - i);
            palette.GetColor(i)[2] = uint8_t(i * 3);
        }
        // The entries were changed through raw pointers, so the colour table has to be rebuilt
        // from them before the document is used.
        palette.RebuildColorTable();
        CLayer& layer = *data.GetPage(0)->GetLayer(0);
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i)
            layer.GetPixels()[i] = uint8_t(depth == 8 ? (i / 5) % 20 : i * 37 % 256);
        const std::string path = dir.File("out.pcx");
        CSerializerImagePcx pcx;
        ASSERT_TRUE(pcx.Write(path, data)) << pcx.GetErrorText();
        ExpectOthersReadIt(dir, path, data);
        CRuvo2Data back;
        ASSERT_EQ(ReadPcx(path, back), "");
        EXPECT_EQ(tools::DocumentRgb(back), tools::DocumentRgb(data));
        // Equal RGB would also result if the indices had been renumbered together with the
        // palette, so the indices themselves are compared as well.
        if (depth == 8) {
            const CLayer& read = *back.GetPage(0)->GetLayer(0);
            EXPECT_TRUE(std::equal(read.GetPixels(), read.GetPixels() + read.GetPixelBytes(), layer.GetPixels()));
        }
    }
}

// The minimum coordinates in bytes 4 to 7 stay zero, so the picture is xMax + 1 by yMax + 1
// pixels: 3, 3 gives 4 x 4. bytesPerLine counts one plane of one row.
Bytes Header(int bits, int planes, int xMax, int yMax, int bytesPerLine, int encoding = 1) {
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = uint8_t(encoding);
    h[3] = uint8_t(bits);
    bitmap_le::Write16(h.data() + 8, uint16_t(xMax));
    bitmap_le::Write16(h.data() + 10, uint16_t(yMax));
    h[65] = uint8_t(planes);
    bitmap_le::Write16(h.data() + 66, uint16_t(bytesPerLine));
    return h;
}

Bytes With(Bytes bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

TEST(PcxFormat, RefusesDamagedFilesWithAMessage) {
    TempDir dir;
    // The trailing palette is a marker byte of 12 and 256 RGB triples, 769 bytes in all.
    const Bytes palette = With({12}, Bytes(768, 0));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Each case spoils one thing. "Short lines" gives 10 pixels 4 bytes a line; "stream ends
    // early" decodes to 6 bytes where 4 x 4 x 3 = 48 are due. 500 bytes can't hold the 769-byte
    // palette, and in the last case the run gives 8 of 16 pixels before the palette marker is
    // reached.
    const Case cases[] = {
        {"short header", Bytes(100, 10), "ファイルヘッダーの読み込みに失敗しました。"},
        {"not pcx", With({0x89}, Bytes(200, 0)), "PCX形式ではありません"},
        {"encoding 2", Header(8, 3, 3, 3, 4, 2), "エンコード方式(2)"},
        {"4 planes", Header(8, 4, 3, 3, 4), "(Ver5, 8BPP, 4Plane)は未対応です。"},
        {"x max below x min", With(Header(8, 3, 0xFFFF, 3, 4), Bytes(100, 1)), "キャンバスサイズ"},
        {"huge", With(Header(8, 3, 60000, 60000, 60000), Bytes(100, 1)), "キャンバスサイズが上限"},
        {"short lines", With(Header(8, 3, 9, 1, 4), Bytes(100, 1)), "壊れている"},
        {"stream ends early", With(Header(8, 3, 3, 3, 4), {0xC5, 1, 2}), "壊れている"},
        {"no room for the palette", With(Header(8, 1, 3, 3, 4), Bytes(500, 1)), "壊れている"},
        {"stream runs into the palette", With(Header(8, 1, 3, 3, 4), With({0xC8, 1}, palette)), "壊れている"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.pcx");
        WriteAllBytes(path, c.bytes);
        CRuvo2Data data;
        const std::string message = ReadPcx(path, data);
        // The expected text is a fragment, so it is searched for and not compared whole.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
