/*
 * Runs the colour substitution commands on small images and compares every cell with a result
 * worked out by hand. Each test paints layer 0 from plain numbers, hands a command to the view's
 * undo list and reads the cells back. The same numbers serve as palette indices on indexed images
 * and as greys on true colour ones, so one table can cover both. Colour lists, tiles and pair
 * rules come from small providers that live in the test itself. Dialog settings and the last error
 * are shared by the whole program, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "effects/FilterEffectCommands.h"
#include "effects/SubstitutionEffects.h"
#include "engine/ColorSubstitution.h"
#include "view/ImageToolSettings.h"

namespace {

class SubstitutionEffects : public ::testing::Test {
protected:
    // Both accessors give access to state that outlives a test, so it is cleared here to keep the
    // results independent of the order in which tests run.
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        GetImageToolSettings() = ImageToolSettings();
    }
    // The registered dialog is a local object of the test body and is already destroyed by now, so
    // the pointer to it must not stay registered.
    void TearDown() override { SetFilterEffectDialogs(nullptr); }

    // Ownership passes to the undo list, so the caller may use a command afterwards only through a
    // pointer taken before the call, and only while the list keeps it.
    static bool Run(UndoTestView& view, std::unique_ptr<CUndoRedoCommand> command) {
        return view.undoList.Execute(std::move(command), true);
    }
    // Layer 0 from one value a cell (an index, or grey on true colour).
    static void Paint(UndoTestView& view, const std::vector<int>& cells) {
        CLayer& l = view.Layer(0);
        const int bpp = l.GetBytesPerPixel();
        // Every byte of a cell gets the same value, which makes a grey on true colour. There is no
        // bounds check: the list must not be longer than the layer has cells.
        for (size_t i = 0; i < cells.size(); ++i)
            for (int c = 0; c < bpp; ++c) l.GetPixels()[i * size_t(bpp) + size_t(c)] = uint8_t(cells[i]);
    }
    // Reads only the first byte of each cell, which is enough because these tests paint and
    // substitute nothing but greys on true colour images.
    static std::vector<int> Cells(UndoTestView& view) {
        CLayer& l = view.Layer(0);
        std::vector<int> cells;
        for (size_t i = 0; i < size_t(l.GetWidth()) * size_t(l.GetHeight()); ++i)
            cells.push_back(l.GetPixels()[i * size_t(l.GetBytesPerPixel())]);
        return cells;
    }
    // Grey v as the document compares it.
    static CRgbi Color(UndoTestView& view, int v) {
        return view.data.GetBitDepth() <= 8 ? CRgbi::FromIndex(uint8_t(v))
                                            : CRgbi::FromRgb(uint8_t(v), uint8_t(v), uint8_t(v));
    }
    // Builds two parallel lists in which before[i] becomes after[i]. The order is kept, as it
    // decides the result when one colour is listed twice.
    static SubstituteManyToManyParams Pairs(UndoTestView& view, std::vector<std::pair<int, int>> pairs) {
        SubstituteManyToManyParams p;
        for (auto [from, to] : pairs) {
            p.before.push_back(Color(view, from));
            p.after.push_back(Color(view, to));
        }
        return p;
    }

    RecordingHost host;
};

TEST_F(SubstitutionEffects, ColourListsOnBothKindsOfImage) {
    struct Case {
        int depth;
        int colors;
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> before, after;
    };
    // In the 16-colour case the pair 2 to 20 would write an index that has no palette entry, so
    // the cells holding 2 stay. In the 1 to 2, 2 to 3 cases a cell that has just become 2 must not
    // go on to 3.
    const Case cases[] = {
        {8, 256, {{3, 5}, {3, 7}}, {3, 1, 3, 5}, {7, 1, 7, 5}},  // indexed: the last entry wins
        {24, 0, {{3, 5}, {3, 7}}, {3, 1, 3, 5}, {5, 1, 5, 5}},   // true colour: the first
        {8, 256, {{3, 5}, {5, 3}}, {3, 5, 3, 9}, {5, 3, 5, 9}},  // a swap
        {24, 0, {{3, 5}, {5, 3}}, {3, 5, 3, 9}, {5, 3, 5, 9}},
        {8, 16, {{20, 2}, {2, 20}}, {2, 15, 2, 0}, {2, 15, 2, 0}},  // past the colour count
        {8, 256, {{1, 2}, {2, 3}}, {1, 2, 3, 4}, {2, 3, 3, 4}},     // no replacement feeds another
        {24, 0, {{1, 2}, {2, 3}}, {1, 2, 3, 4}, {2, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        UndoTestView view(2, 2, c.depth, c.depth <= 8 ? c.colors : 256);
        Paint(view, c.before);
        ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteManyToMany>(Pairs(view, c.pairs), &view)));
        EXPECT_EQ(Cells(view), c.after) << c.depth << " " << c.pairs.size();
        ASSERT_TRUE(view.undoList.Undo());
        EXPECT_EQ(Cells(view), c.before);
    }
}

// The steps build on each other: 1 2 3 4 becomes 1 9 3 4, then 0 9 3 0, then 7 9 7 7.
TEST_F(SubstitutionEffects, OneToOneManyToOneAndPaletteToOne) {
    UndoTestView view(4, 1, 8);
    Paint(view, {1, 2, 3, 4});
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(CRgbi::FromIndex(2),
                                                                                   CRgbi::FromIndex(9), &view)));
    EXPECT_EQ(Cells(view), (std::vector<int>{1, 9, 3, 4}));
    SubstituteManyToOneParams many;
    many.before = {CRgbi::FromIndex(1), CRgbi::FromIndex(4)};
    many.after = CRgbi::FromIndex(0);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteManyToOne>(many, &view)));
    EXPECT_EQ(Cells(view), (std::vector<int>{0, 9, 3, 0}));
    SubstitutePaletteToOneParams palette;
    palette.marked = {0, 3};
    palette.target = 7;
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstitutePaletteToOne>(palette, &view)));
    EXPECT_EQ(Cells(view), (std::vector<int>{7, 9, 7, 7}));
    // No marked index: nothing changes, still recorded.
    ASSERT_TRUE(
        Run(view, std::make_unique<CUndoRedoImageEffectSubstitutePaletteToOne>(SubstitutePaletteToOneParams(), &view)));
    EXPECT_EQ(Cells(view), (std::vector<int>{7, 9, 7, 7}));
    // Four commands ran, including the one that changed no cell.
    EXPECT_EQ(view.undoList.GetUndoCount(), 4);
}

// A count kept in 16 bits would wrap from 70,000 to 4,464 and never reach the last entry, the only
// one that matches a cell.
TEST_F(SubstitutionEffects, ListsLongerThanSixteenBitsAreKeptAndCounted) {
    UndoTestView view(3, 1, 24);
    Paint(view, {10, 20, 30});
    SubstituteManyToOneParams many;
    // 70,000 entries; the last one names a colour of the image.
    many.before.assign(70000, CRgbi::FromRgb(1, 2, 3));
    many.before.back() = Color(view, 30);
    many.after = Color(view, 99);
    auto command = std::make_unique<CUndoRedoImageEffectSubstituteManyToOne>(many, &view);
    // Taken before the move empties the smart pointer; the undo list keeps the command alive for
    // the size check.
    auto* raw = command.get();
    ASSERT_TRUE(Run(view, std::move(command)));
    EXPECT_EQ(Cells(view), (std::vector<int>{10, 20, 99}));
    // At least four bytes an entry must be counted.
    EXPECT_GE(raw->GetSize(true), 4 * 70000);
}

// The items are returned as copies, but they hold raw pointers to tile and palette bytes, so the
// vectors behind those must outlive the command's run.
struct TileList : IColorTileList {
    std::vector<ColorTileItem> GetTileItems() const override { return items; }
    bool UsesIndex() const override { return useIndex; }
    std::vector<ColorTileItem> items;
    bool useIndex = true;
};

// The tile holds 100 to 115 in row order. Cell (5, 3), the selection's first, must get 100 + 1 + 4
// * 3 = 113, whereas a tile anchored at the selection would put 100 there.
TEST_F(SubstitutionEffects, TilesAreAnchoredAtThePageOrigin) {
    UndoTestView view(12, 10, 8);
    Paint(view, std::vector<int>(120, 9));
    std::vector<uint8_t> tile(16);
    for (int i = 0; i < 16; ++i) tile[size_t(i)] = uint8_t(100 + i);
    std::vector<uint8_t> greys(256 * 3);
    // Entry i of the tile's palette is grey i, three equal bytes an entry.
    for (size_t i = 0; i < greys.size(); ++i) greys[i] = uint8_t(i / 3);
    TileList list;
    list.items.push_back({CRgbi::FromIndex(9).ToValue(), tile.data(), 4, 4, greys.data(), 256});
    std::vector<uint8_t> mask(4 * 4, 1);
    view.Layer(0).GetSelection().Create(CRect(5, 3, 9, 7), mask.data(), 1);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteManyToManyImage>(&list, &view)));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // The rectangle leaves out its right and bottom edges, so x runs from 5 to 8 and y
            // from 3 to 6; the cells around it must keep 9.
            const bool inside = CRect(5, 3, 9, 7).PtInRect(CPoint(x, y));
            EXPECT_EQ(Cells(view)[size_t(y * 12 + x)], inside ? 100 + (x % 4) + 4 * (y % 4) : 9) << x << "," << y;
        }
}

// Hands out references to its own lists, so the object has to stay alive while a command reads
// them.
struct PairLists : IColorPairLists {
    const std::vector<ColorPairEntry>& GetHorizontalPairs() const override { return horizontal; }
    const std::vector<ColorPairEntry>& GetVerticalPairs() const override { return vertical; }
    std::vector<ColorPairEntry> horizontal, vertical;
};

// Cells a and b, side by side or one above the other, become c and d in the same order.
ColorPairEntry Rule(int a, int b, int c, int d) {
    return {CRgbi::FromIndex(uint8_t(a)).ToValue(), CRgbi::FromIndex(uint8_t(b)).ToValue(),
            CRgbi::FromIndex(uint8_t(c)).ToValue(), CRgbi::FromIndex(uint8_t(d)).ToValue()};
}

TEST_F(SubstitutionEffects, TwoColourRules) {
    const int A = 1, B = 2, C = 3, D = 4;
    struct Case {
        int width;
        ColorPairEntry rule;
        bool vertical;
        std::vector<int> before, after;
    };
    // The third case shows that matching looks at the original cells: in A A A both the first and
    // the second pair match, and the second overwrites the middle cell, giving B B C. In the last,
    // only the left column reads A over B; the right one is B over A and stays.
    const Case cases[] = {
        {4, Rule(A, B, C, D), false, {A, B, A, B}, {C, D, C, D}},
        {3, Rule(A, A, C, C), false, {A, A, B}, {C, C, B}},
        {3, Rule(A, A, B, C), false, {A, A, A}, {B, B, C}},
        // Never across the right edge into the next row, nor across the bottom.
        {3, Rule(A, A, C, C), false, {B, B, A, A, B, B}, {B, B, A, A, B, B}},
        {2, Rule(A, A, C, C), true, {B, A, A, B}, {B, A, A, B}},
        {2, Rule(A, B, C, D), true, {A, B, B, A}, {C, B, D, A}},
    };
    for (const Case& c : cases) {
        // The height follows from the list, whose length must be a multiple of the width.
        UndoTestView view(c.width, int(c.before.size()) / c.width, 8);
        Paint(view, c.before);
        PairLists pairs;
        (c.vertical ? pairs.vertical : pairs.horizontal).push_back(c.rule);
        ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteTwoToTwoMulti>(&pairs, &view)));
        EXPECT_EQ(Cells(view), c.after);
    }
}

// The selection covers cells 0 to 2. The second pair has its 1 inside and its 2 outside, so
// neither cell changes; replacing just the inner one would leave 3 4 3 2.
TEST_F(SubstitutionEffects, PairsHalfOutsideTheSelectionStay) {
    UndoTestView view(4, 1, 8);
    Paint(view, {1, 2, 1, 2});
    std::vector<uint8_t> mask = {1, 1, 1};
    view.Layer(0).GetSelection().Create(CRect(0, 0, 3, 1), mask.data(), 1);
    PairLists pairs;
    pairs.horizontal.push_back(Rule(1, 2, 3, 4));
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteTwoToTwoMulti>(&pairs, &view)));
    EXPECT_EQ(Cells(view), (std::vector<int>{3, 4, 1, 2}));
}

// Confirms one-to-one 5 -> 6 with a preview; counts its runs.
struct OneToOneDialog : IFilterEffectDialogs {
    bool Run(int id, CPreviewCommand& command) override {
        ++runs;
        EXPECT_EQ(id, 33243);
        SubstituteOneToOneParams p;
        p.before = CRgbi::FromIndex(5);
        p.after = CRgbi::FromIndex(6);
        // The parameters reach the command through the preview itself, and the preview's result is
        // returned as the dialog's answer.
        return RefreshPreview(&command, p);
    }
    int runs = 0;
};

TEST_F(SubstitutionEffects, UndoIsExactAndRedoAppliesWithoutTheDialog) {
    UndoTestView view(3, 2, 8);
    Paint(view, {5, 1, 5, 2, 5, 3});
    OneToOneDialog dialog;
    SetFilterEffectDialogs(&dialog);
    // Built without colours, the command has to get them from the dialog. The later one is given
    // both in its constructor and so has nothing to ask.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(&view)));
    const std::vector<int> after = {6, 1, 6, 2, 6, 3};
    EXPECT_EQ(Cells(view), after);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Cells(view), (std::vector<int>{5, 1, 5, 2, 5, 3}));
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(Cells(view), after);
    // Still one run after the redo, so the command repeated the substitution with the parameters
    // it had kept.
    EXPECT_EQ(dialog.runs, 1);
    // The continuous use's command opens nothing.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectSubstituteOneToOne>(CRgbi::FromIndex(6),
                                                                                   CRgbi::FromIndex(7), &view)));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(Cells(view), (std::vector<int>{7, 1, 7, 2, 7, 3}));
}

}  // namespace
