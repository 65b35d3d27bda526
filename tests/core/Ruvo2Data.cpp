/*
 * Checks the document object that owns pages, palettes and colour index ranges. Create has to
 * succeed before pages or palettes can be inserted, and running counters supply the numbers in the
 * names of new items. Other tests follow values derived from this state: frame bounds, the palette
 * shown for a page, the effective depth and the buffer sizes after a depth change. The last ones
 * cover deep copying and who frees a document held through a reference.
 */
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "SampleDocument.h"
#include "core/CColorIndexRange.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"

namespace {

TEST(Ruvo2Data, CreateNamesTheFirstPageLayerAndPalette) {
    CRuvo2Data data;
    EXPECT_FALSE(data.IsValid());
    ASSERT_TRUE(data.Create(32, 16, 8, 256, 0, true));
    EXPECT_TRUE(data.IsValid());
    ASSERT_EQ(data.GetPageCount(), 1);
    ASSERT_EQ(data.GetPaletteCount(), 1);
    EXPECT_EQ(data.GetCurrentPage()->GetName(), "000Page");
    EXPECT_EQ(data.GetCurrentPage()->GetEditLayer()->GetName(), "Layer000");
    EXPECT_EQ(data.GetCurrentPalette()->GetName(), "0");
    EXPECT_EQ(data.GetCurrentPalette()->GetColorCount(), 256);
    // The counter holds the next number to give out, not the number of items, which is why a
    // second Create starts at 001Page while the page count is again 1.
    EXPECT_EQ(data.GetPageCounter(), 1);
    EXPECT_EQ(data.GetPaletteCounter(), 1);

    // Used again, the numbers go on from the counters.
    ASSERT_TRUE(data.Create(8, 8, 8, 16, 0, true));
    EXPECT_EQ(data.GetCurrentPage()->GetName(), "001Page");
    EXPECT_EQ(data.GetCurrentPalette()->GetName(), "1");
}

TEST(Ruvo2Data, CreateSetsThePrecisionOfTheDepth) {
    // Depths 16 and 15 force modes 1 and 2 whatever mode is passed, while the others keep the one
    // given. Above 8 bits a pixel takes 3 bytes, even at 15 and 16.
    const struct { int depth, mode, expected; } cases[] = {{16, 0, 1}, {15, 0, 2}, {24, 3, 3}, {8, 5, 5}, {1, 0, 0}};
    for (const auto& c : cases) {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(4, 4, c.depth, 2, c.mode, true)) << c.depth;
        EXPECT_EQ(data.GetColorPrecision().GetMode(), c.expected) << c.depth;
        EXPECT_EQ(data.GetCurrentPage()->GetEditLayer()->GetBytesPerPixel(), c.depth > 8 ? 3 : 1);
    }
}

TEST(Ruvo2Data, UnsupportedDepthLeavesTheDataInvalidAndEmpty) {
    RecordingHost host;
    CRuvo2Data data;
    std::string error;
    EXPECT_FALSE(data.Create(4, 4, 32, 256, 0, true, &error));
    EXPECT_EQ(error, "対応していないビット数です。");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(data.IsValid());
    EXPECT_EQ(data.GetPageCount(), 0);
    EXPECT_EQ(data.GetPaletteCount(), 0);
    // Data without a successful Create refuses new pages and palettes.
    EXPECT_FALSE(data.InsertNewPage(0, 4, 4));
    EXPECT_FALSE(data.InsertNewPalette(0));

    // Without an error string the message goes to a box; with one, as above, it goes to the string
    // and no box appears.
    EXPECT_FALSE(data.Create(4, 4, 2, 256, 0, true));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "対応していないビット数です。");
}

TEST(Ruvo2Data, TheLastPageAndPaletteStay) {
    RecordingHost host;
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(4, 4, 8, 16, 0, true));
    EXPECT_EQ(data.RemovePage(0, true), nullptr);
    EXPECT_EQ(data.RemovePalette(0, true), nullptr);
    EXPECT_EQ(data.GetPageCount(), 1);
    EXPECT_EQ(data.GetPaletteCount(), 1);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "異常な操作をしました。\nこれ以上ページは削除出来ません。");
    EXPECT_EQ(host.boxes[1].text, "異常な操作をしました。\nこれ以上パレットは削除出来ません。");

    ASSERT_TRUE(data.InsertNewPage(1, 4, 4));
    // Passing false hands the page over instead of deleting it, so the unique_ptr has to free it.
    // Its owner is cleared because the array no longer holds it.
    std::unique_ptr<CPage> removed(data.RemovePage(0, false));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetOwner(), nullptr);
    EXPECT_EQ(data.GetCurrentPage()->GetName(), "001Page");
}

TEST(Ruvo2Data, EffectiveBitDepth) {
    // For indexed depths the number of colours decides: 2 fit in 1 bit, 16 in 4, and 17 already
    // need 8, even when the stored depth says otherwise. At 24 bits the colour count plays no
    // part.
    const struct {
        int depth, colors, expected;
    } cases[] = {{8, 16, 4}, {8, 2, 1}, {8, 17, 8}, {4, 256, 8}, {24, 2, 24}};
    for (const auto& c : cases) {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(1, 1, c.depth, c.colors, 0, false));
        EXPECT_EQ(data.GetEffectiveBitDepth(), c.expected) << c.depth << " " << c.colors;
    }
}

TEST(Ruvo2Data, FrameBoundsResolveRelativePositions) {
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(16, 16, 8, 16, 0, true));
    ASSERT_TRUE(data.InsertNewPage(1, 16, 16));
    ASSERT_TRUE(data.InsertNewPage(2, 8, 8));
    data.GetPage(1)->GetFrame().GetDestX() = CFrameInt(10);
    data.GetPage(1)->GetFrame().GetDestX().SetRelative(true);
    data.GetPage(2)->GetFrame().SetUse(0);
    data.GetPage(2)->GetFrame().GetDestX() = CFrameInt(100);
    data.ComputeFrameBounds();
    // Page 0 covers 0 to 16 and page 1, shifted by 10, covers 10 to 26. Page 2 would reach 108 but
    // is not in use, so it is left out.
    EXPECT_EQ(CRect(data.GetFrameBounds()), CRect(0, 0, 26, 16));
    EXPECT_EQ(data.CountUsedFramePages(), 2);

    data.GetFrameCoordinateSystem().SetMode(1);
    data.ComputeFrameBounds();
    // Mode 1 places the centre of a page at its position: page 0 spans -8 to 8, and page 1 spans
    // 10 - 8 = 2 to 18.
    EXPECT_EQ(CRect(data.GetFrameBounds()), CRect(-8, -8, 18, 8));
}

TEST(Ruvo2Data, PagePaletteFollowsTheLink) {
    RecordingHost host;
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(4, 4, 8, 16, 0, true));
    ASSERT_TRUE(data.InsertNewPalette(1));
    ASSERT_TRUE(data.InsertNewPalette(2));
    CPage& page = *data.GetPage(0);
    EXPECT_EQ(data.GetPagePaletteIndex(0), 0) << "without per-page palettes: the current one";
    data.SetPerPagePalettes(true);
    page.GetPaletteLink().Set(2, 2);
    EXPECT_EQ(data.GetPagePalette(0), data.GetPalette(2));

    // Moved: found again by number; resolving refreshes the cached index.
    std::unique_ptr<CRuvo2Palette> moved(data.RemovePalette(2, false));
    // After release the array owns the palette again. The order of numbers is now 0, 2, 1.
    data.GetPalettes().InsertElement(1, moved.release(), true, false);
    EXPECT_EQ(data.GetPagePaletteIndex(0), 1);
    EXPECT_EQ(page.GetPaletteLink().GetIndex(), 2);
    data.ResolvePagePalettes();
    EXPECT_EQ(page.GetPaletteLink().GetIndex(), 1);

    // Deleted: shown through the current palette; resolving falls back to 0.
    data.RemovePalette(1, true);
    // Index 1 now holds the palette numbered 1, so a lookup that relied on the cached index would
    // show the wrong palette. Number 2 is gone, hence the fallback.
    EXPECT_EQ(data.GetPagePalette(0), data.GetCurrentPalette());
    data.ResolvePagePalettes();
    EXPECT_EQ(page.GetPaletteLink().GetIndex(), 0);
}

TEST(Ruvo2Data, ChangeBitDepthReallocatesBuffersOfOtherSize) {
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(4, 2, 8, 16, 3, true));
    CLayer& layer = *data.GetCurrentPage()->GetEditLayer();
    const uint8_t mask[2] = {1, 1};
    layer.GetSelection().Create(CRect(0, 0, 2, 1), mask, 1);
    data.ChangeBitDepth(16);
    EXPECT_EQ(data.GetColorPrecision().GetMode(), 1);
    EXPECT_EQ(data.GetCurrentPage()->GetBitDepth(), 16);
    // The 4 by 2 layer has 8 pixels, so 24 bytes at 3 bytes each and 8 bytes once the depth is
    // indexed again. The selection has to change its pixel size along with the layer.
    EXPECT_EQ(layer.GetPixelBytes(), 24u);
    EXPECT_EQ(layer.GetSelection().GetBytesPerPixel(), 3);
    data.ChangeBitDepth(4);
    EXPECT_EQ(data.GetColorPrecision().GetMode(), 1) << "indexed depths keep the precision";
    EXPECT_EQ(layer.GetPixelBytes(), 8u);
}

TEST(Ruvo2Data, CopyFromIsDeepAndKeepsTheOwnRanges) {
    CRuvo2Data source;
    sample::BuildSampleDocument(source);
    CRuvo2Data copy;
    copy.AddColorIndexRange();
    static_cast<CColorIndexRange*>(copy.GetColorIndexRanges().GetAt(0))->SetName("own");
    // The source has two ranges, yet the copy ends with just its own one. The settings of the used
    // colour search are not taken over either.
    copy.CopyFrom(source);

    ASSERT_EQ(copy.GetColorIndexRanges().GetSize(), 1);
    EXPECT_EQ(static_cast<CColorIndexRange*>(copy.GetColorIndexRanges().GetAt(0))->GetName(), "own");
    EXPECT_EQ(copy.FindUsedColorSearchSettings(), nullptr);
    ASSERT_NE(copy.FindExportOption(), nullptr);
    EXPECT_TRUE(*copy.FindExportOption() == *source.FindExportOption());
    // Equal contents at different addresses prove a deep copy; a shared pointer would be freed by
    // both documents.
    EXPECT_NE(copy.FindExportOption()->GetPageDrawInfo(), source.FindExportOption()->GetPageDrawInfo());
    EXPECT_NE(copy.GetPage(0)->GetLayer(0)->GetPixels(), source.GetPage(0)->GetLayer(0)->GetPixels());
    EXPECT_EQ(copy.GetPage(0)->GetOwner(), &copy.GetPages());
    ASSERT_EQ(copy.GetPageCount(), source.GetPageCount());
    for (int i = 0; i < copy.GetPageCount(); ++i) sample::ExpectSamePage(*source.GetPage(i), *copy.GetPage(i));
    for (int i = 0; i < copy.GetPaletteCount(); ++i)
        sample::ExpectSamePalette(*source.GetPalette(i), *copy.GetPalette(i));
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetCurrentPaletteIndex(), source.GetCurrentPaletteIndex());
}

TEST(Ruvo2Data, ColorIndexRanges) {
    CRuvo2Data data;
    data.AddColorIndexRange();
    data.AddColorIndexRange();
    EXPECT_EQ(data.GetRangeCounter(), 2);
    EXPECT_EQ(static_cast<CColorIndexRange*>(data.GetColorIndexRanges().GetAt(1))->GetName(), "1");
    // The first range added becomes the current one and stays so when the second follows.
    ASSERT_NE(data.GetCurrentColorIndexRange(), nullptr);
    EXPECT_EQ(data.GetColorIndexRanges().GetCurrentIndex(), 0);
    data.GetColorIndexRanges().GetAt(1)->SetSelected(true);
    EXPECT_EQ(data.RemoveCurrentColorIndexRange(), nullptr);
    ASSERT_EQ(data.GetColorIndexRanges().GetSize(), 1);
    EXPECT_EQ(data.GetColorIndexRanges().GetSelectedCount(), 1);
    EXPECT_FALSE(data.GetColorIndexRanges().GetAt(0)->IsSelected());
}

TEST(Ruvo2DataRef, ReleasesOnlyOwnedData) {
    CRuvo2Data own;
    {
        // With false the reference must not delete its target: own is a local variable, and
        // freeing it would be undefined behaviour.
        CRuvo2DataRef borrowed(&own, false);
        EXPECT_EQ(borrowed.Get(), &own);
    }
    CRuvo2DataRef owned(new CRuvo2Data, true);
    // Release leaves a null pointer, so the destructor of the reference has nothing to free a
    // second time.
    owned.Release();
    EXPECT_EQ(owned.Get(), nullptr);
}

}  // namespace
