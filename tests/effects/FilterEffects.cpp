/*
 * Runs the filter, mosaic, bevel and decoration commands on small documents and compares single
 * cells with values worked out by hand. A test paints layer 0 directly, may select a rectangle,
 * hands the command to the view's undo list and then reads the pixels back, often after undo and
 * redo as well. Refusals are seen through the message boxes that the recording host collects.
 * Commands that ask for settings are answered by scripted dialogs, installed through a pointer
 * shared by the whole program. These refresh the preview several times before they cancel or
 * confirm, so leftovers of an earlier preview show up as differences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "ShownPicture.h"
#include "effects/DecorationEffects.h"
#include "effects/FilterEffectCommands.h"
#include "effects/FilterEffects.h"
#include "effects/ImageEffectCommands.h"
#include "view/ImageToolSettings.h"
#include "view/ViewImageCommands.h"

namespace {

class FilterEffects : public ::testing::Test {
protected:
    // The last error and the tool settings are shared by the whole program, so both are reset to
    // keep one test from influencing the next.
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        GetImageToolSettings() = ImageToolSettings();
    }
    // Tests install dialogs that live on their own stack. The shared pointer has to be cleared
    // here, or it would outlast them and dangle in the next test.
    void TearDown() override { SetFilterEffectDialogs(nullptr); }

    // Ownership of the command passes to the undo list. The result is false when the command
    // refuses or its dialog is cancelled.
    static bool Run(UndoTestView& view, std::unique_ptr<CUndoRedoCommand> command) {
        return view.undoList.Execute(std::move(command), true);
    }
    // Every channel of every cell of layer 0 from its position.
    template <class F>
    static void Paint(UndoTestView& view, F value) {
        // Cells are addressed as y * width + x with no row padding. At 8 bits a cell is one byte,
        // so the value written is a palette index.
        CLayer& l = view.Layer(0);
        const int bpp = l.GetBytesPerPixel();
        for (int y = 0; y < l.GetHeight(); ++y)
            for (int x = 0; x < l.GetWidth(); ++x)
                for (int c = 0; c < bpp; ++c)
                    l.GetPixels()[(size_t(y) * l.GetWidth() + x) * bpp + c] = uint8_t(value(x, y));
    }
    static void Select(UndoTestView& view, const CRect& rect) {
        // One mask byte per cell, all set, gives a plain rectangle. Right and bottom are
        // exclusive, so CRect(2, 2, 7, 7) selects cells 2 to 6.
        std::vector<uint8_t> mask(size_t(rect.Width() * rect.Height()), 1);
        view.Layer(0).GetSelection().Create(rect, mask.data(), view.Layer(0).GetBytesPerPixel());
    }
    // The first channel (the grey value: the palette is a grey ramp).
    static int Grey(UndoTestView& view, int x, int y) {
        CLayer& l = view.Layer(0);
        return l.GetPixels()[(size_t(y) * l.GetWidth() + x) * l.GetBytesPerPixel()];
    }

    // Built anew for each test, so the boxes it holds come from that test alone.
    RecordingHost host;
};

TEST_F(FilterEffects, BlurWeakOfOneWhiteCell) {
    for (int depth : {24, 8}) {
        UndoTestView view(5, 5, depth);
        Paint(view, [](int x, int y) { return x == 2 && y == 2 ? 255 : 0; });
        ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFilter>(0, &view)));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool centre = x == 2 && y == 2, near = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
                EXPECT_EQ(Grey(view, x, y), centre ? 127 : near ? 15 : 0) << depth << " " << x << "," << y;
            }
        EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    }
}

// Flat areas: emboss gives 128, edge detection 0, the blurs and sharpens
// keep the value, also at a selection's border with other cells around.
TEST_F(FilterEffects, FlatSelectedAreasUnderEveryPreset) {
    // Indexed by preset number. A selected border cell has unequal cells next to it, so these
    // values hold only if cells outside the selection do not enter the sum.
    const int expected[8] = {60, 60, 60, 60, 128, 0, 60, 60};
    for (int depth : {24, 8})
        for (int preset = 0; preset < 8; ++preset) {
            UndoTestView view(9, 9, depth);
            Paint(view, [](int x, int y) { return x >= 2 && x < 7 && y >= 2 && y < 7 ? 60 : (x * 29 + y * 7) % 256; });
            Select(view, CRect(2, 2, 7, 7));
            const std::vector<uint8_t> before = view.Pixels(0);
            ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFilter>(preset, &view)));
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    const bool inside = x >= 2 && x < 7 && y >= 2 && y < 7;
                    const int want = inside ? expected[preset] : (x * 29 + y * 7) % 256;
                    ASSERT_EQ(Grey(view, x, y), want) << depth << " preset " << preset << " " << x << "," << y;
                }
            // Undo is compared over the whole layer, not just the selection, and has to restore it
            // byte for byte.
            ASSERT_TRUE(view.undoList.Undo());
            EXPECT_EQ(view.Pixels(0), before);
        }
}

// Preset 6 spreads along the row: the 255 at x = 3 becomes 255 / 3 = 85 at x = 1, 3 and 5, and the
// row above stays 0. Preset 7 does the same along the column.
TEST_F(FilterEffects, ShakesSpreadOneCellOverEverySecondNeighbour) {
    UndoTestView view(7, 7, 24);
    Paint(view, [](int x, int y) { return x == 3 && y == 3 ? 255 : 0; });
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFilter>(6, &view)));
    for (int x = 0; x < 7; ++x) EXPECT_EQ(Grey(view, x, 3), x % 2 == 1 ? 85 : 0) << x;
    EXPECT_EQ(Grey(view, 3, 2), 0);
    // Without this undo the second preset would start from the three cells of the first instead of
    // the single white one.
    ASSERT_TRUE(view.undoList.Undo());
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFilter>(7, &view)));
    for (int y = 0; y < 7; ++y) EXPECT_EQ(Grey(view, 3, y), y % 2 == 1 ? 85 : 0) << y;
}

TEST_F(FilterEffects, PresetOutsideTheTableAppliesNothingAndHasNoName) {
    UndoTestView view(4, 4, 24);
    Paint(view, [](int x, int y) { return x * 50 + y; });
    const std::vector<uint8_t> before = view.Pixels(0);
    // The table holds presets 0 to 7, so 8 is the first number past it.
    auto command = std::make_unique<CUndoRedoImageEffectFilter>(8, &view);
    EXPECT_EQ(command->GetName(), "");
    // The result is not checked: the test fixes only that the pixels stay as they were.
    Run(view, std::move(command));
    EXPECT_EQ(view.Pixels(0), before);
    EXPECT_EQ(CUndoRedoImageEffectFilter(1, &view).GetName(), "フィルタ - ぼかし強");
    CUndoRedoImageEffectFilter::Kernel kernel;
    ASSERT_TRUE(CUndoRedoImageEffectFilter::GetKernel(1, kernel));
    EXPECT_EQ(kernel.divisor, 28);
    ASSERT_TRUE(CUndoRedoImageEffectFilter::GetKernel(3, kernel));
    EXPECT_EQ(kernel.divisor, 16);
}

TEST_F(FilterEffects, CustomFilterRefusesDivisorZeroAndAppliesItsKernel) {
    UndoTestView view(3, 3, 24);
    Paint(view, [](int x, int) { return 20 + x * 10; });
    CustomFilterParams params;
    // The weights form a 7 x 7 square row by row, so the centre is 3 * 7 + 3 = 24.
    params.weights[24] = 2;  // the centre
    params.divisor = 0;
    // The refusal comes with a message and leaves no undo step.
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectCustomFilter>(params, &view)));
    EXPECT_EQ(host.boxes.back().text, "0で割る事は出来ません。");
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
    params.divisor = 4;
    params.addend = 1;
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectCustomFilter>(params, &view)));
    // 20 * 2 / 4 + 1 = 11 at the left and 40 * 2 / 4 + 1 = 21 at the right. The square reaches
    // past this 3 x 3 image on all sides, yet the divisor stays 4.
    EXPECT_EQ(Grey(view, 0, 0), 11);
    EXPECT_EQ(Grey(view, 2, 1), 21);
}

TEST_F(FilterEffects, MosaicBlocksAreCutAtTheEdge) {
    UndoTestView view(10, 3, 24);
    Paint(view, [](int x, int y) { return x * 10 + y + 1; });
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectMosaic>(3, 3, &view)));
    // Means of x * 10 + y + 1 over the blocks {0,1,2}, {3,4,5}, {6,7,8}, {9}, y 0..2.
    const int want[10] = {12, 12, 12, 42, 42, 42, 72, 72, 72, 92};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(Grey(view, x, y), want[x]) << x << "," << y;
}

TEST_F(FilterEffects, BevelLiftsTheTopBandAndSplitsCornersOnTheDiagonal) {
    UndoTestView view(6, 5, 24);
    Paint(view, [](int, int) { return 128; });
    RectButtonParams params;
    // Only the top side is given a strength, so any change must come from the top band, which is
    // two rows deep. Nothing is selected and the bevel runs round the whole layer.
    params.width = 2;
    params.top = 100;
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectRectButton>(params, &view)));
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Grey(view, x, 0), 255) << x;
    // In the second row the outermost cells lie below the corner diagonals and belong to the left
    // and right bands, so they keep 128.
    const int row1[6] = {128, 255, 255, 255, 255, 128};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Grey(view, x, 1), row1[x]) << x;
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Grey(view, x, 2), 128) << x;
}

// ---- Selection decorations ----

struct DocumentBytes {
    // Copies layer 0 and the backup buffer, so a snapshot stays fixed while commands go on
    // changing the document.
    explicit DocumentBytes(UndoTestView& view) : layer(view.Pixels(0)), backup(view.Backup()) {}
    bool operator==(const DocumentBytes&) const = default;
    std::vector<uint8_t> layer, backup;
};

TEST_F(FilterEffects, EdgeOutsideKeepsTheGrownRectangleAndUndoesExactly) {
    UndoTestView view(12, 12, 24);
    Paint(view, [](int x, int y) { return (x * 13 + y * 5) % 200; });
    Select(view, CRect(4, 4, 7, 7));
    // Paint writes past the engine, so the backup is filled from the painted layer before the
    // first snapshot is taken.
    view.engine->SaveToBackup(0, 0, 12, 12);
    const DocumentBytes before(view);
    EdgeParams params;
    params.color = 0xFFFFFF;
    params.size = 2;
    auto command = std::make_unique<CUndoRedoImageEffectEdge>(params, &view);
    // The selection 4 to 7 grown by the size of 2 on each side.
    EXPECT_EQ(command->GetArea(), CRect(2, 2, 9, 9));
    ASSERT_TRUE(Run(view, std::move(command)));
    const DocumentBytes after(view);
    EXPECT_FALSE(after == before);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (!CRect(2, 2, 9, 9).PtInRect(CPoint(x, y))) {
                // The pattern stays below 200, so a stray white edge cell could not pass for it.
                ASSERT_EQ(Grey(view, x, y), (x * 13 + y * 5) % 200);
            }
    EXPECT_EQ(Grey(view, 3, 5), 255);
    ASSERT_TRUE(view.undoList.Undo());
    // Layer and backup are compared one by one, so a failure tells which of the two was not
    // restored.
    EXPECT_EQ(DocumentBytes(view).layer, before.layer);
    EXPECT_EQ(DocumentBytes(view).backup, before.backup);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_TRUE(DocumentBytes(view) == after);
}

TEST_F(FilterEffects, ShadowPaintsTheMovedShapeOutsideTheSelection) {
    for (int depth : {24, 8}) {
        UndoTestView view(12, 12, depth);
        Paint(view, [](int, int) { return 0; });
        Select(view, CRect(2, 2, 6, 6));
        ShadowParams params;
        // An 8-bit document takes the colour number from the top byte; a 24-bit one takes the
        // three colour bytes, here 0xC8 = 200 each. The suffix makes the shift unsigned, as 200 <<
        // 24 is beyond a signed int.
        params.color = depth == 8 ? 200u << 24 : 0xC8C8C8;
        params.blur = 1;
        params.x = params.y = 3;
        ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectShadow>(params, false, &view))) << depth;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // The 4 x 4 selection moved by 3 covers 5 to 8. Cell (5, 5) lies in both squares
                // and stays 0, since the shadow is not drawn inside the selection. Blur 1 still
                // gives hard edges.
                const bool painted =
                    CRect(5, 5, 9, 9).PtInRect(CPoint(x, y)) && !CRect(2, 2, 6, 6).PtInRect(CPoint(x, y));
                ASSERT_EQ(Grey(view, x, y), painted ? 200 : 0) << depth << " " << x << "," << y;
            }
    }
}

TEST_F(FilterEffects, CutoutFillsThenShadesByTheBlurredMask) {
    UndoTestView view(14, 14, 24);
    Paint(view, [](int, int) { return 50; });
    Select(view, CRect(2, 2, 12, 12));
    CutoutParams params;
    params.shadowColor = 0;
    params.insideColor = 0xFFFFFF;
    params.fillInside = 1;
    params.blur = 3;
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectCutout>(params, &view)));
    // Cell (7, 7) is five cells from the nearest border, out of reach of a blur of 3, while (2, 2)
    // gets a mix of black and white. The cells at 1 and 12 are just outside the selection.
    EXPECT_EQ(Grey(view, 7, 7), 255);  // fully covered: filled, unshaded
    EXPECT_LT(Grey(view, 2, 2), 255);  // the border is shaded
    EXPECT_GT(Grey(view, 2, 2), 0);
    EXPECT_EQ(Grey(view, 1, 1), 50);
    EXPECT_EQ(Grey(view, 12, 7), 50);
}

TEST_F(FilterEffects, DecorationsRefuseSeveralPagesAndNoSelection) {
    UndoTestView view(6, 6, 24);
    // No selection exists yet, so this first refusal is about the selection; the ones below have a
    // selection and fail on the pages instead.
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectCutout>(CutoutParams(), &view)));
    EXPECT_EQ(host.boxes.back().text, "選択範囲が存在しません。");
    Select(view, CRect(1, 1, 3, 3));
    ASSERT_TRUE(view.data.InsertNewPage(1, 6, 6));
    view.data.GetPage(1)->SetSelected(true);
    view.data.GetPages().SetCurrentIndex(0);
    // Brings the engine in line with the page list, which was changed directly on the data.
    view.engine->ResetAll(false);
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<CUndoRedoCommand> command;
        if (kind == 0) command = std::make_unique<CUndoRedoImageEffectEdge>(EdgeParams(), &view);
        // This command asks for its dialog, but none is installed, so the page check has to answer
        // before the dialog is needed.
        if (kind == 1) command = std::make_unique<CUndoRedoImageEffectShadow>(ShadowParams(), true, &view);
        if (kind == 2) command = std::make_unique<CUndoRedoImageEffectCutout>(CutoutParams(), &view);
        EXPECT_FALSE(Run(view, std::move(command)));
        EXPECT_EQ(host.boxes.back().text, "複数ページを選択した状態で実行することは出来ません。");
    }
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

// A dialog that previews three settings, then cancels or confirms.
struct ScriptedDialogs : IFilterEffectDialogs {
    // Each pass replaces the preview with a wider, further moved shadow. The record dies at the
    // end of the pass, so the command cannot rely on its address later. On cancel the preview is
    // stopped before false is returned.
    bool Run(int id, CPreviewCommand& command) override {
        ids.push_back(id);
        for (int blur : {1, 3, 5}) {
            ShadowParams p;
            p.color = 0xFFFFFF;
            p.blur = blur;
            p.x = blur;
            EXPECT_TRUE(RefreshPreview(&command, p));
        }
        if (!confirm) StopPreview(&command);
        return confirm;
    }
    bool confirm = false;
    // One entry for each time a command opens its dialog.
    std::vector<int> ids;
};

TEST_F(FilterEffects, CancelledShadowDialogLeavesEverythingAsItWas) {
    UndoTestView view(16, 16, 24);
    Paint(view, [](int x, int y) { return (x * 7 + y * 11) % 256; });
    Select(view, CRect(4, 4, 9, 10));
    view.engine->SaveToBackup(0, 0, 16, 16);
    const DocumentBytes before(view);
    ScriptedDialogs dialogs;
    SetFilterEffectDialogs(&dialogs);
    // After three previews a cancel must leave layer and backup as they were and record no undo
    // step.
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectShadow>(ShadowParams(), true, &view)));
    EXPECT_EQ(dialogs.ids, std::vector<int>{33661});
    EXPECT_TRUE(DocumentBytes(view) == before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);

    dialogs.confirm = true;
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectShadow>(ShadowParams(), true, &view)));
    const DocumentBytes after(view);
    EXPECT_FALSE(after == before);
    // Undo has to return to the state before the first preview, not to the one shown when the
    // dialog was confirmed.
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentBytes(view) == before);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_TRUE(DocumentBytes(view) == after);
    // Two runs opened two dialogs; undo and redo in between did not open another, so redo works
    // from the confirmed settings.
    EXPECT_EQ(dialogs.ids.size(), 2u);
}

// A dialog that refreshes the preview with each record in turn, the view
// checked after every refresh, then cancels or confirms.
struct PreviewSteps : IFilterEffectDialogs {
    // Checks the view between refreshes because a later refresh could paint over an area the
    // previous one left stale.
    bool Run(int, CPreviewCommand& command) override {
        for (size_t i = 0; i < steps.size(); ++i) {
            RefreshPreview(&command, *steps[i]);
            EXPECT_TRUE(ShowsItsLayers(*view)) << "after refresh " << i;
        }
        if (!confirm) StopPreview(&command);
        return confirm;
    }
    // Not owned; the test sets it before running the command, and the view must outlive the run.
    UndoTestView* view = nullptr;
    // Shared, because the cancelled and the confirmed pass of a case use the same records.
    std::vector<std::shared_ptr<CPreviewParams>> steps;
    bool confirm = false;
};

// The selection touches the right edge: a shadow moved 32 cells right lies
// wholly off the image, and the area of the last preview must still be
// shown restored.
TEST_F(FilterEffects, DecorationPreviewsMovedOffTheImageAndBackLeaveNoGhost) {
    const auto shadow = [](int x, int y, int blur) {
        auto p = std::make_shared<ShadowParams>();
        p->color = 0xFFFFFF;
        p->blur = blur;
        p->x = x;
        p->y = y;
        return p;
    };
    const auto edge = [](int size) {
        auto p = std::make_shared<EdgeParams>();
        p->color = 0xFFFFFF;
        p->size = size;
        return p;
    };
    // The selection spans x 12 to 15, so a move by 32 starts at 44 in a 16-wide image, and a move
    // by -3 brings the shadow back to 9 to 12. The last case shrinks the edge, leaving a ring from
    // size 6 that has to be restored.
    const struct {
        const char* name;
        bool isShadow;
        std::vector<std::shared_ptr<CPreviewParams>> steps;
    } cases[] = {
        {"shadow off the image", true, {shadow(2, 2, 0), shadow(32, 2, 0)}},
        {"shadow off and back", true, {shadow(2, 2, 0), shadow(32, 32, 0), shadow(-3, 2, 0)}},
        {"blurred shadow off the image", true, {shadow(2, 2, 5), shadow(32, 2, 5)}},
        {"edge grown, then narrowed", false, {edge(6), edge(1)}},
    };
    for (const auto& c : cases)
        for (bool confirm : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (confirm ? ", OK" : ", cancelled"));
            UndoTestView view(16, 16, 24);
            Paint(view, [](int x, int y) { return (x * 7 + y * 11) % 256; });
            // A second layer makes the shown picture a composition, so it is not enough for layer
            // 0 alone to be right.
            view.AddLayer(90);
            Select(view, CRect(12, 4, 16, 8));
            view.engine->ResetAll(false);
            const std::vector<uint8_t> before = view.Pixels(0);
            PreviewSteps dialogs;
            dialogs.view = &view;
            dialogs.steps = c.steps;
            dialogs.confirm = confirm;
            // Replaces the pointer to the previous pass's dialogs, which no longer exist, before
            // the next command runs.
            SetFilterEffectDialogs(&dialogs);
            std::unique_ptr<CUndoRedoCommand> command;
            if (c.isShadow)
                command = std::make_unique<CUndoRedoImageEffectShadow>(ShadowParams(), true, &view);
            else
                command = std::make_unique<CUndoRedoImageEffectEdge>(EdgeParams(), &view);
            EXPECT_EQ(Run(view, std::move(command)), confirm);
            EXPECT_TRUE(ShowsItsLayers(view));
            if (confirm) {
                ASSERT_TRUE(view.undoList.Undo());
                EXPECT_TRUE(ShowsItsLayers(view)) << "undone";
            }
            // Both ways end at the same pixels: the cancelled run through StopPreview, the
            // confirmed one through Undo.
            EXPECT_EQ(view.Pixels(0), before);
        }
}

TEST_F(FilterEffects, MenuItemsAreRegisteredWithTheirOptionsOnlyWhileDialogsAreInstalled) {
    // Called once, with no dialogs installed. The option items must appear and vanish with the
    // dialogs without a second call, while the first eight are present from the start.
    RegisterImageEffectCommands();
    for (int id : {33239, 33240, 33394, 33395, 33255, 33257, 33396, 33397})
        EXPECT_TRUE(HasImageEffectCommand(id)) << id;
    const int options[] = {33258, 33242, 33664, 33662, 33742, 33660, 33661,
                           33663, 33243, 33393, 33244, 33468, 33773, 33786};
    for (int id : options) EXPECT_FALSE(HasImageEffectCommand(id)) << id;
    ScriptedDialogs dialogs;
    SetFilterEffectDialogs(&dialogs);
    for (int id : options) EXPECT_TRUE(HasImageEffectCommand(id)) << id;
    SetFilterEffectDialogs(nullptr);
    EXPECT_FALSE(HasImageEffectCommand(33786));
}

}  // namespace
