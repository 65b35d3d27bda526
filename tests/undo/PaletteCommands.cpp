// The palette open, open-and-add, colour count and colour precision commands:
// numbering and page links when palettes are replaced, the document's colour
// count and precision applied to opened colours, and exact undo.
#include <gtest/gtest.h>

#include <map>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "core/CColorSelection.h"
#include "engine/CPaletteEditor.h"
#include "engine/EditorServices.h"
#include "undo/CUndoRedoPaletteColor.h"
#include "undo/CUndoRedoPaletteOpen.h"

namespace {

using Bgr = std::array<uint8_t, 3>;

// Palette files by path: each a list of palettes of given colours.
struct FakePaletteFiles : IPaletteFiles {
    // Appends one palette for each colour list stored under the path. An unknown path returns
    // false and adds nothing, which is how the tests play a file that cannot be read.
    bool LoadPaletteFile(const std::string& path, PaletteList& palettes) override {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        for (const auto& colors : found->second) {
            auto palette = std::make_unique<CRuvo2Palette>();
            palette->Init(int(colors.size()), 0, true);
            for (size_t i = 0; i < colors.size(); ++i) {
                // Three bytes in the order blue, green, red, the same order as Bgr.
                std::memcpy(palette->GetColor(int(i)), colors[i].data(), 3);
                std::string comment = "c";
                palette->SetComment(int(i), comment += std::to_string(i));
            }
            // Numbered by the list size before the push, so in a list that starts empty the names
            // run file0, file1 and so on.
            palette->SetName("file" + std::to_string(palettes.size()));
            palettes.push_back(std::move(palette));
        }
        return !palettes.empty();
    }
    std::string GetRegisteredPalettePath(int) override { return {}; }
    // One inner list for each palette in the file; its length becomes that palette's colour count.
    std::map<std::string, std::vector<std::vector<Bgr>>> files;
};

// Greys that rise by one from the base, so a colour tells both its palette and its index. The cast
// wraps past 255: Ramp(256, 1) ends with 0.
std::vector<Bgr> Ramp(int count, uint8_t base) {
    std::vector<Bgr> colors;
    for (int i = 0; i < count; ++i) colors.push_back({uint8_t(base + i), uint8_t(base + i), uint8_t(base + i)});
    return colors;
}

Bgr ColorAt(const CRuvo2Palette& palette, int index) {
    const uint8_t* c = palette.GetColor(index);
    return {c[0], c[1], c[2]};
}

// Number, name and colours of every palette, for exact comparisons.
struct PaletteState {
    // The number is the palette's identity for page links and is kept apart from its position in
    // the list.
    int number;
    std::string name;
    std::vector<uint8_t> colors;
    bool operator==(const PaletteState&) const = default;
};

// Copies everything, so the result stays valid when palettes are replaced. Comments, page links
// and the number counter are not in it; tests that need them look at them separately.
std::vector<PaletteState> Snapshot(const CRuvo2Data& data) {
    std::vector<PaletteState> state;
    for (int i = 0; i < data.GetPaletteCount(); ++i) {
        const CRuvo2Palette& p = *data.GetPalette(i);
        state.push_back({p.GetNumber(), p.GetName(), {p.GetColors(), p.GetColors() + p.GetColorCount() * 3}});
    }
    return state;
}

class PaletteCommandTest : public ::testing::Test {
protected:
    // The fake files and the services are passed on as plain pointers to members of this fixture,
    // which keeps owning them. The body runs once all members are built, so their addresses can be
    // taken here.
    explicit PaletteCommandTest(int bitDepth = 8, int colorCount = 256) : view(4, 4, bitDepth, colorCount) {
        services.paletteFiles = &files;
        view.context.services = &services;
    }
    // Palettes numbered 0, 1, ... count - 1, the edit palette given.
    void MakePalettes(int count, int edit) {
        while (view.data.GetPaletteCount() < count) view.data.InsertNewPalette(view.data.GetPaletteCount());
        // Set after the loop, when the index given is sure to exist. The loop only appends and
        // never removes a palette.
        view.data.GetPalettes().SetCurrentIndex(edit);
    }
    // Passing true lets a refusal's message reach host.boxes, so tests can tell a refusal with a
    // message from a silent one.
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), true); }

    RecordingHost host;
    UndoTestView view;
    FakePaletteFiles files;
    EditorServices services;
};

// The two opened palettes take the numbers 0 and 1, so pages 0 and 1 find them through their old
// links. Number 2 is gone, and page 2 is linked to the edit palette instead. No new number is
// drawn, so the counter stands still.
TEST_F(PaletteCommandTest, OpenTwoIntoThreeTakesTheirNumbersAndMovesOrphanPagesToTheEditPalette) {
    MakePalettes(3, 2);
    view.data.SetPerPagePalettes(true);
    view.data.InsertNewPage(1, 4, 4);
    view.data.InsertNewPage(2, 4, 4);
    for (int page = 0; page < 3; ++page) view.data.GetPage(page)->GetPaletteLink().Set(page, page);
    const auto before = Snapshot(view.data);
    const int counter = view.data.GetPaletteCounter();
    files.files["two.pal"] = {Ramp(256, 0), Ramp(256, 1)};

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteOpen>("two.pal", &view)));
    ASSERT_EQ(view.data.GetPaletteCount(), 2);
    EXPECT_EQ(view.data.GetPalette(0)->GetNumber(), 0);
    EXPECT_EQ(view.data.GetPalette(1)->GetNumber(), 1);
    EXPECT_EQ(view.data.GetPalette(1)->GetName(), "file1");
    EXPECT_EQ(view.data.GetPaletteCounter(), counter);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);  // the stored edit index 2, clamped
    EXPECT_EQ(view.data.GetPagePalette(0), view.data.GetPalette(0));
    EXPECT_EQ(view.data.GetPagePalette(1), view.data.GetPalette(1));
    EXPECT_EQ(view.data.GetPage(2)->GetPaletteLink().GetNumber(), 1);  // its palette had no successor

    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Snapshot(view.data), before);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 2);
    EXPECT_EQ(view.data.GetPage(2)->GetPaletteLink().GetNumber(), 2);
    EXPECT_EQ(view.data.GetPagePalette(2), view.data.GetPalette(2));

    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(view.data.GetPaletteCount(), 2);
    // Colour 5 of the second ramp, which starts at 1, so 6 shows that the redo brought the file's
    // colours and not the old ones.
    EXPECT_EQ(ColorAt(*view.data.GetPalette(1), 5), (Bgr{6, 6, 6}));
    EXPECT_EQ(view.data.GetPage(2)->GetPaletteLink().GetNumber(), 1);
}

// The first two palettes reuse the existing numbers, and the other two draw counter and counter +
// 1. The undo must also set the counter back, or the next new palette would skip two numbers.
TEST_F(PaletteCommandTest, OpenFourIntoTwoDrawsTwoNumbersAndUndoGivesThemBack) {
    MakePalettes(2, 0);
    const int counter = view.data.GetPaletteCounter();
    files.files["four.pal"] = {Ramp(16, 0), Ramp(16, 10), Ramp(16, 20), Ramp(16, 30)};

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteOpen>("four.pal", &view)));
    ASSERT_EQ(view.data.GetPaletteCount(), 4);
    EXPECT_EQ(view.data.GetPalette(2)->GetNumber(), counter);
    EXPECT_EQ(view.data.GetPalette(3)->GetNumber(), counter + 1);
    EXPECT_EQ(view.data.GetPaletteCounter(), counter + 2);
    // 16 colours into 256: the rest stays black, the comments only where read.
    const CRuvo2Palette& first = *view.data.GetPalette(0);
    EXPECT_EQ(ColorAt(first, 15), (Bgr{15, 15, 15}));
    for (int i = 16; i < 256; ++i) ASSERT_EQ(ColorAt(first, i), (Bgr{0, 0, 0})) << i;
    EXPECT_EQ(first.GetComment(15), "c15");
    EXPECT_EQ(first.GetComment(16), "");

    // The engine holds a pointer to a palette. Since opening replaces the palettes, both the run
    // and the undo have to point it at the current one.
    EXPECT_EQ(view.engine->GetPalette(), view.data.GetCurrentPalette()) << "the engine draws with the new palette";

    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.data.GetPaletteCount(), 2);
    EXPECT_EQ(view.data.GetPaletteCounter(), counter);
    EXPECT_EQ(view.engine->GetPalette(), view.data.GetCurrentPalette());
}

// With 4 bits a channel the levels are 17 apart: 50 becomes 3 * 17 = 51, 100 becomes 6 * 17 = 102
// and 200 becomes 12 * 17 = 204.
TEST_F(PaletteCommandTest, OpenedColoursMeetTheDocumentsPrecision) {
    view.data.GetColorPrecision().SetMode(CColorPrecision::k444);
    files.files["one.pal"] = {{{50, 100, 200}}};  // blue, green, red
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteOpen>("one.pal", &view)));
    EXPECT_EQ(ColorAt(*view.data.GetPalette(0), 0), (Bgr{51, 102, 204}));
}

TEST_F(PaletteCommandTest, AFileThatGivesNothingChangesNothingAndLeavesNoStep) {
    const auto before = Snapshot(view.data);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteOpen>("missing.pal", &view)));
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteOpenAdd>("missing.pal", &view)));
    EXPECT_EQ(Snapshot(view.data), before);
    EXPECT_EQ(view.undoList.GetUndoCommand(), nullptr);
    EXPECT_TRUE(host.boxes.empty());  // the reader showed its own message
}

// Indices 2 to 4 are new and the edit palette stays at 1. Palette 3 is the second one in the file,
// so its colour 7 is 40 + 7 = 47. The redo must hand out the same numbers as the first run.
TEST_F(PaletteCommandTest, OpenAddAppendsAfterTheLastAndUndoRemovesExactlyThose) {
    MakePalettes(2, 1);
    const auto before = Snapshot(view.data);
    const int counter = view.data.GetPaletteCounter();
    files.files["three.pal"] = {Ramp(8, 0), Ramp(8, 40), Ramp(8, 80)};

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteOpenAdd>("three.pal", &view)));
    ASSERT_EQ(view.data.GetPaletteCount(), 5);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);
    EXPECT_EQ(view.data.GetPalette(4)->GetName(), "file2");
    EXPECT_EQ(ColorAt(*view.data.GetPalette(3), 7), (Bgr{47, 47, 47}));
    EXPECT_EQ(view.data.GetPalette(4)->GetNumber(), counter + 2);

    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Snapshot(view.data), before);
    EXPECT_EQ(view.data.GetPaletteCounter(), counter);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(view.data.GetPaletteCount(), 5);
    EXPECT_EQ(view.data.GetPalette(4)->GetNumber(), counter + 2);
    EXPECT_EQ(ColorAt(*view.data.GetPalette(4), 1), (Bgr{81, 81, 81}));
}

class PrecisionTest : public PaletteCommandTest {};

// With 3 bits a channel 100 falls on level 3 of 7, which is 3 * 255 / 7 = 109; 255 stays and 7
// drops to 0. The reference to the second palette is used throughout, so the command has to change
// the colours in place.
TEST_F(PrecisionTest, RequantisesEveryPaletteAndUndoRestoresExactly) {
    MakePalettes(2, 0);
    CRuvo2Palette& second = *view.data.GetPalette(1);
    const uint8_t values[] = {100, 255, 7};
    std::memcpy(second.GetColor(3), values, 3);
    const auto before = Snapshot(view.data);

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteColorPrecision>(CColorPrecision::k333, &view)));
    EXPECT_EQ(view.data.GetColorPrecision().GetMode(), CColorPrecision::k333);
    EXPECT_EQ(ColorAt(second, 3), (Bgr{109, 255, 0}));
    // The packed table must follow the colour bytes: blue 109 is 0x6D in the lowest byte, then
    // green 0xFF and red 0.
    EXPECT_EQ(second.GetColorTable()[3], 0x00FF6Du);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Snapshot(view.data), before);
    EXPECT_EQ(view.data.GetColorPrecision().GetMode(), CColorPrecision::k888);

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteColorPrecision>(CColorPrecision::k555NoFill, &view)));
    // This mode clears the low three bits and does not fill them up again, so 100 gives 96 and 255
    // gives 248 instead of 255.
    EXPECT_EQ(ColorAt(second, 3), (Bgr{96, 248, 0}));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Snapshot(view.data), before);
}

TEST_F(PrecisionTest, FloatingSelectionColoursFollowAndTheSameCodeIsSilent) {
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    (*flags)[4] = 1;
    ASSERT_TRUE(palette.GetColorSelection()->SetFlags(std::move(flags)));
    // The colours beneath a floating selection live in a palette of their own, which Snapshot does
    // not see, so the change and the undo are checked on it directly.
    CRuvo2Palette& beneath = *palette.GetColorSelection()->GetBeneathPalette();
    const uint8_t lifted[] = {100, 100, 100};
    std::memcpy(beneath.GetColor(0), lifted, 3);

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteColorPrecision>(CColorPrecision::k333, &view)));
    EXPECT_EQ(ColorAt(beneath, 0), (Bgr{109, 109, 109}));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(ColorAt(beneath, 0), (Bgr{100, 100, 100}));

    CUndoRedoCommand::LastError() = "";
    // The undo has put the mode back to k888, so this asks for the mode already set: no step and
    // no message box.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteColorPrecision>(CColorPrecision::k888, &view)));
    EXPECT_TRUE(host.boxes.empty());
}

class TrueColourPaletteTest : public PaletteCommandTest {
protected:
    // A 24 bit document with only 4 colours in a palette, the kind whose colour count may be
    // changed but whose precision may not.
    TrueColourPaletteTest() : PaletteCommandTest(24, 4) {}
};

TEST_F(TrueColourPaletteTest, PrecisionIsRefusedWithItsMessage) {
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteColorPrecision>(CColorPrecision::k333, &view)));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "256色以下のみ対応しています。");
}

// The count goes from 4 to 6 in both palettes, not only in the edit palette. Indices 0 to 3 keep
// their colours and 4 and 5 take the erase colour. Index 3 is grey 3 in the first palette and
// black in the added one.
TEST_F(TrueColourPaletteTest, ColourCountGrowsWithTheEraseColourAndUndoRestores) {
    MakePalettes(2, 1);
    const auto before = Snapshot(view.data);
    GetPaletteEditorSettings().useBackColorOnDelete = true;
    view.data.GetBackColor().SetColor(24, 0x203040);
    Bgr erase{};
    view.paletteEditor->GetEraseColor(erase.data());
    // If the erase colour were black, entries merely filled with zeros would pass the checks
    // below.
    ASSERT_NE(erase, (Bgr{0, 0, 0}));
    // The callback stands for the question to the user: it gets the current count, here 4, and
    // returns the wanted one.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteColorCount>([](int current) { return current + 2; }, &view)));
    GetPaletteEditorSettings().useBackColorOnDelete = false;
    EXPECT_EQ(view.data.GetColorCount(), 6);
    for (int p = 0; p < 2; ++p) {
        const CRuvo2Palette& palette = *view.data.GetPalette(p);
        ASSERT_EQ(palette.GetColorCount(), 6);
        EXPECT_EQ(ColorAt(palette, 3), (p == 0 ? Bgr{3, 3, 3} : Bgr{0, 0, 0}));
        EXPECT_EQ(ColorAt(palette, 4), erase);
        EXPECT_EQ(ColorAt(palette, 5), erase);
    }
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Snapshot(view.data), before);
    EXPECT_EQ(view.engine->GetPalette(), view.data.GetCurrentPalette());
    EXPECT_EQ(view.data.GetColorCount(), 4);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);
}

// An answer of 1 is raised to 2, the smallest count. 0 means cancelled, and the last callback
// returns the 2 it was given; both end without a step or a message box.
TEST_F(TrueColourPaletteTest, ColourCountOneBecomesTwoAndCancelOrSameCountIsSilent) {
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteColorCount>([](int) { return 1; }, &view)));
    EXPECT_EQ(view.data.GetColorCount(), 2);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteColorCount>([](int) { return 0; }, &view)));
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteColorCount>([](int current) { return current; }, &view)));
    EXPECT_TRUE(host.boxes.empty());
}

// The 8 bit document is turned down before the callback runs, so the user is not asked for a
// number that could not be used.
TEST_F(PaletteCommandTest, ColourCountLeavesAnIndexedDocumentAlone) {
    bool asked = false;
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteColorCount>(
        [&asked](int) {
            asked = true;
            return 16;
        },
        &view)));
    EXPECT_FALSE(asked);
    EXPECT_EQ(view.data.GetColorCount(), 256);
}

}  // namespace
