// Every command that moves palette entries or packs them, on two pages of two
// layers each: the picture every page composes, and the draw and back
// colours, are the same after the command and after its undo. The top layer
// is mostly transparent (the back index, or the row starts in chip mode) and
// holds a few cells drawn in colours that have an equal entry elsewhere.
// The draw colour set aside behind the back colour keeps its colour too,
// though no pixel uses its entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaletteToolFixture.h"
#include "core/CColorSelection.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PaletteReorder.h"
#include "palette/CUndoRedoColorRemoveSameColor.h"
#include "palette/CUndoRedoColorRemoveUnusedColor.h"
#include "palette/CUndoRedoColorSort.h"

namespace {

// chipPerPage: the second page uses the last entry of its palette, so a
// reduction cannot lower the count and packs in chip mode instead.
enum class Palettes { one, perPage, chip, chipPerPage };
// kRemembered: the draw colour set aside while the back colour is drawn.
constexpr uint8_t kBack = 5, kDraw = 40, kRemembered = 99;

class ReorderLook : public PaletteToolTest {
public:
    void Prepare(Palettes mode) {
        m_chip = mode == Palettes::chip || mode == Palettes::chipPerPage;
        const bool perPage = mode == Palettes::perPage || mode == Palettes::chipPerPage;
        CRuvo2Data& data = view.data;
        while (data.GetPaletteCount() < 2) data.InsertNewPalette(data.GetPaletteCount());
        for (int p = 0; p < 2; ++p) {
            CRuvo2Palette& palette = *data.GetPalette(p);
            for (int i = 0; i < 256; ++i) {
                const uint8_t c[3] = {uint8_t(i), uint8_t(i * 37 + 90 * p), uint8_t(255 - i)};
                view.paletteEditor->SetEntries(i, 1, c, &palette);
            }
            palette.CopyColor(20, palette, 3);
            palette.CopyColor(44, palette, 12);
            palette.CopyColor(70, palette, kBack);  // an equal colour of the back entry
            const uint8_t red[3] = {0, 0, 255};
            view.paletteEditor->SetEntries(kDraw, 1, red, &palette);
            palette.RebuildColorTable();
        }
        data.GetPalettes().SetCurrentIndex(0);
        data.InsertNewPage(1, 8, 8);
        data.SetChipMode(m_chip);
        if (perPage) {
            data.SetPerPagePalettes(true);
            for (int page = 0; page < 2; ++page)
                data.GetPage(page)->GetPaletteLink().Set(data.GetPalette(page)->GetNumber(), page);
        }
        const uint8_t clear = m_chip ? 16 : kBack;
        const uint8_t drawn[] = {3, 20, 12, 63, 7, 200, 70, 9, 33};
        const uint8_t below[] = {1, 12, 44, 7, 30, clear, 70};
        for (int page = 0; page < 2; ++page) {
            CPage& p = *data.GetPage(page);
            p.AddLayer(1);
            uint8_t* top = p.GetLayer(0)->GetPixels();
            uint8_t* bottom = p.GetLayer(1)->GetPixels();
            for (int k = 0; k < 64; ++k) {
                top[k] = k >= 9 && k < 9 + int(sizeof drawn) ? drawn[k - 9] : (k % 3 == 0 && m_chip ? 0 : clear);
                bottom[k] = below[k % sizeof below];
            }
            if (page == 1 && mode == Palettes::chipPerPage) bottom[63] = 255;
        }
        view.paletteEditor->SetBackIndex(kBack);
        view.paletteEditor->SetDrawIndex(kDraw);
        CDrawBackColorInfo remembered = view.data.GetDrawColor();
        remembered.m_index = kRemembered;
        view.paletteEditor->RememberedDraw() = remembered;
        view.engine->ResetAll(false);
    }

    // What each page shows, cell by cell, from the top layer down: the colour
    // of the first cell that is not transparent, or -1.
    std::vector<int> Look() {
        std::vector<int> look;
        const uint8_t back = view.paletteEditor->GetBackIndex();
        for (int page = 0; page < view.data.GetPageCount(); ++page) {
            const CPage& p = *view.data.GetPage(page);
            const CRuvo2Palette& palette = *view.data.GetPagePalette(page);
            for (int k = 0; k < 64; ++k) {
                int shown = -1;
                for (int l = 0; l < p.GetLayerCount() && shown < 0; ++l) {
                    const uint8_t v = p.GetLayer(l)->GetPixels()[k];
                    if (view.data.IsChipMode() ? v % 16 == 0 : v == back) continue;
                    const uint8_t* c = palette.GetColor(v);
                    shown = c[0] | c[1] << 8 | c[2] << 16;
                }
                look.push_back(shown);
            }
        }
        uint8_t draw[3], back3[3];
        view.paletteEditor->GetDrawColor(draw);
        view.paletteEditor->GetBackColor(back3);
        look.insert(look.end(), {draw[0], draw[1], draw[2], back3[0], back3[1], back3[2]});
        const uint8_t* remembered =
            view.data.GetCurrentPalette()->GetColor(view.paletteEditor->RememberedDraw()->m_index);
        look.insert(look.end(), {remembered[0], remembered[1], remembered[2]});
        return look;
    }

    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }

    bool m_chip = false;
};

struct Command {
    const char* name;
    std::function<void(ReorderLook&)> run;
};

void Sort(ReorderLook& t, uint8_t kind) {
    ASSERT_TRUE(t.Run(std::make_unique<CUndoRedoColorSort>(kind, &t.view)));
}

void Drag(ReorderLook& t, int mode, std::initializer_list<CPoint> points) {
    SetKeepImageAppearance(true);
    SetDragMode(mode);
    const int rows = t.Rows();
    t.Drag(points);
    ASSERT_EQ(t.Rows(), rows + 1);
}

void SelectionDrag(ReorderLook& t, int mode, int offset) {
    t.grid.CreateTool(5);
    t.Drag({ReorderLook::Cell(3), ReorderLook::Cell(6)});
    Drag(t, mode, {ReorderLook::Cell(4), ReorderLook::Cell(4 + offset)});
}

const Command kCommands[] = {
    {"明るい順", [](ReorderLook& t) { Sort(t, 0); }},
    {"暗い順", [](ReorderLook& t) { Sort(t, 1); }},
    {"色相順", [](ReorderLook& t) { Sort(t, 2); }},
    {"彩度順", [](ReorderLook& t) { Sort(t, 3); }},
    {"反転", [](ReorderLook& t) { Sort(t, 4); }},
    {"重複色の統合",
     [](ReorderLook& t) { ASSERT_TRUE(t.Run(std::make_unique<CUndoRedoColorRemoveSameColor>(&t.view))); }},
    {"未使用色の削除",
     [](ReorderLook& t) { ASSERT_TRUE(t.Run(std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, &t.view))); }},
    {"未使用色の削除（減色）",
     [](ReorderLook& t) { ASSERT_TRUE(t.Run(std::make_unique<CUndoRedoColorRemoveUnusedColor>(true, &t.view))); }},
    // A dragged entry becomes the draw colour: drag the draw colour's own.
    {"swap with the back entry",
     [](ReorderLook& t) { Drag(t, CPaletteTool::kDragModeSwap, {ReorderLook::Cell(kDraw), ReorderLook::Cell(kBack)}); }},
    {"swap",
     [](ReorderLook& t) { Drag(t, CPaletteTool::kDragModeSwap, {ReorderLook::Cell(kDraw), ReorderLook::Cell(17)}); }},
    {"insert over the back entry",
     [](ReorderLook& t) { Drag(t, CPaletteTool::kDragModeInsert, {ReorderLook::Cell(kDraw), ReorderLook::Cell(2)}); }},
    {"line swap",
     [](ReorderLook& t) { Drag(t, CPaletteTool::kDragModeSwap, {ReorderLook::Row(0), ReorderLook::Row(2)}); }},
    {"line insert",
     [](ReorderLook& t) { Drag(t, CPaletteTool::kDragModeInsert, {ReorderLook::Row(0), ReorderLook::Row(3)}); }},
    {"column insert",
     [](ReorderLook& t) { Drag(t, CPaletteTool::kDragModeInsert, {ReorderLook::Column(5), ReorderLook::Column(1)}); }},
    {"selection swap", [](ReorderLook& t) { SelectionDrag(t, CPaletteTool::kDragModeSwap, 2); }},
    {"selection insert", [](ReorderLook& t) { SelectionDrag(t, CPaletteTool::kDragModeInsert, -3); }},
};

class EveryReorder : public ReorderLook, public ::testing::WithParamInterface<std::tuple<Palettes, int>> {};

TEST_P(EveryReorder, KeepsEveryPagesPictureAndThePickedColours) {
    const auto [mode, which] = GetParam();
    const Command& command = kCommands[which];
    SCOPED_TRACE(command.name);
    Prepare(mode);
    const std::vector<int> before = Look();
    const EntryState otherPalette = StateOf(*view.data.GetPalette(1));
    command.run(*this);
    EXPECT_EQ(Look(), before) << "after";
    if ((mode == Palettes::perPage || mode == Palettes::chipPerPage) && view.data.GetColorCount() == 256) {
        EXPECT_EQ(StateOf(*view.data.GetPalette(1)), otherPalette);
    }
    view.undoList.Undo();
    EXPECT_EQ(Look(), before) << "after undo";
    EXPECT_EQ(StateOf(*view.data.GetPalette(1)), otherPalette);
    EXPECT_EQ(view.paletteEditor->GetBackIndex(), kBack);
    view.undoList.Redo();
    EXPECT_EQ(Look(), before) << "after redo";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Palettes, int>>& info) {
    static const char* modes[] = {"OnePalette", "PerPage", "Chip", "ChipPerPage"};
    return std::string(modes[int(std::get<0>(info.param))]) + "_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryReorder,
                         ::testing::Combine(::testing::Values(Palettes::one, Palettes::perPage, Palettes::chip,
                                                              Palettes::chipPerPage),
                                            ::testing::Range(0, int(std::size(kCommands)))),
                         CaseName);

}  // namespace

namespace {

// The sort key of the brightness sorts, as a number that grows with brightness.
int Brightness(const uint8_t* bgr) { return int((bgr[1] * 0.59 + bgr[2] * 0.30) + bgr[0] * 0.11); }

// Where entries must stay (the back entry with a page on another palette, the
// row starts in chip mode), the others are sorted into the slots around them:
// none is thrown out of its place in the order.
class SortAroundKeptEntries : public ReorderLook, public ::testing::WithParamInterface<Palettes> {};

TEST_P(SortAroundKeptEntries, TheOthersFillTheRemainingSlotsInOrder) {
    Prepare(GetParam());
    const EntryMarks fixed = FixedEntries(*view.engine);
    ASSERT_GT(std::count(fixed.begin(), fixed.end(), uint8_t(1)), 0);
    const CRuvo2Palette& palette = *view.data.GetCurrentPalette();
    const EntryState before = StateOf(palette);
    for (const uint8_t kind : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(kind == 0 ? "bright first" : "dark first");
        Sort(*this, kind);
        int previous = kind == 0 ? 1000 : -1;
        for (int j = 0; j < 256; ++j) {
            if (fixed[size_t(j)]) {
                EXPECT_TRUE(std::equal(palette.GetColor(j), palette.GetColor(j) + 3, &before.colors[size_t(j) * 3]))
                    << j;
                continue;
            }
            const int key = Brightness(palette.GetColor(j));
            EXPECT_TRUE(kind == 0 ? key <= previous : key >= previous) << "slot " << j;
            previous = key;
        }
        view.undoList.Undo();
        EXPECT_EQ(StateOf(palette), before) << "undo";
    }
}

// A sort of a selection that holds kept entries sorts only the selected
// entries that may move: the kept ones and every unselected entry keep their
// colours, and the picture and the picked colours stay as they were.
TEST_P(SortAroundKeptEntries, ASelectionSortsOnlyItsMovableEntries) {
    Prepare(GetParam());
    grid.CreateTool(6);
    Drag({Cell(0), Cell(22)});  // entries 0-6 and 16-22: the back entry and two row starts
    const CRuvo2Palette& palette = *view.data.GetCurrentPalette();
    ASSERT_TRUE(palette.GetColorSelection() && palette.GetColorSelection()->HasFlags());
    const uint8_t* flags = palette.GetColorSelection()->GetFlags();
    const EntryMarks fixed = FixedEntries(*view.engine);
    ASSERT_TRUE(flags[0] && flags[16] && flags[kBack] && !flags[7] && !flags[23]);
    ASSERT_TRUE(fixed[kBack] || (fixed[0] && fixed[16]));
    const EntryState before = StateOf(palette);
    const std::vector<int> look = Look();
    auto colour = [](const uint8_t* c) { return c[0] | c[1] << 8 | c[2] << 16; };
    for (const uint8_t kind : {uint8_t(0), uint8_t(4)}) {
        SCOPED_TRACE(kind == 0 ? "bright first" : "reversed");
        Sort(*this, kind);
        std::vector<int> moved, movable;
        int previous = kind == 0 ? 1000 : 256;
        for (int j = 0; j < 256; ++j) {
            const uint8_t* was = &before.colors[size_t(j) * 3];
            if (!flags[j] || fixed[size_t(j)]) {
                EXPECT_TRUE(std::equal(palette.GetColor(j), palette.GetColor(j) + 3, was)) << "entry " << j << " moved";
                continue;
            }
            movable.push_back(colour(was));
            moved.push_back(colour(palette.GetColor(j)));
            if (kind == 0) {
                const int key = Brightness(palette.GetColor(j));
                EXPECT_LE(key, previous) << "slot " << j;
                previous = key;
            }
        }
        if (kind == 4) std::reverse(movable.begin(), movable.end());
        if (kind == 0) std::sort(movable.begin(), movable.end()), std::sort(moved.begin(), moved.end());
        EXPECT_EQ(moved, movable);
        EXPECT_EQ(Look(), look) << "the pixels follow their colours";
        view.undoList.Undo();
        EXPECT_EQ(StateOf(palette), before) << "undo";
        EXPECT_EQ(Look(), look) << "undo";
    }
}

// A swap stays a swap around the kept back entry: the pair that would move it
// is left out, every other pair exchanges, and no entry between them shifts.
void ExpectOnlyPairsExchanged(ReorderLook& t, CPoint from, CPoint to, const std::vector<std::pair<int, int>>& pairs) {
    t.Prepare(Palettes::perPage);
    const CRuvo2Palette& palette = *t.view.data.GetCurrentPalette();
    const EntryState before = StateOf(palette);
    Drag(t, CPaletteTool::kDragModeSwap, {from, to});
    std::vector<int> source(256);
    for (int j = 0; j < 256; ++j) source[size_t(j)] = j;
    for (const auto& [a, b] : pairs) std::swap(source[size_t(a)], source[size_t(b)]);
    for (int j = 0; j < 256; ++j)
        EXPECT_TRUE(std::equal(palette.GetColor(j), palette.GetColor(j) + 3,
                               &before.colors[size_t(source[size_t(j)]) * 3]))
            << "entry " << j << " should hold the colour of " << source[size_t(j)];
    t.view.undoList.Undo();
    EXPECT_EQ(StateOf(palette), before) << "undo";
}

TEST_F(ReorderLook, ACellSwapWithTheKeptEntryMovesNothing) {
    ExpectOnlyPairsExchanged(*this, Cell(kDraw), Cell(kBack), {});
}

TEST_F(ReorderLook, ARowSwapOverTheKeptEntryExchangesEveryOtherPair) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 16; ++i)
        if (i != kBack) pairs.emplace_back(i, 32 + i);
    ExpectOnlyPairsExchanged(*this, Row(0), Row(2), pairs);
}

INSTANTIATE_TEST_SUITE_P(Modes, SortAroundKeptEntries,
                         ::testing::Values(Palettes::perPage, Palettes::chip, Palettes::chipPerPage));

// Every arrangement keeps the marked entries and the order of the rest.
TEST(KeepEntriesInPlace, TheOthersKeepTheirOrderAroundTheKeptOnes) {
    PaletteOrder reversed;
    for (int j = 0; j < 256; ++j) reversed[size_t(j)] = uint8_t(255 - j);
    PaletteOrder inserted = IdentityOrder();  // entry 9 moved to the front
    for (int j = 1; j <= 9; ++j) inserted[size_t(j)] = uint8_t(j - 1);
    inserted[0] = 9;
    EntryMarks fixed{};
    fixed[0] = fixed[16] = fixed[255] = 1;
    for (const PaletteOrder& order : {reversed, inserted, IdentityOrder()}) {
        const PaletteOrder kept = KeepEntriesInPlace(order, fixed);
        std::vector<uint8_t> expected, got;
        for (const uint8_t source : order)
            if (!fixed[source]) expected.push_back(source);
        for (int j = 0; j < 256; ++j) {
            if (fixed[size_t(j)])
                EXPECT_EQ(kept[size_t(j)], j);
            else
                got.push_back(kept[size_t(j)]);
        }
        EXPECT_EQ(got, expected);
    }
    const PaletteOrder kept = KeepEntriesInPlace(inserted, fixed);
    EXPECT_EQ(kept[1], 9) << "the inserted entry lands next to the kept one";
    EXPECT_EQ(KeepEntriesInPlace(IdentityOrder(), fixed), IdentityOrder());
}

}  // namespace
