// The fill tool's gradation through a real view: what the flood fill puts
// down is the renderer's picture cut to the filled region.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../view/ViewHarness.h"
#include "effects/CFillGradation.h"
#include "effects/RenderGradation.h"
#include "engine/CDibSection.h"
#include "engine/CPaletteEditor.h"
#include "undo/CUndoRedoList.h"
#include "view/CFillSources.h"
#include "view/CImageToolDrawFill.h"

namespace {

constexpr int kSize = 128;
// Right and bottom are exclusive, so the block is 16 x 16 and covers x 8..23 and y 4..19. Left and
// top differ, so a fill that swapped the two axes would hit wrong cells.
const CRect kRegion(8, 4, 24, 20);

class GradationFill : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        GetEngineSettings().fillStyle = 0;
        GetEngineSettings().fillClipping = 0;
        GetEngineSettings().judgeLayer = 0;
        shell.editor.fillSources = &GetFillSources();
        GetFillSources().SetTextureView(nullptr);
        GetFillSources().SetGradationRenderer(&GetFillGradation());
    }
    // Clears what would outlive the fixture: the renderer registered in the shared fill sources
    // and the gradation kind in the engine settings.
    void TearDown() override {
        GetFillSources().SetGradationRenderer(nullptr);
        GetEngineSettings().gradationKind = 0;
        ViewTest::TearDown();
    }

    // A 16 x 16 block of value 1 on a layer of 0.
    HarnessView& OpenBlock(int depth) {
        HarnessView& v = Open("a", kSize, kSize, depth, CSize(116, 116));
        CLayer& layer = v.Layer();
        const int bpp = layer.GetBytesPerPixel();
        std::fill(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes(), 0);
        // Rows are packed without padding, so a cell starts at (y * kSize + x) * bpp. In a 24 bit
        // layer the block's first byte is at (4 * 128 + 8) * 3 = 1560.
        for (int y = kRegion.top; y < kRegion.bottom; ++y)
            std::fill_n(layer.GetPixels() + (y * kSize + kRegion.left) * bpp, kRegion.Width() * bpp, 1);
        if (depth <= 8) {
            v.view.GetPaletteEditor()->SetColorIndex(true, 10);
            v.view.GetPaletteEditor()->SetColorIndex(false, 7);
        }
        v.Engine().ResetAll(false);
        manager->SetTool(std::make_unique<CImageToolDrawFill>(), false);
        return v;
    }
    void Click(HarnessView& v, CPoint p) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(p.x, p.y));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(p.x, p.y, MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(p.x, p.y));
    }
};

TEST_F(GradationFill, FillEqualsTheRendererCutToTheRegion) {
    struct Case {
        int depth;
        uint8_t source, kind;
        bool relative;
    };
    const Case cases[] = {
        {24, CImageGradationData::kCustomRgb, CImageGradationData::kRadial, true},
        {24, CImageGradationData::kCustomRgb, CImageGradationData::kCircle, false},
        {8, CImageGradationData::kIndexRange, CImageGradationData::kLinear, true},
        {8, CImageGradationData::kIndexRange, CImageGradationData::kSquare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << int(c.kind) << " " << c.relative);
        CImageGradationData& record = GetFillGradation().GetData();
        // The reference leads to the shared record, so each case starts from a default one.
        // Otherwise the stop added next would join those of the case before.
        record = CImageGradationData();
        record.GetRgbGradation().AddStop(40, CRgb{0, 200, 40});
        record.UseColorMode = c.source;
        record.RelativeGradation = c.relative;
        record.Kind = c.kind;
        GetEngineSettings().gradationKind = c.kind;
        HarnessView& v = OpenBlock(c.depth);

        CDibSection expected;
        // A relative gradation is rendered at the region's own size, 16 x 16. An absolute one is
        // rendered over the whole 128 x 128 layer, with the region's corner (8, 4) passed as its
        // point.
        const CSize size = c.relative ? kRegion.Size() : CSize(kSize, kSize);
        ASSERT_TRUE(RenderGradation(&v.view, expected, size, record, nullptr, false,
                                    c.relative ? CPoint() : kRegion.TopLeft()));
        const CPoint at = c.relative ? CPoint() : kRegion.TopLeft();
        Click(v, {12, 10});
        EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
        const int bpp = v.Layer().GetBytesPerPixel();
        int different = 0;
        std::set<int> values;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* got = v.Layer().GetPixels() + (y * kSize + x) * bpp;
                if (!kRegion.PtInRect(CPoint(x, y))) {
                    different += *got != 0;
                    continue;
                }
                // Maps a layer cell to the rendered picture. For cell (9, 5) the relative case
                // reads row 1, column 1, while the absolute case reads row 5, column 9, the same
                // place as in the layer.
                const uint8_t* want = expected.GetRow(y - kRegion.top + at.y) + (x - kRegion.left + at.x) * bpp;
                different += !std::equal(got, got + bpp, want);
                // The last byte is the index itself at 8 bits and the red channel at 24 bits.
                values.insert(got[bpp - 1]);
            }
        EXPECT_EQ(different, 0);
        EXPECT_GT(values.size(), 1u) << "a gradation, not one colour";
        if (c.depth == 8 && c.relative) {
            EXPECT_EQ(values, (std::set<int>{7, 8, 9, 10}));
        }
        // Drops this case's view before the next one opens under the same name; v must not be used
        // after this.
        views.clear();
    }
}

TEST_F(GradationFill, IndexSourcesFollowTheDocumentsIndices) {
    HarnessView& v = OpenBlock(8);
    CIndexGradationData entries;
    entries.SetFromIndexRange(&v.view);
    EXPECT_EQ(entries.GetEntries(), (std::vector<uint8_t>{10, 9, 8, 7}));
    entries.SetFromDrawBackIndices(&v.view);
    EXPECT_EQ(entries.GetEntries(), (std::vector<uint8_t>{10, 7}));
    // Index 255 lies past the end once the colour count is 200, so DropInvalidIndices removes it
    // and keeps 10 and 7.
    entries.AddIndex(2, 255);
    v.Data().SetColorCount(200);
    entries.DropInvalidIndices(&v.view);
    EXPECT_EQ(entries.GetEntries(), (std::vector<uint8_t>{10, 7}));

    HarnessView& rgb = OpenBlock(24);
    // A 24 bit document has no index range, so the call empties the list instead of keeping the
    // earlier 10 and 7. The index render below fails for the same document.
    entries.SetFromIndexRange(&rgb.view);
    EXPECT_EQ(entries.GetEntryCount(), 0);
    CImageGradationData record;
    record.Kind = CImageGradationData::kLinear;
    record.UseColorMode = CImageGradationData::kIndexRange;
    CDibSection dib;
    EXPECT_FALSE(RenderGradation(&rgb.view, dib, CSize(4, 4), record, nullptr, false, CPoint()));
}

TEST_F(GradationFill, RecordIsReadFromTheFillToolsSettings) {
    CIniFile ini("ImageTool\\DrawFill.ini");
    ini.WriteString("Gradation", "GradData", "g,2,0,ff0000,100,0000ff");
    ini.WriteString("Gradation", "RelativeGradation", "0");
    ini.WriteString("Gradation", "UseColorMode", "1");
    // A default record goes in first, so the values checked below come from Load and not from an
    // earlier test.
    GetFillGradation().GetData() = CImageGradationData();
    GetFillGradation().Load();
    EXPECT_FALSE(GetFillGradation().IsRelative());
    EXPECT_EQ(GetFillGradation().GetData().GetRgbGradation().name, "g");
    EXPECT_EQ(GetFillGradation().GetData().UseColorMode, 1);
}

}  // namespace
