// The capture exporter against Pillow and gifsicle: numbered images, the
// sheet and the animated GIF of a pattern with turned, flipped and
// transparent parts from a 4-bit and an 8-bit source, the part draws, and
// every refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ExportTools.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCaptureDataExporter.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureExportBlits.h"
#include "core/CFrameCoordinateSystem.h"
#include "files/ImageSerializers.h"
#include "files/SerializerFunctions.h"

using namespace exporttools;

namespace {

// One drawing of the same 4 x 2 source. In these cases flip 1 mirrors left to right and 3 mirrors
// both ways; rotate 10 is a left quarter turn, 20 a right one and 11 a half turn. Mode 0 keeps the
// top-left corner when turning, mode 1 the centre.
struct BlitCase {
    const char* name;
    int flip, rotate, mode;
    CPoint at;                  // where the turned part lands
    std::vector<uint8_t> part;  // its rows, width 4 or 2
};

TEST(CaptureExportBlit, FlipsTurnsAndClipsAboutTheCoordinateSystem) {
    // 4 x 2 source [1 2 3 4; 5 6 7 8] drawn at (2, 2) into 8 x 8.
    const uint8_t source[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Keeping the centre: the 4 x 2 part at (2, 2) has its centre at (4, 3), so turned to 2 x 4 it
    // starts at (3, 1). Flips come before turns: mirrored rows 4 3 2 1 and 8 7 6 5 turned left
    // begin with 1 5, whereas turning first and mirroring afterwards would begin with 8 4.
    const BlitCase cases[] = {
        {"plain", 0, 0, 0, {2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"both flips", 3, 0, 0, {2, 2}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"left 90 top-left", 0, 10, 0, {2, 2}, {4, 8, 3, 7, 2, 6, 1, 5}},
        {"right 90 keeps the centre", 0, 20, 1, {3, 1}, {5, 1, 6, 2, 7, 3, 8, 4}},
        {"right 90 keeps the top-left", 0, 20, 0, {2, 2}, {5, 1, 6, 2, 7, 3, 8, 4}},
        {"180 keeps the centre", 0, 11, 1, {2, 2}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"flip then turn", 1, 10, 0, {2, 2}, {1, 5, 2, 6, 3, 7, 4, 8}},
    };
    for (const BlitCase& c : cases) {
        CFrameCoordinateSystem system;
        system.SetMode(c.mode);
        std::vector<uint8_t> dst(64, 0);
        BlitCapturePart8Bit(dst.data(), 8, 8, CPoint(2, 2), source, 4, 4, 2, c.flip, c.rotate, false, nullptr, system);
        // Each case has eight pixels, so a quarter turn means two columns by four rows and
        // anything else four by two.
        const int w = c.part.size() == 8 && (c.rotate == 10 || c.rotate == 20) ? 2 : 4, h = 8 / w;
        // The whole 8 x 8 image is compared, so a pixel written outside the part fails the case as
        // well.
        std::vector<uint8_t> expected(64, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) expected[size_t((c.at.y + y) * 8 + c.at.x + x)] = c.part[size_t(y * w + x)];
        EXPECT_EQ(dst, expected) << c.name;
    }
    // Cut at the image's edges; three bytes a pixel.
    CFrameCoordinateSystem system;
    std::vector<uint8_t> dst(3 * 3 * 2, 0);
    uint8_t rgb[4 * 2 * 3];
    for (int i = 0; i < 24; ++i) rgb[i] = uint8_t(i);
    // Starting at x = -2, the source loses its first two columns, and its second row falls below
    // the two-row image. Pixels 2 and 3 of the first row, bytes 6 to 11, land at the start of the
    // lower row; the third pixel there stays 0.
    BlitCapturePart24Bit(dst.data(), 3, 2, CPoint(-2, 1), rgb, 4, 4, 2, 0, 0, false, nullptr, system);
    EXPECT_EQ(dst, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 7, 8, 9, 10, 11, 0, 0, 0}));
}

// Prepares a fresh pattern of three used frames and one unused one for every test, drawn from two
// indexed sources. Pixel indices equal their position in the source, so an expected image can be
// worked out by hand and a misplaced pixel shows.
class CaptureExportTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        // The exporter is given this list and finds its file formats there.
        RegisterImageSerializers(formats, {});
        data.GetCoordinateSystem().SetMode(CFrameCoordinateSystem::kCenter);
        data.SelectPattern(data.AddPattern(), false);
        // a: 8 x 4, 8 bits, index 1 + x + 8y, (5, 1) background.
        a = &Open("a.png", 8, 4, 8);
        std::vector<uint8_t> indices(32);
        for (int i = 0; i < 32; ++i) indices[size_t(i)] = uint8_t(i + 1);
        // Position 13 would hold index 14; it becomes background, which gives the transparent
        // parts a hole to let through.
        indices[8 + 5] = 0;
        FillSource(*a, indices, 256);
        // b: 4 x 2, 4 bits, its 16 colours a's first ones, (3, 0) background.
        b = &Open("b.png", 4, 2, 4);
        FillSource(*b, {1, 2, 3, 0, 5, 6, 7, 8}, 16);
        BuildPattern();
    }
    void TearDown() override {
        // One refusal case lowers these limits, and they outlive the fixture. Without the reset,
        // later tests would run under them.
        SetCanvasLimits(CanvasLimits());
        ViewTest::TearDown();
    }

    // Here 6000 delay units make one second, and after modes 1, 2 and 3 come out as the GIF
    // disposals asis, background and previous.
    CCaptureFrame& AddFrame(int x, int y, int delay, int afterMode) {
        auto* frame = new CCaptureFrame;
        data.GetCurrentPattern()->AppendFrame(frame);
        frame->m_x = CFrameInt(x);
        frame->m_y = CFrameInt(y);
        frame->SetDelayRaw(delay);
        frame->SetAfterMode(afterMode);
        return *frame;
    }
    // Parts added earlier lie on top of later ones in the same frame. In centre mode dest gives
    // the middle of the part: a 4 x 2 part at (1, 0) covers (-1, -1, 3, 1).
    CCapturePart& AddPart(CCaptureFrame& frame, HarnessView& v, const CRect& source, CPoint dest, bool transparent,
                          int flip = 0, int rotate = 0) {
        auto* part = new CCapturePart;
        frame.AppendPart(part);
        part->m_view = &v.view;
        part->m_visibleLayer = 0;
        part->m_pageLink.Set(v.Data().GetPage(0)->GetNumber(), 0);
        part->m_layerLink.Set(v.Layer(0).GetNumber(), 0);
        part->m_srcRect = source;
        part->m_dest = dest;
        part->m_transparent = transparent;
        part->m_invert = uint8_t(flip);
        part->m_rotate = uint8_t(rotate);
        return *part;
    }
    // Centre mode. Frame 0 at (0, 0): b flipped left-right and transparent on
    // top of a's (0, 0, 3, 2) turned right. Frame 1 at (5, 0): a's
    // transparent (4, 0, 6, 2). Frame 2 at (0, 3): a's (0, 2, 2, 4) upside
    // down above the transparent (4, 0, 6, 2). Frame 3 is not used. Bounds
    // (-1, -1, 6, 4).
    void BuildPattern() {
        CCaptureFrame& f0 = AddFrame(0, 0, 500, 1);
        AddPart(f0, *b, CRect(0, 0, 4, 2), CPoint(1, 0), true, 1);
        // The 3 x 2 source rows 1 2 3 and 9 10 11 turn into 9 1, 10 2, 11 3, centred on (0, 0) and
        // so covering (-1, -1, 1, 2). Together with the flipped part the frame is 4 x 3.
        AddPart(f0, *a, CRect(0, 0, 3, 2), CPoint(0, 0), false, 0, CCapturePart::kRight90);
        AddPart(AddFrame(5, 0, 600, 2), *a, CRect(4, 0, 6, 2), CPoint(0, 0), true);
        CCaptureFrame& f2 = AddFrame(0, 3, 6000, 3);
        // Rows 17 18 and 25 26 swap places and cover (-1, 2, 1, 4). The second part starts one
        // column further right, so just its right column, 6 and 0, stays visible.
        AddPart(f2, *a, CRect(0, 2, 2, 4), CPoint(0, 0), false, 2);
        AddPart(f2, *a, CRect(4, 0, 6, 2), CPoint(1, 0), true);
        // Large and far away on purpose: if an unused frame counted, the bounds and the number of
        // files would change.
        CCaptureFrame& unused = AddFrame(20, 20, 500, 0);
        AddPart(unused, *a, CRect(0, 0, 8, 4), CPoint(0, 0), false);
        unused.m_use = 0;
    }
    CCaptureFrame& Frame(int i) { return *data.GetCurrentPattern()->GetFrame(i); }
    HarnessView& OpenSource(const std::string& name, int depth) { return Open(name, 8, 4, depth); }
    // Sets the path and returns the option stored in the capture data, so changes a test makes to
    // it afterwards are what the next export reads.
    CCaptureDataExportOption& Option(const std::string& file) {
        CCaptureDataExportOption& option = data.GetExportOption();
        option.m_path = dir.File(file);
        return option;
    }

    // The frames composed by hand (indices).
    static inline const std::vector<uint8_t> kFrame0 = {9, 3, 2, 1, 8, 7, 6, 5, 11, 3, 0, 0};  // 4 x 3
    // Frame 1 is the source as it is, with the hole of the 8-bit source as its last pixel.
    static inline const std::vector<uint8_t> kFrame1 = {5, 6, 13, 0};                          // 2 x 2
    static inline const std::vector<uint8_t> kFrame2 = {25, 26, 6, 17, 18, 0};                 // 3 x 2

    CCaptureData data;
    CSerializerList formats;
    HarnessView* a = nullptr;
    HarnessView* b = nullptr;
};

// Places a w-wide frame at (x, y) in an image of the given width.
void Place(std::vector<uint8_t>& image, int width, const std::vector<uint8_t>& frame, int w, int x, int y) {
    // Pixel i goes to column x + i % w and row y + i / w. There is no clipping, so the frame must
    // fit in the image.
    for (size_t i = 0; i < frame.size(); ++i) image[size_t((y + int(i) / w) * width + x + int(i) % w)] = frame[i];
}

TEST_F(CaptureExportTest, NumberedImagesArePillowsIndicesWorkedOutByHand) {
    ASSERT_TRUE(giftools::PillowPresent());
    CCaptureDataExportOption& option = Option("anim.png");
    // Off, each file has the size of its own frame: 4 x 3, 2 x 2 and 3 x 2.
    option.m_sameSize = 0;
    CCaptureDataExporter exporter(formats);
    ASSERT_TRUE(exporter.ExportNumberedImages(data)) << exporter.GetErrorText();
    EXPECT_TRUE(host.boxes.empty());

    const PillowImage f0 = PillowRead(dir.File("anim_000.png"));
    EXPECT_EQ(f0.mode, "P");
    EXPECT_EQ(f0.width, 4);
    EXPECT_EQ(f0.height, 3);
    EXPECT_EQ(f0.pixels, kFrame0);
    EXPECT_EQ(f0.transparency, -1) << "an opaque part: no transparent colour";
    const PillowImage f1 = PillowRead(dir.File("anim_001.png"));
    EXPECT_EQ(f1.pixels, kFrame1);
    EXPECT_EQ(f1.transparency, 0) << "every part transparent over one background";
    EXPECT_EQ(PillowRead(dir.File("anim_002.png")).pixels, kFrame2);
    // The fourth frame is not in use and gets no file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("anim_003.png")));

    // The whole animation's size, and the trimming rectangle: frames outside it give background files.
    option.m_sameSize = 1;
    ASSERT_TRUE(exporter.ExportNumberedImages(data));
    // The bounds (-1, -1, 6, 4) are 7 x 5, hence 35 pixels. Frame 1 covers (4, -1, 6, 1), which is
    // (5, 0) counted from their corner.
    std::vector<uint8_t> whole(35, 0);
    Place(whole, 7, kFrame1, 2, 5, 0);
    EXPECT_EQ(PillowRead(dir.File("anim_001.png")).pixels, whole);
    option.m_trimming = 1;
    // The rectangle is in pattern coordinates, not counted from the corner of the bounds. Frame 0
    // starts at (-1, -1), so its first row and column are cut off: 7 6 5 and 3 0 0 remain.
    option.m_trimRect = CRect(0, 0, 3, 2);
    ASSERT_TRUE(exporter.ExportNumberedImages(data));
    EXPECT_EQ(PillowRead(dir.File("anim_000.png")).pixels, (std::vector<uint8_t>{7, 6, 5, 3, 0, 0}));
    // Frame 2 begins at row 2, just below the trimming rectangle. Its file is still written, in
    // the trimmed size and filled with background.
    const PillowImage outside = PillowRead(dir.File("anim_002.png"));
    EXPECT_EQ(outside.width, 3);
    EXPECT_EQ(outside.pixels, std::vector<uint8_t>(6, 0));
}

TEST_F(CaptureExportTest, SheetOfThreeFramesOnTwoColumnsLeavesTheLastCellBackground) {
    ASSERT_TRUE(giftools::PillowPresent());
    // Three frames on two columns need two rows, so the sheet is 14 x 10.
    Option("sheet.png").m_columns = 2;
    CCaptureDataExporter exporter(formats);
    ASSERT_TRUE(exporter.ExportSheet(data)) << exporter.GetErrorText();
    // Cells of 7 x 5; frames at their place in the bounds (-1, -1, 6, 4).
    std::vector<uint8_t> expected(14 * 10, 0);
    Place(expected, 14, kFrame0, 4, 0, 0);
    // The second cell starts at column 7 and frame 1 lies 5 further in. Frame 2 opens the second
    // row: 5 for the cell plus its own 3.
    Place(expected, 14, kFrame1, 2, 7 + 5, 0);
    Place(expected, 14, kFrame2, 3, 0, 5 + 3);
    const PillowImage sheet = PillowRead(dir.File("sheet.png"));
    EXPECT_EQ(sheet.width, 14);
    EXPECT_EQ(sheet.height, 10);
    EXPECT_EQ(sheet.pixels, expected);
    EXPECT_EQ(sheet.transparency, -1);
}

TEST_F(CaptureExportTest, AnimatedGifAgreesWithGifsicleAndPillow) {
    ASSERT_TRUE(giftools::PillowPresent());
    ASSERT_TRUE(giftools::ToolPresent(giftools::kGifsicle));
    // A loop count of 0 is read back as endless repetition.
    Option("anim.gif").m_loopCount = 0;
    CCaptureDataExporter exporter(formats);
    ASSERT_TRUE(exporter.ExportAnimatedGif(data)) << exporter.GetErrorText();

    const std::string info = GifsicleInfo(dir.File("anim.gif"));
    EXPECT_NE(info.find("3 images"), std::string::npos) << info;
    EXPECT_NE(info.find("logical screen 7x5"), std::string::npos) << info;
    EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
    // GIF counts delays in hundredths of a second and the remainder is dropped: 500 / 60 = 8.33
    // gives 0.08 s, while 600 and 6000 come out even as 0.10 s and 1.00 s.
    EXPECT_NE(info.find("+ image #0 4x3 transparent 0\n    disposal asis delay 0.08s"), std::string::npos) << info;
    EXPECT_NE(info.find("+ image #1 2x2 at 5,0 transparent 0\n    disposal background delay 0.10s"), std::string::npos)
        << info;
    EXPECT_NE(info.find("+ image #2 3x2 at 0,3\n    disposal previous delay 1.00s"), std::string::npos) << info;

    // Pillow's frames show each image's opaque pixels in their palette colours.
    const std::vector<std::vector<uint8_t>> frames = PillowGifFramesRgba(dir.File("anim.gif"));
    ASSERT_EQ(frames.size(), 3u);
    // Where each image sits on the 7 x 5 screen, and whether its index 0 is see-through. The third
    // image has no transparent colour, so its 0 is compared as a colour too.
    struct Placed {
        const std::vector<uint8_t>& pixels;
        int w, x, y;
        bool transparent;
    };
    const Placed placed[] = {{kFrame0, 4, 0, 0, true}, {kFrame1, 2, 5, 0, true}, {kFrame2, 3, 0, 3, false}};
    for (size_t f = 0; f < 3; ++f) {
        const Placed& p = placed[f];
        for (size_t i = 0; i < p.pixels.size(); ++i) {
            // What shows through here comes from earlier images and their disposal, not from this
            // image.
            if (p.transparent && p.pixels[i] == 0) continue;
            // Byte offset in a 7-wide picture of four bytes a pixel. Pixel 2 of frame 1 is at
            // column 5, row 1: (7 + 5) * 4 = 48.
            const size_t at = (size_t(p.y + int(i) / p.w) * 7 + size_t(p.x + int(i) % p.w)) * 4;
            const RGBTRIPLE c = ColorOf(p.pixels[i]);
            EXPECT_EQ(std::vector<uint8_t>(frames[f].begin() + long(at), frames[f].begin() + long(at) + 4),
                      (std::vector<uint8_t>{c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255}))
                << "frame " << f << " pixel " << i;
        }
    }
}

// One way to spoil the good pattern and the text each of the three exports answers with. The
// change is made to a fixture built afresh for the case, so cases do not affect each other.
struct Refusal {
    const char* name;
    std::function<void(CaptureExportTest&)> spoil;
    // Null: that export is not refused; "" numbered: it succeeds writing
    // nothing; "" sheet: the image-limit text.
    const char* numbered;
    const char* sheet;
    const char* gif;
    // Frames are written one by one. A fault in frame 1 is met after x_000.png exists, and that
    // file stays; a fault of the whole pattern is met before anything is written.
    bool firstFileKept;
};

const char kPixels[] = "元画像の取得に失敗しました。\n使用不可能なフレーム/パーツが存在しないかを確認してください。";
const char kNoPalette[] = "パレットを取得出来ないパーツが存在するため、保存出来ません。";

// Opens one more 8 x 4 source. Up to 8 bits it is filled with index 1 and given the 256-colour
// palette; deeper sources stay as opened.
HarnessView& OtherView(CaptureExportTest& t, const std::string& name, int depth) {
    HarnessView& v = t.OpenSource(name, depth);
    if (depth <= 8) FillSource(v, std::vector<uint8_t>(32, 1), 256);
    return v;
}

const Refusal kRefusals[] = {
    {"NoPattern", [](CaptureExportTest& t) { t.data.GetPatterns().ClearCurrent(); }, "パターンが存在しません。",
     "パターンが存在しません。", "パターンが存在しません。", false},
    {"EmptyBounds",
     [](CaptureExportTest& t) {
         // The unused frame is emptied as well, so no part in the pattern has any size left.
         for (int f = 0; f < 4; ++f)
             for (int p = 0; p < t.Frame(f).GetPartCount(); ++p) t.Frame(f).GetPart(p)->m_srcRect = CRect();
     },
     "キャンバスサイズが0 x 0です。", "", "GIFキャンバスサイズが0 x 0です。", false},
    {"NoSourceView", [](CaptureExportTest& t) { t.Frame(1).GetPart(0)->m_view = nullptr; }, kPixels, kPixels,
     "元画像の取得に失敗したため、GIF保存を中止します。", true},
    {"OverEightBitsBesideIndexed",
     [](CaptureExportTest& t) {
         // Joins a 24-bit part to the 8-bit one already in frame 1, so a single frame mixes both
         // kinds.
         t.AddPart(t.Frame(1), OtherView(t, "c.png", 24), CRect(0, 0, 2, 2), CPoint(0, 0), false);
     },
     "１フレーム内に256色以下の画像と256色を越える画像が混在するため、書き出し出来ません。",
     "256色を超える画像が存在するため、保存出来ません。", "256色を超える画像が存在するため、GIF保存出来ません。", true},
    {"Opacity", [](CaptureExportTest& t) { t.Frame(1).GetPart(0)->m_alpha = 50; },
     "半透明や、加算・減算による合成が指定されているため、書き出し出来ません。",
     "半透明や、加算・減算による合成が指定されているため、保存出来ません。",
     "半透明や、加算・減算による合成が指定されているため、GIF保存出来ません。", true},
    {"Blend", [](CaptureExportTest& t) { t.Frame(1).GetPart(0)->m_bondMode = 2; },
     "半透明や、加算・減算による合成が指定されているため、書き出し出来ません。",
     "半透明や、加算・減算による合成が指定されているため、保存出来ません。",
     "半透明や、加算・減算による合成が指定されているため、GIF保存出来ません。", true},
    {"DisagreeingPalettes",
     [](CaptureExportTest& t) {
         HarnessView& d = OtherView(t, "d.png", 8);
         // Flipping every bit of one byte is sure to change the colour, and index 1 is the one
         // this source is filled with.
         d.Data().GetPalette(0)->GetColor(1)[0] ^= 0xFF;
         t.AddPart(t.Frame(1), d, CRect(0, 0, 2, 2), CPoint(0, 0), false);
     },
     "１フレーム内に、異なるパレットを持つパーツが存在するため、保存出来ません。",
     "異なるパレットを使用しているパーツが存在するため、保存出来ません。",
     "１フレーム内に、異なるパレットを持つパーツが存在するため、GIF保存出来ません。", true},
    {"NoPalette",
     [](CaptureExportTest& t) {
         HarnessView& e = OtherView(t, "e.png", 8);
         e.Data().GetPalettes().ClearCurrent();
         t.AddPart(t.Frame(1), e, CRect(0, 0, 2, 2), CPoint(0, 0), false);
     },
     kNoPalette, kNoPalette, kNoPalette, true},
    {"SheetOverTheImageLimits",
     [](CaptureExportTest&) {
         // The sheet would be 2 * 7 = 14 pixels wide, one more than the 13 set here.
         SetCanvasLimits(CanvasLimits{13, 8000});
     },
     nullptr, "", nullptr, false},
};

// Joins the prepared pattern with one row of the table, so each refusal runs as a test of its own.
class CaptureExportRefusal : public CaptureExportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CaptureExportRefusal, RefusesWithItsTextAndKeepsOnlyEarlierNumberedFiles) {
    const Refusal& c = GetParam();
    c.spoil(*this);
    // The folder has to exist, or a missing output file would prove nothing about the refusal.
    std::filesystem::create_directories(dir.File("out"));
    CCaptureDataExporter exporter(formats);
    CCaptureDataExportOption& option = Option("out/x.png");
    if (c.numbered) {
        const bool ok = exporter.ExportNumberedImages(data);
        EXPECT_TRUE(host.boxes.empty()) << "nothing is shown while the export runs";
        // Showing the message is a separate step after the export, which keeps the error text
        // until then.
        exporter.ReportResult(ok, data);
        if (*c.numbered) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, c.numbered);
        } else {
            EXPECT_TRUE(ok);
        }
        EXPECT_EQ(std::filesystem::exists(dir.File("out/x_000.png")), c.firstFileKept);
        // Frame 1 is the spoiled one or nothing is written at all, so its file must be absent in
        // each case.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out/x_001.png")));
    }
    if (c.sheet) {
        option.m_path = dir.File("out/sheet.png");
        option.m_columns = 2;
        EXPECT_FALSE(exporter.ExportSheet(data));
        std::string expected = c.sheet;
        if (expected.empty()) {
            const CSize cell = data.GetCurrentPattern()->GetBounds().Size();
            // Asks the size check for the text instead of repeating it: three used frames on two
            // columns make a sheet of two cells by two. The wide integers keep the products from
            // overflowing.
            EXPECT_FALSE(CheckCanvasSize(int64_t(2) * cell.cx, int64_t(2) * cell.cy, &expected));
        }
        EXPECT_EQ(exporter.GetErrorText(), expected);
        EXPECT_FALSE(std::filesystem::exists(option.m_path));
    }
    if (c.gif) {
        option.m_path = dir.File("out/anim.gif");
        EXPECT_FALSE(exporter.ExportAnimatedGif(data));
        EXPECT_EQ(exporter.GetErrorText(), c.gif);
        // Unlike the numbered images, these exports make a single file, and a refusal must not
        // leave one behind.
        EXPECT_FALSE(std::filesystem::exists(option.m_path));
    }
}

// The name of each row becomes part of the test name, which GoogleTest requires to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, CaptureExportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(CaptureExportTest, ReportShowsSuccessOnTheStatusBarAndFailureWithThePath) {
    CCaptureDataExporter exporter(formats);
    Option("out.gif");
    exporter.ReportResult(true, data);
    ASSERT_EQ(host.statusTexts.size(), 1u);
    EXPECT_EQ(host.statusTexts[0], "書き出しました - " + dir.File("out.gif"));
    // No export has run, so there is no specific reason to show; the box carries the general text
    // and the path.
    exporter.ReportResult(false, data);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("ファイルの書き出しに失敗しました。"), std::string::npos);
    EXPECT_NE(host.boxes[0].text.find(dir.File("out.gif")), std::string::npos);
    // Without an extension the sheet export fails and leaves a reason, which the second box must
    // contain.
    Option("no-extension");
    EXPECT_FALSE(exporter.ExportSheet(data));
    exporter.ReportResult(false, data);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_NE(host.boxes[1].text.find(exporter.GetErrorText()), std::string::npos);
    EXPECT_FALSE(exporter.GetErrorText().empty());
}

}  // namespace
