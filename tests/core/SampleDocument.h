/*
 * Builds on one side and compares on the other, so a test can store or copy the sample and check
 * what comes back. BuildSampleDocument creates the document first, since pages, layers and
 * palettes must exist before they are filled. The fillers derive their values from a seed, so that
 * mixed-up pages, layers or palettes show as differences. The comparison descends from document
 * fields to pages, layers and selections, and then to palettes and ranges. An ASSERT in a helper
 * ends just that helper, and its caller carries on.
 */
#pragma once
// A small document that uses every stored field of the native file, a deep
// comparison of two documents, and the inflated chunk stream of a file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "core/CColorIndexRange.h"
#include "core/CColorSearchUseColorTarget.h"
#include "core/CColorSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Palette.h"

namespace sample {

constexpr int kWidth = 20, kHeight = 12, kColors = 16;

// Each byte moves on by 7 and wraps at 16, so the pixels are valid palette indexes. With seed 1
// the first three bytes are 13, 20 % 16 = 4 and 27 % 16 = 11.
inline void FillLayer(CLayer& layer, int seed) {
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i)
        layer.GetPixels()[i] = uint8_t((i * 7 + size_t(seed) * 13) % kColors);
}

// A selection from x = -3 to 5: its left cells lie outside the layer, so
// their pixels are kept only as floating pixels.
inline void AddSelection(CLayer& layer) {
    // 8 cells wide and 5 high, so 40 cells. It crosses the left edge alone: its right edge 5 and
    // bottom edge 7 stay within the 20 by 12 layer.
    const CRect rect(-3, 2, 5, 7);
    std::vector<uint8_t> mask(size_t(rect.Width() * rect.Height()));
    // Leaves out cells 1, 4, 7 and so on, so the mask has holes and cannot be mistaken for a
    // filled rectangle.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = (i % 3) != 1;
    CImageSelection& selection = layer.GetSelection();
    selection.Create(rect, mask.data(), 1);
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) {
            // Cells run row by row without padding. Mask and pixel buffers share this index
            // because the sample has one byte per pixel.
            const size_t i = size_t(y * rect.Width() + x);
            if (!mask[i]) continue;
            // Columns 0 to 2 lie at x = -3 to -1, outside the layer. Cell 8, the first of the
            // second row, is one of them and gets 1 + 8 = 9 in the floating pixels. Values run
            // from 1 to 15, so they are never 0 and stay below kColors.
            const bool inside = rect.left + x >= 0;
            (inside ? selection.GetUnderPixels() : selection.GetFloatingPixels())[i] = uint8_t(1 + i % 15);
        }
}

inline void FillPalette(CRuvo2Palette& palette, int seed) {
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        uint8_t* c = palette.GetColor(i);
        // With 16 colours and seeds 0 and 1 none of these values wraps: the first byte ends at 15
        // * 16 + 1 = 241, and alpha goes down to 255 - 150 - 1 = 104. More colours or larger seeds
        // could make entries repeat.
        c[0] = uint8_t(i * 16 + seed);
        c[1] = uint8_t(255 - i * 8);
        c[2] = uint8_t(i * 3 + seed * 5);
        palette.GetAlpha()[i] = uint8_t(255 - i * 10 - seed);
        palette.GetMask()[i] = i % 4 == 0;
        palette.GetModels()[i] = uint8_t(i % 6);
        // Three 16-bit channels per colour lie side by side: channel 1 of colour 2 is entry 7 and
        // holds 201 plus the seed.
        for (int k = 0; k < 3; ++k) palette.GetChannels()[3 * i + k] = uint16_t(i * 100 + k + seed);
    }
    palette.SetComment(0, "背景の色");
    // Comments are set on two separated entries, and the second differs by palette: one has a
    // comma and a space, the other is Japanese.
    palette.SetComment(5, seed ? "影" : "shadow, dark");
    // The colours above were written through raw pointers, so the table derived from them has to
    // be rebuilt afterwards; ExpectSameColors compares it as well.
    palette.RebuildColorTable();
    palette.GetFrame().SetDelayRaw(600 + seed);
    palette.GetFrame().SetTransparent(uint8_t(seed & 1));
    palette.GetFrame().SetAfterMode(seed % 4);
}

inline void BuildPage(CPage& page, int seed) {
    // The page already has the layer it was created with, so two more make three.
    ASSERT_TRUE(page.AddLayer(0));
    ASSERT_TRUE(page.AddLayer(0));
    ASSERT_EQ(page.GetLayerCount(), 3);
    // Page 0 uses seeds 0 to 2 and page 1 uses 3 to 5, so no two layers of the document share a
    // pattern.
    for (int i = 0; i < 3; ++i) FillLayer(*page.GetLayer(i), seed * 3 + i);
    CLayer& grouped = *page.GetLayer(2);
    grouped.SetGrouped(true);
    grouped.SetVisible(false);
    grouped.SetLock(true);
    grouped.SetListColor(0x00112233);
    grouped.SetName("下のレイヤ");
    grouped.GetFrame().SetDelayRaw(1234);
    grouped.GetFrame().SetAfterMode(3);
    grouped.GetFrame().SetUse(0);
    // The selected layer and the current layer differ on purpose, so a mix-up of the two states
    // shows.
    page.GetLayer(0)->SetSelected(true);
    page.GetLayers().SetCurrentIndex(1);
    page.SetVisibleMode(uint8_t(seed * 4));
    page.SetListColor(seed ? 0x00FF00 : -1);
    page.GetFrame().SetDelayRaw(700 + seed);
    // Page 0 gets an absolute 0 and page 1 a relative 10, so the value and the relative flag are
    // both covered.
    page.GetFrame().GetDestX() = CFrameInt(seed * 10);
    page.GetFrame().GetDestX().SetRelative(seed == 1);
    page.GetFrame().GetDestY() = CFrameInt(4);
    page.GetFrame().SetUse(uint8_t(1 - seed));
    // A 20 by 12 page is no multiple of 16 by 8 chips, so the loop takes columns and rows from the
    // page instead of working them out.
    page.BuildChipMap(16, 8);
    for (int i = 0; i < page.GetChipColumns() * page.GetChipRows(); i += 2) page.GetChipMap()[i] = uint8_t(i + seed);
}

inline void BuildSampleDocument(CRuvo2Data& data) {
    // Create brings the first page and palette; one more of each is inserted, so the loops below
    // run over two. If an ASSERT fails here, the function returns with the document only partly
    // built.
    ASSERT_TRUE(data.Create(kWidth, kHeight, 8, kColors, 3, true));
    ASSERT_TRUE(data.InsertNewPage(1, kWidth, kHeight));
    ASSERT_TRUE(data.InsertNewPalette(1));
    for (int p = 0; p < 2; ++p) BuildPage(*data.GetPage(p), p);
    // Has to follow BuildPage, which adds this layer. It is the only layer of the sample given a
    // selection.
    AddSelection(*data.GetPage(0)->GetLayer(1));
    data.GetPage(1)->SetName("二枚目のページ");
    data.GetPage(1)->SetSelected(true);
    for (int p = 0; p < 2; ++p) FillPalette(*data.GetPalette(p), p);
    data.GetPalette(1)->SetName("予備");
    data.GetPalette(1)->SetGrouped(true);
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    (*flags)[2] = (*flags)[3] = 1;
    CColorSelection& selection = *data.GetPalette(1)->GetColorSelection();
    // The selection takes over the array, so flags is empty from here on. The flags come first
    // because ExpectSamePalette looks at the palette beneath only when flags are set.
    ASSERT_TRUE(selection.SetFlags(std::move(flags)));
    // FillPalette gave palette 1 the values 8 and 254 at these two places, so 0x77 and 9 make the
    // palette beneath differ from the one above it.
    selection.GetBeneathPalette()->GetColor(1)[2] = 0x77;
    selection.GetBeneathPalette()->GetAlpha()[0] = 9;
    selection.GetBeneathPalette()->RebuildColorTable();

    data.SetAlphaMode(1);
    data.SetDelayUnit(2);
    data.SetChipMode(true);
    // The same size that BuildPage passes to BuildChipMap, so maps and document agree.
    data.SetChipSize(16, 8);
    data.SetPerPagePalettes(true);
    data.GetPage(0)->GetPaletteLink().Set(0, 0);
    data.GetPage(1)->GetPaletteLink().Set(1, 1);
    data.GetDrawColor().m_index = 5;
    data.GetDrawColor().m_color = {10, 20, 30};
    data.GetBackColor().m_index = 1;
    data.GetBackColor().m_alpha = 128;
    data.GetBackColor().m_channels[1] = 300;
    data.GetBackColor().m_colorModel = 2;
    data.GetFrameCoordinateSystem().SetMode(1);

    // The first range stays as created and only the second is altered and made current, so swapped
    // ranges would be noticed.
    data.AddColorIndexRange();
    data.AddColorIndexRange();
    auto* range = static_cast<CColorIndexRange*>(data.GetColorIndexRanges().GetAt(1));
    range->GetMarks()[7] = 0;
    range->SetName("肌");
    data.GetColorIndexRanges().SetCurrentIndex(1);
    data.SetUseColorIndexRanges(true);

    data.GetSaveOption().m_updateFileName = 0;
    data.GetSaveOption().m_transparent = 1;
    // ExpectSameDocument compares these options only where FindExportOption returns one, so
    // without this block their fields would go unchecked.
    CRuvo2DataExportOption& exportOption = data.GetExportOption();
    exportOption.m_kind = 3;
    exportOption.m_path = "/tmp/書き出し/anim.gif";
    exportOption.m_columns = 4;
    exportOption.m_loopCount = 2;
    exportOption.m_zoom = 3;
    exportOption.m_nameFormat = 2;
    exportOption.GetOrCreatePageDrawInfo().m_draw = 1;
    exportOption.GetOrCreatePageDrawInfo().m_firstNumber = 5;
    data.GetPaletteSaveOption().m_path = "/home/u/pal.act";
    data.GetPaletteSaveOption().m_transparent = 1;
    data.GetUsedColorSearchSettings().m_targetPages = 1;
    data.GetUsedColorSearchSettings().m_useEveryTime = 1;
}

inline void ExpectSameSelection(const CImageSelection& a, const CImageSelection& b) {
    ASSERT_EQ(a.HasMask(), b.HasMask());
    // Two layers without a selection count as equal, and there are no buffers to read.
    if (!a.HasMask()) return;
    EXPECT_EQ(CRect(a.GetRect()), CRect(b.GetRect()));
    const size_t cells = a.GetCellCount(), bytes = cells * size_t(a.GetBytesPerPixel());
    // The comparisons below take their length from a, so a different cell count must stop here
    // before memcmp reads beyond the buffers of b.
    ASSERT_EQ(cells, b.GetCellCount());
    EXPECT_EQ(0, std::memcmp(a.GetMask(), b.GetMask(), cells));
    EXPECT_EQ(0, std::memcmp(a.GetFloatingPixels(), b.GetFloatingPixels(), bytes));
    EXPECT_EQ(0, std::memcmp(a.GetUnderPixels(), b.GetUnderPixels(), bytes));
}

inline void ExpectSameLayer(const CLayer& a, const CLayer& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetNumber(), b.GetNumber());
    EXPECT_EQ(a.IsGrouped(), b.IsGrouped());
    EXPECT_EQ(a.IsGroupOpen(), b.IsGroupOpen());
    EXPECT_EQ(a.IsSelected(), b.IsSelected());
    EXPECT_EQ(a.IsVisible(), b.IsVisible());
    EXPECT_EQ(a.IsLocked(), b.IsLocked());
    EXPECT_EQ(a.GetListColor(), b.GetListColor());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.GetBitDepth(), b.GetBitDepth());
    EXPECT_TRUE(a.GetFrame() == b.GetFrame());
    // Ends this helper before memcmp would run over buffers of different length.
    ASSERT_EQ(a.GetPixelBytes(), b.GetPixelBytes());
    EXPECT_EQ(0, std::memcmp(a.GetPixels(), b.GetPixels(), a.GetPixelBytes()));
    ExpectSameSelection(a.GetSelection(), b.GetSelection());
}

// Compares the counts an array keeps about its elements, not the elements. The callers walk those
// themselves, since they know the concrete type.
inline void ExpectSameArray(const CBaseDataPtrArray& a, const CBaseDataPtrArray& b) {
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(a.GetCurrentIndex(), b.GetCurrentIndex());
    EXPECT_EQ(a.GetSelectedCount(), b.GetSelectedCount());
    EXPECT_EQ(a.GetGroupedCount(), b.GetGroupedCount());
    EXPECT_EQ(a.GetSelectedGroupedCount(), b.GetSelectedGroupedCount());
}

inline void ExpectSamePage(const CPage& a, const CPage& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetNumber(), b.GetNumber());
    EXPECT_EQ(a.IsGrouped(), b.IsGrouped());
    EXPECT_EQ(a.IsSelected(), b.IsSelected());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.GetBitDepth(), b.GetBitDepth());
    EXPECT_EQ(a.GetVisibleMode(), b.GetVisibleMode());
    EXPECT_EQ(a.GetNextLayerNumber(), b.GetNextLayerNumber());
    EXPECT_TRUE(a.GetPaletteLink() == b.GetPaletteLink());
    EXPECT_EQ(a.GetListColor(), b.GetListColor());
    EXPECT_TRUE(a.GetFrame() == b.GetFrame());
    EXPECT_EQ(a.GetChipColumns(), b.GetChipColumns());
    EXPECT_EQ(a.GetChipRows(), b.GetChipRows());
    ASSERT_EQ(a.HasChipMap(), b.HasChipMap());
    if (a.HasChipMap()) {
        EXPECT_EQ(0, std::memcmp(a.GetChipMap(), b.GetChipMap(), size_t(a.GetChipColumns() * a.GetChipRows())));
    }
    ExpectSameArray(a.GetLayers(), b.GetLayers());
    // ExpectSameArray may have stopped at a size mismatch, but that does not end this function.
    // The smaller count keeps the loop inside both pages, and the mismatch is already recorded.
    for (int i = 0; i < std::min(a.GetLayerCount(), b.GetLayerCount()); ++i)
        ExpectSameLayer(*a.GetLayer(i), *b.GetLayer(i));
}

inline void ExpectSameColors(const CRuvo2Palette& a, const CRuvo2Palette& b) {
    const size_t n = size_t(a.GetColorCount());
    // Has to hold before the raw comparisons, which use the count of a. Per colour they cover 3
    // bytes of colour, 4 of table entry and 6 for three 16-bit channels.
    ASSERT_EQ(a.GetColorCount(), b.GetColorCount());
    EXPECT_EQ(0, std::memcmp(a.GetColors(), b.GetColors(), 3 * n));
    EXPECT_EQ(0, std::memcmp(a.GetMask(), b.GetMask(), n));
    EXPECT_EQ(0, std::memcmp(a.GetAlpha(), b.GetAlpha(), n));
    EXPECT_EQ(0, std::memcmp(a.GetColorTable(), b.GetColorTable(), 4 * n));
    EXPECT_EQ(0, std::memcmp(a.GetChannels(), b.GetChannels(), 6 * n));
    EXPECT_EQ(0, std::memcmp(a.GetModels(), b.GetModels(), n));
}

inline void ExpectSamePalette(const CRuvo2Palette& a, const CRuvo2Palette& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetNumber(), b.GetNumber());
    EXPECT_EQ(a.IsGrouped(), b.IsGrouped());
    EXPECT_EQ(a.IsSelected(), b.IsSelected());
    EXPECT_EQ(a.GetFrame().GetDelayRaw(), b.GetFrame().GetDelayRaw());
    EXPECT_EQ(a.GetFrame().GetTransparent(), b.GetFrame().GetTransparent());
    EXPECT_EQ(a.GetFrame().GetAfterMode(), b.GetFrame().GetAfterMode());
    ExpectSameColors(a, b);
    for (int i = 0; i < std::min(a.GetColorCount(), b.GetColorCount()); ++i)
        EXPECT_EQ(a.GetComment(i), b.GetComment(i));
    const CColorSelection* sa = a.GetColorSelection();
    const CColorSelection* sb = b.GetColorSelection();
    // One null and one set pointer end the comparison here. When both are null there is nothing
    // more to compare, and past the next line both can be dereferenced.
    ASSERT_EQ(sa != nullptr, sb != nullptr);
    if (!sa) return;
    ASSERT_EQ(sa->HasFlags(), sb->HasFlags());
    if (!sa->HasFlags()) return;
    EXPECT_EQ(0, std::memcmp(sa->GetFlags(), sb->GetFlags(), CColorSelection::kFlagCount));
    ExpectSameColors(*sa->GetBeneathPalette(), *sb->GetBeneathPalette());
}

inline void ExpectSameDocument(const CRuvo2Data& a, const CRuvo2Data& b) {
    EXPECT_EQ(a.IsValid(), b.IsValid());
    EXPECT_EQ(a.GetBitDepth(), b.GetBitDepth());
    EXPECT_EQ(a.GetColorPrecision().GetMode(), b.GetColorPrecision().GetMode());
    EXPECT_EQ(a.GetAlphaMode(), b.GetAlphaMode());
    EXPECT_EQ(a.GetDelayUnit(), b.GetDelayUnit());
    EXPECT_EQ(a.GetColorCount(), b.GetColorCount());
    EXPECT_EQ(a.GetPageCounter(), b.GetPageCounter());
    EXPECT_EQ(a.GetPaletteCounter(), b.GetPaletteCounter());
    EXPECT_EQ(a.GetPerPagePalettes(), b.GetPerPagePalettes());
    EXPECT_EQ(a.IsChipMode(), b.IsChipMode());
    EXPECT_EQ(a.GetChipWidth(), b.GetChipWidth());
    EXPECT_EQ(a.GetChipHeight(), b.GetChipHeight());
    EXPECT_FALSE(a.GetDrawColor().IsDifferent(b.GetDrawColor()));
    EXPECT_FALSE(a.GetBackColor().IsDifferent(b.GetBackColor()));
    EXPECT_EQ(a.GetFrameCoordinateSystem().GetMode(), b.GetFrameCoordinateSystem().GetMode());
    EXPECT_TRUE(a.GetSaveOption() == b.GetSaveOption());
    // Presence is compared before contents. ASSERT is needed because b is dereferenced whenever a
    // has the option, and a mismatch also skips pages and palettes.
    ASSERT_EQ(a.FindExportOption() != nullptr, b.FindExportOption() != nullptr);
    if (a.FindExportOption()) {
        EXPECT_TRUE(*a.FindExportOption() == *b.FindExportOption());
    }
    ASSERT_EQ(a.FindPaletteSaveOption() != nullptr, b.FindPaletteSaveOption() != nullptr);
    if (a.FindPaletteSaveOption()) {
        EXPECT_TRUE(*a.FindPaletteSaveOption() == *b.FindPaletteSaveOption());
    }
    ASSERT_EQ(a.FindUsedColorSearchSettings() != nullptr, b.FindUsedColorSearchSettings() != nullptr);
    if (a.FindUsedColorSearchSettings()) {
        EXPECT_TRUE(*a.FindUsedColorSearchSettings() == *b.FindUsedColorSearchSettings());
    }

    ExpectSameArray(a.GetPages(), b.GetPages());
    for (int i = 0; i < std::min(a.GetPageCount(), b.GetPageCount()); ++i) ExpectSamePage(*a.GetPage(i), *b.GetPage(i));
    ExpectSameArray(a.GetPalettes(), b.GetPalettes());
    for (int i = 0; i < std::min(a.GetPaletteCount(), b.GetPaletteCount()); ++i)
        ExpectSamePalette(*a.GetPalette(i), *b.GetPalette(i));

    EXPECT_EQ(a.GetUseColorIndexRanges(), b.GetUseColorIndexRanges());
    EXPECT_EQ(a.GetRangeCounter(), b.GetRangeCounter());
    ExpectSameArray(a.GetColorIndexRanges(), b.GetColorIndexRanges());
    for (int i = 0; i < std::min(a.GetColorIndexRanges().GetSize(), b.GetColorIndexRanges().GetSize()); ++i) {
        // The array hands out base pointers and static_cast checks nothing, so this relies on the
        // range array holding only CColorIndexRange objects.
        const auto& ra = *static_cast<const CColorIndexRange*>(a.GetColorIndexRanges().GetAt(i));
        const auto& rb = *static_cast<const CColorIndexRange*>(b.GetColorIndexRanges().GetAt(i));
        EXPECT_EQ(ra.GetName(), rb.GetName());
        EXPECT_EQ(ra.GetNumber(), rb.GetNumber());
        EXPECT_EQ(0, std::memcmp(ra.GetMarks(), rb.GetMarks(), CColorIndexRange::kMarkCount));
    }
}

// The chunk stream inside a native file (after its 12-byte header).
inline std::vector<uint8_t> InflateBody(const std::vector<uint8_t>& file) {
    // An empty result means failure, either for a file shorter than the header or for data zlib
    // cannot inflate.
    if (file.size() < 12) return {};
    uint32_t length;
    // The inflated length is stored at offset 8 of the header. It is copied out bytewise because
    // that address need not be aligned, and it is read in the byte order of the machine.
    std::memcpy(&length, file.data() + 8, 4);
    std::vector<uint8_t> out(length);
    uLongf outLength = length;
    // outLength goes in as the room available and comes back as the bytes written. A stream longer
    // than the stored length therefore fails, while a shorter one is trimmed by the resize below.
    if (uncompress(out.data(), &outLength, file.data() + 12, uLong(file.size() - 12)) != Z_OK) return {};
    out.resize(outLength);
    return out;
}

}  // namespace sample
