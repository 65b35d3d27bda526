// Icon files, checked against icoutils' icotool and Pillow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageTools.h"
#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection.h"
#include "files/AlphaChannel.h"
#include "files/CIconFile.h"
#include "files/CSerializerImageIcon.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;
using bitmap_le::Read16;
using bitmap_le::Read32;

// MakeFixtures checks that this program exists before a test runs it.
constexpr char kIcotool[] = "/usr/bin/icotool";

// a16.png: 16 x 16 of 16 colours; b32.png: 32 x 32 of 200 colours; masked.png:
// 12 x 9 of 15 opaque colours (black among them) and clear pixels; alpha.png:
// 20 x 20 with alpha 0, 128 and 255.
const char kMakeFixtures[] = R"(
import sys, random
from PIL import Image
random.seed(3)
d = sys.argv[1]
p = Image.new('P', (16, 16))
p.putpalette([(i * 53 + k * 31) % 256 for i in range(16) for k in range(3)])
p.putdata([random.randrange(16) for _ in range(256)])
p.save(d + '/a16.png')
q = Image.new('P', (32, 32))
q.putpalette([(i * 7 + k * 91) % 256 for i in range(200) for k in range(3)])
q.putdata([random.randrange(200) for _ in range(1024)])
q.save(d + '/b32.png')
colours = [(0, 0, 0, 255)] + [(i * 16, 255 - i * 16, i * 5, 255) for i in range(1, 15)] + [(0, 0, 0, 0)]
m = Image.new('RGBA', (12, 9))
m.putdata([colours[random.randrange(16)] for _ in range(108)])
m.save(d + '/masked.png')
a = Image.new('RGBA', (20, 20))
a.putdata([(random.randrange(256), random.randrange(256), random.randrange(256), random.choice([0, 128, 255]))
           for _ in range(400)])
a.save(d + '/alpha.png')
)";

// Needs both tools and writes the four pictures into dir. The fixed seed repeats the same pixels
// on each run. ASSERT macros require a void function and leave just this helper, so a calling test
// carries on after a failure here.
void MakeFixtures(const TempDir& dir) {
    ASSERT_TRUE(tools::HasTool(tools::kPython));
    ASSERT_TRUE(tools::HasTool(kIcotool));
    std::string out;
    ASSERT_EQ(tools::RunPython(dir, kMakeFixtures, {dir.Path().string()}, &out), 0) << out;
}

// Returns what icotool printed; a nonzero exit status is recorded as a failure without stopping
// the test. The arguments go into a command line as they are, so callers have to quote paths
// themselves.
std::string Icotool(const std::string& arguments) {
    std::string out;
    EXPECT_EQ(tools::Run(std::string(kIcotool) + " " + arguments, &out), 0) << out;
    return out;
}

// Gives an empty string on success and the error text on failure. A failure that left no text
// becomes "?", since it would otherwise look like success to the tests that compare with "".
std::string ReadIcon(const std::string& path, CRuvo2Data& data) {
    CSerializerImageIcon icon;
    return icon.Read(path, data, false) ? std::string() : icon.GetErrorText().empty() ? "?" : icon.GetErrorText();
}

// The alpha question answered with a fixed mode.
class FixedAnswer : public IAlphaChannelQuestion {
public:
    // A negative mode stands for the user cancelling.
    explicit FixedAnswer(int mode) : m_mode(mode) {}
    bool Ask(const std::string&, CAlphaChannelSettings& settings) override {
        // Counted before the cancel check, so a cancelled question counts as asked too.
        ++asked;
        if (m_mode < 0) return false;
        settings.mode = m_mode;
        settings.confirm = true;
        return true;
    }
    int asked = 0;

private:
    int m_mode;
};

// The images after the first, with their titles; both vectors grow together, so titles[i] belongs
// to further[i].
struct Opened {
    std::vector<std::unique_ptr<CRuvo2Data>> further;
    std::vector<std::string> titles;
};

// The first image goes into data, and the callback moves each further one into opened, which then
// owns it.
bool ReadAll(const std::string& path, CRuvo2Data& data, Opened& opened, IAlphaChannelQuestion* question) {
    CSerializerImageIcon icon(question);
    return icon.ReadAll(path, data, [&](std::unique_ptr<CRuvo2Data> image, const std::string& title) {
        opened.further.push_back(std::move(image));
        opened.titles.push_back(title);
    });
}

// Pillow's RGBA pixels blended with white as the readers do.
Bytes OnWhite(const tools::RawImage& rgba) {
    // Integer division truncates, and the tests compare exact bytes, so a reader that rounds would
    // fail. A value of 100 with alpha 128 gives (12800 + 32385) / 255 = 177. Alpha 0 gives 255 and
    // alpha 255 leaves the value unchanged.
    Bytes rgb;
    for (size_t i = 0; i < rgba.bytes.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            rgb.push_back(uint8_t((rgba.bytes[i + k] * rgba.bytes[i + 3] + 255 * (255 - rgba.bytes[i + 3])) / 255));
    return rgb;
}

// The AND mask of an image block, top-down, one byte a pixel.
Bytes MaskOf(const CIconFile::CIconImage& image) {
    IconImageLayout layout;
    EXPECT_TRUE(GetIconImageLayout(image, layout));
    Bytes mask;
    // Icon rows are stored bottom-up, so counting y down yields the top row first. The highest bit
    // of a byte is the leftmost pixel: x = 9 is bit 0x40 of byte 1. Going by pixels leaves the
    // padding at the end of a row out of comparisons.
    for (int y = layout.height - 1; y >= 0; --y)
        for (int x = 0; x < layout.width; ++x)
            mask.push_back(image.GetBlock()[layout.andOffset + size_t(y) * layout.andStride + size_t(x / 8)] &
                                   (0x80 >> (x % 8))
                               ? 1
                               : 0);
    return mask;
}

// The small image is stored first and the large one second, so the two ways of reading give
// different results: a plain read picks the largest, while ReadAll keeps the order of the file.
TEST(IconFormat, TwoImagesReadTheLargestAndOpenAsTwoDocuments) {
    TempDir dir;
    MakeFixtures(dir);
    const std::string path = dir.File("two.ico");
    Icotool("-c -o " + tools::Quote(path) + " -b 4 " + tools::Quote(dir.File("a16.png")) + " -b 8 " +
            tools::Quote(dir.File("b32.png")));

    CRuvo2Data largest;
    ASSERT_EQ(ReadIcon(path, largest), "");
    EXPECT_EQ(largest.GetCurrentPage()->GetWidth(), 32);
    EXPECT_EQ(tools::DocumentRgb(largest), tools::PillowPixels(dir, dir.File("b32.png"), "RGB").bytes);
    CSerializerImageIcon format;
    CDibSection thumbnail;
    // With a 0 x 0 box the thumbnail keeps the full 32 pixels of the largest image.
    ASSERT_TRUE(MakeThumbnail(format, path, thumbnail, CSize(0, 0)));
    EXPECT_EQ(thumbnail.GetWidth(), 32);

    CRuvo2Data first;
    Opened opened;
    // Cancels if it is ever asked, and the counter shows whether it was.
    FixedAnswer never(-1);
    ASSERT_TRUE(ReadAll(path, first, opened, &never));
    EXPECT_EQ(never.asked, 0);  // no 32-bit image, no question
    EXPECT_EQ(first.GetCurrentPage()->GetWidth(), 16);
    EXPECT_EQ(first.GetColorCount(), 16);
    EXPECT_EQ(tools::DocumentRgb(first), tools::PillowPixels(dir, dir.File("a16.png"), "RGB").bytes);
    // The further image is named after the file, with its number before the extension.
    ASSERT_EQ(opened.titles, std::vector<std::string>{"two_(1).ico"});
    EXPECT_EQ(opened.further[0]->GetCurrentPage()->GetWidth(), 32);
    EXPECT_EQ(tools::DocumentRgb(*opened.further[0]), tools::DocumentRgb(largest));
}

// The 16 colours of a 4-bit icon may all be in use, so masked pixels get an entry of their own:
// index 16, the 17th. Saving has to turn that index back into the mask, because 17 colours would
// no longer fit 4 bits.
TEST(IconFormat, MaskedSixteenColoursOpenWithSeventeenAndSaveBackToFourBits) {
    TempDir dir;
    MakeFixtures(dir);
    const std::string source = dir.File("masked.ico");
    Icotool("-c -o " + tools::Quote(source) + " -b 4 " + tools::Quote(dir.File("masked.png")));
    CRuvo2Data data;
    ASSERT_EQ(ReadIcon(source, data), "");
    ASSERT_EQ(data.GetColorCount(), 17);
    const uint8_t* extra = data.GetCurrentPalette()->GetColor(16);
    // Palette entries are in blue, green, red order, so the indices are reversed to compare as
    // red, green, blue.
    EXPECT_EQ((std::vector<int>{extra[2], extra[1], extra[0]}), (std::vector<int>{0, 128, 128}));
    // The background index and the transparency option together tell the writer which pixels
    // belong in the mask. Losing either one on reading would break the save below.
    EXPECT_EQ(data.GetBackColor().m_index, 16);
    EXPECT_EQ(data.GetSaveOption().m_transparent, 1);

    const std::string saved = dir.File("saved.ico");
    CSerializerImageIcon icon;
    ASSERT_TRUE(icon.Write(saved, data)) << icon.GetErrorText();
    EXPECT_NE(Icotool("-l " + tools::Quote(saved)).find("--bit-depth=4 --palette-size=16"), std::string::npos);
    CIconFile before, after;
    ASSERT_TRUE(before.Read(source));
    ASSERT_TRUE(after.Read(saved));
    ASSERT_EQ(after.GetImageCount(), 1);
    // The masks are compared directly in the icon blocks, apart from what Pillow makes of them.
    EXPECT_EQ(MaskOf(after.GetImage(0)), MaskOf(before.GetImage(0)));
    const tools::RawImage original = tools::PillowPixels(dir, source, "RGBA");
    const tools::RawImage ours = tools::PillowPixels(dir, saved, "RGBA");
    // Alpha must agree at each pixel, but colours are compared just where the pixel is visible, as
    // the colour stored beneath the mask may differ.
    for (size_t i = 0; i < original.bytes.size(); i += 4) {
        ASSERT_EQ(ours.bytes[i + 3], original.bytes[i + 3]) << "pixel " << i / 4;
        if (original.bytes[i + 3]) {
            EXPECT_EQ(Bytes(ours.bytes.begin() + long(i), ours.bytes.begin() + long(i) + 3),
                      Bytes(original.bytes.begin() + long(i), original.bytes.begin() + long(i) + 3));
        }
    }
}

// The same picture goes into two icons, once as an embedded PNG (-r) and once as a 32-bit bitmap
// (-b 32). Both must give identical pixels, with the alpha blended away and a depth of 24 bits.
TEST(IconFormat, PngEntriesAndThirtyTwoBitImagesAreFlattenedByTheAnswer) {
    TempDir dir;
    MakeFixtures(dir);
    const std::string raw = dir.File("raw.ico"), bits = dir.File("bits.ico");
    Icotool("-c -o " + tools::Quote(raw) + " -r " + tools::Quote(dir.File("alpha.png")));
    Icotool("-c -o " + tools::Quote(bits) + " -b 32 " + tools::Quote(dir.File("alpha.png")));
    const Bytes expected = OnWhite(tools::PillowPixels(dir, dir.File("alpha.png"), "RGBA"));
    for (const std::string& path : {raw, bits}) {
        SCOPED_TRACE(path);
        CRuvo2Data data;
        // Without a question object the pixels are blended with white.
        ASSERT_EQ(ReadIcon(path, data), "");
        EXPECT_EQ(data.GetBitDepth(), 24);
        EXPECT_EQ(tools::DocumentRgb(data), expected);

        FixedAnswer black(kAlphaBlendBlack), cancel(-1);
        Opened opened;
        CRuvo2Data asked;
        ASSERT_TRUE(ReadAll(path, asked, opened, &black));
        EXPECT_EQ(black.asked, 1);
        const Bytes rgb = tools::DocumentRgb(asked);
        const tools::RawImage rgba = tools::PillowPixels(dir, dir.File("alpha.png"), "RGBA");
        // Blending with black leaves value * alpha / 255, truncated: 200 with alpha 128 becomes
        // 100. The loop compares the red byte of each of the 20 x 20 pixels.
        for (size_t i = 0; i < 400; ++i)
            ASSERT_EQ(rgb[i * 3], rgba.bytes[i * 4] * rgba.bytes[i * 4 + 3] / 255) << "pixel " << i;

        CSerializerImageIcon icon(&cancel);
        CRuvo2Data cancelled;
        // Cancelling makes the read fail with an empty error text, which is how a caller can tell
        // it from a damaged file. The icon holds a single image, so no callback is needed.
        EXPECT_FALSE(icon.ReadAll(path, cancelled, nullptr));
        EXPECT_EQ(icon.GetErrorText(), "");
    }
}

// A document whose pixel at i is i % colors in a palette of distinct colours.
void MakeIndexed(CRuvo2Data& data, int width, int height, int colors) {
    std::string error;
    ASSERT_TRUE(CreateImageData(data, width, height, 8, colors, error)) << error;
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    // The bytes wrap at 256, but 13 is odd, so the green values alone differ for up to 256
    // entries. Distinct colours matter because the tests compare colours, and a wrong index could
    // otherwise go unnoticed.
    for (int i = 0; i < colors; ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = uint8_t(i * 40);
        bgr[1] = uint8_t(255 - i * 13);
        bgr[2] = uint8_t(i * 7 + 3);
    }
    // The entries were changed through a raw pointer, so the table built from them has to be
    // renewed afterwards.
    palette.RebuildColorTable();
    CLayer& layer = *data.GetPage(0)->GetLayer(0);
    // Taking the remainder keeps each index below the number of colours, inside the palette.
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = uint8_t(i % size_t(colors));
}

// Checks our writer three ways: the header as icotool lists it, the pixels as Pillow shows them,
// and our own reader.
TEST(IconFormat, OurIconsAreListedByIcotoolAndReadByPillow) {
    TempDir dir;
    struct Case {
        int colors, width;
        const char* listed;
    };
    // Two colours fit 1 bit, three already take 4 because 2-bit icons are not made, and 200 take
    // 8. Widths 7 and 9 do not fill whole bytes in the 1-bit mask rows, and 256 is the width that
    // a directory byte cannot hold.
    for (const Case c : {Case{2, 7, "--width=7 --height=5 --bit-depth=1 --palette-size=2"},
                         Case{3, 9, "--width=9 --height=5 --bit-depth=4 --palette-size=3"},
                         Case{200, 256, "--width=256 --height=5 --bit-depth=8 --palette-size=200"}}) {
        SCOPED_TRACE(c.colors);
        CRuvo2Data data;
        MakeIndexed(data, c.width, 5, c.colors);
        const std::string path = dir.File("ours.ico");
        CSerializerImageIcon icon;
        ASSERT_TRUE(icon.Write(path, data)) << icon.GetErrorText();
        EXPECT_NE(Icotool("-l " + tools::Quote(path)).find(c.listed), std::string::npos);
        const Bytes file = ReadAllBytes(path);
        // Byte 6 follows the 6-byte file header and is the width in the first directory entry.
        EXPECT_EQ(file[6], uint8_t(c.width));  // 256 as 0
        EXPECT_EQ(tools::PillowPixels(dir, path, "RGB").bytes, tools::DocumentRgb(data));
        CRuvo2Data back;
        ASSERT_EQ(ReadIcon(path, back), "");
        EXPECT_EQ(tools::DocumentRgb(back), tools::DocumentRgb(data));
        // The exact number of colours survives, 3 and not the 16 that 4 bits would allow.
        EXPECT_EQ(back.GetColorCount(), c.colors);
    }
}

// Without a palette, transparency goes by colour: pixels equal to the background colour become
// masked and are stored as black. This is tried at all three true-colour depths.
TEST(IconFormat, TrueColourTransparentPixelsAreBlackAndMasked) {
    TempDir dir;
    for (const int depth : {24, 16, 15}) {
        SCOPED_TRACE(depth);
        CRuvo2Data data;
        std::string error;
        ASSERT_TRUE(CreateImageData(data, 6, 4, depth, 256, error)) << error;
        uint8_t* pixels = data.GetCurrentPage()->GetEditLayer()->GetPixels();
        // Pixels 0, 5, 10, 15 and 20 get the background colour. The others have 0x40 as third byte
        // instead of 0x80, so none of them can match it by chance. The values are multiples of 8
        // and so lose nothing when cut to 5 bits.
        for (int i = 0; i < 24; ++i) {
            const bool back = i % 5 == 0;
            pixels[i * 3] = back ? 0xF8 : uint8_t(i * 8);
            pixels[i * 3 + 1] = back ? 0x08 : uint8_t(0xF8 - i * 8);
            pixels[i * 3 + 2] = back ? 0x80 : 0x40;
        }
        // The members are in blue, green, red order, the same as the bytes of a pixel above.
        data.GetBackColor().m_color = RGBTRIPLE{0xF8, 0x08, 0x80};
        data.GetSaveOption().m_transparent = 1;
        const std::string path = dir.File("true.ico");
        CSerializerImageIcon icon;
        ASSERT_TRUE(icon.Write(path, data)) << icon.GetErrorText();
        const tools::RawImage rgba = tools::PillowPixels(dir, path, "RGBA");
        const Bytes rgb = tools::DocumentRgb(data);
        // At 15 and 16 bits a reader has to widen the short channels to 8 bits. Repeating the high
        // bits turns 0xF0 into 0xF7, which is 7 more than the original.
        const int tolerance = depth == 24 ? 0 : 7;
        for (int i = 0; i < 24; ++i) {
            const bool back = i % 5 == 0;
            EXPECT_EQ(rgba.bytes[size_t(i) * 4 + 3], back ? 0 : 255) << i;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(rgba.bytes[size_t(i) * 4 + size_t(k)], back ? 0 : rgb[size_t(i) * 3 + size_t(k)], tolerance)
                    << i;
        }
        CRuvo2Data back;
        ASSERT_EQ(ReadIcon(path, back), "");
        // Both 15 and 16 are stored as 16-bit images, yet the reader must still tell them apart.
        EXPECT_EQ(back.GetBitDepth(), depth);
    }
}

// Takes the bytes by value, so each case below damages its own copy and the good file stays
// intact. The four bytes from at on must lie inside the data.
Bytes Patch32(Bytes bytes, size_t at, uint32_t value) {
    bitmap_le::Write32(bytes.data() + at, value);
    return bytes;
}

Bytes Patch16(Bytes bytes, size_t at, uint16_t value) {
    bitmap_le::Write16(bytes.data() + at, value);
    return bytes;
}

// Starts from one valid 16 x 16 icon and changes one thing in each case, so a refusal can be
// traced to that change.
TEST(IconFormat, RefusesDamagedFilesWithAMessage) {
    TempDir dir;
    MakeFixtures(dir);
    const std::string good = dir.File("good.ico");
    Icotool("-c -o " + tools::Quote(good) + " -b 4 " + tools::Quote(dir.File("a16.png")));
    const Bytes file = ReadAllBytes(good);
    // The first directory entry starts at byte 6, with the block's size at 14 and its offset at
    // 18. In the bitmap header at that offset, the width is at 4, the height at 8, the bit count
    // at 14, the compression at 16 and the number of used colours at 32.
    const size_t block = Read32(file.data() + 18);
    Bytes cut = file;
    cut.resize(file.size() - 1);
    Bytes pngHeaderOnly = file;
    // Keeps the header and the directory; the PNG appended next then begins exactly at the offset
    // that the entry already names.
    pngHeaderOnly.resize(block);
    const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                           0,    0,   0,   4,   0,    0,    0,    4,    8, 6, 0, 0,  0,   0,   0,   0};
    pngHeaderOnly.insert(pngHeaderOnly.end(), std::begin(png), std::end(png));
    // The size in the directory is corrected to the PNG's length, so the entry itself is
    // consistent and the refusal has to come from the PNG, which describes a 4 x 4 picture but
    // holds no pixel data.
    pngHeaderOnly = Patch32(pngHeaderOnly, 14, sizeof png);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // An icon's header height counts the colour rows and the mask rows together, 32 for 16 pixels.
    // Hence 31 cannot be halved, and 34 asks for 17 rows, which pushes the mask beyond the block.
    // Type 2 marks a cursor. For 400 images the directory alone would take 6 + 6400 bytes. The
    // damage cases look for a part of the message, the first two for a full sentence.
    const Case cases[] = {
        {"cursor", Patch16(file, 2, 2), "アイコンファイルではありません。"},
        {"no images", Patch16(file, 4, 0), "アイコンファイルではありません。"},
        {"directory past the end", Patch16(file, 4, 400), "壊れている"},
        {"block past the end", cut, "壊れている"},
        {"offset past the end", Patch32(file, 18, 0xFFFFFFF0), "壊れている"},
        {"odd height", Patch32(file, block + 8, 31), "壊れている"},
        {"7 bits", Patch16(file, block + 14, 7), "壊れている"},
        {"used colours above 2^4", Patch32(file, block + 32, 17), "壊れている"},
        {"run-length", Patch32(file, block + 16, BI_RLE4), "壊れている"},
        {"mask outside the block", Patch32(file, block + 8, 34), "壊れている"},
        {"negative height", Patch32(file, block + 8, uint32_t(-32)), "壊れている"},
        {"huge width", Patch32(file, block + 4, 0x7FFFFFFF), "壊れている"},
        {"truncated PNG", pngHeaderOnly, "壊れている"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.ico");
        WriteAllBytes(path, c.bytes);
        CRuvo2Data data;
        const std::string error = ReadIcon(path, data);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        CSerializerImageIcon icon;
        CRuvo2Data all;
        // Reading the whole file has to refuse the same damage as reading the largest image.
        EXPECT_FALSE(icon.ReadAll(path, all, nullptr));
    }
}

// Builds an icon file directly, one image per supported depth, and checks the directory against
// the blocks.
TEST(IconFormat, IconFileWritesEntriesInOrderAndRefusesNone) {
    TempDir dir;
    CIconFile file;
    // An icon without images is refused, with a message, before any is added.
    EXPECT_FALSE(file.Write(dir.File("none.ico")));
    EXPECT_EQ(file.GetErrorText(), "保存するアイコン画像が1つもありません。");
    for (const int bits : {1, 4, 8, 15, 16, 24, 32}) {
        auto image = std::make_unique<CIconFile::CIconImage>();
        // The width is the depth plus one, which gives each image a different width and so reveals
        // a changed order. Palette depths get two colours, the others none.
        ASSERT_TRUE(image->Create(bits + 1, 3, bits, bits <= 8 ? 2 : 0));
        EXPECT_FALSE(image->HasMask());
        file.AddImage(std::move(image));
    }
    EXPECT_FALSE(CIconFile::CIconImage().Create(4, 4, 2, 0));
    const std::string path = dir.File("many.ico");
    ASSERT_TRUE(file.Write(path)) << file.GetErrorText();
    // icotool lists no 16-bit image (it takes them for palette images), so
    // the entries are checked here.
    const Bytes bytes = ReadAllBytes(path);
    // The 15-bit image is recorded with 16 bits, the second column where the list differs from
    // what was asked for is nowhere else.
    const int stored[] = {1, 4, 8, 16, 16, 24, 32}, widths[] = {2, 5, 9, 16, 17, 25, 33};
    // Blocks start after the 6-byte header and seven 16-byte entries, at 118. Each entry's offset
    // must equal the sum of the sizes before it, so the blocks lie in the order added and without
    // gaps, and the final sum is the file's length.
    uint32_t offset = 6 + 7 * 16;
    for (int i = 0; i < 7; ++i) {
        const uint8_t* entry = bytes.data() + 6 + i * 16;
        const int bits = stored[i];
        EXPECT_EQ(entry[0], widths[i]);
        EXPECT_EQ(entry[1], 3);
        EXPECT_EQ(Read16(entry + 4), 1);
        EXPECT_EQ(Read16(entry + 6), bits);
        EXPECT_EQ(Read32(entry + 12), offset);
        offset += Read32(entry + 8);
    }
    EXPECT_EQ(offset, bytes.size());
    CIconFile back;
    ASSERT_TRUE(back.Read(path));
    ASSERT_EQ(back.GetImageCount(), 7);
    // Compares whole blocks, header, pixels and mask alike, so reading must not alter a byte.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(back.GetImage(i).GetBlock(), file.GetImage(i).GetBlock());
}

}  // namespace
