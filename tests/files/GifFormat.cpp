// GIF files as documents: pages from images and back, and the restoration
// of optimised animations, checked against gifsicle and Pillow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "GifTools.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/CGifFile.h"
#include "files/CGifInfo.h"
#include "files/CSerializerImageGif.h"

namespace {

using Bytes = std::vector<uint8_t>;

// RGBQUAD lists blue first, so blue is i * 15, green 255 - i * 9 and red i * 37, each cut to eight
// bits. Color(35) therefore has blue 525 - 512 = 13 and red 1295 - 1280 = 15. Because 15 is odd,
// blue differs for every index from 0 to 255, so a wrong index or a wrong table shows up as a
// wrong colour.
RGBQUAD Color(int i) { return RGBQUAD{uint8_t(i * 15), uint8_t(255 - i * 9), uint8_t(i * 37), 0}; }

// Entry i is Color(i + shift), so entry 3 of Table(16, 32) is Color(35). A shift of 16 or more,
// within the 256 distinct colours, gives a table that shares no colour with the unshifted 16
// entries.
std::vector<RGBQUAD> Table(int count, int shift = 0) {
    std::vector<RGBQUAD> table;
    for (int i = 0; i < count; ++i) table.push_back(Color(i + shift));
    return table;
}

// One image to be written by WriteSet. The tests fill it by position, in the order rect, delay,
// disposal, transparent, transparentIndex, localShift, seed, so reordering or inserting fields
// changes the meaning of every frame list below.
struct Frame {
    CRect rect;
    // In hundredths of a second, the unit GIF stores; Pillow reports the same delay in
    // milliseconds, ten times the number.
    int delay = 0;
    int disposal = 0;
    bool transparent = false;
    // Written to the image even when transparent is false; only the flag says whether it counts.
    int transparentIndex = 0;
    int localShift = -1;  // >= 0: a local table of Table(16, shift)
    // Selects the pixel pattern; FramePixels uses only this and the size of rect, so the expected
    // pixels can be rebuilt later without storing them.
    int seed = 0;
};

// Pixels run row by row with no padding, so (x, y) is at y * width + x. With seed 1 and 16
// colours, pixel 0 is 3 and pixel 7 is (35 + 3 + 1) % 16 = 7. The i / 7 term breaks up the plain
// repeat of the step of five, which helps to expose shifted rows.
Bytes FramePixels(const Frame& f, int colors = 16) {
    Bytes pixels(size_t(f.rect.Width() * f.rect.Height()));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 5 + size_t(f.seed) * 3 + i / 7) % size_t(colors));
    return pixels;
}

// Returns void because ASSERT_TRUE needs that. A failed write leaves only this helper: the failure
// is recorded, but the calling test goes on and then fails again when it reads the file.
void WriteSet(const std::string& path, CSize screen, const std::vector<Frame>& frames, int background = 0) {
    CGifInfo set;
    set.m_screenWidth = screen.cx;
    set.m_screenHeight = screen.cy;
    set.SetGlobalPalette(Table(16), 0);
    set.m_backgroundIndex = uint8_t(background);
    for (const Frame& f : frames) {
        CGifImageInfo& image = set.AddImage();
        // SetPixels is handed a bare pointer without a length, so the rectangle has to be in place
        // first and must be the one FramePixels sized its buffer by.
        image.m_rect = f.rect;
        image.m_delay = uint16_t(f.delay);
        image.m_disposal = uint8_t(f.disposal);
        image.m_transparent = f.transparent;
        image.m_transparentIndex = uint8_t(f.transparentIndex);
        if (f.localShift >= 0) image.SetLocalPalette(Table(16, f.localShift), 0);
        image.SetPixels(FramePixels(f).data());
    }
    CGifFile gif;
    ASSERT_TRUE(gif.Write(set, path, 1)) << gif.GetErrorText();
}

// Copies the bytes of the bottom layer, the only one these tests use. Callers index the result by
// y * width + x, which relies on 8-bit pixels in rows without padding.
Bytes LayerPixels(const CPage& page) {
    const CLayer& layer = *page.GetLayer(0);
    return Bytes(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
}

// Reading must not compose anything: each image becomes a page of its own size, with its offset,
// delay and disposal kept beside it. The three frames differ in all of these, so values taken from
// the wrong frame are noticed.
TEST(GifFormat, FramesOpenAsPagesWithTheirPositions) {
    TempDir dir;
    const std::vector<Frame> frames = {
        {CRect(0, 0, 20, 10), 10, 1, false, 0, -1, 1},
        {CRect(3, 2, 8, 6), 25, 2, true, 4, 32, 2},
        {CRect(10, 5, 16, 8), 40, 7, false, 0, -1, 3},
    };
    // Background 2 differs from the transparent index 4 of the second frame, so the check of the
    // back colour can tell which of the two was used.
    WriteSet(dir.File("a.gif"), CSize(20, 10), frames, 2);
    CRuvo2Data data;
    CSerializerImageGif format;
    ASSERT_TRUE(format.Read(dir.File("a.gif"), data, false)) << format.GetErrorText();
    ASSERT_EQ(data.GetPageCount(), 3);
    EXPECT_EQ(data.GetBitDepth(), 8);
    EXPECT_EQ(data.GetColorCount(), 16);
    EXPECT_EQ(data.GetDelayUnit(), 1);
    for (int i = 0; i < 3; ++i) {
        const CPage& page = *data.GetPage(i);
        const Frame& f = frames[size_t(i)];
        EXPECT_EQ(page.GetWidth(), f.rect.Width()) << i;
        EXPECT_EQ(page.GetHeight(), f.rect.Height()) << i;
        EXPECT_EQ(page.GetFrame().GetDestPoint(), f.rect.TopLeft()) << i;
        EXPECT_EQ(page.GetFrame().GetDelay(1), f.delay) << i;
        // Disposal values above 3 come in as 3; the last frame has 7 and so expects min(7, 3) = 3.
        EXPECT_EQ(page.GetFrame().GetAfterMode(), std::min(f.disposal, 3)) << i;
        EXPECT_EQ(page.GetFrame().GetTransparent(), f.transparent) << i;
        EXPECT_EQ(LayerPixels(page), FramePixels(f)) << i;
    }
    // The second image's local table is a palette of its own.
    ASSERT_TRUE(data.GetPerPagePalettes());
    // Frames 0 and 2 share the global table as palette 0; only frame 1 adds one, which makes two
    // palettes for three pages.
    ASSERT_EQ(data.GetPaletteCount(), 2);
    EXPECT_EQ(data.GetPagePaletteIndex(0), 0);
    EXPECT_EQ(data.GetPagePaletteIndex(1), 1);
    EXPECT_EQ(data.GetPagePaletteIndex(2), 0);
    EXPECT_EQ(data.GetCurrentPaletteIndex(), 0);
    // Palette bytes are in blue, green, red order. The local table starts at Color(32), so entry 3
    // is Color(35): blue 13 and red 15.
    const uint8_t* local = data.GetPalette(1)->GetColor(3);
    EXPECT_EQ(local[0], Color(35).rgbBlue);
    EXPECT_EQ(local[2], Color(35).rgbRed);
    // The frames' transparent index, not the screen's background, is the
    // document's transparent colour; the save option follows the first page.
    EXPECT_EQ(data.GetBackColor().m_index, 4);
    EXPECT_EQ(data.GetSaveOption().m_transparent, 0);
}

// With a single image the first page is itself transparent, so the save option is 1 here, while it
// is 0 in the test above, where only the second page is. Without a local table the document keeps
// one shared palette.
TEST(GifFormat, SingleTransparentImage) {
    TempDir dir;
    WriteSet(dir.File("t.gif"), CSize(4, 4), {{CRect(0, 0, 4, 4), 0, 0, true, 9, -1, 0}}, 1);
    CRuvo2Data data;
    CSerializerImageGif format;
    ASSERT_TRUE(format.Read(dir.File("t.gif"), data, false));
    EXPECT_EQ(data.GetBackColor().m_index, 9);
    EXPECT_EQ(data.GetSaveOption().m_transparent, 1);
    EXPECT_FALSE(data.GetPerPagePalettes());
}

// Opening and saving an animation keeps the same colour transparent.
TEST(GifFormat, OpenAndSaveKeepsTheTransparentColour) {
    TempDir dir;
    const std::vector<Frame> frames = {{CRect(0, 0, 6, 6), 5, 1, true, 7, -1, 1},
                                       {CRect(1, 1, 4, 4), 5, 1, true, 7, -1, 2}};
    // Background 0 and transparent index 7 are kept apart, so a writer that took one for the other
    // would fail the index check below.
    WriteSet(dir.File("in.gif"), CSize(6, 6), frames, 0);
    CRuvo2Data data;
    CSerializerImageGif format;
    ASSERT_TRUE(format.Read(dir.File("in.gif"), data, false));
    ASSERT_TRUE(format.Write(dir.File("out.gif"), data)) << format.GetErrorText();
    CGifInfo set;
    CGifFile gif;
    // Looks at the written file through CGifFile rather than the serializer, so the raw flags,
    // indices and rectangles are tested and not what a second import makes of them.
    ASSERT_TRUE(gif.Read(set, dir.File("out.gif"), false));
    ASSERT_EQ(set.GetImageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(set.GetImage(i).m_transparent, 1);
        EXPECT_EQ(set.GetImage(i).m_transparentIndex, 7);
        EXPECT_EQ(set.GetImage(i).m_rect, frames[size_t(i)].rect);
    }
}

// A document of n pages, each w x h, pixels by seed, delays 10 * (i + 1).
void MakeDocument(CRuvo2Data& data, int pages, int w, int h, int colors = 16) {
    // Create already supplies page 0, which is why the insertion loop starts at 1.
    ASSERT_TRUE(data.Create(w, h, 8, colors, 0, true));
    for (int i = 1; i < pages; ++i) ASSERT_TRUE(data.InsertNewPage(i, w, h));
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    for (int c = 0; c < colors; ++c) {
        uint8_t* bgr = palette.GetColor(c);
        bgr[0] = Color(c).rgbBlue;
        bgr[1] = Color(c).rgbGreen;
        bgr[2] = Color(c).rgbRed;
    }
    // The colours were written straight through the pointer from GetColor, so the table derived
    // from them is rebuilt once all entries are set.
    palette.RebuildColorTable();
    for (int i = 0; i < pages; ++i) {
        CPage& page = *data.GetPage(i);
        page.GetFrame().SetDelay(10 * (i + 1), 1);
        page.GetFrame().SetAfterMode(1);
        page.GetFrame().SetTransparent(0);
        // Pixel p of page i is (p * 3 + i * 5) % colors: page 0 starts 0, 3, 6 and page 1 starts
        // 5, 8, 11, so neighbouring pages differ with the default 16 colours.
        CLayer& layer = *page.GetLayer(0);
        for (size_t p = 0; p < layer.GetPixelBytes(); ++p)
            layer.GetPixels()[p] = uint8_t((p * 3 + size_t(i) * 5) % size_t(colors));
    }
}

// A refused write must also leave no file behind, hence the check on disk as well as on the
// message. The second half writes one page and then three, since the loop extension depends on the
// number of pages.
TEST(GifFormat, WritingRefusesTrueColourAndLoopsOnlyAnimations) {
    TempDir dir;
    CSerializerImageGif format;
    CRuvo2Data trueColour;
    ASSERT_TRUE(trueColour.Create(4, 4, 24, 256, 0, true));
    EXPECT_FALSE(format.Write(dir.File("x.gif"), trueColour));
    EXPECT_EQ(format.GetErrorText(), "GIF形式は256以下のみ保存可能です。");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.gif")));

    for (int pages : {1, 3}) {
        CRuvo2Data data;
        MakeDocument(data, pages, 5, 4);
        ASSERT_TRUE(format.Write(dir.File("p.gif"), data));
        CGifInfo set;
        CGifFile gif;
        ASSERT_TRUE(gif.Read(set, dir.File("p.gif"), false));
        EXPECT_EQ(set.GetImageCount(), pages);
        const Bytes bytes = ReadAllBytes(dir.File("p.gif"));
        // Built from a pair of iterators so that zero bytes in the file don't end the string
        // before the search reaches the extension's name.
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find("NETSCAPE2.0") != std::string::npos, pages > 1);
        if (pages > 1) {
            // A loop count of 0 in the NETSCAPE2.0 extension means repeat forever.
            EXPECT_EQ(set.m_loopCount, 0);
        }
    }
}

// Page 1 is skipped, so the second image in the file is page 2. Moved to x = 7 and 4 wide, it ends
// at 11, and the screen must grow from 4 to 11 to hold it.
TEST(GifFormat, PagesNotUsedAsFramesAreLeftOut) {
    TempDir dir;
    CRuvo2Data data;
    MakeDocument(data, 3, 4, 4);
    data.GetPage(1)->GetFrame().SetUse(0);
    data.GetPage(2)->GetFrame().GetDestX().SetValue(7);
    CSerializerImageGif format;
    ASSERT_TRUE(format.Write(dir.File("u.gif"), data));
    CGifInfo set;
    CGifFile gif;
    ASSERT_TRUE(gif.Read(set, dir.File("u.gif"), false));
    ASSERT_EQ(set.GetImageCount(), 2);
    EXPECT_EQ(set.GetImage(1).m_rect, CRect(7, 0, 11, 4));
    EXPECT_EQ(set.m_screenWidth, 11);
}

// A 3-frame animation as gifsicle and Pillow see it.
TEST(GifFormat, AnimationAgreesWithGifsicleAndPillow) {
    // A missing tool fails the test instead of skipping it, so a machine without gifsicle or
    // Pillow can't pass unnoticed.
    ASSERT_TRUE(giftools::ToolPresent(giftools::kGifsicle));
    ASSERT_TRUE(giftools::PillowPresent());
    TempDir dir;
    CRuvo2Data data;
    MakeDocument(data, 1, 20, 10);
    // MakeDocument gives all pages one size, so it makes only the first; the two smaller pages are
    // inserted here and need their delay, disposal and pixels set in the loop below. Both lie
    // within 20x10: the last ends at x = 18 and y = 9.
    ASSERT_TRUE(data.InsertNewPage(1, 5, 4));
    ASSERT_TRUE(data.InsertNewPage(2, 6, 3));
    const CPoint positions[] = {{0, 0}, {3, 2}, {12, 6}};
    const int delays[] = {10, 25, 40};
    for (int i = 0; i < 3; ++i) {
        CPage& page = *data.GetPage(i);
        page.GetFrame().GetDestX().SetValue(positions[i].x);
        page.GetFrame().GetDestY().SetValue(positions[i].y);
        page.GetFrame().SetDelay(delays[i], 1);
        page.GetFrame().SetAfterMode(1);
        page.GetFrame().SetTransparent(0);
        CLayer& layer = *page.GetLayer(0);
        for (size_t p = 0; p < layer.GetPixelBytes(); ++p) layer.GetPixels()[p] = uint8_t((p + size_t(i) * 6) % 16);
    }
    CSerializerImageGif format;
    ASSERT_TRUE(format.WriteAnimation(dir.File("anim.gif"), data, true, data.GetSaveOption(), 0, 1));

    // gifsicle gives the size and offset of each image as text, which checks the file structure
    // independently of our own reader.
    const std::string info = giftools::Run(std::string(giftools::kGifsicle) + " --info " + dir.File("anim.gif"));
    EXPECT_NE(info.find("3 images"), std::string::npos) << info;
    EXPECT_NE(info.find("logical screen 20x10"), std::string::npos) << info;
    EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
    EXPECT_NE(info.find("+ image #0 20x10"), std::string::npos) << info;
    EXPECT_NE(info.find("+ image #1 5x4 at 3,2"), std::string::npos) << info;
    EXPECT_NE(info.find("+ image #2 6x3 at 12,6"), std::string::npos) << info;
    std::vector<std::string> seenDelays;
    const std::regex delay("delay ([0-9.]+)s");
    // Group 1 is the number alone, so the list holds "0.10" for a delay of 10 hundredths.
    // Comparing whole lists checks the order and the count too.
    for (std::sregex_iterator it(info.begin(), info.end(), delay), end; it != end; ++it) seenDelays.push_back((*it)[1]);
    EXPECT_EQ(seenDelays, (std::vector<std::string>{"0.10", "0.25", "0.40"})) << info;

    // Pillow composes each frame on the screen; disposal 1 keeps the picture.
    const auto frames = giftools::PillowFrames(dir.File("anim.gif"));
    ASSERT_EQ(frames.size(), 3u);
    // One palette index for each of the 20 x 10 pixels. It lives outside the loop because each
    // page is drawn over what the earlier ones left; the zeros never show, as page 0 covers the
    // whole screen.
    Bytes screen(200, 0);
    for (int i = 0; i < 3; ++i) {
        const CPage& page = *data.GetPage(i);
        // Page pixel (0, 0) of the second page goes to (0 + 2) * 20 + 0 + 3 = 43 on the screen.
        const Bytes pixels = LayerPixels(page);
        for (int y = 0; y < page.GetHeight(); ++y)
            for (int x = 0; x < page.GetWidth(); ++x)
                screen[size_t((y + positions[i].y) * 20 + x + positions[i].x)] =
                    pixels[size_t(y * page.GetWidth() + x)];
        EXPECT_EQ(frames[size_t(i)].duration, delays[i] * 10);
        // Three bytes, red, green and blue, for each of the 200 screen pixels.
        ASSERT_EQ(frames[size_t(i)].rgb.size(), 600u);
        for (size_t p = 0; p < 200; ++p) {
            const RGBQUAD c = Color(screen[p]);
            ASSERT_EQ(frames[size_t(i)].rgb[p * 3], c.rgbRed) << i << " " << p;
            ASSERT_EQ(frames[size_t(i)].rgb[p * 3 + 1], c.rgbGreen) << i << " " << p;
            ASSERT_EQ(frames[size_t(i)].rgb[p * 3 + 2], c.rgbBlue) << i << " " << p;
        }
    }
}

// --- restoring optimised animations ---

// Our restored pages against Pillow's coalesced frames, pixel by pixel.
void ExpectSameAsPillow(const std::string& path) {
    ASSERT_TRUE(giftools::PillowPresent());
    // Not passed to the restore, yet it collects the message boxes shown, so it has to exist
    // before the call; the first box then explains a failure.
    RecordingHost host;
    CRuvo2Data data;
    ASSERT_TRUE(RestoreOptimizedGif(data, path)) << (host.boxes.empty() ? "" : host.boxes[0].text);
    const auto frames = giftools::PillowFrames(path);
    // Compared before the loop, which indexes Pillow's frames by page number.
    ASSERT_EQ(int(frames.size()), data.GetPageCount());
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        ASSERT_EQ(page.GetWidth(), frames[size_t(i)].width);
        ASSERT_EQ(page.GetHeight(), frames[size_t(i)].height);
        // Every restored page starts at the origin and is cleared afterwards, so no page depends
        // on the one before it.
        EXPECT_EQ(page.GetFrame().GetDestPoint(), CPoint(0, 0));
        EXPECT_EQ(page.GetFrame().GetAfterMode(), 2);
        EXPECT_EQ(page.GetFrame().GetDelay(1) * 10, frames[size_t(i)].duration);
        const Bytes pixels = LayerPixels(page);
        for (size_t p = 0; p < pixels.size(); ++p) {
            // Palette bytes are blue, green, red and Pillow's are red, green, blue, hence the
            // crossed indices 2, 1, 0 below.
            const uint8_t* bgr = palette.GetColor(pixels[p]);
            ASSERT_EQ(frames[size_t(i)].rgb[p * 3], bgr[2]) << "page " << i << " pixel " << p;
            ASSERT_EQ(frames[size_t(i)].rgb[p * 3 + 1], bgr[1]) << "page " << i << " pixel " << p;
            ASSERT_EQ(frames[size_t(i)].rgb[p * 3 + 2], bgr[0]) << "page " << i << " pixel " << p;
        }
    }
}

// The second image covers only the top left 10x10 of a 30x20 screen. Pixel (4, 3) of page 1 must
// come from it, at 3 * 10 + 4 = 34, while (12, 3) must still be the first picture's, at 3 * 30 +
// 12 = 102.
TEST(GifRestore, DisposalOneKeepsThePicture) {
    TempDir dir;
    WriteSet(dir.File("d1.gif"), CSize(30, 20),
             {{CRect(0, 0, 30, 20), 10, 1, false, 0, -1, 1}, {CRect(0, 0, 10, 10), 10, 1, false, 0, -1, 2}}, 3);
    CRuvo2Data data;
    ASSERT_TRUE(RestoreOptimizedGif(data, dir.File("d1.gif")));
    ASSERT_EQ(data.GetPageCount(), 2);
    // Rebuilds the patterns from the same rectangles and seeds; delay and disposal don't affect
    // the pixels and are left at 0 here.
    const Bytes first = FramePixels({CRect(0, 0, 30, 20), 0, 0, false, 0, -1, 1});
    const Bytes corner = FramePixels({CRect(0, 0, 10, 10), 0, 0, false, 0, -1, 2});
    const Bytes second = LayerPixels(*data.GetPage(1));
    ASSERT_EQ(second.size(), 600u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(second[size_t(y * 30 + x)],
                      x < 10 && y < 10 ? corner[size_t(y * 10 + x)] : first[size_t(y * 30 + x)]);
    ExpectSameAsPillow(dir.File("d1.gif"));
}

// Disposal 2 clears only the image's rectangle; 0 keeps; 3 restores.
TEST(GifRestore, DisposalsFollowTheStandard) {
    TempDir dir;
    const std::vector<Frame> frames = {
        {CRect(0, 0, 24, 16), 10, 0, false, 0, -1, 1},  // 0: keep
        {CRect(2, 2, 12, 9), 20, 2, false, 0, -1, 2},   // cleared to the background afterwards
        {CRect(8, 6, 20, 14), 30, 3, false, 0, -1, 3},  // put back afterwards
        {CRect(1, 10, 6, 15), 40, 1, false, 0, -1, 4},
        {CRect(14, 1, 22, 5), 50, 5, false, 0, -1, 5},  // undefined values act as 3
        {CRect(0, 0, 3, 3), 60, 0, false, 0, -1, 6},
    };
    WriteSet(dir.File("d.gif"), CSize(24, 16), frames, 11);
    CRuvo2Data data;
    ASSERT_TRUE(RestoreOptimizedGif(data, dir.File("d.gif")));
    ASSERT_EQ(data.GetPageCount(), 6);
    EXPECT_EQ(data.GetBackColor().m_index, 11);
    // A frame's disposal shows on the page after it, so the clearing asked for by frame 1 is
    // looked for on page 2 and the restoring asked for by frame 2 on page 3.
    const Bytes third = LayerPixels(*data.GetPage(2));
    const Bytes first = FramePixels(frames[0]);
    // (3, 3) lies in frame 1's rectangle and left of frame 2, which starts at x = 8. The first
    // picture has (375 + 3 + 10) % 16 = 4 there, so 11 can't be a leftover.
    EXPECT_EQ(third[size_t(3 * 24 + 3)], 11) << "inside the cleared rectangle, not under the third image";
    // (2, 12) is below frame 1's rectangle, which ends at y = 9, so the clearing must not reach
    // it.
    EXPECT_EQ(third[size_t(12 * 24 + 2)], first[size_t(12 * 24 + 2)]) << "outside it";
    const Bytes fourth = LayerPixels(*data.GetPage(3));
    // (15, 10) was covered by frame 2 but by neither frame 1 nor frame 3. Frame 2 drew index 3
    // there and the first picture has 2, so a missing restore is visible.
    EXPECT_EQ(fourth[size_t(10 * 24 + 15)], first[size_t(10 * 24 + 15)]) << "restored after disposal 3";
    ExpectSameAsPillow(dir.File("d.gif"));
}

// Pixels of index 3 in the later frames leave the picture beneath in place. The third frame
// overlaps the second from (4, 2) to (14, 6), an area cleared by disposal 2, so there its
// transparent pixels must show the cleared area and not the second frame.
TEST(GifRestore, TransparentFramesAgreeWithPillow) {
    TempDir dir;
    const std::vector<Frame> frames = {
        {CRect(0, 0, 16, 12), 10, 1, false, 0, -1, 1},
        {CRect(2, 2, 14, 10), 10, 2, true, 3, -1, 2},
        {CRect(4, 0, 16, 6), 10, 1, true, 3, -1, 3},
    };
    WriteSet(dir.File("t.gif"), CSize(16, 12), frames, 0);
    ExpectSameAsPillow(dir.File("t.gif"));
}

// gifsicle's optimiser crops frames, makes unchanged pixels transparent and
// picks disposals; restoring gives the frames Pillow composes.
TEST(GifRestore, GifsicleOptimisedAnimation) {
    ASSERT_TRUE(giftools::ToolPresent(giftools::kGifsicle));
    TempDir dir;
    CRuvo2Data data;
    MakeDocument(data, 5, 40, 30);
    // A small square moves over a still background.
    for (int i = 0; i < 5; ++i) {
        // Replaces MakeDocument's pattern, which changes everywhere from page to page and would
        // leave the optimiser nothing to crop. The background uses indices 0 to 3 and the 8x7
        // square 9 to 13, one for each page; its last position, x 28 to 35 and y 17 to 23, is
        // still inside 40x30.
        CLayer& layer = *data.GetPage(i)->GetLayer(0);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) layer.GetPixels()[y * 40 + x] = uint8_t((x / 8 + y / 6) % 4);
        for (int y = 5 + i * 3; y < 12 + i * 3; ++y)
            for (int x = 4 + i * 6; x < 12 + i * 6; ++x) layer.GetPixels()[y * 40 + x] = uint8_t(9 + i);
    }
    CSerializerImageGif format;
    ASSERT_TRUE(format.Write(dir.File("full.gif"), data));
    int status = 0;
    giftools::Run(std::string(giftools::kGifsicle) + " -O2 " + dir.File("full.gif") + " -o " + dir.File("opt.gif"),
                  &status);
    ASSERT_EQ(status, 0);
    CGifInfo optimised;
    CGifFile gif;
    ASSERT_TRUE(gif.Read(optimised, dir.File("opt.gif"), false));
    ASSERT_EQ(optimised.GetImageCount(), 5);
    // From page 0 to page 1 only the old and new squares change, x 4 to 17 and y 5 to 14, so a
    // full-width image would mean that the file wasn't optimised and the test proved little.
    EXPECT_LT(optimised.GetImage(1).m_rect.Width(), 40) << "the optimiser crops later frames";
    ExpectSameAsPillow(dir.File("opt.gif"));
    // And the restored pages are the pages we wrote.
    CRuvo2Data restored;
    ASSERT_TRUE(RestoreOptimizedGif(restored, dir.File("opt.gif")));
    for (int i = 0; i < 5; ++i) {
        // Compared as colours, three bytes for each entry, since gifsicle may order the palette
        // differently from the document it was given.
        const Bytes ours = LayerPixels(*restored.GetPage(i)), original = LayerPixels(*data.GetPage(i));
        for (size_t p = 0; p < ours.size(); ++p)
            ASSERT_EQ(std::memcmp(restored.GetCurrentPalette()->GetColor(ours[p]),
                                  data.GetCurrentPalette()->GetColor(original[p]), 3),
                      0)
                << i << " " << p;
    }
}

// Optimisers give every frame the transparent index that suits it; opened
// and saved, such a file still shows the same frames.
TEST(GifFormat, OpenAndSaveKeepsFramesOfDifferentTransparentIndices) {
    ASSERT_TRUE(giftools::PillowPresent());
    TempDir dir;
    // Indices 3, 5 and 14 are transparent in turn, and the last frame also has a local table,
    // Color(40) to Color(55), with no colour in common with the global one. A mix-up of indices or
    // tables therefore changes the composed picture.
    const std::vector<Frame> frames = {
        {CRect(0, 0, 16, 12), 10, 1, false, 0, -1, 1},
        {CRect(2, 2, 14, 10), 10, 1, true, 3, -1, 2},
        {CRect(4, 0, 16, 6), 10, 1, true, 5, -1, 3},
        {CRect(0, 6, 9, 12), 10, 1, true, 14, 40, 4},
    };
    WriteSet(dir.File("in.gif"), CSize(16, 12), frames, 0);
    CRuvo2Data data;
    CSerializerImageGif format;
    ASSERT_TRUE(format.Read(dir.File("in.gif"), data, false));
    // The document holds one transparent colour, taken from the first transparent frame; 5 and 14
    // have to be dealt with on the way to the new file.
    EXPECT_EQ(data.GetBackColor().m_index, 3);
    ASSERT_TRUE(format.Write(dir.File("out.gif"), data));
    const auto before = giftools::PillowFrames(dir.File("in.gif"));
    const auto after = giftools::PillowFrames(dir.File("out.gif"));
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    // The saved file may use other indices than the original, so only the composed colours are
    // compared.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(after[i].rgb, before[i].rgb) << i;
}

TEST(GifRestore, RefusesWhatItCannotRestore) {
    TempDir dir;
    // The first case has a local table from shift 5; in the second, the right edge of 6 passes the
    // 4 pixel wide screen.
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::string message;
    } cases[] = {
        {"local table",
         {{CRect(0, 0, 4, 4), 0, 0, false, 0, 5, 0}},
         "ローカルパレットが使われているGIFは復元できません。"},
        {"outside",
         {{CRect(0, 0, 4, 4), 0, 0, false, 0, -1, 0}, {CRect(2, 2, 6, 4), 0, 0, false, 0, -1, 0}},
         "画像の描画範囲が異常です。"},
    };
    for (const Case& c : cases) {
        WriteSet(dir.File("r.gif"), CSize(4, 4), c.frames);
        // A new host for each case, so exactly one box has to come from this call alone.
        RecordingHost host;
        CRuvo2Data data;
        EXPECT_FALSE(RestoreOptimizedGif(data, dir.File("r.gif"))) << c.name;
        ASSERT_EQ(host.boxes.size(), 1u) << c.name;
        EXPECT_EQ(host.boxes[0].text, c.message) << c.name;
    }
    // Built in memory without a global palette, which WriteSet can't produce. This overload
    // reports through the string instead of a message box, so no host is needed.
    CGifInfo set;
    set.m_screenWidth = set.m_screenHeight = 2;
    set.AddImage().m_rect = CRect(0, 0, 2, 2);
    set.GetImage(0).AllocatePixels();
    CRuvo2Data data;
    std::string error;
    EXPECT_FALSE(RestoreOptimizedGif(data, set, error));
    EXPECT_EQ(error, "グローバルパレットが存在しないGIFは復元できません。");
}

}  // namespace

// Every frame as Pillow composes it, as the alpha of each pixel.
std::vector<Bytes> PillowAlphas(const std::string& path) {
    static const char* script =
        "import sys\n"
        "from PIL import Image, ImageSequence\n"
        "for f in ImageSequence.Iterator(Image.open(sys.argv[1])):\n"
        "    print(f.convert('RGBA').tobytes()[3::4].hex())\n";
    std::istringstream lines(giftools::Run(std::string(giftools::kPython) + " -c " + giftools::Quote(script) + " " +
                                           giftools::Quote(path) + " 2>/dev/null"));
    std::vector<Bytes> frames;
    for (std::string hex; lines >> hex;) {
        Bytes alpha;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            alpha.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        frames.push_back(alpha);
    }
    return frames;
}

// Only the first frame declares transparency; the later ones, drawn over
// part of the canvas, still show its clear pixels clear, as every viewer does.
// (No later frame draws the transparent index itself: a page has one
// transparent colour, so such a pixel could not stay opaque.)
TEST(GifRestore, ClearPixelsLeftByEarlierFramesStayClear) {
    ASSERT_TRUE(giftools::PillowPresent());
    TempDir dir;
    const std::string path = dir.File("clear.gif");
    {
        CGifInfo set;
        set.m_screenWidth = 16;
        set.m_screenHeight = 12;
        set.SetGlobalPalette(Table(16), 0);
        // Frame 0 uses colours 0 to 3 and so contains the transparent index 3; the others use 5 to
        // 8 and 8 to 11 and never draw it. The last frame covers the whole screen and so leaves no
        // clear pixel.
        const struct {
            CRect rect;
            bool transparent;
            int firstColor;
        } frames[] = {{CRect(0, 0, 16, 12), true, 0}, {CRect(2, 2, 10, 8), false, 5}, {CRect(0, 0, 16, 12), false, 8}};
        for (const auto& f : frames) {
            CGifImageInfo& image = set.AddImage();
            image.m_rect = f.rect;
            image.m_delay = 10;
            image.m_disposal = 1;
            image.m_transparent = f.transparent;
            image.m_transparentIndex = 3;
            Bytes pixels(size_t(f.rect.Width() * f.rect.Height()));
            // i * 7 % 5 runs 0, 2, 4, 1, 3 and the % 4 turns the 4 into 0, so the offset stays
            // within 0 to 3. In frame 0 every fifth pixel, from i = 4 on, is 3 and thus clear.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(f.firstColor + int(i * 7 % 5) % 4);
            image.SetPixels(pixels.data());
        }
        CGifFile gif;
        ASSERT_TRUE(gif.Write(set, path, 1)) << gif.GetErrorText();
    }
    CRuvo2Data data;
    ASSERT_TRUE(RestoreOptimizedGif(data, path));
    const std::vector<Bytes> alphas = PillowAlphas(path);
    ASSERT_EQ(int(alphas.size()), data.GetPageCount());
    EXPECT_EQ(data.GetBackColor().m_index, 3);
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        const Bytes pixels = LayerPixels(page);
        // Index 3 is clear only on a page whose flag is set, so both are needed to match Pillow's
        // alpha of 0.
        const bool transparent = page.GetFrame().GetTransparent();
        bool anyClear = false;
        for (size_t p = 0; p < pixels.size(); ++p) {
            const bool clear = alphas[size_t(i)][p] == 0;
            anyClear = anyClear || clear;
            ASSERT_EQ(clear, transparent && pixels[p] == 3) << "page " << i << " pixel " << p;
        }
        // The flag must follow the composed picture and not the file: set exactly when at least
        // one pixel is clear.
        EXPECT_EQ(transparent, anyClear) << "page " << i;
    }
    // Frame 1 covers just (2, 2) to (10, 8), so clear pixels of frame 0 remain around it and page
    // 1 needs the flag, although its own image declares none.
    EXPECT_TRUE(data.GetPage(1)->GetFrame().GetTransparent()) << "a page without its own transparency";
    EXPECT_FALSE(data.GetPage(2)->GetFrame().GetTransparent());
}
