// PNG reading and writing, checked against Pillow, ImageMagick and pngcheck.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include <zlib.h>

#include "ImageTools.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection.h"
#include "files/AlphaChannel.h"
#include "files/CSerializerImagePng.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

namespace {

// Odd sizes, so that packed rows end inside a byte.
const char kMakeMatrix[] = R"(
import sys
from PIL import Image
d = sys.argv[1]
W, H = 37, 23
def px(x, y, k): return (x * 7 + y * 13 + k * 29 + (x * y) % 11) % 256
def save(mode, fn, name, **kw):
    im = Image.new(mode, (W, H))
    im.putdata([fn(x, y) for y in range(H) for x in range(W)])
    im.save(d + '/' + name, **kw)
    return im
save('1', lambda x, y: 255 * ((x + y * 3) % 3 == 0), 'grey1.png')
save('L', lambda x, y: [0, 85, 170, 255][(x + 2 * y) % 4], 'l2.png')
save('L', lambda x, y: 17 * ((x * 3 + y) % 16), 'l4.png')
save('L', lambda x, y: px(x, y, 0), 'grey8.png')
p = Image.new('P', (W, H))
p.putpalette([(i * 37 + 11) % 256 for i in range(48)])
p.putdata([(x + y * 5) % 16 for y in range(H) for x in range(W)])
p.save(d + '/palette16.png', bits=4, transparency=b'\xff\xff\x00\x80')
p8 = Image.new('P', (W, H))
p8.putpalette([(i * 53 + 7) % 256 for i in range(768)])
p8.putdata([px(x, y, 1) for y in range(H) for x in range(W)])
p8.save(d + '/palette256.png')
save('RGB', lambda x, y: (px(x, y, 0), px(x, y, 1), px(x, y, 2)), 'rgb.png')
save('RGBA', lambda x, y: (px(x, y, 0), px(x, y, 1), px(x, y, 2), px(x, y, 3)), 'rgba.png')
save('I;16', lambda x, y: px(x, y, 0) * 257, 'grey16.png')
save('LA', lambda x, y: (px(x, y, 0), px(x, y, 1)), 'greyalpha.png')
)";

// The two modes skipped are those of the pictures the reader must refuse, which need no pixels to
// compare with. Each other picture gets two raw files, such as rgb.png.RGB and rgb.png.RGBA, the
// names that Pillow() below puts together.
const char kDumpPixels[] = R"(
import sys, glob
from PIL import Image
for path in glob.glob(sys.argv[1] + '/*.png'):
    im = Image.open(path)
    if im.mode in ('I;16', 'LA'): continue
    for mode in ('RGB', 'RGBA'):
        open(path + '.' + mode, 'wb').write(im.convert(mode).tobytes())
)";

// The first numbers describe the generated file and are checked against its header, so that a
// change in a generator can't quietly empty a case of its meaning. The others are what the reader
// must make of it; refusal is null for pictures that open.
struct MatrixCase {
    const char* file;
    int fileBitDepth;  // what the file's IHDR holds
    int fileColorType;
    int interlace;
    int documentDepth;  // 0: refused
    const char* refusal;
};

// All depths up to 8 open as 8-bit documents, and RGB with or without alpha opens as 24-bit. The
// interlaced pictures repeat earlier content, so only the order of the rows in the file differs.
const MatrixCase kMatrix[] = {
    {"grey1.png", 1, 0, 0, 8, nullptr},
    {"grey2.png", 2, 0, 0, 8, nullptr},
    {"grey4.png", 4, 0, 0, 8, nullptr},
    {"grey8.png", 8, 0, 0, 8, nullptr},
    {"palette16.png", 4, 3, 0, 8, nullptr},
    {"palette256.png", 8, 3, 0, 8, nullptr},
    {"rgb.png", 8, 2, 0, 24, nullptr},
    {"rgba.png", 8, 6, 0, 24, nullptr},
    {"grey4-interlaced.png", 4, 0, 1, 8, nullptr},
    {"rgb-interlaced.png", 8, 2, 1, 24, nullptr},
    {"rgba-interlaced.png", 8, 6, 1, 24, nullptr},
    {"grey16.png", 16, 0, 0, 0, "8ビットを超えるPNG画像には現在対応していません。"},
    {"greyalpha.png", 8, 4, 0, 0, "このカラータイプには対応していません。"},
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The pictures are made once and shared by all tests of the suite through s_dir, as starting
// Python and ImageMagick is slow; tests must not change them. The settings folder belongs to one
// test, since googletest builds a new fixture object for each.
class PngMatrix : public ::testing::Test {
protected:
    // A failed ASSERT here returns early and leaves s_dir set, so the folder is still deleted in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        ASSERT_TRUE(tools::HasTool(tools::kPython));
        ASSERT_TRUE(tools::HasTool(tools::kConvert));
        std::string output;
        ASSERT_EQ(tools::RunPython(*s_dir, kMakeMatrix, {s_dir->Path().string()}, &output), 0) << output;
        const std::string convert = tools::kConvert;
        // ASSERT in a lambda returns from the lambda alone: a failed conversion is reported and
        // the following ones still run.
        auto im = [&](const std::string& args) {
            ASSERT_EQ(tools::Run(convert + " " + args, &output), 0) << args << ": " << output;
        };
        const std::string d = s_dir->Path().string() + "/";
        // The source greys are exact levels of the smaller depth: 0, 85, 170, 255 for 2 bits and
        // multiples of 17 for 4 bits. Reducing the depth therefore loses nothing.
        im(d + "l2.png -depth 2 " + d + "grey2.png");
        im(d + "l4.png -depth 4 " + d + "grey4.png");
        im(d + "l4.png -depth 4 -interlace PNG " + d + "grey4-interlaced.png");
        // The PNG24: and PNG32: prefixes fix the colour type to RGB and RGBA; otherwise
        // ImageMagick may pick a smaller one that suits the picture.
        im(d + "rgb.png -interlace PNG PNG24:" + d + "rgb-interlaced.png");
        im(d + "rgba.png -interlace PNG PNG32:" + d + "rgba-interlaced.png");
        // Pillow's pixels of every picture, in one run.
        ASSERT_EQ(tools::RunPython(*s_dir, kDumpPixels, {s_dir->Path().string()}, &output), 0) << output;
    }
    // Pillow's pixels of a matrix picture as "RGB" or "RGBA".
    static std::vector<uint8_t> Pillow(const std::string& file, const std::string& mode) {
        return ReadAllBytes(s_dir->File(file + "." + mode));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // Reading a picture with alpha can consult and store settings. A fresh root folder keeps one
    // test's remembered answer out of the next, and the user's own settings out of all of them.
    void SetUp() override { CIniFile::SetRootFolder(m_settings.Path().string() + "/"); }
    void TearDown() override { CIniFile::SetRootFolder({}); }

    static TempDir* s_dir;
    TempDir m_settings;
};
TempDir* PngMatrix::s_dir = nullptr;

TEST_F(PngMatrix, AcceptsAndRefusesLikeThePartAndMatchesPillowPixels) {
    ASSERT_NE(s_dir, nullptr);
    for (const MatrixCase& c : kMatrix) {
        SCOPED_TRACE(c.file);
        const std::string path = s_dir->File(c.file);
        const std::vector<uint8_t> bytes = ReadAllBytes(path);
        // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, CRC 4), so
        // 33 bytes cover every header offset used below.
        ASSERT_GT(bytes.size(), 33u);
        // The generators made what the case is about.
        ASSERT_EQ(bytes[24], c.fileBitDepth);
        // The IHDR data starts at byte 16: width at 16, height at 20, then bit depth at 24, colour
        // type at 25 and interlace method at 28.
        ASSERT_EQ(bytes[25], c.fileColorType);
        ASSERT_EQ(bytes[28], c.interlace);

        CSerializerImagePng png;
        CRuvo2Data data;
        const bool ok = png.Read(path, data, false);
        // A refused picture must also give its exact message. There is no document to look at
        // afterwards, so the loop moves on.
        if (!c.documentDepth) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(png.GetErrorText(), c.refusal);
            continue;
        }
        ASSERT_TRUE(ok) << png.GetErrorText();
        EXPECT_EQ(data.GetBitDepth(), c.documentDepth);
        // A 24-bit picture brings no palette of its own, so the document is marked to take the
        // default one; the 8-bit cases must not be.
        EXPECT_EQ(data.GetLoadDefaultPalette(), c.documentDepth == 24);
        const CLayer& layer = *data.GetCurrentPage()->GetEditLayer();
        EXPECT_EQ(layer.GetWidth(), int(BigEndian32(&bytes[16])));
        EXPECT_EQ(layer.GetHeight(), int(BigEndian32(&bytes[20])));
        if (c.fileColorType == 6) {
            // Read silently, an alpha channel is blended with white.
            const std::vector<uint8_t> rgba = Pillow(c.file, "RGBA");
            std::vector<uint8_t> expected(rgba.size() / 4 * 3);
            for (size_t i = 0; i < expected.size() / 3; ++i)
                for (int k = 0; k < 3; ++k) {
                    const unsigned a = rgba[i * 4 + 3];
                    // The division truncates and the reader must round the same way: a value of
                    // 100 with alpha 128 gives (12800 + 255 * 127) / 255 = 177.
                    expected[i * 3 + k] = uint8_t((rgba[i * 4 + k] * a + 255 * (255 - a)) / 255);
                }
            EXPECT_EQ(tools::DocumentRgb(data), expected);
        } else {
            EXPECT_EQ(tools::DocumentRgb(data), Pillow(c.file, "RGB"));
        }
    }
}

// The file's tRNS bytes are FF FF 00 80. Index 2 is the first that is fully clear and becomes the
// back colour; index 3 is half clear and doesn't count.
TEST_F(PngMatrix, PaletteWithTransparencyKeepsItsCountAndFirstClearIndex) {
    CSerializerImagePng png;
    CRuvo2Data data;
    ASSERT_TRUE(png.Read(s_dir->File("palette16.png"), data, false)) << png.GetErrorText();
    // The generator supplies 48 palette bytes, which makes 16 colours, and the count must not grow
    // to 256 just because the document has 8 bits.
    EXPECT_EQ(data.GetColorCount(), 16);
    EXPECT_EQ(data.GetCurrentPalette()->GetColorCount(), 16);
    EXPECT_EQ(data.GetBackColor().m_index, 2);
    EXPECT_EQ(data.GetSaveOption().m_transparent, 1);

    // Without tRNS the transparent option is cleared.
    CRuvo2Data opaque;
    // Set beforehand, so that the 0 expected below must come from the read and not from a default.
    opaque.GetSaveOption().m_transparent = 1;
    ASSERT_TRUE(png.Read(s_dir->File("palette256.png"), opaque, false));
    EXPECT_EQ(opaque.GetColorCount(), 256);
    EXPECT_EQ(opaque.GetSaveOption().m_transparent, 0);
}

// A scripted answer to the alpha question.
class ScriptedQuestion : public IAlphaChannelQuestion {
public:
    // Message and offered settings are recorded before the answer is looked at, so a cancelled
    // question leaves its traces too. Without an answer the settings stay untouched and false is
    // returned, which the reader takes as a cancel.
    bool Ask(const std::string& message, CAlphaChannelSettings& settings) override {
        messages.push_back(message);
        shown = settings;
        if (!answer) return false;
        settings = *answer;
        return true;
    }
    // Empty means cancel. A test sets it to script the reply, and it stays in force for later
    // questions.
    std::optional<CAlphaChannelSettings> answer;
    CAlphaChannelSettings shown;
    std::vector<std::string> messages;
};

TEST_F(PngMatrix, AlphaQuestionDecidesTheFlatteningAndIsRemembered) {
    const std::string path = s_dir->File("rgba.png");
    const std::vector<uint8_t> rgba = Pillow("rgba.png", "RGBA");

    // The serializer gets a pointer to this object, so it is declared first and outlives the
    // serializer.
    ScriptedQuestion question;
    CSerializerImagePng png(&question);
    CRuvo2Data data;
    // Cancel: false and nothing to show.
    EXPECT_FALSE(png.Read(path, data, true));
    // An empty text tells a cancel apart from a real failure, which has a message to show.
    EXPECT_EQ(png.GetErrorText(), "");
    ASSERT_EQ(question.messages.size(), 1u);
    EXPECT_NE(question.messages[0].find("アルファチャンネル付きPNG形式"), std::string::npos);
    // The settings folder is new, so these are the defaults: blend with white, and keep asking.
    EXPECT_EQ(question.shown.mode, kAlphaBlendWhite);
    EXPECT_TRUE(question.shown.confirm);

    // Black, and do not ask again.
    question.answer = CAlphaChannelSettings{kAlphaBlendBlack, false};
    ASSERT_TRUE(png.Read(path, data, true)) << png.GetErrorText();
    const std::vector<uint8_t> got = tools::DocumentRgb(data);
    // i counts RGB bytes while the source has four per pixel: i / 3 is the pixel and i % 3 the
    // channel. Over black the white term drops out, so 200 with alpha 51 gives 40.
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], rgba[i / 3 * 4 + i % 3] * rgba[i / 3 * 4 + 3] / 255) << i;

    // Remembered: no question now.
    ASSERT_TRUE(png.Read(path, data, true));
    // Still two: the cancelled question and the answered one.
    EXPECT_EQ(question.messages.size(), 2u);
    CAlphaChannelSettings stored;
    // The first argument picks the direction: false loads into the struct, true stores it.
    LoadSaveAlphaChannelSettings(false, stored);
    EXPECT_EQ(stored.mode, kAlphaBlendBlack);
    EXPECT_FALSE(stored.confirm);

    // Confirm off and mode 7: the alpha is dropped without a question.
    CAlphaChannelSettings drop{kAlphaDrop, false};
    LoadSaveAlphaChannelSettings(true, drop);
    ASSERT_TRUE(png.Read(path, data, true));
    EXPECT_EQ(question.messages.size(), 2u);
    // Pillow drops the alpha without blending when it converts to RGB, which is the result
    // expected here.
    EXPECT_EQ(tools::DocumentRgb(data), Pillow("rgba.png", "RGB"));
}

// One valid file is written first and then damaged in different ways, so each failure comes from
// the damage alone. Every case must return false with a message that starts as listed.
TEST(PngRead, DamagedFilesGiveAnErrorNotACrash) {
    TempDir dir;
    CRuvo2Data source;
    ASSERT_TRUE(source.Create(64, 48, 24, 256, 0, true));
    uint8_t* pixels = source.GetCurrentPage()->GetEditLayer()->GetPixels();
    for (size_t i = 0; i < size_t(64 * 48 * 3); ++i) pixels[i] = uint8_t(i * 31 % 251);
    CSerializerImagePng png;
    const std::string good = dir.File("good.png");
    ASSERT_TRUE(png.Write(good, source)) << png.GetErrorText();
    const std::vector<uint8_t> bytes = ReadAllBytes(good);

    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* messageStart;
    };
    // Half the file keeps the signature and the header intact, so the reader gets past its first
    // checks and fails while reading on.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    std::vector<uint8_t> badCrc = bytes;
    badCrc[29] ^= 0xFF;  // the IHDR's CRC
    std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a'};
    // An ancillary chunk that claims 1.3 GB right after the header.
    std::vector<uint8_t> hugeChunk(bytes.begin(), bytes.begin() + 33);
    // The length field is the bytes 50 4C 54 45, or 1,347,179,589, but just three bytes of data
    // follow the chunk type. The reader must report an error whatever it does with the claimed
    // size.
    hugeChunk.insert(hugeChunk.end(), {0x50, 0x4C, 0x54, 0x45, 's', 'P', 'L', 'T', 0, 0, 0});
    const Damage cases[] = {
        {"truncated", truncated, "PNGファイル読み込み中にエラーが発生しました。"},
        {"bad CRC", badCrc, "PNGファイル読み込み中にエラーが発生しました。"},
        {"not a PNG", notPng, "PNGファイルではありません。"},
        {"huge chunk", hugeChunk, "PNGファイル読み込み中にエラーが発生しました。"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("damaged.png");
        WriteAllBytes(path, c.bytes);
        CRuvo2Data data;
        EXPECT_FALSE(png.Read(path, data, false));
        // rfind with position 0 tests for a prefix, because further detail may follow the fixed
        // sentence.
        EXPECT_EQ(png.GetErrorText().rfind(c.messageStart, 0), 0u) << png.GetErrorText();
    }
    CRuvo2Data data;
    EXPECT_FALSE(png.Read(dir.File("missing.png"), data, false));
    // A file that can't be opened gives the same message as one without the PNG signature.
    EXPECT_EQ(png.GetErrorText(), "PNGファイルではありません。");
}

// Images big enough that the rows go into the layer beside the thread that
// first writes its pages; a file broken in the middle of its pixels still
// gives the read error.
TEST(PngRead, LargeImagesMatchPillowAndBreakCleanlyMidway) {
    // Random bytes hardly compress, so nearly all of rgb.png is pixel data and a cut or a flipped
    // byte past its middle lands there. The fixed seed makes the same pictures in each run. The
    // four modes cover plain RGB, alpha, and packed rows of 1 and 4 bits.
    static const char kMakeLarge[] = R"(
import sys, random
from PIL import Image
d = sys.argv[1]
r = random.Random(5)
W, H = 640, 480
Image.frombytes('RGB', (W, H), r.randbytes(W * H * 3)).save(d + '/rgb.png')
Image.frombytes('RGBA', (W, H), r.randbytes(W * H * 4)).save(d + '/rgba.png')
Image.frombytes('L', (W, H), r.randbytes(W * H)).convert('1').save(d + '/grey1.png')
p = Image.frombytes('P', (W, H), bytes(b % 16 for b in r.randbytes(W * H)))
p.putpalette([(i * 37 + 11) % 256 for i in range(48)])
p.save(d + '/palette4.png', bits=4)
)";
    TempDir dir;
    std::string output;
    ASSERT_EQ(tools::RunPython(dir, kMakeLarge, {dir.Path().string()}, &output), 0) << output;
    for (const char* name : {"rgb.png", "rgba.png", "grey1.png", "palette4.png"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        CSerializerImagePng png;
        CRuvo2Data data;
        ASSERT_TRUE(png.Read(path, data, false)) << png.GetErrorText();
        // Only this picture needs its alpha to work out the expected pixels; for the others
        // Pillow's RGB is already the answer.
        const bool alpha = std::string(name) == "rgba.png";
        const tools::RawImage pillow = tools::PillowPixels(dir, path, alpha ? "RGBA" : "RGB");
        std::vector<uint8_t> expected = pillow.bytes;
        if (alpha) {  // blended with white, as read silently
            expected.resize(pillow.bytes.size() / 4 * 3);
            for (size_t i = 0; i < expected.size() / 3; ++i)
                for (size_t k = 0; k < 3; ++k) {
                    const unsigned a = pillow.bytes[i * 4 + 3];
                    expected[i * 3 + k] = uint8_t((pillow.bytes[i * 4 + k] * a + 255 * (255 - a)) / 255);
                }
        }
        EXPECT_EQ(tools::DocumentRgb(data), expected);
    }
    const std::vector<uint8_t> bytes = ReadAllBytes(dir.File("rgb.png"));
    // 60 percent of the file leaves many whole rows before the break, so the failure comes after
    // pixels have been stored.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 6 / 10));
    std::vector<uint8_t> flipped = bytes;
    // XOR with a non-zero value is sure to change the byte. The file keeps its length, and the
    // damage shows in the checksums.
    flipped[flipped.size() * 7 / 10] ^= 0x5A;
    for (const auto& broken : {truncated, flipped}) {
        const std::string path = dir.File("broken.png");
        WriteAllBytes(path, broken);
        CSerializerImagePng png;
        CRuvo2Data data;
        EXPECT_FALSE(png.Read(path, data, false));
        EXPECT_EQ(png.GetErrorText().rfind("PNGファイル読み込み中にエラーが発生しました。", 0), 0u) << png.GetErrorText();
    }
}

// A palette image may name entries past its PLTE; the document's pixels must
// stay inside its palette.
void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& payload) {
    // A chunk is its length, type, payload and CRC, with both numbers stored high byte first. The
    // length counts the payload alone.
    const uint32_t length = uint32_t(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(length >> shift));
    // The CRC covers type and payload but not the length, so its start is noted after the length
    // has been written. An offset is kept because the inserts may move the vector's storage.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), payload.begin(), payload.end());
    const uint32_t crc = uint32_t(crc32(0, png.data() + start, uInt(png.size() - start)));
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(crc >> shift));
}

TEST(PngRead, IndicesPastThePaletteWidenItToAllColours) {
    // 5 x 3, 8-bit palette of 4 entries; one pixel names entry 9.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The last five bytes are bit depth 8, colour type 3 (palette), and zeros for compression,
    // filter and interlace.
    PutChunk(png, "IHDR", {0, 0, 0, 5, 0, 0, 0, 3, 8, 3, 0, 0, 0});
    PutChunk(png, "PLTE", {0, 0, 0, 10, 10, 10, 20, 20, 20, 200, 0, 0});
    // Each row is one filter byte and five indices. A filter byte of 0 means that the indices are
    // stored unchanged.
    std::vector<uint8_t> rows(3 * 6, 0);
    rows[6 + 1 + 2] = 9;  // row 1 (after its filter byte), pixel 2
    rows[6 + 1 + 3] = 3;  // row 1, pixel 3
    // compressBound gives the largest size the result can have. compress then puts the real size
    // in packedSize, and the buffer is cut to it so that no spare bytes end up in the IDAT.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, rows.data(), uLong(rows.size())), Z_OK);
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    TempDir dir;
    const std::string path = dir.File("past.png");
    WriteAllBytes(path, png);

    CSerializerImagePng reader;
    CRuvo2Data data;
    ASSERT_TRUE(reader.Read(path, data, false)) << reader.GetErrorText();
    // The PLTE has 4 entries but index 9 occurs, so the palette grows to all 256 instead of the
    // pixel being changed.
    EXPECT_EQ(data.GetColorCount(), 256);
    EXPECT_EQ(data.GetCurrentPalette()->GetColorCount(), 256);
    // Colours are stored blue first, so [2] is red: 200 from the last PLTE entry. Entry 9, which
    // the file doesn't define, must be 0.
    EXPECT_EQ(data.GetCurrentPalette()->GetColor(3)[2], 200);
    EXPECT_EQ(data.GetCurrentPalette()->GetColor(9)[2], 0);
    const uint8_t* pixels = data.GetCurrentPage()->GetEditLayer()->GetPixels();
    // Layer rows are packed without filter bytes, so pixel 2 of row 1 is at 5 + 2.
    EXPECT_EQ(pixels[5 + 2], 9);
    EXPECT_EQ(pixels[5 + 3], 3);
}

TEST(PngRead, CanvasLimitsApplyBeforeAnyPixelIsRead) {
    TempDir dir;
    CRuvo2Data source;
    ASSERT_TRUE(source.Create(30, 10, 8, 16, 0, true));
    CSerializerImagePng png;
    const std::string path = dir.File("wide.png");
    ASSERT_TRUE(png.Write(path, source));
    // The limits are shared by the whole program, so they are saved here and put back before the
    // last read. Otherwise later tests would run under them.
    const CanvasLimits saved = GetCanvasLimits();
    // One less than the picture's width of 30, so the width alone exceeds the limit.
    SetCanvasLimits({29, 8000});
    CRuvo2Data data;
    EXPECT_FALSE(png.Read(path, data, false));
    EXPECT_EQ(png.GetErrorText(), "キャンバスサイズが上限を超えています。");
    SetCanvasLimits(saved);
    // The same file opens once the limits are back, so the refusal came from them and not from the
    // file.
    EXPECT_TRUE(png.Read(path, data, false));
}

// Writing: pngcheck accepts what we write and Pillow reads it back equal.
const char kDescribe[] = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.mode, im.size[0], im.size[1], im.info.get('transparency', 'none') if not isinstance(im.info.get('transparency'), bytes) else im.info['transparency'].hex())
pal = im.getpalette()
print(bytes(pal[:len(im.palette.palette)]).hex() if im.mode == 'P' else '-')
print(im.tobytes().hex())
)";

// backIndex matters for indexed pictures; for 24 bits the clear colour is taken from the first
// pixel instead. pillowMode is the mode Pillow must see, which shows the colour type that was
// written.
struct WriteCase {
    const char* name;
    int bitDepth;
    int colorCount;
    bool transparent;
    int backIndex;
    const char* pillowMode;
};

// The 16-bit document is expected as an ordinary RGB file. The case with 100 colours puts the
// clear index at the very end of the palette.
const WriteCase kWrites[] = {
    {"1-bit", 1, 2, false, 0, "P"},
    {"4-bit", 4, 16, false, 0, "P"},
    {"4-bit transparent", 4, 16, true, 5, "P"},
    {"8-bit", 8, 256, false, 0, "P"},
    {"8-bit odd count transparent", 8, 100, true, 99, "P"},
    {"24-bit", 24, 256, false, 0, "RGB"},
    {"24-bit transparent", 24, 256, true, 0, "RGBA"},
    {"16-bit", 16, 256, false, 0, "RGB"},
};

// Each pair of digits makes one byte; an odd digit at the end is ignored. stoi throws if a pair
// doesn't start with a hex digit.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(PngWrite, PassesPngcheckAndReadsBackEqualInPillow) {
    ASSERT_TRUE(tools::HasTool(tools::kPngcheck));
    ASSERT_TRUE(tools::HasTool(tools::kPython));
    TempDir dir;
    // With a width of 19 packed rows end inside a byte: 1-bit rows leave 5 bits of the third byte
    // unused, 4-bit rows half of the tenth.
    const int w = 19, h = 11;
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.name);
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(w, h, c.bitDepth, c.colorCount, 0, true));
        CRuvo2Palette& palette = *data.GetCurrentPalette();
        for (int i = 0; i < palette.GetColorCount(); ++i) {
            uint8_t* bgr = palette.GetColor(i);
            bgr[0] = uint8_t(i * 3), bgr[1] = uint8_t(255 - i), bgr[2] = uint8_t(i * 7 + 1);
        }
        palette.RebuildColorTable();
        const bool indexed = c.bitDepth <= 8;
        CLayer& layer = *data.GetCurrentPage()->GetEditLayer();
        for (int i = 0; i < w * h; ++i) {
            // Indices are taken modulo the colour count so that none lies outside the palette. i /
            // w shifts the pattern from row to row, so swapped or skewed rows would show.
            if (indexed)
                layer.GetPixels()[i] = uint8_t((i * 7 + i / w) % c.colorCount);
            else
                for (int k = 0; k < 3; ++k) layer.GetPixels()[i * 3 + k] = uint8_t(i * (k + 3) % 256);
        }
        data.GetSaveOption().m_transparent = c.transparent;
        data.GetBackColor().m_index = uint8_t(c.backIndex);
        // The first pixel's bytes are already in the blue, green, red order of RGBTRIPLE, so they
        // are passed on as they are. This makes the first pixel's colour the clear one in the
        // 24-bit case.
        data.GetBackColor().m_color = RGBTRIPLE{layer.GetPixels()[0], layer.GetPixels()[1], layer.GetPixels()[2]};

        const std::string path = dir.File("out.png");
        CSerializerImagePng png;
        ASSERT_TRUE(png.Write(path, data)) << png.GetErrorText();
        std::string output;
        // Both the exit status and the printed verdict are checked; the output is attached to
        // either failure.
        EXPECT_EQ(tools::Run(std::string(tools::kPngcheck) + " -v " + tools::Quote(path), &output), 0) << output;
        EXPECT_NE(output.find("No errors detected"), std::string::npos) << output;

        ASSERT_EQ(tools::RunPython(dir, kDescribe, {path}, &output), 0) << output;
        std::istringstream lines(output);
        std::string mode, transparency, paletteHex, pixelHex;
        int pw = 0, ph = 0;
        // The script prints six words, with "none" and "-" filling in for missing values, so
        // splitting at white space keeps each value in its place.
        lines >> mode >> pw >> ph >> transparency >> paletteHex >> pixelHex;
        EXPECT_EQ(mode, c.pillowMode);
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        const std::vector<uint8_t> pixels = FromHex(pixelHex);
        if (indexed) {
            const std::vector<uint8_t> pal = FromHex(paletteHex);
            // The PLTE must have exactly as many entries as the document has colours: 300 bytes
            // for 100 colours, not a padded 768.
            ASSERT_EQ(pal.size(), size_t(c.colorCount) * 3);
            for (int i = 0; i < c.colorCount; ++i) {
                const uint8_t* bgr = palette.GetColor(i);
                // The file stores red first and the document blue first, so the outer channels are
                // swapped here and in the pixel comparison below.
                EXPECT_EQ(pal[size_t(i) * 3], bgr[2]);
                EXPECT_EQ(pal[size_t(i) * 3 + 1], bgr[1]);
                EXPECT_EQ(pal[size_t(i) * 3 + 2], bgr[0]);
            }
            // Pillow unpacks 1-bit and 4-bit indices to one byte per pixel, the same form as the
            // layer, so they compare directly.
            EXPECT_EQ(pixels, std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + w * h));
            if (c.transparent) {
                std::vector<uint8_t> alpha(size_t(c.backIndex) + 1, 255);
                alpha[size_t(c.backIndex)] = 0;
                // Pillow reports a single clear entry as its index.
                EXPECT_EQ(transparency, std::to_string(c.backIndex));
            } else {
                EXPECT_EQ(transparency, "none");
            }
        } else {
            const int channels = c.transparent ? 4 : 3;
            ASSERT_EQ(pixels.size(), size_t(w * h * channels));
            for (int i = 0; i < w * h; ++i) {
                const uint8_t* bgr = layer.GetPixels() + i * 3;
                EXPECT_EQ(pixels[size_t(i * channels)], bgr[2]);
                EXPECT_EQ(pixels[size_t(i * channels + 1)], bgr[1]);
                EXPECT_EQ(pixels[size_t(i * channels + 2)], bgr[0]);
                if (c.transparent) {
                    // Transparency goes by colour, not position. The first channel is i * 3 % 256,
                    // which doesn't repeat within 209 pixels, so just the first pixel is clear
                    // here.
                    const bool back = std::memcmp(bgr, layer.GetPixels(), 3) == 0;
                    EXPECT_EQ(pixels[size_t(i * channels + 3)], back ? 0 : 255) << i;
                }
            }
        }
        // And we read our own file back to the same document pixels (a
        // transparent pixel comes back blended with white).
        CRuvo2Data back;
        ASSERT_TRUE(png.Read(path, back, false)) << png.GetErrorText();
        std::vector<uint8_t> expected = tools::DocumentRgb(data);
        // The key colour is fetched anew from the document for each pixel, because expected's own
        // first pixel has turned white after the first step.
        if (!indexed && c.transparent)
            for (size_t i = 0; i < expected.size(); i += 3)
                if (std::memcmp(&expected[i], tools::DocumentRgb(data).data(), 3) == 0)
                    expected[i] = expected[i + 1] = expected[i + 2] = 255;
        EXPECT_EQ(tools::DocumentRgb(back), expected);
    }
}

TEST(PngWrite, TransparentIndexWritesATrnsChunkOfIndexPlusOneEntries) {
    TempDir dir;
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(8, 8, 8, 256, 0, true));
    data.GetSaveOption().m_transparent = 1;
    data.GetBackColor().m_index = 5;
    CSerializerImagePng png;
    const std::string path = dir.File("t.png");
    ASSERT_TRUE(png.Write(path, data));
    const std::vector<uint8_t> bytes = ReadAllBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    const size_t trns = text.find("tRNS");
    ASSERT_NE(trns, std::string::npos);
    // The four bytes before a chunk's type are its length. Index 5 needs entries 0 to 5, which
    // makes six.
    EXPECT_EQ(BigEndian32(&bytes[trns - 4]), 6u);
    // Five opaque entries lead up to the clear one. PNG treats palette entries beyond the end of
    // tRNS as opaque, so the remaining 250 can be left out.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(trns + 4), bytes.begin() + std::ptrdiff_t(trns + 10)),
              (std::vector<uint8_t>{255, 255, 255, 255, 255, 0}));
}

TEST(PngWrite, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("keep.png");
    // These bytes needn't be a picture; they just have to be recognisable afterwards.
    WriteAllBytes(path, {1, 2, 3});
    CRuvo2Data empty;  // no page: nothing to write
    CSerializerImagePng png;
    EXPECT_FALSE(png.Write(path, empty));
    EXPECT_EQ(png.GetErrorText(), "保存する画像がありません。");
    EXPECT_EQ(ReadAllBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    // The old file must be the only entry in the folder, so a failed write can't leave a temporary
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(PngInterface, LoadPngToDibTakesPaletteAndRgbImagesOnly) {
    ASSERT_TRUE(tools::HasTool(tools::kPython));
    TempDir dir;
    std::string output;
    ASSERT_EQ(tools::RunPython(dir, kMakeMatrix, {dir.Path().string()}, &output), 0) << output;
    CDibSection dib;
    ASSERT_TRUE(LoadPngToDib(dir.File("palette16.png"), dib));
    // The file has 4 bits a pixel, but the DIB holds one index per byte, which the row access
    // below relies on.
    EXPECT_EQ(dib.GetBits(), 8);
    const tools::RawImage rgb = tools::PillowPixels(dir, dir.File("palette16.png"), "RGB");
    RGBQUAD table[256];
    dib.GetColorTable(0, 256, table);
    // All 256 table entries are read although the picture has 16. The first one past its palette
    // must be cleared, with no leftover colour.
    EXPECT_EQ(table[16], (RGBQUAD{0, 0, 0, 0}));  // past the palette
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) {
            const RGBQUAD c = table[dib.GetRow(y)[x]];
            // Pillow's bytes are packed with three to a pixel and no row padding, whereas the DIB
            // is reached through GetRow, which takes care of its own stride.
            const size_t i = size_t(y * dib.GetWidth() + x) * 3;
            ASSERT_EQ((std::vector<uint8_t>{c.rgbRed, c.rgbGreen, c.rgbBlue}),
                      (std::vector<uint8_t>{rgb.bytes[i], rgb.bytes[i + 1], rgb.bytes[i + 2]}));
        }
    ASSERT_TRUE(LoadPngToDib(dir.File("rgb.png"), dib));
    EXPECT_EQ(dib.GetBits(), 24);
    const tools::RawImage pillow = tools::PillowPixels(dir, dir.File("rgb.png"), "RGB");
    // Row 3, pixel 5 of the 37-pixel-wide picture: the DIB's first byte there is blue, the third
    // in Pillow's order. It also shows that GetRow counts from the top.
    EXPECT_EQ(dib.GetRow(3)[5 * 3], pillow.bytes[(3 * 37 + 5) * 3 + 2]);  // blue first
    // The document reader accepts greyscale and RGBA files, but this loader must turn both down.
    EXPECT_FALSE(LoadPngToDib(dir.File("grey8.png"), dib));
    EXPECT_FALSE(LoadPngToDib(dir.File("rgba.png"), dib));
    EXPECT_TRUE(IsPngFile(dir.File("rgb.png")));
    EXPECT_FALSE(IsPngFile(dir.File("script.py")));

    // The program's own pictures ignore a user's small size limit; outside files keep it.
    std::ifstream in(dir.File("rgb.png"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CanvasLimits saved = GetCanvasLimits();
    // The picture is 37 x 23, over the limit in both directions. The same bytes must load from
    // memory and be refused from the file.
    SetCanvasLimits({10, 10});
    EXPECT_TRUE(ReadPngFromMemory(bytes.data(), bytes.size(), dib));
    EXPECT_FALSE(LoadPngToDib(dir.File("rgb.png"), dib));
    SetCanvasLimits(saved);

    // Declared before the call so that it can collect the message box the failed load puts up.
    RecordingHost host;
    EXPECT_FALSE(LoadPngResourceToDib(12345, dib));
    // An ASSERT, since the next line reads the first box and must not run when there is none.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "内部画像の読み込みに失敗");
}

}  // namespace
