// The used-colour search and its target rules, removing the colour
// selection, merging equal colours, the colour-count reduction of the
// unused-colour removal, the colour-usage check and the menu's enable rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "core/CColorSelection.h"
#include "palette/CColorCheckPosition.h"
#include "palette/CUndoRedoColorRemoveSameColor.h"
#include "palette/CUndoRedoColorRemoveUnusedColor.h"
#include "palette/CUndoRedoColorSelection.h"
#include "palette/CUndoRedoColorSelectionRemove.h"
#include "palette/CUndoRedoColorSelectionSelectUsedColor.h"
#include "palette/ColorSearchTarget.h"
#include "palette/PaletteColorCommands.h"

namespace {

// Palette entries are stored blue first, so Bgr(0, 0, 255) is red.
std::vector<uint8_t> Bgr(uint8_t b, uint8_t g, uint8_t r) { return {b, g, r}; }

// 16 colours, entry i grey 10 i; the caller rebuilds the colour table.
CRuvo2Palette& SetGreyRamp(UndoTestView& view) {
    CRuvo2Palette& palette = *view.data.GetCurrentPalette();
    const uint8_t black[3] = {};
    // The palette and the document each hold a colour count, and the two have to agree before a
    // command runs.
    palette.SetColorCount(16, black);
    view.data.SetColorCount(16);
    for (int i = 0; i < 16; ++i) std::memset(palette.GetColor(i), i * 10, 3);
    return palette;
}

// An 8 x 8 page of 16 distinct colours (entry i is grey 10 i).
class ColorUsage : public ::testing::Test {
public:
    ColorUsage() : view(8, 8, 8) {}
    void SetUp() override {
        // The ramp is written through raw pointers, so the colour table derived from it has to be
        // rebuilt afterwards.
        SetGreyRamp(view).RebuildColorTable();
        std::fill_n(Pixels(0), 64, uint8_t(0));
        CUndoRedoCommand::LastError().clear();
        // The dialog is a shared pointer to an object owned by a test. With none set, the search
        // runs on the settings stored in the document.
        SetColorSearchTargetDialog(nullptr);
    }
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    CColorSelection& Selection() { return *Palette().GetColorSelection(); }
    uint8_t* Pixels(int layer) { return view.Layer(layer).GetPixels(); }
    std::vector<uint8_t> Color(int i) { return {Palette().GetColor(i), Palette().GetColor(i) + 3}; }
    // Copies the 16 entries in use, so a comparison before and after covers each of their bytes
    // but nothing beyond entry 15.
    std::vector<uint8_t> Colors() { return {Palette().GetColors(), Palette().GetColors() + 16 * 3}; }
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    // Returns the indices in ascending order, so tests can compare with a sorted list. A selection
    // without flags gives an empty one.
    std::vector<int> SelectedEntries() {
        std::vector<int> entries;
        if (Selection().HasFlags())
            for (int i = 0; i < 256; ++i)
                if (Selection().GetFlags()[i]) entries.push_back(i);
        return entries;
    }
    // The selection is made by a command, so it adds an undo step of its own ahead of the command
    // under test.
    void Select(std::initializer_list<int> entries) {
        auto flags = std::make_unique<CColorSelection::Flags>();
        flags->fill(0);
        for (int i : entries) (*flags)[size_t(i)] = 1;
        ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionNew>(std::move(flags), &view)));
    }

    // Declared before the view, so it is built first and destroyed last, and can record what
    // happens during the view's whole life.
    RecordingHost host;
    UndoTestView view;
};

// A scripted target dialog: records what it was given, answers as told.
struct ScriptedTargetDialog : IColorSearchTargetDialog {
    // The target is written only on OK. A cancel leaves the caller's value as it was, and the
    // false result tells the command to stop.
    bool Run(CColorSearchUseColorTarget& target, const CRuvo2Data&, bool fromMenu) override {
        ++runs;
        EXPECT_FALSE(fromMenu);
        if (ok) target = answer;
        return ok;
    }
    bool ok = true;
    CColorSearchUseColorTarget answer;
    int runs = 0;
};

TEST_F(ColorUsage, UsedAndUnusedSelectionsFollowTheTargetLayers) {
    view.AddLayer(7);  // a second layer, all index 7
    Pixels(0)[5] = 3;
    // The first argument picks the side: false selects the used entries, true the unused ones.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(false, &view)));
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{0, 3, 7})) << "every layer by default";
    EXPECT_EQ(host.statusTexts.back(), "選択された色数 : 3 色");

    view.data.GetUsedColorSearchSettings().m_targetLayers = CColorSearchUseColorTarget::kLayersEdit;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(true, &view)));
    // Sixteen colours less the two in use. The flags array has 256 places, so a result of 14 also
    // shows that the search stops at the colour count.
    EXPECT_EQ(SelectedEntries().size(), 14u) << "the edit layer uses 0 and 3 only";
    EXPECT_FALSE(Selection().GetFlags()[3]);
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    // Undoing the second search brings back the selection that the first one made, not an empty
    // one.
    view.undoList.Undo();
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{0, 3, 7}));
}

TEST_F(ColorUsage, UnusedColoursOfAFullyUsedDocumentSelectNothing) {
    for (int i = 0; i < 64; ++i) Pixels(0)[i] = uint8_t(i % 16);
    // Finding nothing is still a success here: the command runs, drops the flags and reports zero
    // colours.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(true, &view)));
    EXPECT_FALSE(Selection().HasFlags());
    EXPECT_EQ(host.statusTexts.back(), "選択された色数 : 0 色");
}

TEST_F(ColorUsage, InsideTheSelectionOnlyReadsTheSelectedCells) {
    // Index 9 sits at (0, 0), away from the selection, and must not turn up in the result.
    Pixels(0)[0] = 9;
    // The 4 x 4 selection starts at (6, 6) on an 8 x 8 page, so only its first two columns and
    // rows lie on the page.
    view.Layer(0).GetSelection().Create(CRect(6, 6, 10, 10), nullptr, 1);  // reaches past the page
    CImageSelection& s = view.Layer(0).GetSelection();
    s.GetMask()[0] = 1;   // (6, 6), inside the page
    s.GetMask()[15] = 1;  // (9, 9), outside: read from the selection's own pixels
    s.GetFloatingPixels()[15] = 12;
    // Pixel 54 is (6, 6), the cell under mask entry 0. For a cell on the page the index comes from
    // the layer, so 4 is found there.
    Pixels(0)[6 * 8 + 6] = 4;
    view.data.GetUsedColorSearchSettings().m_imageArea = CColorSearchUseColorTarget::kAreaSelection;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(false, &view)));
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{4, 12})) << "index 9 lies outside the selection";
}

TEST_F(ColorUsage, TheTargetDialogDecidesAndItsAnswerIsKept) {
    ScriptedTargetDialog dialog;
    SetColorSearchTargetDialog(&dialog);
    dialog.ok = false;
    // A cancelled dialog makes the command fail without an error text and without an undo step,
    // which sets it apart from a refusal.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(false, &view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "") << "a cancel is silent";
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);

    dialog.ok = true;
    dialog.answer.m_targetPages = CColorSearchUseColorTarget::kPagesEdit;
    dialog.answer.m_useEveryTime = 1;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(false, &view)));
    // The accepted answer is stored in the document, so later searches start from it.
    EXPECT_EQ(view.data.GetUsedColorSearchSettings(), dialog.answer);
    EXPECT_EQ(dialog.runs, 2);
    // The dialog lives on this test's stack, so the shared pointer has to let go of it before the
    // function returns.
    SetColorSearchTargetDialog(nullptr);
}

// A gtest suite cannot mix TEST with TEST_F, so this test, which needs a 24-bit view instead of
// the fixture's, has its own suite name.
TEST(ColorUsageTrueColour, SearchAndCompactionRefuseTrueColour) {
    UndoTestView view(4, 4, 24);
    struct Case {
        std::unique_ptr<CUndoRedoCommand> command;
        const char* message;
    };
    // The commands are move-only, so the cases are built in place and the loop takes them by
    // reference. The search and the two compactions word their refusal differently.
    Case cases[] = {
        {std::make_unique<CUndoRedoColorSelectionSelectUsedColor>(false, &view),
         "現在このコマンドは256色以下にしか対応しておりません。"},
        {std::make_unique<CUndoRedoColorRemoveSameColor>(&view), "256色以下のみ実行可能です。"},
        {std::make_unique<CUndoRedoColorRemoveUnusedColor>(true, &view), "256色以下のみ実行可能です。"},
    };
    for (Case& c : cases) {
        EXPECT_FALSE(view.undoList.Execute(std::move(c.command), false));
        EXPECT_EQ(CUndoRedoCommand::LastError(), c.message);
    }
}

TEST(ColorSearchTargetRules, GroupsClosingAtOnceAndReading) {
    CColorSearchUseColorTarget stored;
    stored.m_targetPages = CColorSearchUseColorTarget::kPagesUsingPalette;
    // Without per-page palettes the page group gets -1, meaning no choice, although a page target
    // is stored. The same stored value gives 1 once palettes are per page.
    ColorSearchTargetGroups groups = InitialTargetGroups(stored, false);
    EXPECT_EQ(groups.pages, -1) << "no per-page palettes: no page choice";
    CColorSearchUseColorTarget result;
    // A group without a choice cannot be turned into a target, so reading fails.
    EXPECT_FALSE(ReadTargetGroups(groups, result));
    EXPECT_EQ(InitialTargetGroups(stored, true).pages, 1);

    UndoTestView view(4, 4, 8);
    EXPECT_TRUE(TargetDialogClosesAtOnce(groups, view.data)) << "one page, one layer, no selection";
    view.Layer(0).GetSelection().Create(CRect(0, 0, 2, 2), nullptr, 1);
    // A selection makes the area a real question, so the dialog has to stay open.
    EXPECT_FALSE(TargetDialogClosesAtOnce(groups, view.data));
    groups.everyTime = true;
    EXPECT_FALSE(TargetDialogClosesAtOnce(groups, view.data)) << "every time needs a page choice";
    groups.pages = 3;
    // With a page choice present, the every-time flag lets the dialog close at once even though
    // the selection still exists.
    EXPECT_TRUE(TargetDialogClosesAtOnce(groups, view.data));
    groups.layers = 0;
    groups.area = 1;
    ASSERT_TRUE(ReadTargetGroups(groups, result));
    // The group numbers pass into the target unchanged, and the flag becomes 1.
    EXPECT_EQ(result.m_targetPages, 3);
    EXPECT_EQ(result.m_targetLayers, 0);
    EXPECT_EQ(result.m_useEveryTime, 1);
}

TEST_F(ColorUsage, RemoveGivesTheColoursBeneathBackAndUndoIsExact) {
    // Nothing is selected yet, so the command refuses and names the reason.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorSelectionRemove>(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "範囲が無いので除去出来ません。");
    Select({2, 5});
    // Taken after the selection is made, so it holds exactly the state that undoing the removal
    // must return to.
    const std::vector<uint8_t> before = Colors();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionRemove>(&view)));
    EXPECT_FALSE(Selection().HasFlags());
    // Removing drops the selected colours and leaves what lay beneath them. Entry 3 was not
    // selected and keeps its grey.
    EXPECT_EQ(Color(2), Bgr(0, 0, 0)) << "the erase colour lay beneath";
    EXPECT_EQ(Color(5), Bgr(0, 0, 0));
    EXPECT_EQ(Color(3), Bgr(30, 30, 30));
    view.undoList.Undo();
    EXPECT_EQ(Colors(), before);
    // Undo has to restore the selection together with the colours, since the removal ended both.
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{2, 5}));
    view.undoList.Redo();
    EXPECT_EQ(Color(2), Bgr(0, 0, 0));
    EXPECT_FALSE(Selection().HasFlags());
}

TEST_F(ColorUsage, MergingEqualColoursRenumbersAndUndoGivesIndicesBack) {
    // Entries 1 and 4 become the same red. The lower one survives, and 5 to 15 close the gap by
    // moving down one place.
    std::memcpy(Palette().GetColor(1), Bgr(0, 0, 255).data(), 3);
    std::memcpy(Palette().GetColor(4), Bgr(0, 0, 255).data(), 3);
    Palette().RebuildColorTable();
    // Each index occurs on the page, so the renumbering is checked for all 16 entries.
    for (int i = 0; i < 64; ++i) Pixels(0)[i] = uint8_t(i % 16);
    const std::vector<uint8_t> before = Colors();
    // The view's Pixels returns a copy, unlike the fixture's, which points into the layer and
    // would change with the command.
    const std::vector<uint8_t> pixels = view.Pixels(0);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorRemoveSameColor>(&view)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Color(i), std::vector<uint8_t>(before.begin() + i * 3, before.begin() + i * 3 + 3));
    for (int i = 5; i < 16; ++i)
        EXPECT_EQ(Color(i - 1), std::vector<uint8_t>(before.begin() + i * 3, before.begin() + i * 3 + 3)) << i;
    EXPECT_EQ(Color(15), Bgr(0, 0, 0)) << "the erase colour comes last";
    for (int i = 0; i < 64; ++i) {
        const int old = pixels[size_t(i)];
        // Index 4 joins 1, those above it drop by one and the rest stay: 5 becomes 4 and 15
        // becomes 14.
        const int expected = old == 4 ? 1 : old > 4 ? old - 1 : old;
        ASSERT_EQ(Pixels(0)[i], expected) << i;
    }
    view.undoList.Undo();
    EXPECT_EQ(Colors(), before);
    // After the merge, pixels that were 1 and pixels that were 4 both hold 1. The new index alone
    // cannot tell them apart, so undo needs to know the old ones.
    EXPECT_EQ(view.Pixels(0), pixels) << "index 4 comes back to exactly its pixels";
    view.undoList.Redo();
    EXPECT_EQ(Pixels(0)[4], 1);
    EXPECT_EQ(Pixels(0)[5], 4);
}

TEST_F(ColorUsage, MergingComparesAlphaInAlphaMode) {
    std::memset(Palette().GetColor(6), 20, 3);  // equals entry 2
    // The colours match but the alphas differ. In alpha mode no pair is left and the command
    // refuses; with the mode off the same palette merges.
    Palette().GetAlpha()[6] = 100;
    view.data.SetAlphaMode(1);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorRemoveSameColor>(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "重複色はありません。");
    view.data.SetAlphaMode(0);
    EXPECT_TRUE(Run(std::make_unique<CUndoRedoColorRemoveSameColor>(&view)));
}

// Both compactions move the back colour's entry down (15 here); the back
// index goes with it, so the top layer's transparent cells stay transparent
// and the picture, shown merged, is kept, also after undo and redo.
TEST_F(ColorUsage, CompactionsMoveTheBackIndexWithItsEntry) {
    using Make = std::function<std::unique_ptr<CUndoRedoCommand>(UndoTestView&)>;
    // Each entry is a factory because a command is tied to the view it is made for, and each round
    // of the loop builds a fresh view.
    const std::vector<std::pair<const char*, Make>> commands = {
        {"未使用色の削除",
         [](UndoTestView& v) { return std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, &v); }},
        {"重複色の統合", [](UndoTestView& v) { return std::make_unique<CUndoRedoColorRemoveSameColor>(&v); }},
    };
    for (const auto& [name, make] : commands) {
        SCOPED_TRACE(name);
        UndoTestView own(8, 8, 8);
        CRuvo2Palette& palette = SetGreyRamp(own);
        // Gives the merge something to do. Entries above 5 then move down one, which takes the
        // back colour from 15 to 14.
        std::memset(palette.GetColor(5), 20, 3);  // equals entry 2
        palette.RebuildColorTable();
        own.paletteEditor->SetBackIndex(15);
        // The top layer is filled with the back index and so is transparent, apart from pixel 9.
        std::fill_n(own.Layer(0).GetPixels(), 64, uint8_t(15));
        own.Layer(0).GetPixels()[9] = 3;
        own.AddLayer(7);  // below, opaque
        // The merged picture as colours.
        auto picture = [&] {
            // Compares colours rather than indices, because the commands renumber the pixels while
            // the picture has to look the same. The image is fetched again on each call.
            const uint8_t* shown = own.engine->GetDisplayImage();
            std::vector<uint8_t> rgb;
            for (int i = 0; i < 64; ++i)
                rgb.insert(rgb.end(), palette.GetColor(shown[i]), palette.GetColor(shown[i]) + 3);
            return rgb;
        };
        const std::vector<uint8_t> before = picture();
        ASSERT_TRUE(own.undoList.Execute(make(own), false));
        const uint8_t back = own.paletteEditor->GetBackIndex();
        EXPECT_LT(back, 15) << "the entry moved down";
        // The cells must be renumbered to the same new index as the back colour, or they would
        // turn opaque and hide the layer below.
        EXPECT_EQ(own.Layer(0).GetPixels()[0], back);
        EXPECT_EQ(picture(), before);
        own.undoList.Undo();
        EXPECT_EQ(own.paletteEditor->GetBackIndex(), 15);
        EXPECT_EQ(picture(), before);
        own.undoList.Redo();
        EXPECT_EQ(own.paletteEditor->GetBackIndex(), back);
        EXPECT_EQ(picture(), before);
    }
}

// The back colour's entry is transparent where another entry of the same
// colour is opaque: merging keeps the two apart, so a cell drawn in that
// colour on the top layer stays over the layer below.
TEST_F(ColorUsage, MergingKeepsTheBackEntryApartFromItsEqualColours) {
    UndoTestView own(8, 8, 8);
    CRuvo2Palette& palette = SetGreyRamp(own);
    std::memset(palette.GetColor(5), 20, 3);   // the back colour, equal to entry 2
    std::memset(palette.GetColor(12), 20, 3);  // and to entry 12
    std::memset(palette.GetColor(9), 30, 3);   // entry 3 again
    palette.RebuildColorTable();
    own.paletteEditor->SetBackIndex(5);
    std::fill_n(own.Layer(0).GetPixels(), 64, uint8_t(5));
    // Four cases side by side: pixel 9 has the back colour's value through the opaque entry 2, 10
    // has it through entry 12, 11 holds an unrelated entry above a merged one, and the rest are
    // transparent.
    own.Layer(0).GetPixels()[9] = 2;
    own.Layer(0).GetPixels()[10] = 12;
    own.Layer(0).GetPixels()[11] = 10;
    own.AddLayer(7);  // below, opaque
    const uint8_t* shown = own.engine->GetDisplayImage();
    // The lambda captures shown by reference, so it follows the pointer when the image is fetched
    // again after the command.
    const auto colour = [&](int pixel) { return int(palette.GetColor(shown[pixel])[0]); };
    ASSERT_EQ(colour(9), 20);
    // The layer below is index 7, grey 70, so 70 marks a transparent cell and 20 an opaque one.
    ASSERT_EQ(colour(0), 70);
    ASSERT_TRUE(own.undoList.Execute(std::make_unique<CUndoRedoColorRemoveSameColor>(&own), false));
    shown = own.engine->GetDisplayImage();
    // The merged entries 9 and 12 both lie above 5, so the back index has no reason to move.
    EXPECT_EQ(own.paletteEditor->GetBackIndex(), 5);
    EXPECT_EQ(own.Layer(0).GetPixels()[10], 2) << "12 merged into 2";
    EXPECT_EQ(own.Layer(0).GetPixels()[11], 9) << "9 merged into 3: the entries above it move down";
    EXPECT_EQ(colour(9), 20) << "drawn in the back colour's value, still opaque";
    EXPECT_EQ(colour(10), 20);
    EXPECT_EQ(colour(0), 70) << "transparent, the layer below shows";
    own.undoList.Undo();
    EXPECT_EQ(own.Layer(0).GetPixels()[10], 12);
}

// Reducing drops the tail the unused entries go to, so an unused back entry
// could only end on a kept colour, whose cells on the top layer would turn
// transparent: the back entry keeps its place among the colours kept.
TEST_F(ColorUsage, ReducingKeepsAnUnusedBackEntry) {
    UndoTestView own(8, 8, 8);
    CRuvo2Palette& palette = SetGreyRamp(own);
    palette.RebuildColorTable();
    // No pixel uses entry 4, so only its role as the back colour can keep it in the palette.
    own.paletteEditor->SetBackIndex(4);
    std::fill_n(own.Layer(0).GetPixels(), 64, uint8_t(3));
    own.Layer(0).GetPixels()[9] = 7;
    own.AddLayer(1);  // below, opaque
    const auto colour = [&](int pixel) { return int(palette.GetColor(own.engine->GetDisplayImage()[pixel])[0]); };
    ASSERT_EQ(colour(9), 70);
    ASSERT_TRUE(own.undoList.Execute(std::make_unique<CUndoRedoColorRemoveUnusedColor>(true, &own), false));
    // The entries kept close up in order: 1 becomes 0, 3 becomes 1, 4 becomes 2 and 7 becomes 3.
    EXPECT_EQ(own.data.GetColorCount(), 4) << "1, 3, the back colour and 7";
    EXPECT_EQ(own.paletteEditor->GetBackIndex(), 2);
    EXPECT_EQ(int(palette.GetColor(2)[0]), 40);
    EXPECT_EQ(colour(9), 70) << "the top layer's cell stays over the layer below";
    EXPECT_EQ(colour(0), 30);
    own.undoList.Undo();
    EXPECT_EQ(own.data.GetColorCount(), 16);
    // Undo has to return the back index along with the colour count, as the restored pixels are
    // numbered for the old palette.
    EXPECT_EQ(own.paletteEditor->GetBackIndex(), 4);
    EXPECT_EQ(colour(9), 70);
}

// The scan for used colours moves a bar of its own a row at a time (the
// renumbering of the pixels shows the second bar): eight rows of the page,
// then with a selection its two buffers of two rows each too.
TEST_F(ColorUsage, RemovingUnusedColoursShowsOneProgressStepPerScannedRow) {
    const auto scan = [&](size_t rows) {
        const std::vector<int>& p = host.progressPositions;
        // Takes the first positions recorded, which belong to the scan's bar. The limit turns a
        // record that is too short into a failed comparison instead of a read past its end.
        return std::vector<int>(p.begin(), p.begin() + std::ptrdiff_t(std::min(rows, p.size())));
    };
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, &view)));
    EXPECT_EQ(host.progressRanges, (std::vector<int>{100, 100}));
    EXPECT_EQ(host.progressEnds, 2);
    // Each value is the finished rows * 100 / 8 rounded down, so row 1 gives 12 and row 3 gives
    // 37.
    EXPECT_EQ(scan(8), (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100}));

    view.undoList.Undo();
    view.Layer(0).GetSelection().Create(CRect(2, 2, 4, 4), nullptr, 1);
    // Positions pile up across commands, so the first run's must go before the second scan is read
    // from the front.
    host.progressPositions.clear();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, &view)));
    // Eight page rows plus two rows in each of the selection's two buffers make 12 steps: 100 / 12
    // gives 8, and five steps give 41.
    EXPECT_EQ(scan(12), (std::vector<int>{8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}));
}

TEST(RemoveUnusedReduce, FortyUsedOf256LeaveAFortyColourDocument) {
    UndoTestView view(16, 16, 8);
    CRuvo2Palette& palette = *view.data.GetCurrentPalette();
    uint8_t* pixels = view.Layer(0).GetPixels();
    // The indices run from 0 to 234 in steps of 6, so the used entries have gaps between them and
    // must be moved together before the count can shrink.
    for (int i = 0; i < 256; ++i) pixels[i] = uint8_t((i % 40) * 6);  // 40 entries, spread out
    view.paletteEditor->SetDrawIndex(6);  // a used entry: the draw colour's entry always counts as used
    const std::vector<uint8_t> beforePixels = view.Pixels(0);
    const std::vector<uint8_t> before(palette.GetColors(), palette.GetColors() + 256 * 3);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoColorRemoveUnusedColor>(true, &view), false));
    EXPECT_EQ(view.data.GetColorCount(), 40);
    EXPECT_EQ(view.data.GetCurrentPalette()->GetColorCount(), 40);
    // Renumbering the pixels and reducing the count form one step, so a single undo reverses both.
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    for (int i = 0; i < 256; ++i) {
        const CRuvo2Palette& now = *view.data.GetCurrentPalette();
        // The old index serves as the expected colour: this relies on entry i of the view's
        // initial palette having i as its first byte.
        ASSERT_EQ(now.GetColor(view.Pixels(0)[size_t(i)])[0], beforePixels[size_t(i)])
            << "every pixel keeps its colour";
    }
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetColorCount(), 256);
    const CRuvo2Palette& back = *view.data.GetCurrentPalette();
    EXPECT_EQ(std::vector<uint8_t>(back.GetColors(), back.GetColors() + 256 * 3), before);
    EXPECT_EQ(view.Pixels(0), beforePixels);
    view.undoList.Redo();
    EXPECT_EQ(view.data.GetColorCount(), 40);
}

TEST_F(ColorUsage, CheckBlinksOnlyTheCheckedEntryAndClosingRestoresEveryByte) {
    // A value off the grey ramp, which must come back byte for byte at the end, even after a tick
    // has written the palette at a lower precision.
    Palette().GetColor(9)[0] = 0x07;
    const std::vector<uint8_t> before = Colors();
    {
        // The inner block ends the check's life before the final comparison, so closing it is part
        // of what is tested.
        CColorCheckPosition check(view);
        const uint8_t flash[3] = {0, 0, 0};
        check.Blink(flash);
        EXPECT_EQ(Color(1), Bgr(0, 0, 0)) << "the draw colour's entry";
        EXPECT_EQ(Color(2), Bgr(20, 20, 20));
        // Changing the mode changes which entries are checked. The next tick has to put back the
        // entry that blinked before, even though it has nothing new to flash.
        check.SetMode(CColorCheckPosition::kSelection);
        check.Blink(flash);
        EXPECT_EQ(Colors(), before) << "no selection: nothing blinks, the previous entry is back";
        const std::array<uint8_t, 256> checked = check.CheckedEntries();
        EXPECT_EQ(std::count(checked.begin(), checked.end(), 1), 0);
        // Ticks write through the precision; closing puts back even a finer colour.
        view.data.GetColorPrecision().SetMode(1);
        check.Blink(flash);
        // No entry is checked at this point, so the difference comes from the precision and not
        // from the flash colour.
        EXPECT_NE(Colors(), before);
        EXPECT_TRUE(view.undoList.IsInterim()) << "a backup waits for the true colours";
        check.Restore();
        // Restoring ends the interim state, so the temporary backup does not stay behind in the
        // undo list.
        EXPECT_FALSE(view.undoList.IsInterim());
    }
    EXPECT_EQ(Colors(), before);
    // Blinking is for display only and must not leave a step that the user could undo.
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

TEST_F(ColorUsage, CheckSelectsThePixelsOfTheCheckedColour) {
    // Entry 1 is the draw colour's, which the check looks at unless another mode is set.
    Pixels(0)[10] = 1;
    Pixels(0)[20] = 1;
    CColorCheckPosition check(view);
    ASSERT_TRUE(check.SelectArea());
    const CImageSelection& s = view.Layer(0).GetSelection();
    ASSERT_TRUE(s.HasMask());
    // Pixel 10 is (2, 1) and pixel 20 is (4, 2). The rectangle encloses both with an exclusive
    // right and bottom, hence 5 and 3.
    EXPECT_EQ(s.GetRect(), CRect(2, 1, 5, 3));
    // Unlike blinking, selecting the area changes the document, so it is recorded.
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
}

TEST(PaletteMenuEnable, MergeAndReductionDependOnPalettesPerPage) {
    UndoTestView view(4, 4, 8);
    // Adds a second palette while the pages still share them. Switching to per-page palettes below
    // swaps which of the two commands is enabled.
    view.data.InsertNewPalette(1);
    EXPECT_FALSE(IsPaletteColorCommandEnabled(33297, view.data)) << "two palettes shared by all pages";
    EXPECT_TRUE(IsPaletteColorCommandEnabled(34033, view.data));
    view.data.SetPerPagePalettes(true);
    EXPECT_TRUE(IsPaletteColorCommandEnabled(33297, view.data));
    EXPECT_FALSE(IsPaletteColorCommandEnabled(34033, view.data));
    EXPECT_FALSE(IsPaletteColorCommandEnabled(32851, view.data)) << "no selection to remove";
    UndoTestView rgb(4, 4, 24);
    // A 24-bit document disables this command.
    EXPECT_FALSE(IsPaletteColorCommandEnabled(33298, rgb.data));
}

}  // namespace
