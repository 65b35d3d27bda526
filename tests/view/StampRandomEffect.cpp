// The stamp's random effect: turn, hue, lightness and saturation drawn from
// the settings' ranges through a generator the test controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "TestFiles.h"
#include "core/CColorMode.h"
#include "core/CIniFile.h"
#include "view/CStampShareInfo.h"

namespace {

// Renders stamps directly through the share info, without a view or tool. Source fills the source
// image and mask, the settings give the ranges and Values fixes what the generator returns;
// RenderStamp then combines them, and the result is read back as image, mask and size. Its return
// value tells whether anything new was rendered; if not, the stamp image is the source itself.
// Settings, flips, generator and the ini root folder are global, so they are set before and reset
// after each test.
class StampRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        // The settings file lies in an ImageTool folder below the ini root, which here points into
        // a temporary directory to keep real settings out of the tests.
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        share = std::make_unique<CStampShareInfo>();
        GetStampRandomSettings() = StampRandomSettings();
        GetStampFlips() = StampFlips();
        share->randomOn = true;
    }
    void TearDown() override {
        // A test may have installed a generator that refers to its own local variables. They are
        // gone by now, so it is dropped before anything can draw from it.
        SetStampRandomSource(nullptr);
        GetStampRandomSettings() = StampRandomSettings();
        GetStampFlips() = StampFlips();
        CIniFile::SetRootFolder({});
    }
    // Generator values in turn, the last one repeated.
    static void Values(std::vector<int> values) {
        // Needs at least one value, because size() - 1 wraps around for an empty list. The counter
        // lives in the lambda's own copy, so each call of Values starts from the first entry.
        SetStampRandomSource([values, i = size_t(0)]() mutable { return values[std::min(i++, values.size() - 1)]; });
    }
    // A stamp whose pixels all differ; 8 bits: index = pixel number, a table
    // of distinct colours.
    void Source(int width, int height, int bits) {
        // Comes first, as it creates the source image and the mask that the lines below fill.
        share->AllocateSources(1, CSize(width, height));
        CDibSection& dib = *share->sources[0];
        ASSERT_TRUE(dib.CreateEx(width, height, bits));
        if (bits == 8) {
            std::vector<RGBQUAD> table(256);
            for (int k = 0; k < 256; ++k) table[size_t(k)] = {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7), 0};
            // A grey entry has no hue, which lets a test check that a hue shift leaves it alone
            // while its lightness still changes.
            table[0] = {128, 128, 128, 0};
            dib.SetColorTable(0, 256, table.data());
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = dib.GetRow(y) + x * dib.GetBytesPerPixel();
                const int n = y * width + x;
                // For 8 bits only b = 0 occurs, and the index is the pixel number. For 24 bits
                // pixel 5 becomes 5, 5 * 2 + 40 = 50 and 5 * 3 + 80 = 95.
                for (int b = 0; b < dib.GetBytesPerPixel(); ++b) p[b] = uint8_t(n * (b + 1) + b * 40);
            }
        std::fill(share->sourceMask.begin(), share->sourceMask.end(), uint8_t(1));
    }
    static std::vector<uint8_t> Rows(const CDibSection& dib) {
        std::vector<uint8_t> bytes;
        // Goes row by row because DIB rows are padded to four bytes: 10 pixels of 24 bits take 30
        // bytes in a row of 32, and the padding must not enter the comparison.
        for (int y = 0; y < dib.GetHeight(); ++y)
            bytes.insert(bytes.end(), dib.GetRow(y), dib.GetRow(y) + dib.GetWidth() * dib.GetBytesPerPixel());
        return bytes;
    }

    TempDir dir;
    std::unique_ptr<CStampShareInfo> share;
};

TEST_F(StampRandomTest, ZeroTurnRangeRendersNothingNew) {
    Source(10, 4, 24);
    GetStampRandomSettings().rotate.Set(0, 0);
    // With both sides of the range at 0 no turn is possible, however large the number drawn.
    Values({12345});
    EXPECT_FALSE(share->RenderStamp());
    EXPECT_EQ(share->GetStampSize(), CSize(10, 4));
    EXPECT_EQ(Rows(share->GetStampImage(0)), Rows(*share->sources[0]));
    // A whole turn is no turn either.
    GetStampRandomSettings().rotate.Set(360, 0);
    Values({360});
    EXPECT_FALSE(share->RenderStamp());
    EXPECT_EQ(share->GetStampSize(), CSize(10, 4));
}

TEST_F(StampRandomTest, QuarterTurnGivesTheTurnedBoundsAndKeepsEveryPixel) {
    for (bool interpolating : {false, true}) {
        SCOPED_TRACE(interpolating);
        for (int bits : {8, 24}) {
            Source(10, 4, bits);
            GetStampRandomSettings().rotate.Set(90, 0);
            GetStampRandomSettings().rotateInterpolating = interpolating;
            Values({90});
            ASSERT_TRUE(share->RenderStamp());
            EXPECT_EQ(share->GetStampSize(), CSize(20, 26));
            const CDibSection& image = share->GetStampImage(0);
            // Interpolation mixes colours that the table need not contain, so an indexed source
            // comes out as 24 bits.
            EXPECT_EQ(image.GetBits(), interpolating ? 24 : bits);
            const uint8_t* mask = share->GetStampMask();
            // The bounds hold 20 * 26 = 520 places, but just the 10 * 4 = 40 source pixels may be
            // marked as part of the stamp.
            EXPECT_EQ(std::count_if(mask, mask + 20 * 26, [](uint8_t m) { return m != 0; }), 40);
            if (interpolating || bits != 8) continue;
            // Without interpolation the indices are the source's, each once.
            std::vector<int> seen;
            for (int y = 0; y < 26; ++y)
                for (int x = 0; x < 20; ++x)
                    if (mask[y * 20 + x]) seen.push_back(image.GetRow(y)[x]);
            // Sorted because the turn changes the reading order; the check is that no index is
            // lost or doubled, not where it went.
            std::sort(seen.begin(), seen.end());
            std::vector<int> expected(40);
            for (int k = 0; k < 40; ++k) expected[size_t(k)] = k;
            EXPECT_EQ(seen, expected);
        }
    }
}

// Hues lie on a circle, so the shorter way round counts: 350 and 10 differ by 340, which gives 360
// - 340 = 20.
int HueDistance(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

TEST_F(StampRandomTest, HueOffsetsStayInTheRangeAndLeaveGreyAlone) {
    share->AllocateSources(1, CSize(4, 1));
    CDibSection& dib = *share->sources[0];
    ASSERT_TRUE(dib.CreateEx(4, 1, 24));
    const CRgb colours[4] = {{0, 0, 255}, {0, 255, 0}, {200, 40, 40}, {90, 90, 90}};  // blue, green, red
    std::memcpy(dib.GetRow(0), colours, sizeof colours);
    std::fill(share->sourceMask.begin(), share->sourceMask.end(), uint8_t(1));
    StampRandomSettings& s = GetStampRandomSettings();
    s.switches = StampRandomSettings::kHue;
    s.hue.Set(30, 30);
    // The fixed seed repeats the same draws on every run, and the mask below keeps them from
    // turning negative as int.
    std::mt19937 random(7);
    SetStampRandomSource([&random] { return int(random() & 0x7fffffff); });
    const CColorModeHLS hls;
    bool moved = false;
    for (int run = 0; run < 50; ++run) {
        share->RenderStamp();
        const CRgb* out = reinterpret_cast<const CRgb*>(share->GetStampImage(0).GetRow(0));
        for (int k = 0; k < 3; ++k) {
            const int before = hls.RgbToChannels(colours[k])[0], after = hls.RgbToChannels(out[k])[0];
            // One degree above the range of 30, for the rounding on the way through RGB bytes and
            // back.
            EXPECT_LE(HueDistance(before, after), 31) << k;
            // Without this a rendering that never shifts a hue would pass the range check as well.
            moved = moved || HueDistance(before, after) > 2;
        }
        EXPECT_TRUE(out[3].IsEqual(colours[3]));
    }
    EXPECT_TRUE(moved);
    // The switch off: nothing drawn, nothing changed.
    s.switches = 0;
    EXPECT_FALSE(share->RenderStamp());
}

TEST_F(StampRandomTest, IndexedStampShiftsItsTableNotItsIndices) {
    Source(8, 8, 8);
    StampRandomSettings& s = GetStampRandomSettings();
    s.switches = StampRandomSettings::kHue | StampRandomSettings::kLightness | StampRandomSettings::kSaturation;
    s.rotate.Set(0, 0);
    s.hue.Set(100, 0);
    s.lightness.Set(0, 20);
    s.saturation.Set(5, 5);
    // A draw counts up from the lower end of its range: 0 with a minus side of 20 gives -20, 3
    // with a minus side of 5 gives -2, and 100 with no minus side stays +100.
    Values({0, 100, 0, 3});  // angle 0, hue +100, lightness -20, saturation -2
    ASSERT_TRUE(share->RenderStamp());
    const CDibSection& image = share->GetStampImage(0);
    // The pixels stay the same indices; the whole effect has to show in the colour table read
    // below.
    EXPECT_EQ(Rows(image), Rows(*share->sources[0]));
    std::vector<RGBQUAD> before(256), after(256);
    share->sources[0]->GetColorTable(0, 256, before.data());
    image.GetColorTable(0, 256, after.data());
    const CColorModeHLS hls;
    const auto channels = [&](const RGBQUAD& q) { return hls.RgbToChannels({q.rgbBlue, q.rgbGreen, q.rgbRed}); };
    EXPECT_EQ(channels(after[0])[0], channels(before[0])[0]);  // grey keeps its hue, only gets darker
    EXPECT_NEAR(channels(after[0])[1], channels(before[0])[1] - 20, 1);
    // Entry 37 is a strong colour, blue 37, green 218, red 3, so its hue is well defined and can
    // be followed through the shift.
    const ColorChannels original = channels(before[37]), shifted = channels(after[37]);
    EXPECT_LE(HueDistance(shifted[0], (original[0] + 100) % 360), 2);
}

TEST_F(StampRandomTest, SettingsFileKeepsItsRangesAndIgnoresDamagedOnes) {
    StampRandomSettings& s = GetStampRandomSettings();
    s.switches = 13;
    s.rotate.Set(45, 10);
    s.rotateInterpolating = false;
    s.hue.Set(3, 4);
    ExchangeStampSettings(true);
    const CIniFile ini("ImageTool\\Stamp.ini");
    // A single number where a plus and a minus value are expected. Reading must leave that range
    // at its default and still take the others from the file.
    ini.WriteString("Random", "LightnessPM", "7");
    // Clears the settings in memory, so the values checked below can only have come from the file.
    s = StampRandomSettings();
    ExchangeStampSettings(false);
    EXPECT_EQ(s.switches, 13);
    EXPECT_EQ(s.rotate, CPlusMinus(45, 10));
    EXPECT_FALSE(s.rotateInterpolating);
    EXPECT_EQ(s.hue, CPlusMinus(3, 4));
    EXPECT_EQ(s.lightness, CPlusMinus(0, 0));
}

}  // namespace
