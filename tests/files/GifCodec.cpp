// The GIF codec: LZW coding, reading and writing image sets, checked against
// hand-built files and against Pillow and gifsicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GifTools.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/CGifLZW.h"
#include "platform/CFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A linear congruential generator with a fixed start, so a failing run can be repeated exactly.
// Unsigned arithmetic wraps at 32 bits, and the upper half is returned because the low bits of
// such a generator repeat quickly. Starting from 7, the first result is 52332, which MakePixels
// cuts to the byte 108.
uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

// Pixel patterns of the round-trip table.
Bytes MakePixels(const std::string& kind, size_t count) {
    Bytes pixels(count);
    uint32_t seed = 7;
    for (size_t i = 0; i < count; ++i) {
        // The patterns differ in how well they compress. In runs, 40 equal pixels follow each
        // other with values from 3 to 9, so pixel 280 is back at 3. In ramp the value wraps after
        // 255. An unknown kind gives noise.
        if (kind == "zeros")
            pixels[i] = 0;
        else if (kind == "two")
            pixels[i] = uint8_t((i / 3 + i / 17) & 1);
        else if (kind == "ramp")
            pixels[i] = uint8_t(i);
        else if (kind == "runs")
            pixels[i] = uint8_t((i / 40) % 7 + 3);
        else
            pixels[i] = uint8_t(NextRandom(seed));  // noise: fills the table again and again
    }
    return pixels;
}

struct RoundTripCase {
    const char* kind;
    size_t count;
};

class LzwRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Encodes a pattern and decodes it with the code size the encoder has chosen. That size is not
// part of the code bytes, so it has to be passed on separately.
TEST_P(LzwRoundTrip, DecodesToTheSamePixels) {
    const Bytes pixels = MakePixels(GetParam().kind, GetParam().count);
    CGifLZW encoder;
    Bytes codes;
    int size = 0;
    ASSERT_TRUE(EncodeLzw(encoder, codes, pixels.data(), pixels.size(), size));
    // The 16 extra bytes lie beyond the length given to the decoder and must still hold 0xEE
    // afterwards.
    Bytes decoded(pixels.size() + 16, 0xEE);
    size_t count = 0;
    ASSERT_TRUE(DecodeLzw(decoded.data(), pixels.size(), codes.data(), codes.size(), size, &count));
    EXPECT_EQ(count, pixels.size());
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), decoded.begin()));
    EXPECT_TRUE(std::all_of(decoded.begin() + std::ptrdiff_t(pixels.size()), decoded.end(),
                            [](uint8_t b) { return b == 0xEE; }));
}

// Long runs of one value make the encoder use a table entry straight after creating it, before the
// decoder has completed its own copy. Noise forces the table to be cleared, and the counts 1 and 2
// cover streams that hardly use the table.
INSTANTIATE_TEST_SUITE_P(Patterns, LzwRoundTrip,
                         ::testing::Values(RoundTripCase{"zeros", 1}, RoundTripCase{"zeros", 100000},
                                           RoundTripCase{"two", 5000}, RoundTripCase{"ramp", 70000},
                                           RoundTripCase{"runs", 33333}, RoundTripCase{"noise", 200000},
                                           RoundTripCase{"noise", 2}));

TEST(GifLzw, MinimumCodeSizeFollowsThePixels) {
    struct Case {
        Bytes pixels;
        // A given size of 0 asks the encoder to derive it from the largest pixel: 4 needs 3 bits
        // and 16 needs 5. The result is at least 2, even for pixels that are all 0, and a given
        // size that is large enough stays, as the 6 does.
        int given;
        int expected;
    } cases[] = {
        {{0, 1, 1, 0}, 0, 2}, {{0, 0}, 0, 2},   {{3, 2}, 0, 2}, {{4}, 0, 3},   {{16, 0}, 0, 5},
        {{254}, 0, 8},        {{255, 0}, 0, 8}, {{1, 0}, 6, 6}, {{200}, 3, 8},  // too small a size is raised
    };
    for (const Case& c : cases) {
        CGifLZW encoder;
        Bytes codes;
        int size = c.given;
        EncodeLzw(encoder, codes, c.pixels.data(), c.pixels.size(), size);
        EXPECT_EQ(size, c.expected);
    }
}

TEST(GifLzw, BitsForColorCount) {
    // The result is the smallest number of bits whose power of two reaches the count, and at least
    // 1: 16 colours need 4 bits, 17 need 5. Above 256 there is no valid size and the result is 0.
    const int expected[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {16, 4}, {17, 5}, {256, 8}, {257, 0}};
    for (const auto& e : expected) EXPECT_EQ(BitsForColorCount(e[0]), e[1]) << e[0];
}

TEST(GifLzw, ClearAtFullTableIsWrittenAtTwelveBits) {
    // 2-bit pixels of noise fill the table fast; read the codes back by hand.
    const Bytes pixels = MakePixels("noise", 40000);
    Bytes small(pixels.size());
    // Masking to two bits keeps the minimum code size at 2. The clear code is then 4, the end code
    // 5 and the first free entry 6.
    std::transform(pixels.begin(), pixels.end(), small.begin(), [](uint8_t p) { return uint8_t(p & 3); });
    CGifLZW encoder;
    Bytes codes;
    int size = 2;
    EncodeLzw(encoder, codes, small.data(), small.size(), size);
    ASSERT_EQ(size, 2);
    // Walk the stream with the decoder's widths and find the first clear
    // after the leading one: the encoder has then written a code for each of
    // the entries 6 to 4095.
    CGifVLC bits(codes.data(), codes.size());
    uint32_t code = 0;
    ASSERT_TRUE(bits.Read(3, code));
    EXPECT_EQ(code, 4u);
    // Codes start one bit wider than the pixels, so at 3 bits.
    int width = 3, next = 6, read = 0;
    bool first = true;
    for (;;) {
        ASSERT_TRUE(bits.Read(width, code));
        if (code == 4) break;
        ++read;
        // The first code after a clear creates no entry, as there is no preceding string to
        // extend. The second makes next 7 and the third makes it 8, which no longer fits in 3
        // bits, so the fourth code is read at 4. The width stops growing at 12.
        if (!first && next < 4096) {
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        first = false;
    }
    // The clear itself was read at this width. Had the encoder gone back to 3 bits one code too
    // early, the loop would have lost its place in the stream.
    EXPECT_EQ(width, 12);
    // One code for each of the entries 6 to 4095 makes 4090.
    EXPECT_EQ(read, 4096 - 6);
    // Coding goes on at 3 bits: the next code is a single pixel.
    ASSERT_TRUE(bits.Read(3, code));
    EXPECT_LT(code, 4u);
}

// Feeds random bytes to the decoder with output lengths from 0 to 499 and code sizes from 1 to 8.
// Damage in the codes is not an error here: the call still returns true, and the decoded count
// tells how far it came.
TEST(GifLzw, DamagedStreamsNeverWritePastTheOutput) {
    uint32_t seed = 99;
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes input(NextRandom(seed) % 300);
        for (uint8_t& b : input) b = uint8_t(NextRandom(seed));
        const size_t length = NextRandom(seed) % 500;
        const int size = int(NextRandom(seed) % 8) + 1;
        // The decoder is told length, without the 8 guard bytes that are checked at the end of the
        // trial.
        Bytes output(length + 8, 0xA5);
        size_t decoded = 0;
        ASSERT_TRUE(DecodeLzw(output.data(), length, input.data(), input.size(), size, &decoded));
        EXPECT_LE(decoded, length);
        for (size_t i = length; i < output.size(); ++i) ASSERT_EQ(output[i], 0xA5);
    }
}

TEST(GifLzw, CodeBeyondTheTableStopsDecoding) {
    // Clear (4), literal 1, then code 7 while the next free code is 6.
    CGifVLC bits;
    bits.Write(4, 3);
    bits.Write(1, 3);
    // Code 6 would still be legal here, as the entry about to be created, but 7 refers to nothing.
    bits.Write(7, 3);
    bits.Write(2, 3);
    // Four codes of 3 bits make 12 bits, so the second byte is incomplete until it is flushed.
    bits.Flush();
    Bytes out(4, 9);
    size_t decoded = 0;
    DecodeLzw(out.data(), out.size(), bits.Output().data(), bits.Output().size(), 2, &decoded);
    EXPECT_EQ(decoded, 1u);
    // The valid literal 2 after the bad code is not decoded either; the rest of the output keeps
    // its 9.
    EXPECT_EQ(out, (Bytes{1, 9, 9, 9}));
}

// --- whole files ---

std::vector<RGBQUAD> GrayTable(int count) {
    std::vector<RGBQUAD> table(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Spreads the values from 0 to 255, so 16 entries are 17 apart. The lower bound of 1
        // avoids a division by zero for a table of one colour.
        const uint8_t v = uint8_t(i * 255 / std::max(1, count - 1));
        // The members are in the order blue, green, red. Green falls while blue rises, and red
        // wraps at 256, as for entry 40, where 280 becomes 24. Exchanged channels therefore show
        // up in the comparisons with other programs.
        table[size_t(i)] = RGBQUAD{v, uint8_t(255 - v), uint8_t(i * 7), 0};
    }
    return table;
}

// Adds an image to the set and returns the set's own object, so that a test can change further
// fields.
CGifImageInfo& AddImage(CGifInfo& set, CRect rect, const Bytes& pixels) {
    CGifImageInfo& image = set.AddImage();
    image.m_rect = rect;
    // Pixels of the wrong number are left out without an error, which is how a test makes an image
    // that has a rectangle but no pixels.
    if (pixels.size() == image.GetPixelCount()) image.SetPixels(pixels.data());
    return image;
}

Bytes PixelsOf(const CGifImageInfo& image) {
    if (!image.HasPixels()) return {};
    return Bytes(image.GetPixels(), image.GetPixels() + image.GetPixelCount());
}

// Looks for the bytes anywhere in the file, not at a particular block, so a needle should be long
// enough not to occur by chance in the pixel data.
bool Contains(const Bytes& data, const Bytes& needle) {
    return std::search(data.begin(), data.end(), needle.begin(), needle.end()) != data.end();
}

// Byte builder for hand-made files.
struct GifBytes {
    // The functions below append to this and return the builder itself, so a file can be written
    // as one chain. They do not check the order or the values, which lets tests build damaged
    // files.
    Bytes b;
    GifBytes& Add(std::initializer_list<uint8_t> bytes) {
        b.insert(b.end(), bytes);
        return *this;
    }
    // GIF stores numbers with the low byte first: 8001 becomes 0x41, 0x1F.
    GifBytes& Word(int v) { return Add({uint8_t(v), uint8_t(v >> 8)}); }
    GifBytes& Text(const char* t) {
        b.insert(b.end(), t, t + std::strlen(t));
        return *this;
    }
    // Header and a 2-colour global table on a screen of the size.
    GifBytes& Header(int w, int h) { return Text("GIF89a").Word(w).Word(h).Add({0x80, 0, 0, 0, 0, 0, 255, 255, 255}); }
    // Bit 0 of packed marks transparency and the bits from 2 up hold the disposal, so 0x09 means
    // disposal 2 with a transparent index.
    GifBytes& Control(int packed, int delay, int index) {
        return Add({0x21, 0xF9, 4, uint8_t(packed)}).Word(delay).Add({uint8_t(index), 0});
    }
    // Writes an image without a colour table of its own and without interlacing. The pixels pass
    // through the real encoder, so tests that depend on exact codes write their bytes by hand
    // instead.
    GifBytes& Image(int x, int y, int w, int h, const Bytes& pixels) {
        Add({0x2C}).Word(x).Word(y).Word(w).Word(h).Add({0});
        CGifLZW encoder;
        Bytes codes;
        int size = 2;
        EncodeLzw(encoder, codes, pixels.data(), pixels.size(), size);
        Add({uint8_t(size)});
        // Code data is stored in sub-blocks of at most 255 bytes, each preceded by its length, and
        // a length of 0 ends them: 600 bytes would become 255, 255, 90 and 0.
        for (size_t i = 0; i < codes.size(); i += 255) {
            const size_t n = std::min<size_t>(255, codes.size() - i);
            b.push_back(uint8_t(n));
            b.insert(b.end(), codes.begin() + std::ptrdiff_t(i), codes.begin() + std::ptrdiff_t(i + n));
        }
        return Add({0});
    }
};

// Reads from memory through the same reader that handles files. With interactive set, skipped
// blocks are reported in message boxes, so tests that set it keep a RecordingHost alive during the
// call.
bool ReadBytes(const Bytes& bytes, CGifInfo& set, CGifFile& gif, bool interactive = false) {
    CMemFile file(bytes);
    return gif.Read(set, file, interactive);
}

TEST(GifFile, WritesAndReadsASet) {
    TempDir dir;
    CGifInfo set;
    set.SetGlobalPalette(GrayTable(16), 0);
    set.m_backgroundIndex = 3;
    set.m_comment = "コメント comment";
    Bytes pixels(12 * 7);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 16);
    AddImage(set, CRect(0, 0, 12, 7), pixels);
    CGifFile gif;
    ASSERT_TRUE(gif.Write(set, dir.File("a.gif"), 1)) << gif.GetErrorText();

    const Bytes bytes = ReadAllBytes(dir.File("a.gif"));
    EXPECT_FALSE(Contains(bytes, {0x21, 0xF9})) << "a single opaque image has no graphic control";
    EXPECT_FALSE(Contains(bytes, {'N', 'E', 'T', 'S'}));
    CGifInfo back;
    ASSERT_TRUE(gif.Read(back, dir.File("a.gif"), false)) << gif.GetErrorText();
    EXPECT_EQ(back.m_version, CGifInfo::kVersion89a);
    // The set was given no screen size; the writer derives it from the image rectangle.
    EXPECT_EQ(back.m_screenWidth, 12);
    EXPECT_EQ(back.m_screenHeight, 7);
    EXPECT_EQ(back.m_globalTable, GrayTable(16));
    EXPECT_EQ(back.m_backgroundIndex, 3);
    EXPECT_EQ(back.m_comment, "コメント comment");
    ASSERT_EQ(back.GetImageCount(), 1);
    EXPECT_EQ(PixelsOf(back.GetImage(0)), pixels);
}

TEST(GifFile, LoopBlockFollowsTheLoopCount) {
    struct Case {
        uint16_t loop;
        bool block;
        // The file stores the repeats after the first showing, so 3 is written as 2. A loop count
        // of 0 means endless and is stored as it is, while 1 needs no block at all.
        int stored;
    } cases[] = {{0, true, 0}, {3, true, 2}, {1, false, 0}, {2, true, 1}};
    for (const Case& c : cases) {
        CGifInfo set;
        set.SetGlobalPalette(GrayTable(2), 0);
        set.m_loopCount = c.loop;
        AddImage(set, CRect(0, 0, 2, 2), {0, 1, 1, 0});
        AddImage(set, CRect(0, 0, 2, 2), {1, 1, 1, 0});
        CGifFile gif;
        Bytes bytes;
        ASSERT_TRUE(gif.Encode(set, 1, bytes));
        // After the name come the sub-block length 3, the identifier 1, the count with its low
        // byte first and the end mark.
        Bytes block = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, uint8_t(c.stored), 0, 0};
        EXPECT_EQ(Contains(bytes, block), c.block) << c.loop;
        EXPECT_EQ(Contains(bytes, {'N', 'E', 'T', 'S'}), c.block) << c.loop;
    }
    GifBytes file;
    file.Header(1, 1).Add({0x21, 0xFF, 11}).Text("NETSCAPE2.0").Add({3, 1, 3, 0, 0}).Image(0, 0, 1, 1, {1}).Add({0x3B});
    CGifInfo set;
    CGifFile gif;
    ASSERT_TRUE(ReadBytes(file.b, set, gif));
    EXPECT_EQ(set.m_loopCount, 3);
}

TEST(GifFile, TransparentSingleImageGetsAGraphicControl) {
    CGifInfo set;
    set.SetGlobalPalette(GrayTable(4), 0);
    CGifImageInfo& image = AddImage(set, CRect(0, 0, 2, 1), {2, 3});
    image.m_transparent = 1;
    image.m_transparentIndex = 2;
    image.m_disposal = 2;
    CGifFile gif;
    Bytes bytes;
    ASSERT_TRUE(gif.Encode(set, 1, bytes));
    // The 0x09 combines disposal 2, shifted left by two bits, with the transparency bit. The delay
    // is 0 and the transparent index 2. Unlike a single opaque image, this one cannot do without
    // the block.
    EXPECT_TRUE(Contains(bytes, {0x21, 0xF9, 4, 0x09, 0, 0, 2, 0}));
}

TEST(GifFile, MagnificationEnlargesPositionsSizesAndPixels) {
    CGifInfo set;
    set.SetGlobalPalette(GrayTable(4), 0);
    AddImage(set, CRect(0, 0, 3, 2), {0, 1, 2, 3, 2, 1});
    AddImage(set, CRect(1, 1, 2, 2), {3});
    CGifFile gif;
    Bytes bytes;
    // The factor 2 applies to the screen, the rectangles and the pixels together. The second image
    // moves from (1, 1) to (2, 2), and its single pixel becomes a block of four.
    ASSERT_TRUE(gif.Encode(set, 2, bytes));
    CGifInfo back;
    ASSERT_TRUE(ReadBytes(bytes, back, gif));
    EXPECT_EQ(back.m_screenWidth, 6);
    EXPECT_EQ(back.m_screenHeight, 4);
    EXPECT_EQ(PixelsOf(back.GetImage(0)),
              (Bytes{0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(back.GetImage(1).m_rect, CRect(2, 2, 4, 4));
    EXPECT_EQ(PixelsOf(back.GetImage(1)), Bytes(4, 3));
}

TEST(GifFile, InterlacedImagesKeepTheirRowOrder) {
    TempDir dir;
    CGifInfo set;
    set.SetGlobalPalette(GrayTable(256), 0);
    // GIF stores interlaced rows in four passes, here 0, 8, 16, then 4 and 12, then 2, 6, 10, 14,
    // 18, then the odd rows. A height of 19 is no multiple of 8, so the passes end unevenly.
    const int w = 5, h = 19;
    Bytes pixels(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y * w + x)] = uint8_t(y * 10 + x);
    // Pixels in memory run from top to bottom regardless of this flag; only the file holds the
    // rows in pass order. Values of y * 10 + x differ for all pixels, so a misplaced row cannot go
    // unnoticed.
    AddImage(set, CRect(0, 0, w, h), pixels).m_interlace = 1;
    CGifFile gif;
    ASSERT_TRUE(gif.Write(set, dir.File("i.gif"), 1));
    CGifInfo back;
    ASSERT_TRUE(gif.Read(back, dir.File("i.gif"), false));
    EXPECT_EQ(back.GetImage(0).m_interlace, 1);
    EXPECT_EQ(PixelsOf(back.GetImage(0)), pixels);

    // The same rows as Pillow reads them, and gifsicle's interlacing of a
    // plain file reads back to the same pixels.
    ASSERT_TRUE(giftools::PillowPresent());
    const auto frames = giftools::PillowFrames(dir.File("i.gif"));
    ASSERT_EQ(frames.size(), 1u);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const RGBQUAD& c = set.m_globalTable[pixels[i]];
        // Pillow's frame has three bytes per pixel with red first, while RGBQUAD begins with blue.
        ASSERT_EQ(frames[0].rgb[i * 3], c.rgbRed) << i;
        ASSERT_EQ(frames[0].rgb[i * 3 + 2], c.rgbBlue) << i;
    }
    set.GetImage(0).m_interlace = 0;
    ASSERT_TRUE(gif.Write(set, dir.File("p.gif"), 1));
    ASSERT_TRUE(giftools::ToolPresent(giftools::kGifsicle));
    int status = 0;
    giftools::Run(std::string(giftools::kGifsicle) + " --interlace " + dir.File("p.gif") + " -o " + dir.File("g.gif"),
                  &status);
    ASSERT_EQ(status, 0);
    CGifInfo fromGifsicle;
    ASSERT_TRUE(gif.Read(fromGifsicle, dir.File("g.gif"), false)) << gif.GetErrorText();
    EXPECT_EQ(fromGifsicle.GetImage(0).m_interlace, 1);
    // gifsicle may renumber the colours: compare what the pixels show.
    const Bytes theirs = PixelsOf(fromGifsicle.GetImage(0));
    ASSERT_EQ(theirs.size(), pixels.size());
    // The sizes were compared first, so both indices are valid. The lookup with at() throws if a
    // pixel lies outside the colour table that was read.
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(fromGifsicle.m_globalTable.at(theirs[i]), set.m_globalTable[pixels[i]]) << i;
}

// Noise of 256 colours fills the code table many times: Pillow must read our
// coding, and we must read Pillow's.
TEST(GifFile, AgreesWithPillowOnNoise) {
    ASSERT_TRUE(giftools::PillowPresent());
    TempDir dir;
    const int w = 211, h = 157;
    // With 8-bit pixels the free entries are 258 to 4095, so 3838 codes fill the table. A code for
    // noise seldom covers more than one or two pixels, so these 33127 pixels fill it several
    // times.
    const Bytes pixels = MakePixels("noise", size_t(w * h));
    CGifInfo set;
    set.SetGlobalPalette(GrayTable(256), 0);
    AddImage(set, CRect(0, 0, w, h), pixels);
    CGifFile gif;
    ASSERT_TRUE(gif.Write(set, dir.File("ours.gif"), 1));
    const auto frames = giftools::PillowFrames(dir.File("ours.gif"));
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].rgb.size(), pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const RGBQUAD& c = set.m_globalTable[pixels[i]];
        ASSERT_EQ(frames[0].rgb[i * 3 + 1], c.rgbGreen) << i;
        ASSERT_EQ(frames[0].rgb[i * 3 + 2], c.rgbBlue) << i;
    }

    Bytes palette;
    // Flattens the table to red, green, blue, the reverse of the order in memory.
    for (const RGBQUAD& c : set.m_globalTable) palette.insert(palette.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
    for (bool interlace : {false, true}) {
        ASSERT_TRUE(giftools::PillowWriteGif(dir.File("pillow.gif"), w, h, pixels, palette, interlace));
        CGifInfo back;
        ASSERT_TRUE(gif.Read(back, dir.File("pillow.gif"), false)) << gif.GetErrorText();
        ASSERT_EQ(back.GetImageCount(), 1);
        // Here the indices themselves must agree, not just the colours, and interlacing must make
        // no difference to them.
        EXPECT_EQ(PixelsOf(back.GetImage(0)), pixels) << interlace;
    }
}

TEST(GifFile, ReadsAFileWithoutTrailer) {
    GifBytes file;
    // The data ends right after the complete image, where the trailer byte 0x3B would follow. This
    // counts as a regular end, unlike data that breaks off inside an image.
    file.Header(2, 1).Image(0, 0, 2, 1, {1, 0});
    CGifInfo set;
    CGifFile gif;
    ASSERT_TRUE(ReadBytes(file.b, set, gif)) << gif.GetErrorText();
    EXPECT_EQ(PixelsOf(set.GetImage(0)), (Bytes{1, 0}));
}

// A graphic control applies to the next image only: one without an image
// after it adds no frame.
TEST(GifFile, GraphicControlWithoutImageAddsNoFrame) {
    GifBytes file;
    file.Header(2, 1)
        .Control(0x04, 10, 0)  // replaced by the next one
        .Control(0x09, 20, 1)
        .Image(0, 0, 2, 1, {1, 0})
        .Control(0x08, 30, 0)  // belongs to the text block
        .Add({0x21, 0x01, 12, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 2, 'a', 'b', 0})
        .Image(0, 0, 2, 1, {0, 0})
        .Control(0x04, 40, 0);  // nothing follows
    file.Add({0x3B});
    CGifInfo set;
    CGifFile gif;
    // Records the message box that the interactive reading opens for the text block.
    RecordingHost host;
    ASSERT_TRUE(ReadBytes(file.b, set, gif, true)) << gif.GetErrorText();
    // Four controls and one text block still make two images.
    ASSERT_EQ(set.GetImageCount(), 2);
    EXPECT_EQ(set.GetImage(0).m_delay, 20);
    EXPECT_EQ(set.GetImage(0).m_transparent, 1);
    EXPECT_EQ(set.GetImage(0).m_transparentIndex, 1);
    EXPECT_EQ(set.GetImage(0).m_disposal, 2);
    // The control with delay 30 was used up by the text block, so the second image has the default
    // values again.
    EXPECT_EQ(set.GetImage(1).m_delay, 0);
    EXPECT_EQ(set.GetImage(1).m_disposal, 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "テキスト・ピクチャデータは現在サポートしておりません。\n読み飛ばします。");
}

TEST(GifFile, OtherApplicationBlocksAreSkipped) {
    GifBytes file;
    file.Header(1, 1).Add({0x21, 0xFF, 11}).Text("XMP DataXMP").Add({2, 'x', 'y', 0});
    // The name is known, but the sub-block has identifier 2 instead of 1, so it sets no loop count
    // and is reported like the foreign block.
    file.Add({0x21, 0xFF, 11}).Text("NETSCAPE2.0").Add({5, 2, 0, 0, 0, 0, 0});  // buffering sub-block
    file.Image(0, 0, 1, 1, {1}).Add({0x3B});
    for (bool interactive : {false, true}) {
        RecordingHost host;
        CGifInfo set;
        CGifFile gif;
        ASSERT_TRUE(ReadBytes(file.b, set, gif, interactive)) << gif.GetErrorText();
        EXPECT_EQ(set.GetImageCount(), 1);
        EXPECT_EQ(set.m_loopCount, 0);
        // One box for each of the two skipped blocks, and none when the reading is not
        // interactive.
        EXPECT_EQ(host.boxes.size(), interactive ? 2u : 0u);
    }
}

TEST(GifFile, DamagedFilesFailWithTheirMessage) {
    const Bytes image = GifBytes().Header(2, 1).Image(0, 0, 2, 1, {1, 0}).b;
    // Damages a copy of a valid file in a single place, so the byte changed is the one cause of
    // the failure.
    auto withByte = [&](size_t at, uint8_t value) {
        Bytes b = image;
        b[at] = value;
        return b;
    };
    // The image begins at 19 with its separator, eight bytes of rectangle and one of flags, which
    // puts the code size at imageStart + 10. The values 0 and 9 written there lie just outside the
    // valid range of 1 to 8.
    const size_t imageStart = 13 + 6;  // header, screen, 2-colour table
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"not a gif", Bytes{'P', 'N', 'G', '8', '9', 'a', 0, 0}, "GIFファイルではありません。"},
        {"version", Bytes{'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0, 0, 0, 0}, "バージョン文字列が異常です : 90a"},
        {"truncated", Bytes(image.begin(), image.end() - 3), "壊れて"},
        {"code size 0", withByte(imageStart + 10, 0), "画像のデコードに失敗しました。\n最小ビット数が異常です：0"},
        {"code size 9", withByte(imageStart + 10, 9), "画像のデコードに失敗しました。\n最小ビット数が異常です：9"},
        {"control size", GifBytes().Header(1, 1).Add({0x21, 0xF9, 5, 0, 0, 0, 0, 0, 0}).b,
         "グラフィックコントローラデータが異常です。"},
        {"unknown label", GifBytes().Header(1, 1).Add({0x21, 0x77, 0}).b, "壊れて"},
        {"unknown block", GifBytes().Header(1, 1).Add({0x55}).b, "壊れて"},
        {"too wide", GifBytes().Header(1, 1).Image(0, 0, 8001, 1, Bytes(8001, 0)).b,
         "キャンバスサイズが上限を超えています。"},
        {"empty image", GifBytes().Header(1, 1).Image(0, 0, 0, 3, {}).b, "キャンバスサイズが異常です。"},
        {"screen too tall", GifBytes().Header(1, 9000).b, "キャンバスサイズが上限を超えています。"},
        {"no image", GifBytes().Header(1, 1).Add({0x3B}).b, "画像情報が存在しません。"},
    };
    for (const Case& c : cases) {
        CGifInfo set;
        CGifFile gif;
        EXPECT_FALSE(ReadBytes(c.bytes, set, gif)) << c.name;
        // Searches for a part of the text, since some messages say more than the table lists.
        EXPECT_NE(gif.GetErrorText().find(c.message), std::string::npos) << c.name << ": " << gif.GetErrorText();
        // A failed read must not leave behind images that were decoded before the damage was
        // found.
        EXPECT_EQ(set.GetImageCount(), 0) << c.name;
    }
}

// Frames of a few bytes each may claim any size: all the images of a file
// share one pixel budget, checked before each is allocated.
TEST(GifFile, ManyLargeImagesAreRefusedBeforeAllocating) {
    GifBytes file;
    file.Header(1, 1);
    // Fourteen bytes per image claim a million pixels. The one code byte 0x04 begins with the
    // clear code for size 2, so next to nothing is decoded.
    for (int i = 0; i < 11; ++i) file.Add({0x2C}).Word(0).Word(0).Word(1000).Word(1000).Add({0, 2, 1, 0x04, 0});
    CGifInfo set;
    CGifFile gif;
    // Eleven images need 11 million pixels. Ten need exactly the budget and are accepted below, so
    // the limit itself is still allowed.
    gif.SetPixelBudget(10000000);
    EXPECT_FALSE(ReadBytes(file.b, set, gif));
    EXPECT_EQ(gif.GetErrorText(), "キャンバスサイズが上限を超えています。");
    file.b.resize(file.b.size() - 14);  // ten images
    ASSERT_TRUE(ReadBytes(file.b, set, gif)) << gif.GetErrorText();
    EXPECT_EQ(set.GetImageCount(), 10);
    // The pixels no code reached are 0.
    const CGifImageInfo& last = set.GetImage(9);
    EXPECT_TRUE(
        std::all_of(last.GetPixels(), last.GetPixels() + last.GetPixelCount(), [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(CGifFile::kMaxTotalPixels, uint64_t(1) << 30);
}

TEST(GifFile, WriterRefusesBadSets) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*build)(CGifInfo&);
        int magnification;
        std::string message;
    } cases[] = {
        {"no images", [](CGifInfo&) {}, 1, "画像情報が存在しません。"},
        {"no colours", [](CGifInfo& s) { AddImage(s, CRect(0, 0, 1, 1), {0}); }, 1,
         "1ピクセル辺りのビット数計算に失敗しました。\nパレットの色数が異常です : 0\n書き出しを中止します。"},
        {"global too big",
         [](CGifInfo& s) {
             // A GIF colour table holds at most 256 entries, so 300 cannot be written.
             s.SetGlobalPalette(GrayTable(300), 0);
             s.m_colorResolution = 8;
             AddImage(s, CRect(0, 0, 1, 1), {0});
         },
         1, "グローバルパレットの色数が異常です：300色\n書き出しを中止します。"},
        {"magnified screen",
         [](CGifInfo& s) {
             s.SetGlobalPalette(GrayTable(2), 0);
             // A width of 9000 would fit, but eight times that is 72000, more than the 16-bit
             // field of the file can hold. The check has to use the magnified size.
             AddImage(s, CRect(0, 0, 9000, 1), Bytes(9000, 0));
         },
         8, "スクリーンサイズが異常です : 72000 x 8\n書き出しを中止します。"},
        {"pixels missing",
         [](CGifInfo& s) {
             s.SetGlobalPalette(GrayTable(2), 0);
             // The empty list does not match the nine pixels of the rectangle, so AddImage leaves
             // the image without pixels.
             AddImage(s, CRect(0, 0, 3, 3), {});
         },
         1, "画像データが存在しません。\n書き出しを中止します。"},
        {"negative position",
         [](CGifInfo& s) {
             s.SetGlobalPalette(GrayTable(2), 0);
             // From -1 to 1 the rectangle is two pixels wide, so the two values are accepted and
             // the position is what the writer objects to.
             AddImage(s, CRect(-1, 0, 1, 1), {0, 0});
         },
         1, "画像の描画範囲が異常です。\n書き出しを中止します。"},
    };
    for (const Case& c : cases) {
        CGifInfo set;
        c.build(set);
        CGifFile gif;
        Bytes bytes;
        EXPECT_FALSE(gif.Encode(set, c.magnification, bytes)) << c.name;
        EXPECT_EQ(gif.GetErrorText(), c.message) << c.name;
    }
}

TEST(GifFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("keep.gif");
    WriteAllBytes(path, {1, 2, 3});
    CGifInfo set;
    CGifFile gif;
    // The empty set is refused, and the refusal must come before the existing file is opened for
    // writing or replaced.
    EXPECT_FALSE(gif.Write(set, path, 1));
    EXPECT_EQ(ReadAllBytes(path), (Bytes{1, 2, 3}));
    EXPECT_FALSE(gif.Write(set, dir.File("missing/x.gif"), 1));
}

}  // namespace
