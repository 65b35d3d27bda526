// The text renderer's layout and effects with a rasterizer that draws every
// character as a box of half the line height by the line height.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "effects/CTextRenderer.h"
#include "effects/CTextRendererStyle.h"
#include "effects/ITextRasterizer.h"
#include "engine/CDibSection.h"

namespace {

class BoxRasterizer : public ITextRasterizer {
public:
    void SelectFont(const TextFont& f) override { fonts.push_back(f); }
    int GetTextHeight() override { return fonts.back().height; }
    int MeasureText(const std::u16string& text) override { return GetCharAdvance(0) * int(text.size()); }
    int GetCharAdvance(char16_t) override { return fonts.back().vertical ? GetTextHeight() : GetTextHeight() / 2; }
    void DrawText(uint8_t* mask, int width, int height, const std::u16string& text, int x, int y) override {
        draws.push_back({x, y});
        const int advance = GetCharAdvance(0);
        for (size_t k = 0; k < text.size(); ++k)
            for (int py = y; py < y + GetTextHeight(); ++py)
                for (int px = x + int(k) * advance; px < x + int(k + 1) * advance; ++px)
                    if (px >= 0 && py >= 0 && px < width && py < height) mask[py * width + px] = 255;
    }
    std::vector<TextFont> fonts;
    std::vector<CPoint> draws;
};

class TextRendering : public ::testing::Test {
protected:
    CTextRenderer& Render(const std::u16string& text) {
        renderer = std::make_unique<CTextRenderer>(&boxes);
        renderer->RenderTextW(text, style);
        return *renderer;
    }
    static uint8_t MaskAt(const TextPlane& p, int x, int y) { return p.At(x, y); }

    RecordingHost host;
    BoxRasterizer boxes;
    CTextRendererStyle style;
    std::unique_ptr<CTextRenderer> renderer;
};

TEST_F(TextRendering, DefaultStyleCropsTightlyInBlackWithoutAView) {
    CTextRenderer& r = Render(u"A");
    EXPECT_EQ(boxes.fonts.back().height, 16);
    EXPECT_EQ(boxes.fonts.back().face, "ＭＳ Ｐゴシック");
    EXPECT_EQ(r.GetSize(), CSize(8, 16));
    EXPECT_EQ(r.GetTextPosition(), CPoint());
    EXPECT_TRUE(r.GetShadow().IsEmpty());
    EXPECT_EQ(r.GetText().mask, std::vector<uint8_t>(8 * 16, 255));
    for (const CRgb& c : r.GetText().color) EXPECT_TRUE(c.IsEqual(CRgb{}));
    EXPECT_EQ(r.CreateCoverageMask(), r.GetText().mask);
}

TEST_F(TextRendering, EmptyLinesAndZeroAlphaGiveNothing) {
    EXPECT_EQ(Render(u"\r\n").GetSize(), CSize());
    EXPECT_TRUE(renderer->CreateCoverageMask().empty());
    EXPECT_EQ(Render(u"").GetSize(), CSize());
    EXPECT_TRUE(boxes.fonts.size() == 1) << "an empty text selects no font";
    style.alpha = 0;
    EXPECT_EQ(Render(u"A").GetSize(), CSize());

    // With a border the ring stays: the letters are transparent.
    style.borderEnable = true;
    style.borderSize = 1;
    const TextPlane& t = Render(u"A").GetText();
    ASSERT_EQ(renderer->GetSize(), CSize(10, 18));
    EXPECT_EQ(MaskAt(t, 5, 8), 0);
    EXPECT_EQ(MaskAt(t, 0, 8), 255);
    EXPECT_TRUE(t.color[8 * 10].IsEqual(CRgb{255, 0, 0}));
}

TEST_F(TextRendering, ShadowOffsetsAndBlur) {
    style.shadowEnable = true;
    style.shadowOffset = CPoint(-3, 1);
    style.shadowBlur = 0;
    Render(u"A");
    EXPECT_EQ(renderer->GetTextPosition(), CPoint(3, 0));
    EXPECT_EQ(renderer->GetShadowPosition(), CPoint(0, 1));
    EXPECT_EQ(renderer->GetSize(), CSize(11, 17));
    const std::vector<uint8_t> cover = renderer->CreateCoverageMask();
    EXPECT_EQ(cover[0], 0);
    EXPECT_EQ(cover[16 * 11 + 0], 255) << "the shadow's bottom-left";

    style.shadowBlur = 5;
    style.shadowOffset = CPoint(0, 0);
    Render(u"A");
    const TextPlane& shadow = renderer->GetShadow();
    EXPECT_EQ(shadow.width, 8 + 4);
    EXPECT_EQ(shadow.height, 16 + 4);
    EXPECT_EQ(renderer->GetTextPosition(), CPoint(2, 2));
    EXPECT_EQ(renderer->GetShadowPosition(), CPoint(0, 0));
    EXPECT_EQ(MaskAt(shadow, 0, 0), 255 / 25) << "one covered pixel of the 5 x 5 box";
    EXPECT_EQ(MaskAt(shadow, 6, 10), 255);
}

TEST_F(TextRendering, SpacingVerticalAndAlignment) {
    style.charSpace = -100;
    Render(u"ABC");
    ASSERT_EQ(boxes.draws.size(), 3u);
    for (const CPoint& p : boxes.draws) EXPECT_EQ(p.x, 0);
    EXPECT_EQ(renderer->GetSize(), CSize(8, 16));

    style.charSpace = 0;
    style.vertical = true;
    Render(u"A\nBC");
    EXPECT_TRUE(boxes.fonts.back().vertical);
    ASSERT_EQ(renderer->GetSize(), CSize(32, 32));
    const TextPlane& t = renderer->GetText();
    EXPECT_EQ(MaskAt(t, 24, 8), 255) << "the first line on the right";
    EXPECT_EQ(MaskAt(t, 24, 24), 0);
    EXPECT_EQ(MaskAt(t, 8, 24), 255);

    style.vertical = false;
    style.align = 2;
    boxes.draws.clear();
    Render(u"A\nBC");
    EXPECT_EQ(boxes.draws[0], CPoint(8, 0)) << "right-aligned under the longer line";
    EXPECT_EQ(boxes.draws[1], CPoint(0, 16));
}

TEST_F(TextRendering, BorderKernelsAndAntialias) {
    EXPECT_EQ(CreateDiscKernel(3), (std::vector<uint8_t>{0, 1, 0, 1, 1, 1, 0, 1, 0}));
    const std::vector<uint8_t> five = CreateDiscKernel(5);
    EXPECT_EQ(five, (std::vector<uint8_t>{0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0}));

    style.borderEnable = true;
    style.borderSize = 1;
    const TextPlane& t = Render(u"A").GetText();
    ASSERT_EQ(renderer->GetSize(), CSize(10, 18));
    EXPECT_EQ(MaskAt(t, 0, 0), 0) << "the plus leaves the corners";
    EXPECT_EQ(MaskAt(t, 1, 0), 255);

    style.antialias = 4;
    Render(u"A");
    EXPECT_EQ(boxes.fonts.back().height, 64);
    EXPECT_EQ(renderer->GetSize(), CSize(10, 18)) << "a border of 4 supersampled pixels";
    EXPECT_GT(MaskAt(renderer->GetText(), 0, 0), 0);
    EXPECT_LT(MaskAt(renderer->GetText(), 0, 0), 255) << "a smoothed corner";
    EXPECT_EQ(MaskAt(renderer->GetText(), 0, 9), 255);
}

TEST_F(TextRendering, DrawToBlendsOnlyOnTrueColour) {
    style.colorMode = CTextRendererStyle::kSingleColor;
    style.simpleColor = CRgb{10, 20, 30};
    style.alpha = 50;
    Render(u"A");
    CDibSection grey;
    ASSERT_TRUE(grey.CreateEx(12, 20, 8));
    renderer->DrawTo(grey, 1, 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(grey.GetRow(y)[x], 0);
    CDibSection target;
    ASSERT_TRUE(target.CreateEx(12, 20, 24));
    std::fill_n(target.GetPixels(), target.GetImageSize(), uint8_t(200));
    renderer->DrawTo(target, 1, 1);
    const uint8_t* p = target.GetRow(1) + 3;
    EXPECT_EQ(p[0], 200 - 127 * 190 / 255);
    EXPECT_EQ(p[2], 200 - 127 * 170 / 255);
    EXPECT_EQ(target.GetRow(0)[0], 200);
}

TEST_F(TextRendering, StyleValuesFromAFileAreClampedAndSurfacesKeptToTheCanvas) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.Path().string());
    CIniFile ini("t.ini");
    ini.WriteString("S\\Text", "Height", "99999");
    ini.WriteString("S\\Text", "Antialias", "-4");
    ini.WriteString("S\\Text", "Align", "7");
    ini.WriteString("S\\Text", "Alpha", "250");
    ini.WriteString("S\\Text", "ColorMode", "1");
    ini.WriteString("S\\Border", "Size", "5000");
    ini.WriteString("S\\Shadow", "Blur", "100");
    ini.WriteString("S\\Shadow", "Offset", "4,-5");
    style.charSpace = 7;
    style.Exchange(false, "S", ini);
    EXPECT_EQ(style.height, 256);
    EXPECT_EQ(style.antialias, 0);
    EXPECT_EQ(style.align, 2);
    EXPECT_EQ(style.alpha, 100);
    EXPECT_EQ(style.borderSize, 32);
    EXPECT_EQ(style.shadowBlur, 20);
    EXPECT_EQ(style.charSpace, 0) << "missing reads as 0";
    EXPECT_EQ(style.shadowOffset, CPoint(4, -5));
    ASSERT_NE(style.gradation, nullptr);

    style.height = 100;
    style.Exchange(true, "T", ini);
    CTextRendererStyle back;
    back.Exchange(false, "T", ini);
    EXPECT_EQ(back.height, 100);
    ASSERT_NE(back.gradation, nullptr);
    EXPECT_EQ(ini.GetString("T\\Border", "Color"), "0000ff");
    CTextRendererStyle copy(back);
    EXPECT_NE(copy.gradation.get(), back.gradation.get());
    CIniFile::SetRootFolder({});

    CTextRendererStyle tall;
    tall.lineSpace = 100000;
    renderer = std::make_unique<CTextRenderer>(&boxes);
    renderer->RenderTextW(u"A\nB", tall);
    EXPECT_EQ(renderer->GetSize(), CSize()) << "taller than the canvas allows";
}

}  // namespace
