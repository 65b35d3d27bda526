// The gradation model, its text forms and the renderer on small fixtures
// worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "effects/CImageGradationData.h"
#include "effects/RenderGradation.h"
#include "engine/CDibSection.h"

namespace {

// The members run blue, green, red, so kRed has its 255 last.
constexpr CRgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{0, 0, 255}, kBlue{255, 0, 0};

bool Same(const CRgb& a, const CRgb& b) { return a.IsEqual(b); }

CRgb PixelAt(const CDibSection& dib, int x, int y) {
    // Valid for 24-bit sections only: three bytes a pixel, blue first, the same order as CRgb.
    const uint8_t* p = dib.GetRow(y) + x * 3;
    return CRgb{p[0], p[1], p[2]};
}

CIndexGradationData Entries(std::vector<uint8_t> entries) {
    CIndexGradationData g;
    // Inserting at the current count appends, so the entries keep the order of the argument.
    for (uint8_t e : entries) g.AddIndex(g.GetEntryCount(), e);
    return g;
}

TEST(RgbGradation, LookupFadesFromAndToBlackAndTheFirstOfEqualStopsWins) {
    CRgbGradationData g;
    g.AddStop(20, kWhite);
    g.AddStop(80, kWhite);
    EXPECT_TRUE(Same(g.GetColorAt(0), kBlack));
    // 255 * 10 / 20 = 127.5, cut to 127. With no stop at 0 or 100 the ends count as black, so 90
    // lies halfway down from the white stop at 80.
    EXPECT_EQ(g.GetColorAt(10).red, 127);  // halfway from black at 0
    EXPECT_TRUE(Same(g.GetColorAt(50), kWhite));
    EXPECT_EQ(g.GetColorAt(90).red, 127);
    EXPECT_TRUE(Same(g.GetColorAt(100), kBlack));

    CRgbGradationData jump;
    jump.AddStop(50, kBlue);
    // The return value is the index the stop was given. The two stops at 50 make a hard jump: red
    // up to and including 50, blue right after it.
    EXPECT_EQ(jump.AddStop(50, kRed), 0) << "goes before the stop of equal position";
    jump.AddStop(0, kRed);
    jump.AddStop(100, kBlue);
    EXPECT_TRUE(Same(jump.GetColorAt(50), kRed));
    EXPECT_TRUE(Same(jump.GetColorAt(49.9f), kRed));
    EXPECT_TRUE(Same(jump.GetColorAt(50.1f), kBlue));
}

TEST(RgbGradation, TwentySecondStopIsRefusedWithAMessage) {
    RecordingHost host;
    CRgbGradationData g;
    // Position 200 becomes 100, and a stop goes before those of equal position, so each one lands
    // at index 0.
    for (int i = 0; i < CRgbGradationData::kMaxStops; ++i) ASSERT_EQ(g.AddStop(200, kWhite), 0) << "clamped to 100";
    EXPECT_EQ(g.GetPosition(20), 100);
    // The limit is 21 stops. One more returns -1, shows a message and leaves the list unchanged.
    EXPECT_EQ(g.AddStop(5, kBlack), -1);
    EXPECT_EQ(g.GetStopCount(), 21);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "これ以上色を追加する事は出来ません。");
}

TEST(RgbGradation, TextFormRoundTripsAndRefusesDisorder) {
    CRgbGradationData g;
    g.name = "a,b";
    g.Clear();
    g.AddStop(0, kRed);
    g.AddStop(100, kBlue);
    // Name, stop count, then position and colour for each stop. Commas in the name are escaped so
    // that they do not split the fields, and colours are written red first, unlike the bytes in
    // CRgb.
    EXPECT_EQ(g.ToText(), "a__COMMA__b,2,0,ff0000,100,0000ff");
    CRgbGradationData back;
    ASSERT_TRUE(back.FromText(g.ToText()));
    EXPECT_EQ(back.name, "a,b");
    EXPECT_EQ(back.ToText(), g.ToText());

    ASSERT_TRUE(back.FromText("[SYS] 炎,4,0,ffffff,30,edffa9,68,ff6b00,100,890000"));
    EXPECT_EQ(back.GetStopCount(), 4);
    EXPECT_EQ(back.GetColor(1).green, 0xff);
    EXPECT_EQ(back.GetColor(1).blue, 0xa9);
    // These cover a wrong or negative count, descending or out-of-range positions, and malformed
    // numbers or colours. A failed read leaves no stops, not even the four loaded just before.
    for (const char* bad : {"", "x", "x,3,0,000000", "x,2,80,ffffff,20,000000", "x,1,101,ffffff", "x,1,-1,ffffff",
                            "x,1,5,fffff", "x,1,5,gg0000", "x,1,5x,ffffff", "x,-1"}) {
        EXPECT_FALSE(back.FromText(bad)) << bad;
        EXPECT_EQ(back.GetStopCount(), 0) << bad;
    }
}

TEST(IndexGradation, LookupWithoutAndWithDither) {
    // Without dither the range is cut into equal thirds: 0.2 * 3 = 0.6 picks entry 0, 0.5 * 3 =
    // 1.5 entry 1 and 0.9 * 3 = 2.7 entry 2. With dither the entries are spread from end to end,
    // so 0 gives exactly the first and 1 exactly the last.
    const CIndexGradationData three = Entries({5, 6, 7});
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(three.GetIndexAt(x, 0, 0.2f, false), 5);
        EXPECT_EQ(three.GetIndexAt(x, 0, 0.5f, false), 6);
        EXPECT_EQ(three.GetIndexAt(x, 0, 0.9f, false), 7);
        EXPECT_EQ(three.GetIndexAt(x, 1, 0.0f, true), 5);
        EXPECT_EQ(three.GetIndexAt(x, 1, 1.0f, true), 7);
    }
    // t = 0.25: halfway from entry 0 to 1, frac 8: the cells with thresholds below 8.
    int ones = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t index = three.GetIndexAt(x, y, 0.25f, true);
            EXPECT_TRUE(index == 5 || index == 6);
            ones += index == 6;
        }
    // A fraction of 8 out of 16 turns half of the 4 x 4 pattern to the next entry.
    EXPECT_EQ(ones, 8);
    EXPECT_EQ(three.GetIndexAt(0, 0, 0.25f, true), 6);  // threshold 0
    EXPECT_EQ(three.GetIndexAt(1, 0, 0.25f, true), 5);  // threshold 8

    CIndexGradationData custom = Entries({5, 6, 7});
    // Turning custom positions on spreads the entries evenly over 0 to 10000. A value of 0.51 is
    // 5100, just past the middle entry's 5000, so that entry shows from there on.
    custom.SetCustomPositions(true);
    EXPECT_EQ(custom.GetPositions(), (std::vector<uint16_t>{0, 5000, 10000}));
    EXPECT_EQ(custom.GetIndexAt(0, 0, 0.5f, false), 5) << "up to 5000 inclusive";
    EXPECT_EQ(custom.GetIndexAt(0, 0, 0.51f, false), 6);
    EXPECT_EQ(custom.GetIndexAt(0, 0, 1.0f, false), 6) << "the last entry never shows";
    // Dithering at the very end does reach the last entry, unlike the plain lookup.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(custom.GetIndexAt(x, y, 1.0f, true), 7);
}

TEST(IndexGradation, CustomPositionsSpreadInsertAndMove) {
    CIndexGradationData one = Entries({1});
    one.SetCustomPositions(true);
    EXPECT_EQ(one.GetPositions(), (std::vector<uint16_t>{0}));
    CIndexGradationData four = Entries({1, 2, 3, 4});
    four.SetCustomPositions(true);
    // 10000 / 3 and 20000 / 3, with the fractions cut off.
    EXPECT_EQ(four.GetPositions(), (std::vector<uint16_t>{0, 3333, 6666, 10000}));
    ASSERT_TRUE(four.AddIndex(1, 9));
    // A new entry takes the middle between its neighbours, (0 + 3333) / 2 = 1666.
    EXPECT_EQ(four.GetPositions()[1], 1666);
    int at = 1;
    // Moving to 8000 passes the entries at 3333 and 6666. The index is passed by reference and
    // follows the entry from 1 to 3.
    EXPECT_TRUE(four.MoveEntry(at, 8000));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(four.GetEntries(), (std::vector<uint8_t>{1, 2, 3, 9, 4}));
    EXPECT_EQ(four.GetPositions(), (std::vector<uint16_t>{0, 3333, 6666, 8000, 10000}));
    // 7000 still lies between the neighbours 6666 and 10000, so the order would not change: the
    // call returns false and the position stays 8000.
    EXPECT_FALSE(four.MoveEntry(at, 7000)) << "stays in place";
    EXPECT_EQ(four.GetPositions()[3], 8000);
    four.Reverse();
    // Each position is mirrored, 10000 - 8000 = 2000 and 10000 - 6666 = 3334, which keeps the list
    // ascending.
    EXPECT_EQ(four.GetPositions(), (std::vector<uint16_t>{0, 2000, 3334, 6667, 10000}));
    four.SetCustomPositions(false);
    EXPECT_TRUE(four.GetPositions().empty());
}

TEST(IndexGradation, TextFormsAndCheckedPositions) {
    CIndexGradationData g = Entries({1, 2, 15});
    g.name = "a,b";
    // Entries are written as two hex digits each without separators, so 15 becomes 0f.
    EXPECT_EQ(g.ToText(), "a__COMMA__b,01020f");
    g.SetCustomPositions(true);
    // The leading 1 is the custom flag. The positions follow in hex: 1388 is 5000 and 2710 is
    // 10000.
    EXPECT_EQ(g.PositionsToText(), "1,0,1388,2710");

    CIndexGradationData back;
    ASSERT_TRUE(back.FromText(g.ToText()));
    EXPECT_EQ(back.name, "a,b");
    EXPECT_EQ(back.GetEntries(), (std::vector<uint8_t>{1, 2, 15}));
    EXPECT_FALSE(back.PositionsFromText("1,0,1388")) << "three entries, two positions";
    EXPECT_FALSE(back.IsCustomPositions());
    EXPECT_TRUE(back.GetPositions().empty());
    // In the first text 2711 is 10001, past the end of the range; the others have descending
    // positions, a piece that is not hex, and a bad flag.
    for (const char* bad : {"1,0,2711,2710", "1,1388,0,2710", "1,0,x,2710", "x"}) {
        EXPECT_FALSE(back.PositionsFromText(bad)) << bad;
        EXPECT_FALSE(back.IsCustomPositions()) << bad;
        EXPECT_TRUE(back.GetPositions().empty()) << bad;
    }
    ASSERT_TRUE(back.FromText("n,0102"));
    // The last position need not be 10000; here two entries end at 5000.
    ASSERT_TRUE(back.PositionsFromText("1,0,1388"));
    EXPECT_EQ(back.GetPositions(), (std::vector<uint16_t>{0, 5000}));
    // A flag of 0 without positions is a valid text that switches custom positions off.
    EXPECT_TRUE(back.PositionsFromText("0"));
    EXPECT_FALSE(back.IsCustomPositions());
    for (const char* bad : {"none", "n,012", "n,0g"}) EXPECT_FALSE(back.FromText(bad)) << bad;
}

TEST(ImageGradation, AFailedFirstLineClearsTheFlagAndEmptyStopsBecomeBlackToWhite) {
    TempDir dir;
    // The root folder is shared by the whole program. It is cleared again at the end, since the
    // temporary folder goes away with this test.
    CIniFile::SetRootFolder(dir.Path().string());
    CIniFile ini("g.ini");
    ini.WriteString("G", "GradData", "x,2,80,ffffff,20,000000");
    ini.WriteString("G", "IndexGradData", "broken");
    ini.WriteString("G", "IndexGradDataB", "1,0");
    ini.WriteString("G", "Kind", "3");
    CImageGradationData g;
    // Gives the record an entry and custom positions beforehand, so the test can see that a failed
    // load removes them instead of keeping old values.
    g.GetIndexGradation().AddIndex(0, 4);
    g.GetIndexGradation().SetCustomPositions(true);
    // False reads from the file into the record; true, used further down, writes the record out.
    g.ExchangeIni(false, "G", ini);
    EXPECT_EQ(g.Kind, 3);
    EXPECT_EQ(g.AngleLineShape, 270) << "missing keys keep their values";
    EXPECT_EQ(g.GetRgbGradation().ToText(), ",2,0,000000,100,ffffff");
    EXPECT_EQ(g.GetIndexGradation().GetEntryCount(), 0);
    EXPECT_FALSE(g.GetIndexGradation().IsCustomPositions());
    EXPECT_TRUE(g.GetIndexGradation().GetPositions().empty());

    g.Kind = CImageGradationData::kRadial;
    // The angle is stored by kind: with kRadial set it goes to AngleRadiance, so Kind has to be
    // assigned first.
    g.SetAngle(45);
    g.XCenter = 25;
    g.UseTone = false;
    g.ExchangeIni(true, "S", ini);
    CImageGradationData back;
    back.ExchangeIni(false, "S", ini);
    EXPECT_EQ(back.AngleRadiance, 45);
    EXPECT_EQ(back.GetAngle(), 45);
    EXPECT_FLOAT_EQ(back.XCenter, 25);
    EXPECT_TRUE(back.UseTone) << "not stored";
    CIniFile::SetRootFolder({});
}

// ---- Renderer ----

class Render : public ::testing::Test {
protected:
    // A custom black-to-white record of the kind, rendered at the size.
    CDibSection& Draw(uint8_t kind, int w, int h, uint16_t angle = 0) {
        // Kind comes before SetAngle because it decides which angle field is written.
        g.Kind = kind;
        g.UseColorMode = CImageGradationData::kCustomRgb;
        g.SetAngle(angle);
        EXPECT_TRUE(RenderGradation(nullptr, dib, CSize(w, h), g, nullptr, false, CPoint()));
        // The section is the fixture's own, so the next Draw replaces what this reference shows.
        return dib;
    }
    // Values set here carry over from one Draw to the next within a test.
    CImageGradationData g;
    CDibSection dib;
};

TEST_F(Render, NewRecordIsBlackAtTheTopAndWhiteAtTheBottom) {
    // The angle is left at its default of 270, which runs downwards. Row 2 of 5 is the midpoint,
    // 127.
    g.Kind = CImageGradationData::kLinear;
    g.UseColorMode = CImageGradationData::kCustomRgb;
    ASSERT_TRUE(RenderGradation(nullptr, dib, CSize(3, 5), g, nullptr, false, CPoint()));
    ASSERT_EQ(dib.GetBits(), 24);
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(Same(PixelAt(dib, x, 0), kBlack));
        EXPECT_EQ(PixelAt(dib, x, 2).red, 127);
        EXPECT_TRUE(Same(PixelAt(dib, x, 4), kWhite));
    }
    g.Kind = CImageGradationData::kNone;
    EXPECT_FALSE(RenderGradation(nullptr, dib, CSize(3, 5), g, nullptr, false, CPoint()));
}

TEST_F(Render, RectangleBandsAndItsInnerPixels) {
    Draw(CImageGradationData::kRectangle, 8, 4);
    // The colour follows the distance to the nearest side. The half height is (4 - 1) / 2 = 1.5
    // and each inner pixel is one step from a side, leaving (1.5 - 1) / 1.5, or 33.3 percent,
    // which is about 85.
    const CRgb inner = g.GetRgbGradation().GetColorAt(100.0f - 100.0f / 1.5f);
    EXPECT_NEAR(inner.red, 85, 1);  // about 33.3
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool border = x == 0 || x == 7 || y == 0 || y == 3;
            EXPECT_TRUE(Same(PixelAt(dib, x, y), border ? kWhite : inner)) << x << "," << y;
        }
}

TEST_F(Render, LinearAnglesCircleAndRadial) {
    Draw(CImageGradationData::kLinear, 5, 1, 0);
    EXPECT_TRUE(Same(PixelAt(dib, 0, 0), kBlack));
    EXPECT_TRUE(Same(PixelAt(dib, 4, 0), kWhite));
    Draw(CImageGradationData::kLinear, 1, 5, 90);
    EXPECT_TRUE(Same(PixelAt(dib, 0, 4), kBlack)) << "90 runs from the bottom up";
    EXPECT_TRUE(Same(PixelAt(dib, 0, 0), kWhite));
    // One pixel across the gradient: no extent, the first stop.
    Draw(CImageGradationData::kLinear, 1, 4, 0);
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(Same(PixelAt(dib, 0, y), kBlack));
    Draw(CImageGradationData::kRectangle, 1, 1, 0);
    EXPECT_TRUE(Same(PixelAt(dib, 0, 0), kBlack));

    // With the centre in the corner, (3, 3) is about 4.2 away while half the diagonal of 4 x 4 is
    // about 2.8, so the position is past the end and shows the last stop.
    g.XCenter = g.YCenter = 0;
    Draw(CImageGradationData::kCircle, 4, 4);
    EXPECT_TRUE(Same(PixelAt(dib, 0, 0), kBlack));
    EXPECT_TRUE(Same(PixelAt(dib, 3, 3), kWhite)) << "beyond half the diagonal";
    // Puts the centre back to the middle for the radial case below.
    g.XCenter = g.YCenter = 50;

    // The centre of an odd size lies half a pixel on: (5, 5) of 9 x 9.
    Draw(CImageGradationData::kRadial, 9, 9, 0);
    EXPECT_TRUE(Same(PixelAt(dib, 8, 5), kWhite));
    EXPECT_TRUE(Same(PixelAt(dib, 0, 5), kBlack));
    // The colour depends on the angle away from the direction, counted alike both ways, so
    // straight up and straight down match.
    EXPECT_EQ(PixelAt(dib, 5, 0).red, 127) << "above the centre: the middle";
    EXPECT_EQ(PixelAt(dib, 5, 8).red, 127);
}

TEST_F(Render, RectangleOfTheSectionAndStrips) {
    g.Kind = CImageGradationData::kLinear;
    g.UseColorMode = CImageGradationData::kCustomRgb;
    g.AngleLineShape = 0;
    ASSERT_TRUE(dib.CreateEx(6, 2, 24));
    const CRect part(2, 1, 5, 2);
    // Given a rectangle, the renderer draws into the existing section and the empty size plays no
    // part. The gradient spans the rectangle's own width, so it ends in white at column 4.
    ASSERT_TRUE(RenderGradation(nullptr, dib, CSize(), g, &part, false, CPoint()));
    EXPECT_TRUE(Same(PixelAt(dib, 1, 1), kBlack)) << "outside untouched (new pixels are 0)";
    EXPECT_TRUE(Same(PixelAt(dib, 4, 0), kBlack));
    EXPECT_TRUE(Same(PixelAt(dib, 4, 1), kWhite));

    CDibSection strip;
    ASSERT_TRUE(strip.CreateEx(3, 2, 24));
    // Three columns stand for 0, 50 and 100 percent, so the middle one is 127.
    DrawRgbGradationStrip(strip, g.GetRgbGradation());
    EXPECT_EQ(PixelAt(strip, 1, 1).red, 127);
    EXPECT_TRUE(Same(PixelAt(strip, 2, 0), kWhite));
    CDibSection band;
    ASSERT_TRUE(band.CreateEx(3, 1, 8));
    DrawIndexGradationStrip(band, Entries({4, 5, 6}), false);
    EXPECT_EQ(std::vector<uint8_t>(band.GetRow(0), band.GetRow(0) + 3), (std::vector<uint8_t>{4, 5, 6}));
}

TEST_F(Render, IndexSourcesNeedAnIndexedDocument) {
    g.Kind = CImageGradationData::kLinear;
    g.UseColorMode = CImageGradationData::kCustomIndices;
    EXPECT_EQ(g.GetBitsPerPixel(), 8);
    // Colour numbers need a view whose document is indexed; without one the renderer returns
    // false.
    EXPECT_FALSE(RenderGradation(nullptr, dib, CSize(4, 4), g, nullptr, false, CPoint())) << "no view";
    g.UseColorMode = 5;
    EXPECT_FALSE(RenderGradation(nullptr, dib, CSize(4, 4), g, nullptr, false, CPoint()));
}

}  // namespace
