// The text renderer on Qt's fonts.
#include <gtest/gtest.h>

#include <QApplication>

#include "RecordingHost.h"
#include "effects/CTextRenderer.h"
#include "effects/CTextRendererStyle.h"
#include "effects/ui/CQtTextRasterizer.h"

namespace {

// Renders Latin, hiragana and vertical text through CTextRenderer, with CQtTextRasterizer
// supplying the glyphs. The first result is checked pixel by pixel for cropping, hard edges and
// colour, while the later ones are judged by their size alone.
TEST(QtTextRasterizer, LettersRenderCroppedInBlackAndJapaneseFacesResolve) {
    RecordingHost host;
    CQtTextRasterizer qt;
    EXPECT_EQ(CQtTextRasterizer::ResolveFace("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(CQtTextRasterizer::ResolveFace("メイリオ"), "IPAGothic");
    CTextRendererStyle style;
    CTextRenderer a(&qt);
    a.RenderText("A", style);
    const CSize size = a.GetSize();
    ASSERT_GT(size.cx, 3);
    ASSERT_GT(size.cy, 5);
    EXPECT_LE(size.cy, 16);
    const TextPlane& t = a.GetText();
    // Cropped tight: every edge row and column holds a covered pixel.
    bool top = false, bottom = false, left = false, right = false;
    // The flags accumulate with |=, so one covered pixel anywhere along an edge is enough; an edge
    // need not be covered from end to end.
    for (int x = 0; x < t.width; ++x) top |= t.At(x, 0) != 0, bottom |= t.At(x, t.height - 1) != 0;
    for (int y = 0; y < t.height; ++y) left |= t.At(0, y) != 0, right |= t.At(t.width - 1, y) != 0;
    EXPECT_TRUE(top && bottom && left && right);
    for (size_t i = 0; i < t.mask.size(); ++i) {
        EXPECT_TRUE(t.mask[i] == 0 || t.mask[i] == 255) << "no smoothing";
        // Colour is compared only where the mask is set; what uncovered pixels hold is left open.
        if (t.mask[i]) {
            EXPECT_TRUE(t.color[i].IsEqual(CRgb{}));
        }
    }

    CTextRenderer hiragana(&qt);
    hiragana.RenderText("あ", style);
    EXPECT_GT(hiragana.GetSize().cx, 5);

    style.vertical = true;
    CTextRenderer vertical(&qt);
    vertical.RenderText("あい", style);
    EXPECT_GT(vertical.GetSize().cy, vertical.GetSize().cx) << "a column";
}

}  // namespace
