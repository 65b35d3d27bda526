/*
 * Exercises selections whose pixels float above a layer: moving, resizing and stamping them, and
 * the engine's timers, index remapping and palette links. The floating tests share a preparation
 * that fills the layers, creates the selections, starts the engine, picks the pixels up and saves
 * what lies under them. They then compare copies of the layer and selection buffers taken before
 * and after an operation. The test view records blits, timers and notifications, which lets a test
 * also check that nothing happened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "EngineTestView.h"
#include "RecordingHost.h"
#include "engine/EngineSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A copy of a selection's rectangle and its three buffers. The defaulted comparison covers all
// four members, so two equal states match byte for byte.
struct SelectionState {
    CRect rect;
    Bytes mask, floating, under;
    bool operator==(const SelectionState&) const = default;
};

// The mask has one byte for each cell, while the floating and under buffers have one pixel for
// each cell, hence the two lengths.
SelectionState Snapshot(const CImageSelection& s) {
    const size_t cells = s.GetCellCount();
    const size_t bytes = cells * size_t(s.GetBytesPerPixel());
    return {s.GetRect(), Bytes(s.GetMask(), s.GetMask() + cells),
            Bytes(s.GetFloatingPixels(), s.GetFloatingPixels() + bytes),
            Bytes(s.GetUnderPixels(), s.GetUnderPixels() + bytes)};
}

Bytes LayerBytes(const CLayer& layer) { return Bytes(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()); }

class Floating : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }

    // An 8 x 8 layer of distinct pixels with a selection at (2, 2)-(6, 6)
    // (ring-shaped, or whole), picked up where it lies.
    static void Prepare(EngineTestView& view, int layers = 1, bool ring = true) {
        // Starts at 1 because the page already has its first layer.
        for (int i = 1; i < layers; ++i) view.Page().AddLayer(0);
        for (int i = 0; i < layers; ++i) {
            CLayer& layer = view.Layer(i);
            // At 8 bits layer 0 holds 1 to 64 and layer 1 holds 65 to 128, so a pixel taken from
            // the wrong place or layer shows up.
            for (size_t p = 0; p < layer.GetPixelBytes(); ++p) layer.GetPixels()[p] = uint8_t(1 + p + 64 * i);
            // Both layers are marked as selected, and a move then carries the selections of both
            // along.
            layer.SetSelected(true);
            // The ring's rows are 1111, 1001, 1011 and 1110. Its clear cells lie at (3, 3), (4,
            // 3), (3, 4) and (5, 5) of the layer, which later tests look at.
            const Bytes mask = ring ? Bytes{1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0} : Bytes(16, 1);
            layer.GetSelection().Create(CRect(2, 2, 6, 6), mask.data(), layer.GetBytesPerPixel());
        }
        view.Start();
        // The engine exists only after Start, and a move needs both buffers filled: the floating
        // pixels to stamp and the under pixels to put back.
        view.engine->PickUpFloatingPixels();
        view.engine->SaveUnderFloating();
    }
};
}  // namespace

TEST_F(Floating, MovingHalfOutsideAndBackRestoresLayerAndSelection) {
    for (int depth : {8, 24}) {
        EngineTestView view(8, 8, depth);
        // Uses the whole mask, so that each floating cell is selected and the complete states can
        // be compared after the return.
        Prepare(view, 2, false);
        CImageEditor& engine = *view.engine;
        const Bytes layer0 = LayerBytes(view.Layer(0)), layer1 = LayerBytes(view.Layer(1));
        const SelectionState selection0 = Snapshot(view.Layer(0).GetSelection());
        const SelectionState selection1 = Snapshot(view.Layer(1).GetSelection());

        // The rectangle becomes (6, -2)-(10, 2). On the 8 x 8 layer only columns 6 and 7 of rows 0
        // and 1 show, four of the sixteen cells.
        engine.MoveFloatingSelection(CPoint(6, -2));
        const CImageSelection& moved = view.Layer(0).GetSelection();
        EXPECT_EQ(moved.GetRect(), CRect(6, -2, 10, 2)) << depth;
        EXPECT_EQ(view.Layer(1).GetSelection().GetRect(), CRect(6, -2, 10, 2));
        EXPECT_EQ(Snapshot(moved).floating, selection0.floating) << "the cells outside keep their pixels";
        EXPECT_NE(LayerBytes(view.Layer(0)), layer0);
        const size_t bpp = size_t(view.Layer(0).GetBytesPerPixel());
        // The selection's cell (0, 2) now lies at (6, 0) of the layer.
        EXPECT_EQ(Bytes(view.Layer(0).GetPixels() + 6 * bpp, view.Layer(0).GetPixels() + 7 * bpp),
                  Bytes(selection0.floating.begin() + 8 * bpp, selection0.floating.begin() + 9 * bpp));
        // The backup has to follow the move, so that it equals the edit layer again afterwards.
        EXPECT_EQ(Bytes(engine.GetBackupBuffer(), engine.GetBackupBuffer() + layer0.size()),
                  LayerBytes(*engine.GetEditLayer()));

        engine.MoveFloatingSelection(CPoint(2, 2));
        EXPECT_EQ(LayerBytes(view.Layer(0)), layer0) << depth;
        EXPECT_EQ(LayerBytes(view.Layer(1)), layer1) << depth;
        EXPECT_EQ(Snapshot(view.Layer(0).GetSelection()), selection0) << depth;
        EXPECT_EQ(Snapshot(view.Layer(1).GetSelection()), selection1) << depth;
        EXPECT_FALSE(engine.GetEditSelection()->GetOutline().IsEmpty());
    }
}

TEST_F(Floating, MovingToTheSamePlaceDoesNothing) {
    EngineTestView view(8, 8, 8);
    Prepare(view);
    const Bytes layer = LayerBytes(view.Layer(0));
    // Clears what the preparation recorded, so that the checks below see only the effects of the
    // move.
    view.blits.clear();
    view.navigatorRects.clear();
    view.engine->MoveFloatingSelection(CPoint(2, 2));
    EXPECT_TRUE(view.blits.empty());
    EXPECT_TRUE(view.navigatorRects.empty());
    EXPECT_TRUE(view.layerThumbnailScopes.empty());
    EXPECT_EQ(LayerBytes(view.Layer(0)), layer);

    view.engine->MoveFloatingSelection(CPoint(3, 2));
    // The rectangle joins the old place (2, 2)-(6, 6) with the new one (3, 2)-(7, 6), since both
    // have to be redrawn.
    EXPECT_EQ(view.navigatorRects.back(), CRect(2, 2, 7, 6));
    EXPECT_EQ(view.layerThumbnailScopes, std::vector<int>{1});
}

TEST_F(Floating, ResizeSelectionKeepsWhatOverlaps) {
    RecordingHost host;
    EngineTestView view(8, 8, 8);
    // Index 9 is set before the resizes, because new cells are filled with the back colour.
    view.data.GetBackColor().m_index = 9;
    Prepare(view);
    CImageEditor& engine = *view.engine;
    CImageSelection& s = view.Layer(0).GetSelection();
    const SelectionState before = Snapshot(s);

    engine.ResizeSelection(view.Layer(0), CRect(2, 2, 6, 6), true);
    EXPECT_EQ(Snapshot(s), before);

    // The overlap of old and new is (4, 4)-(6, 6). The new rectangle is 4 wide, so cell 0 is layer
    // pixel (4, 4) and cell 2 is (6, 4), which the old one did not cover.
    engine.ResizeSelection(view.Layer(0), CRect(4, 4, 8, 7), false);
    ASSERT_EQ(s.GetRect(), CRect(4, 4, 8, 7));
    // Cell (4, 4) was the ring's (2, 2): set; (6, 4) is new: clear and background.
    EXPECT_EQ(s.GetMask()[0], 1);
    EXPECT_EQ(s.GetFloatingPixels()[0], before.floating[2 * 4 + 2]);
    EXPECT_EQ(s.GetUnderPixels()[0], before.under[2 * 4 + 2]);
    EXPECT_EQ(s.GetMask()[2], 0);
    EXPECT_EQ(s.GetFloatingPixels()[2], 9);
    EXPECT_EQ(s.GetUnderPixels()[2], 9);

    GetEngineSettings().selRearInitByFront = true;
    // Cell 3 is now layer column 7, the last one, and cell 4 is column 8. With the setting on, the
    // first can be taken from the layer and the second has no pixel there, so it gets the back
    // colour.
    engine.ResizeSelection(view.Layer(0), CRect(4, 4, 9, 7), true);
    EXPECT_EQ(s.GetUnderPixels()[3], view.Layer(0).GetPixels()[4 * 8 + 7]);  // grown inside: from the layer
    EXPECT_EQ(s.GetUnderPixels()[4], 9);                                     // outside the layer

    // Rectangles that do not meet: a fresh selection, and no developer message.
    engine.ResizeSelection(view.Layer(0), CRect(0, 0, 2, 2), false);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(s.GetRect(), CRect(0, 0, 2, 2));
    EXPECT_EQ(Snapshot(s).mask, Bytes(4, 0));
    EXPECT_EQ(Snapshot(s).floating, Bytes(4, 9));

    // An empty rectangle removes the mask, and the next call has to create a selection with
    // nothing to carry over.
    engine.ResizeSelection(view.Layer(0), CRect(), false);
    EXPECT_FALSE(s.HasMask());
    engine.ResizeSelection(view.Layer(0), CRect(1, 1, 3, 3), false);
    EXPECT_TRUE(s.HasMask());
    EXPECT_EQ(s.GetRect(), CRect(1, 1, 3, 3));
}

TEST_F(Floating, MovingARingKeepsTheLayerAndTheSelectedPixels) {
    EngineTestView view(8, 8, 8);
    Prepare(view);
    const Bytes layer = LayerBytes(view.Layer(0));
    const SelectionState before = Snapshot(view.Layer(0).GetSelection());
    view.engine->MoveFloatingSelection(CPoint(5, 5));
    EXPECT_EQ(view.Layer(0).GetPixels()[3 * 8 + 3], layer[3 * 8 + 3]);  // the hole's cell is not stamped
    view.engine->MoveFloatingSelection(CPoint(2, 2));
    EXPECT_EQ(LayerBytes(view.Layer(0)), layer);
    const SelectionState after = Snapshot(view.Layer(0).GetSelection());
    EXPECT_EQ(after.mask, before.mask);
    EXPECT_EQ(after.under, before.under);
    for (size_t i = 0; i < 16; ++i) {
        // Only selected cells have to keep their floating pixels. The contents of the clear cells
        // are left open, while the mask and the under pixels are compared in full.
        if (before.mask[i]) {
            EXPECT_EQ(after.floating[i], before.floating[i]) << i;
        }
    }
}

TEST_F(Floating, CanvasResizeStampsEveryLayerOfThePage) {
    EngineTestView view(8, 8, 8);
    Prepare(view, 2);
    // With the layers zeroed, a pixel that is not 0 afterwards must have come from the floating
    // buffer. 64 bytes is the whole 8 x 8 layer at 8 bits.
    for (int i = 0; i < 2; ++i) std::memset(view.Layer(i).GetPixels(), 0, 64);
    view.engine->ResizeCanvas(view.Page());
    for (int i = 0; i < 2; ++i) {
        const SelectionState s = Snapshot(view.Layer(i).GetSelection());
        EXPECT_EQ(view.Layer(i).GetPixels()[2 * 8 + 2], s.floating[0]) << i;
        EXPECT_EQ(view.Layer(i).GetPixels()[4 * 8 + 4], s.floating[2 * 4 + 2]) << i;
        EXPECT_EQ(view.Layer(i).GetPixels()[3 * 8 + 3], 0) << i;  // the ring's hole
        EXPECT_EQ(view.Layer(i).GetPixels()[5 * 8 + 5], 0) << i;
    }
}

TEST_F(Floating, OutlineTimerRunsWhileSomethingIsAnimated) {
    EngineTestView view(8, 8, 8);
    Prepare(view);
    CImageEditor& engine = *view.engine;
    ASSERT_TRUE(engine.IsOutlineTimerRunning());
    const uint8_t phase = engine.GetDashPhase();
    view.blits.clear();
    engine.HandleTimer(CImageEditor::kTimerOutline, 0);
    // Each tick lowers the phase by one. The cast makes the expected value wrap from 0 to 255 as
    // the byte does.
    EXPECT_EQ(engine.GetDashPhase(), uint8_t(phase - 1));
    EXPECT_EQ(view.blits.size(), 1u);
    EXPECT_TRUE(engine.IsOutlineTimerRunning());

    // Clearing the selection does not stop the timer by itself. The next tick finds nothing to
    // animate and stops it.
    view.Layer(0).GetSelection().Clear();
    engine.HandleTimer(CImageEditor::kTimerOutline, 0);
    EXPECT_FALSE(engine.IsOutlineTimerRunning());
    EXPECT_EQ(view.killed, std::vector<unsigned>{CImageEditor::kTimerOutline});
    // Stopping a timer that is not running must not kill it a second time.
    engine.StopOutlineTimer();
    EXPECT_EQ(view.killed.size(), 1u);
}

TEST_F(Floating, OtherTimersGoToTheirOwners) {
    EngineTestView view(1000, 1000, 8);
    CImageEditor& engine = view.Start();
    for (int i = 0; i < 3; ++i) engine.UpdateScrollBars();
    engine.ScrollTo(100, 100, false, false);

    engine.HandleTimer(CImageEditor::kTimerBackup, 0);
    EXPECT_EQ(view.backups, 1);
    // An identifier the engine does not handle itself is passed on to the tool.
    engine.HandleTimer(777, 5);
    EXPECT_EQ(view.toolTimers, std::vector<unsigned>{777});

    view.cursor = CPoint(-8, 20);  // left of the client area
    // The scroll happens only with this setting on and while no other window holds the capture, so
    // the position stays at 100 here.
    view.values.scrollWithoutCapture = false;
    engine.HandleTimer(CImageEditor::kTimerScrollWithoutCapture, 0);
    EXPECT_EQ(engine.GetHScroll().position, 100);
    view.values.scrollWithoutCapture = true;
    engine.HandleTimer(CImageEditor::kTimerScrollWithoutCapture, 0);
    EXPECT_EQ(engine.GetHScroll().position, 97);  // 100 - trunc(1 + 8 x 0.25)
    view.capture = MouseCapture::OtherWindow;
    engine.HandleTimer(CImageEditor::kTimerScrollWithoutCapture, 0);
    EXPECT_EQ(engine.GetHScroll().position, 97);

    engine.StartAutoScrollTimer();
    // The last client column is 199, so 210 is 11 pixels out. The view's own cursor is still at
    // (-8, 20), so the scroll to the right shows that the position given here is the one used.
    engine.UpdateCursorPosition(CPoint(210, 20), true);  // right of the 200-wide client
    view.capture = MouseCapture::View;
    engine.HandleTimer(CImageEditor::kTimerAutoScroll, 0);
    EXPECT_EQ(engine.GetHScroll().position, 100);  // 97 + trunc(11 x 0.25 + 1)
    EXPECT_TRUE(engine.IsAutoScrollTimerRunning());
    // Without the capture the tick stops the timer instead of scrolling.
    view.capture = MouseCapture::None;
    engine.HandleTimer(CImageEditor::kTimerAutoScroll, 0);
    EXPECT_FALSE(engine.IsAutoScrollTimerRunning());
    EXPECT_EQ(view.killed.back(), CImageEditor::kTimerAutoScroll);
}

TEST_F(Floating, RemapKeepsCompositesWhileTheBackgroundStays) {
    EngineTestView view(4, 1, 8);
    view.Page().AddLayer(0);
    // Index 0 in the top layer lets the bottom one show through, so the composite is 1 3 4 2.
    const uint8_t top[] = {1, 0, 0, 2}, bottom[] = {3, 3, 4, 4};
    std::memcpy(view.Layer(0).GetPixels(), top, 4);
    std::memcpy(view.Layer(1).GetPixels(), bottom, 4);
    const Bytes ring = {1, 1};
    view.Layer(0).GetSelection().Create(CRect(0, 0, 2, 1), ring.data(), 1);
    view.Layer(0).GetSelection().GetFloatingPixels()[0] = 2;
    CImageEditor& engine = view.Start();
    ASSERT_EQ(Bytes(engine.GetDisplayImage(), engine.GetDisplayImage() + 4), (Bytes{1, 3, 4, 2}));

    // Index 0 maps to itself, so the see-through pixels stay the same and remapping the composite
    // directly gives 2 3 4 1, just as composing it again would.
    uint8_t swap12[256];
    std::iota(swap12, swap12 + 256, 0);
    std::swap(swap12[1], swap12[2]);
    engine.RemapIndicesAllPages(swap12);
    EXPECT_EQ(LayerBytes(view.Layer(0)), (Bytes{2, 0, 0, 1}));
    EXPECT_EQ(view.Layer(0).GetSelection().GetFloatingPixels()[0], 1);
    EXPECT_EQ(Bytes(engine.GetDisplayImage(), engine.GetDisplayImage() + 4), (Bytes{2, 3, 4, 1}));
    EXPECT_EQ(Bytes(engine.GetBackupBuffer(), engine.GetBackupBuffer() + 4), LayerBytes(*engine.GetEditLayer()));

    // Index 0 (the background) and 3 change places: the composites are
    // composed again rather than remapped.
    uint8_t swap03[256];
    std::iota(swap03, swap03 + 256, 0);
    std::swap(swap03[0], swap03[3]);
    // Remapping the old composite 2 3 4 1 would give 2 0 4 1. The top layer's zeros have become 3
    // and now cover the bottom layer, so the right result is 2 3 3 1.
    engine.RemapIndicesAllPages(swap03);
    EXPECT_EQ(LayerBytes(view.Layer(1)), (Bytes{0, 0, 4, 4}));
    EXPECT_EQ(LayerBytes(view.Layer(0)), (Bytes{2, 3, 3, 1}));
    EXPECT_EQ(Bytes(engine.GetDisplayImage(), engine.GetDisplayImage() + 4), (Bytes{2, 3, 3, 1}));
}

TEST_F(Floating, PagesWhoseLinkedPaletteIsGoneCountAsUsingTheCurrentOne) {
    EngineTestView view(2, 1, 8);
    view.data.InsertNewPage(1, 2, 1);
    view.data.InsertNewPage(2, 2, 1);
    view.data.InsertNewPalette(1);
    view.data.SetPerPagePalettes(true);
    const int current = view.data.GetPalette(0)->GetNumber();
    // Pages 0 and 1 link to palettes 0 and 1, and page 2 to a number no palette has. With palette
    // 0 current, pages 0 and 2 are collected.
    view.Page(0).GetPaletteLink().Set(current, 0);
    view.Page(1).GetPaletteLink().Set(view.data.GetPalette(1)->GetNumber(), 1);
    view.Page(2).GetPaletteLink().Set(9999, 5);  // deleted palette
    view.data.GetPalettes().SetCurrentIndex(0);
    CImageEditor& engine = view.Start();
    std::vector<CPage*> pages;
    engine.CollectPagesUsingPalette(pages);
    EXPECT_EQ(pages, (std::vector<CPage*>{&view.Page(0), &view.Page(2)}));
    EXPECT_EQ(view.paletteEditor->GetPaletteByPageIndex(2), view.data.GetPalette(0));
    EXPECT_EQ(view.paletteEditor->GetPaletteOfPage(&view.Page(1)), view.data.GetPalette(1));

    EngineTestView trueColour(2, 1, 24);
    // The vector still holds two pages from the first view, so an empty result shows that the call
    // clears it even when true colour leaves nothing to collect.
    trueColour.Start().CollectPagesUsingPalette(pages);
    EXPECT_TRUE(pages.empty());
}
