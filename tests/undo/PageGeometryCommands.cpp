// Canvas size, trimming and chip mode as undo steps: pixels, selections and
// chip maps after the run and byte for byte after the undo.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "undo/CUndoRedoImageResizeCanvas.h"
#include "undo/CUndoRedoImageTip.h"
#include "undo/CUndoRedoImageTrimming.h"

namespace {

// Chosen to lie outside the test pattern: on the 10 x 10 page the pattern runs from 20 (layer 0,
// cell 0,0) to 219 (layer 1, cell 9,9), so a 9 can only be background fill.
constexpr uint8_t kBack = 9;

// A copy by value of what the undo tests compare. The defaulted operator== compares member by
// member, so a new field joins every "undo gives it back" check at once. Selections go in as
// rectangles only; masks and the edit layer index have to be checked apart.
struct PageState {
    int width, height;
    std::vector<std::vector<uint8_t>> layers;
    std::vector<uint8_t> chips;
    std::vector<CRect> selections;
    bool operator==(const PageState&) const = default;
};

class PageGeometry : public ::testing::Test {
protected:
    // Builds an 8 bit page with two layers whose pixels encode their own place: 100 * layer + 10 *
    // y + x + 20. A wrong offset or a swapped layer therefore shows up as a wrong value. On a 16 x
    // 16 page layer 1 wraps past 255, so the expected values need the same uint8_t cast.
    explicit PageGeometry(int w = 10, int h = 10) : view(w, h, 8) {
        view.data.GetBackColor().SetColor(8, kBack);
        view.AddLayer(0);
        for (int l = 0; l < 2; ++l) {
            CLayer& layer = view.Layer(l);
            for (int y = 0; y < layer.GetHeight(); ++y)
                for (int x = 0; x < layer.GetWidth(); ++x) At(l, x, y) = uint8_t(100 * l + 10 * y + x + 20);
        }
        // The loop above wrote straight into the layer memory, so the engine is reset afterwards,
        // before a command runs.
        view.engine->ResetAll(false);
    }
    // Rows lie one after the other without padding. The width is read from the layer at each call,
    // so the same helper works before and after a resize; the coordinates are not checked against
    // the page.
    uint8_t& At(int layer, int x, int y) {
        CLayer& l = view.Layer(layer);
        return l.GetPixels()[size_t(y) * size_t(l.GetWidth()) + size_t(x)];
    }
    PageState State() {
        PageState s{view.Page().GetWidth(), view.Page().GetHeight(), {}, {}, {}};
        for (int l = 0; l < view.Page().GetLayerCount(); ++l) {
            s.layers.push_back(view.Pixels(l));
            s.selections.push_back(view.Layer(l).GetSelection().GetRect());
        }
        // Without a chip map the vector stays empty, so comparing two states also tells chip mode
        // on from chip mode off. The map holds one byte per chip, columns times rows.
        if (view.Page().HasChipMap())
            s.chips.assign(view.Page().GetChipMap(),
                           view.Page().GetChipMap() + view.Page().GetChipColumns() * view.Page().GetChipRows());
        return s;
    }
    // Turns chip mode on through the undo list, which leaves one step there that a later Undo can
    // reach. The ASSERT inside only leaves this helper, not the calling test.
    void ChipsOn() {
        // The chip size has to be set before the command runs, since the map is laid out by it: 4
        // x 4 chips on a 10 x 10 page give 3 columns, the last one partly filled.
        view.data.SetChipSize(4, 4);
        ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageTipEnable>(true, &view), true));
        // Written past the undo list on purpose of the comparison: the chips get the values 0, 1,
        // 2 and so on, so a restored map can be told from a freshly unassigned one, which is full
        // of 255.
        for (int i = 0; i < view.Page().GetChipColumns() * view.Page().GetChipRows(); ++i)
            view.Page().GetChipMap()[i] = uint8_t(i % 16);
    }

    // Members are built in the order they are declared, so the host exists before the view and is
    // destroyed after it.
    RecordingHost host;
    UndoTestView view;
};

struct RectCase {
    // The new size comes first, as in the call to ComputeRects. The destination is in coordinates
    // of the new canvas and the source in those of the old one; both have the same size, as the
    // pixels are copied unscaled.
    CSize newSize, oldSize;
    int anchor;
    CRect destination, source;
};

class CanvasRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(CanvasRects, KeepTheAnchoredPart) {
    const RectCase& c = GetParam();
    const auto rects = CUndoRedoImageResizeCanvas::ComputeRects(c.newSize, c.oldSize, c.anchor);
    EXPECT_EQ(rects.destination, c.destination);
    EXPECT_EQ(rects.source, c.source);
}

// Anchors count row by row through a 3 x 3 grid, so 5 is the right column of the middle row. Going
// from 10 x 10 to 15 x 6 at anchor 4 leaves (15 - 10) / 2 = 2 empty columns on the left and skips
// (10 - 6) / 2 = 2 old rows at the top. At anchor 5, 13 x 12 puts all 3 spare columns on the left
// and 1 of the 2 spare rows above.
INSTANTIATE_TEST_SUITE_P(Anchors, CanvasRects,
                         ::testing::Values(RectCase{{15, 6}, {10, 10}, 4, {2, 0, 12, 6}, {0, 2, 10, 8}},
                                           RectCase{{4, 4}, {10, 10}, 8, {0, 0, 4, 4}, {6, 6, 10, 10}},
                                           RectCase{{13, 13}, {10, 10}, 0, {0, 0, 10, 10}, {0, 0, 10, 10}},
                                           RectCase{{13, 12}, {10, 10}, 5, {3, 1, 13, 11}, {0, 0, 10, 10}},
                                           RectCase{{10, 10}, {10, 10}, 8, {0, 0, 10, 10}, {0, 0, 10, 10}}));

TEST_F(PageGeometry, CanvasCentredPutsOldColumnsInTheMiddleAndUndoGivesEverythingBack) {
    const PageState before = State();
    ASSERT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(15, 6), 4, CSize(8000, 8000), &view), true));
    // Asserted rather than expected, because the loops below index the pixels by the new size.
    ASSERT_EQ(view.Page().GetWidth(), 15);
    ASSERT_EQ(view.Page().GetHeight(), 6);
    EXPECT_EQ(view.engine->GetImageSize(), CSize(15, 6));
    for (int l = 0; l < 2; ++l) {
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 15; ++x) {
                // Old columns 0 to 9 now stand at 2 to 11 and new row y shows old row y + 2. Cell
                // (2, 0) of layer 1 is thus old (0, 2) with 100 + 20 + 0 + 20 = 140, the value
                // looked for again after the redo.
                const bool old = x >= 2 && x < 12;
                EXPECT_EQ(At(l, x, y), old ? uint8_t(100 * l + 10 * (y + 2) + (x - 2) + 20) : kBack)
                    << l << " " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "キャンバスの大きさを変更");
    view.undoList.Undo();
    EXPECT_EQ(State(), before);
    view.undoList.Redo();
    EXPECT_EQ(view.Page().GetWidth(), 15);
    EXPECT_EQ(At(1, 2, 0), uint8_t(100 + 20 + 20));
}

// Shrinking at anchor 8 drops the first 6 columns and rows, so the new (0, 0) is old (6, 6) with
// 86 and the new (3, 3) is old (9, 9) with 119.
TEST_F(PageGeometry, CanvasBottomRightKeepsTheLastCellsAndBringsTheChipMapBack) {
    ChipsOn();
    const PageState before = State();
    ASSERT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(4, 4), 8, CSize(8000, 8000), &view), true));
    EXPECT_EQ(At(0, 0, 0), uint8_t(10 * 6 + 6 + 20));
    EXPECT_EQ(At(0, 3, 3), uint8_t(10 * 9 + 9 + 20));
    ASSERT_TRUE(view.Page().HasChipMap());
    // This chip held 0 after ChipsOn, so 255 proves that the resize made a new map instead of
    // cutting down the old one. The undo must then bring back all nine old values.
    EXPECT_EQ(view.Page().GetChipMap()[0], 255) << "every chip unassigned";
    view.undoList.Undo();
    EXPECT_EQ(State(), before);
}

// The width is cut from 9000 to 8000 and the height raised from 0 to 1. After the undo the page is
// 10 x 10 again, so asking for 10 x 10 is no change: Execute returns false, no step is counted and
// no message box appears.
TEST_F(PageGeometry, CanvasSizeIsClampedToTheLimitsAndTheSameSizeIsNotRecorded) {
    ASSERT_TRUE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(9000, 0), 0, CSize(8000, 8000), &view), true));
    EXPECT_EQ(view.Page().GetWidth(), 8000);
    EXPECT_EQ(view.Page().GetHeight(), 1);
    view.undoList.Undo();
    EXPECT_FALSE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(10, 10), 0, CSize(8000, 8000), &view), true));
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
    EXPECT_TRUE(host.boxes.empty());
}

// The lock sits on layer 1 while the page is marked as selected, and one locked layer is enough to
// refuse the whole command before the size changes.
TEST_F(PageGeometry, CanvasRefusesALockedLayerOnASelectedPage) {
    view.Layer(1).SetLock(true);
    view.Page().SetSelected(true);
    EXPECT_FALSE(view.undoList.Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(5, 5), 0, CSize(8000, 8000), &view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "ロックされているレイヤがあります。\n処理を中止します。");
    EXPECT_EQ(view.Page().GetWidth(), 10);
}

class Trimming : public PageGeometry {
protected:
    Trimming() : PageGeometry(16, 16) {}
    // A circle inside (2, 3)-(10, 9) on the edit layer.
    void SelectCircle() {
        // The mask has 8 x 6 cells, and a cell belongs to the shape when its middle lies in the
        // ellipse around (4, 3) with radii 4 and 3. Cell (0, 0) gives 12.25 / 16 + 6.25 / 9 = 1.46
        // and stays out, while (2, 0) gives 0.83 and is in.
        const CRect rect(2, 3, 10, 9);
        CImageSelection& s = view.Layer(0).GetSelection();
        s.Create(rect, nullptr, 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const double dx = x + 0.5 - 4, dy = y + 0.5 - 3;
                s.GetMask()[y * 8 + x] = dx * dx / 16 + dy * dy / 9 <= 1 ? 1 : 0;
            }
        // These calls come after the mask is filled, so that the engine works from the finished
        // shape. Saving what lies under the selection comes before picking up its pixels.
        view.engine->ResetAll(false);
        view.engine->SaveUnderFloating();
        view.engine->PickUpFloatingPixels();
    }
};

TEST_F(Trimming, CropsToTheSelectionWithBackgroundCornersAndUndoIsByteIdentical) {
    ChipsOn();
    SelectCircle();
    const PageState before = State();
    // The mask is copied before the run because trimming leaves the layer without one, and
    // PageState knows only the rectangle. 48 is 8 x 6 cells.
    const std::vector<uint8_t> mask(view.Layer(0).GetSelection().GetMask(),
                                    view.Layer(0).GetSelection().GetMask() + 48);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageTrimming>(CSize(8000, 8000), &view), true));
    ASSERT_EQ(view.Page().GetWidth(), 8);
    ASSERT_EQ(view.Page().GetHeight(), 6);
    EXPECT_FALSE(view.Layer(0).GetSelection().HasMask());
    // The selection belongs to layer 0, yet its shape cuts both layers. New cell (x, y) comes from
    // old (x + 2, y + 3); where the mask is 0, the background replaces the pixel.
    for (int l = 0; l < 2; ++l)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(At(l, x, y), mask[size_t(y * 8 + x)] ? uint8_t(100 * l + 10 * (y + 3) + x + 2 + 20) : kBack)
                    << l << " " << x << "," << y;
    // The corner lies outside the ellipse. Without the mask this cell would hold 100 + 30 + 2 + 20
    // = 152.
    EXPECT_EQ(At(1, 0, 0), kBack);
    EXPECT_EQ(view.Page().GetChipColumns(), 2);
    EXPECT_EQ(view.Page().GetChipMap()[0], 255);

    view.undoList.Undo();
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), view.Layer(0).GetSelection().GetMask()));
    // The second round shows that a redo stores or keeps enough for another exact undo.
    view.undoList.Redo();
    EXPECT_EQ(view.Page().GetWidth(), 8);
    view.undoList.Undo();
    EXPECT_EQ(State(), before);
}

// The selection is 8 x 4 and starts at (12, 14), so only its first 4 columns and 2 rows lie on the
// 16 x 16 page. New (3, 1) is the last pixel (15, 15) with 185; (4, 1) and (0, 2) would be column
// 16 and row 16 of the old page.
TEST_F(Trimming, RectangleOutsideTheImageFillsTheOutsideWithTheBackground) {
    CImageSelection& s = view.Layer(0).GetSelection();
    s.Create(CRect(12, 14, 20, 18), nullptr, 1);
    // With the mask set everywhere, background can only come from cells beyond the page edge.
    std::memset(s.GetMask(), 1, s.GetCellCount());
    view.engine->ResetAll(false);
    const PageState before = State();
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageTrimming>(CSize(8000, 8000), &view), true));
    EXPECT_EQ(view.Page().GetWidth(), 8);
    EXPECT_EQ(At(0, 3, 1), uint8_t(10 * 15 + 15 + 20));
    EXPECT_EQ(At(0, 4, 1), kBack);
    EXPECT_EQ(At(0, 0, 2), kBack);
    view.undoList.Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(Trimming, RefusesWithoutSelectionAndOverTheLimits) {
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageTrimming>(CSize(8000, 8000), &view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "領域が選択されていないため、トリミングを実行する事が出来ません。");
    CImageSelection& s = view.Layer(0).GetSelection();
    // 30 columns wide, though only 10 of them lie on the page. The limit of 20 therefore applies
    // to the whole selection rectangle and not to its visible part.
    s.Create(CRect(-20, 0, 10, 4), nullptr, 1);
    std::memset(s.GetMask(), 1, s.GetCellCount());
    view.engine->ResetAll(false);
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageTrimming>(CSize(20, 20), &view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "画像のサイズが大きすぎます。");
    EXPECT_EQ(view.Page().GetWidth(), 16);
}

// Two steps are on the list here, the one from ChipsOn and the switching off. The first undo has
// to return the values written by hand into the map; the second takes back the switching on and
// with it the map.
TEST_F(PageGeometry, ChipModeOnGivesUnassignedMapsAndOffUndoRestoresThemExactly) {
    EXPECT_FALSE(view.Page().HasChipMap());
    ChipsOn();
    EXPECT_TRUE(view.data.IsChipMode());
    EXPECT_EQ(view.Page().GetChipColumns(), 3);
    const PageState on = State();
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageTipEnable>(false, &view), true));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "チップモードを無効にする");
    EXPECT_FALSE(view.data.IsChipMode());
    EXPECT_FALSE(view.Page().HasChipMap());
    view.undoList.Undo();
    EXPECT_TRUE(view.data.IsChipMode());
    EXPECT_EQ(State(), on);
    view.undoList.Undo();
    EXPECT_FALSE(view.data.IsChipMode());
    EXPECT_FALSE(view.Page().HasChipMap());
    // Already off: dropped silently.
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageTipEnable>(false, &view), true));
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace

#include "core/CRuvo2Palette.h"
#include "undo/CPageCompData.h"
#include "undo/CPaletteCompData.h"

namespace {

TEST_F(PageGeometry, PageSnapshotGivesLayersEditLayerAndChipMapBack) {
    view.AddLayer(7);
    // Neither the first nor the last of the three layers, so a restore that fell back to either
    // would be noticed.
    view.Page().GetLayers().SetCurrentIndex(1);
    ChipsOn();
    view.Layer(2).GetSelection().Create(CRect(1, 1, 4, 3), nullptr, 1);
    std::memset(view.Layer(2).GetSelection().GetMask(), 1, 6);
    const PageState before = State();
    // The second page goes in first, so the document still has a page when page 0 is taken out.
    // The removed page then belongs to the caller, which is why it goes into a unique_ptr.
    view.data.InsertNewPage(1, 4, 4);
    std::unique_ptr<CPage> page(view.data.RemovePage(0, false));
    ASSERT_NE(page, nullptr);
    view.data.GetPages().SetCurrentIndex(0);
    view.engine->ResetAll(false);
    CPageCompData snapshot;
    // Capture takes over the page itself. Restore hands back a page and leaves the snapshot
    // holding nothing, so it serves for one restore only.
    snapshot.Capture(std::move(page), view.engine.get());
    EXPECT_GT(snapshot.GetSize(), 64u);
    std::unique_ptr<CPage> back = snapshot.Restore(view.engine.get(), true);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(snapshot.IsHolding());
    view.data.GetPages().InsertElement(0, back.release(), false, false);
    view.data.GetPages().SetCurrentIndex(0);
    delete view.data.RemovePage(1, false);
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 1);
    EXPECT_EQ(State(), before);
}

TEST_F(PageGeometry, PalettesFromAnEmptyListChangeNothingAndLinksFollowOnlyTheSamePageCount) {
    // A list that never captured anything must leave the document untouched, down to the same
    // palette object at index 0.
    CPaletteCompDataPtrList empty;
    const int count = view.data.GetPaletteCount();
    CRuvo2Palette* first = view.data.GetPalette(0);
    empty.RestoreAll(view.data);
    EXPECT_EQ(view.data.GetPaletteCount(), count);
    EXPECT_EQ(view.data.GetPalette(0), first);

    CPaletteCompDataPtrList all;
    all.CaptureAll(view.data);
    // Changed after the capture, so the 3 expected below can only come from the restore. It is
    // read from the document anew and not through the pointer fetched earlier.
    first->GetColor(3)[0] = 200;
    all.RestoreAll(view.data);
    EXPECT_EQ(view.data.GetPalette(0)->GetColor(3)[0], 3);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 0);

    view.data.SetPerPagePalettes(true);
    view.Page().GetPaletteLink().Set(view.data.GetPalette(0)->GetNumber(), 0);
    CPageFixedPaletteCompData links;
    // Stored with one page fewer than at the restore. The links cannot be matched to pages then,
    // so the -1 set below stays and only the per-page flag comes back.
    links.Store(view.data);
    view.data.SetPerPagePalettes(false);
    view.data.InsertNewPage(1, 10, 10);
    view.Page().GetPaletteLink().Set(-1, -1);
    links.Restore(view.data);
    EXPECT_TRUE(view.data.GetPerPagePalettes());
    EXPECT_EQ(view.Page().GetPaletteLink().GetNumber(), -1) << "another page count: only the flag";
}

}  // namespace

namespace {

TEST_F(PageGeometry, ChipPaletteChangeSwapsTheChangedChipsOrEveryMapWithTheUnit) {
    ChipsOn();  // 4 x 4 chips: 3 x 3 on a 10 x 10 page
    const PageState before = State();
    // The command gets a bare pointer without a length, so the buffer must hold columns times rows
    // for the unit passed: 9 bytes for 4 x 4 chips, 4 bytes for 5 x 5. Here it differs from the
    // page in the middle chip alone, 9 instead of 4.
    std::vector<uint8_t> map(before.chips);
    map[4] = 9;
    ASSERT_TRUE(
        view.undoList.Execute(std::make_unique<CUndoRedoImageTipChangePalette>(&view, 0, 4, 4, map.data()), true));
    EXPECT_EQ(view.Page().GetChipMap()[4], 9);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "チップパレットの設定");
    view.undoList.Undo();
    EXPECT_EQ(State(), before);
    view.undoList.Redo();
    EXPECT_EQ(view.Page().GetChipMap()[4], 9);
    // Back to the starting map, so that the state taken at the top also serves for the change of
    // unit below.
    view.undoList.Undo();

    std::vector<uint8_t> coarse(4, 2);  // 5 x 5 chips: 2 x 2
    ASSERT_TRUE(
        view.undoList.Execute(std::make_unique<CUndoRedoImageTipChangePalette>(&view, 0, 5, 5, coarse.data()), true));
    EXPECT_EQ(view.data.GetChipWidth(), 5);
    EXPECT_EQ(view.Page().GetChipColumns(), 2);
    // The last chip of the 2 x 2 map. Undo has to return the unit together with the map, since the
    // nine old chips only fit 4 x 4.
    EXPECT_EQ(view.Page().GetChipMap()[3], 2);
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetChipWidth(), 4);
    EXPECT_EQ(State(), before);
    view.undoList.Redo();
    EXPECT_EQ(view.data.GetChipWidth(), 5);
    EXPECT_EQ(view.Page().GetChipMap()[3], 2);
}

TEST_F(PageGeometry, ChipPaletteChangeNeedsChipMode) {
    std::vector<uint8_t> map(9, 1);
    EXPECT_FALSE(
        view.undoList.Execute(std::make_unique<CUndoRedoImageTipChangePalette>(&view, 0, 4, 4, map.data()), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "チップモードが使用されていません。");
}

}  // namespace

#include "undo/CUndoRedoImageReplicate.h"

namespace {

// The rectangle is 5 x 3 cells and starts at x = -2, so its first two columns lie left of the
// image. The under pixels are filled with 5 to tell them from the floating ones.
TEST_F(PageGeometry, ReplicateMakesTheFloatingPixelsAlsoTheUnderPixels) {
    CImageSelection& s = view.Layer(0).GetSelection();
    s.Create(CRect(-2, 6, 3, 9), nullptr, 1);
    std::memset(s.GetMask(), 1, s.GetCellCount());
    std::memset(s.GetUnderPixels(), 5, s.GetCellCount());
    view.engine->ResetAll(false);
    const std::vector<uint8_t> under(s.GetUnderPixels(), s.GetUnderPixels() + s.GetCellCount());
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageReplicate>(&view), true));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "画像の複製");
    // Cell (0, 6) of the image is (2, 0) of the selection.
    EXPECT_EQ(s.GetUnderPixels()[2], At(0, 0, 6));
    EXPECT_EQ(std::vector<uint8_t>(s.GetUnderPixels(), s.GetUnderPixels() + 15),
              std::vector<uint8_t>(s.GetFloatingPixels(), s.GetFloatingPixels() + 15));
    view.undoList.Undo();
    // Cells 2 to 4 of the first row are image columns 0 to 2. Only these are compared, as the undo
    // is held to the part inside the image.
    EXPECT_EQ(std::vector<uint8_t>(s.GetUnderPixels() + 2, s.GetUnderPixels() + 5),
              std::vector<uint8_t>(under.begin() + 2, under.begin() + 5))
        << "the part inside the image comes back";
}

TEST_F(PageGeometry, ReplicateRefusesWithoutASelectionOrOutsideTheImage) {
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageReplicate>(&view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "選択範囲が存在しません。");
    CImageSelection& s = view.Layer(0).GetSelection();
    // The selection exists but shares no cell with the 10 x 10 image, which gives a different
    // message from having none.
    s.Create(CRect(20, 20, 24, 24), nullptr, 1);
    std::memset(s.GetMask(), 1, s.GetCellCount());
    view.engine->ResetAll(false);
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoImageReplicate>(&view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "選択範囲が画像内に存在しません。");
}

}  // namespace
