// The text tool on the real frame: chosen by its command, its preview drawn
// into the layer follows the mouse over the view widget, a right click fixes
// it, a click commits it and undo takes it back.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <set>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "effects/CDrawTextShareInfo.h"
#include "effects/CImageToolDrawText.h"
#include "effects/CTextRendererStyle.h"
#include "engine/CPaletteEditor.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// The tests drive the text tool with real mouse events and judge it by comparing the bytes of the
// first layer with earlier copies. A preview is written into those same bytes, so the copy of the
// plain layer has to be taken before the first move over the view. The tool reports through one
// shared record: overlayRect is where the text is placed, lastDrawnRect is the part now in the
// layer, and a flag says whether the place is fixed. Moves shift the placement, a right click
// fixes it and a left click turns it into an undo step.
constexpr int kWidth = 64, kHeight = 40;

class DrawTextTool : public AppFrameTest {
protected:
    // The seed varies the content of the sample, so two documents in one test can differ in their
    // pixels.
    std::string Sample(const std::string& name, int seed) {
        const std::string path = dir.File(name);
        apptest::WriteSampleDocument(path, kWidth, kHeight, seed);
        return path;
    }
    static std::vector<uint8_t> Pixels(CRuvo2View& view) { return apptest::FirstLayerPixels(view.GetData()); }
    // The pixels that differ from before all lie inside rect.
    static bool ChangedOnlyInside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                  const CRect& rect) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // One byte a pixel, row after row without padding. Both vectors must hold the full
                // 64 * 40 = 2560 bytes, as their sizes are not checked here.
                const size_t i = size_t(y) * kWidth + size_t(x);
                if (before[i] != after[i] && !rect.PtInRect(CPoint(x, y))) return false;
            }
        return true;
    }
    // Takes image cells, not widget pixels; Cell converts them. The events are processed before
    // returning, so a check right after the call sees the move's effect.
    void MoveTo(CRuvo2ViewWnd& window, int x, int y) {
        QTest::mouseMove(window.viewport(), Cell(window, x, y));
        QApplication::processEvents();
    }
    // Sends no move of its own, so callers bring the cursor to the cell first with MoveTo when the
    // preview has to be there.
    void Click(CRuvo2ViewWnd& window, Qt::MouseButton button, int x, int y) {
        QTest::mousePress(window.viewport(), button, Qt::NoModifier, Cell(window, x, y));
        QTest::mouseRelease(window.viewport(), button, Qt::NoModifier, Cell(window, x, y));
        QApplication::processEvents();
    }
    // The tool is read only after the wait, because the pointer held before the switch may belong
    // to the previous tool. A non-void function cannot use ASSERT, so callers check the result for
    // null themselves.
    CImageToolDrawText* ChooseTextTool(CRuvo2View& view) {
        EXPECT_TRUE(frame->SendCommand(32896));
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolDrawText; }));
        return dynamic_cast<CImageToolDrawText*>(view.GetTool());
    }
    // Returns a live reference: the rects change with the next event. A test that compares before
    // and after must copy them into a local, as first and fixed are.
    static CDrawTextShareInfo& Share() { return *CImageToolDrawText::GetShareInfo(); }
    // Starts on a new sample with the text tool chosen and given text at size
    // 12; blank is the layer before.
    void StartWithText(const std::string& name, const std::u16string& text) {
        ASSERT_NO_FATAL_FAILURE(StartWith({Sample(name, 1)}, window));
        // Copied before the tool is chosen, so no preview can be part of the reference that undo
        // is compared with.
        blank = Pixels(window->GetView());
        tool = ChooseTextTool(window->GetView());
        ASSERT_NE(tool, nullptr);
        tool->OnTextEdited(text);
        tool->OnSizeChanged(12);
    }

    CRuvo2ViewWnd* window = nullptr;
    // Borrowed from the view; it is usable only as long as the view keeps this tool.
    CImageToolDrawText* tool = nullptr;
    std::vector<uint8_t> blank;
};

// One preview is taken through its whole life. Each stage starts from the state the stage before
// left, so the steps cannot be reordered.
TEST_F(DrawTextTool, PreviewFollowsIsFixedReRenderedCommittedAndUndone) {
    ASSERT_NO_FATAL_FAILURE(StartWithText("text.ruv", u"HI"));
    CRuvo2View& view = window->GetView();

    MoveTo(*window, 20, 20);
    const CRect first = Share().overlayRect;
    ASSERT_FALSE(first.IsRectEmpty()) << "the preview follows the cursor";
    EXPECT_TRUE(first.PtInRect(CPoint(20, 20)));
    EXPECT_NE(Pixels(view), blank);
    // Compares with lastDrawnRect and not overlayRect, since the placement may reach beyond the
    // layer while the drawn part cannot.
    EXPECT_TRUE(ChangedOnlyInside(blank, Pixels(view), Share().lastDrawnRect));

    MoveTo(*window, 21, 20);
    // The cursor went from column 20 to 21, so the whole placement must shift by (1, 0) and keep
    // its size.
    CRect moved = first;
    moved.OffsetRect(1, 0);
    EXPECT_EQ(Share().overlayRect, moved);
    EXPECT_TRUE(ChangedOnlyInside(blank, Pixels(view), Share().lastDrawnRect)) << "the old preview is restored";

    Click(*window, Qt::RightButton, 21, 20);
    EXPECT_TRUE(Share().IsPositionFixed());
    // Far enough from (21, 20) that a preview still following the cursor would get another rect.
    MoveTo(*window, 40, 30);
    EXPECT_EQ(Share().overlayRect, moved) << "a fixed preview stays";

    // The longer text needs a wider rect, which is how the wait below notices the new rendering.
    // No events are processed before the next check, so it still sees the old rect.
    tool->OnTextEdited(u"HIHI");
    EXPECT_EQ(Share().overlayRect, moved) << "re-rendered only once the edits pause";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Share().overlayRect.Width() > moved.Width(); }));
    EXPECT_EQ(Share().overlayRect.TopLeft(), moved.TopLeft());

    // The left button commits where the preview was fixed, wherever the cursor is.
    const CRect drawn = Share().lastDrawnRect;
    // Taken before the click, as the commit must keep exactly these pixels. After the undo the
    // layer no longer holds them, so the last region check works on the copies.
    const std::vector<uint8_t> preview = Pixels(view);
    Click(*window, Qt::LeftButton, 40, 30);
    // Exactly one step: the moves, the fixing and the new rendering must not have added steps of
    // their own.
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_EQ(Pixels(view), preview);
    EXPECT_FALSE(Share().IsPositionFixed());
    EXPECT_TRUE(view.GetUndoRedoList().Undo());
    EXPECT_EQ(Pixels(view), blank);
    EXPECT_TRUE(ChangedOnlyInside(blank, preview, drawn));
    EXPECT_TRUE(host.boxes.empty());
}

// A command that ends the tool (here select all) takes a fixed text out of
// the layer; the next move over the view shows it where it was fixed, and a
// click commits it there.
TEST_F(DrawTextTool, AFixedTextTakenOutComesBackAtTheNextMove) {
    ASSERT_NO_FATAL_FAILURE(StartWithText("fixed.ruv", u"HI"));
    CRuvo2View& view = window->GetView();
    MoveTo(*window, 20, 20);
    Click(*window, Qt::RightButton, 20, 20);
    ASSERT_TRUE(Share().IsPositionFixed());
    const CRect fixed = Share().overlayRect;
    const std::vector<uint8_t> preview = Pixels(view);

    ASSERT_TRUE(frame->SendCommand(32978));
    // An empty lastDrawnRect means no text is in the layer now. The fixed placement has to survive
    // this, or the next move could not restore it.
    ASSERT_TRUE(Share().lastDrawnRect.IsRectEmpty()) << "the command took the text out";
    // Moves away from the fixed place on purpose: a text that came back at the cursor would fail
    // the next check.
    MoveTo(*window, 40, 30);
    EXPECT_EQ(Share().overlayRect, fixed) << "back where it was fixed";
    EXPECT_EQ(Pixels(view), preview);
    // Counted after the command, so a step that the command itself may have added does not disturb
    // the check of the commit.
    const int steps = view.GetUndoRedoList().GetUndoCount();
    Click(*window, Qt::LeftButton, 40, 30);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), steps + 1) << "the click commits it";
    EXPECT_EQ(Pixels(view), preview);
}

// A new drawing colour reaches the text tool, picked in the palette panel's
// grid or swapped with the background colour: the preview shows it and the
// click commits it.
TEST_F(DrawTextTool, ANewDrawingColourReachesThePreviewAndTheCommit) {
    ASSERT_NO_FATAL_FAILURE(StartWithText("colour.ruv", u"HI"));
    CRuvo2View& view = window->GetView();
    // The colours expected below hold only while the text is drawn in the drawing colour.
    ASSERT_EQ(Share().style.colorMode, CTextRendererStyle::kDrawColor);
    // The values of the pixels the text changed.
    const auto textColours = [&] {
        std::set<uint8_t> values;
        const std::vector<uint8_t> now = Pixels(view);
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != blank[i]) values.insert(now[i]);
        return values;
    };
    CPaletteEditor& colours = *view.GetPaletteEditor();
    // True sets the drawing colour, false the background. With 3, 5 and the later pick 9 all
    // different, each check tells which source the preview used.
    colours.SetColorIndex(true, 3);
    colours.SetColorIndex(false, 5);
    MoveTo(*window, 20, 20);
    EXPECT_EQ(textColours(), std::set<uint8_t>{3});

    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QWidget& gridWidget = panel->GetGridWidget();
    const CPaletteIndexColorWnd& grid = static_cast<CPaletteIndexColorWidget&>(gridWidget).GetPaletteGrid();
    const uint8_t picked = 9;
    // The cell's rect is relative to the cells, so the header offset is added to get a position in
    // the widget.
    const CRect cell = grid.GetCellRect(picked);
    const CPoint offset = grid.GetHeaderOffset();
    QTest::mouseClick(&gridWidget, Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2 + offset.x, (cell.top + cell.bottom) / 2 + offset.y));
    ASSERT_EQ(colours.GetDrawIndex(), picked);
    // The preview is drawn anew by a move, so each colour change is followed by a step to another
    // cell.
    MoveTo(*window, 21, 20);
    EXPECT_EQ(textColours(), std::set<uint8_t>{picked}) << "a palette pick";

    // The pick made the pair 9 and 5, so the swap brings 5 to the drawing side.
    ASSERT_TRUE(frame->SendCommand(33728));
    ASSERT_EQ(colours.GetDrawIndex(), 5);
    MoveTo(*window, 22, 20);
    EXPECT_EQ(textColours(), std::set<uint8_t>{5}) << "a swap";

    Click(*window, Qt::LeftButton, 22, 20);
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_EQ(textColours(), std::set<uint8_t>{5}) << "the committed text";
}

// The palette's pick at the cursor (33844) reads the layer under the text
// preview, not the preview's own colour; the preview comes back at the next move.
TEST_F(DrawTextTool, APickAtTheCursorReadsTheLayerUnderThePreview) {
    Start({Sample("pick.ruv", 2)});
    // The locals window, blank and tool hide the members of the same names, which stay unset in
    // this test.
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    const std::vector<uint8_t> blank = Pixels(view);
    CImageToolDrawText* tool = ChooseTextTool(view);
    ASSERT_NE(tool, nullptr);
    CPaletteEditor& colours = *view.GetPaletteEditor();
    colours.SetColorIndex(true, 3);
    // A text whose preview covers the cursor's cell, where the layer holds
    // another colour.
    const CPoint at(30, 20);
    // For (30, 20) this is 20 * 64 + 30 = 1310.
    const size_t cell = size_t(at.y) * kWidth + size_t(at.x);
    // If the layer held 3 here already, the cell would look covered without any text.
    ASSERT_NE(blank[cell], 3);
    bool covered = false;
    // Which glyph covers the cell depends on the font, so several shapes are tried until one does.
    for (const char16_t* text : {u"I", u"H", u"III", u"HHH", u"W"}) {
        tool->OnTextEdited(text);
        tool->OnSizeChanged(24);
        // Steps aside and back, so every round ends with a real change of cell that draws the new
        // text.
        MoveTo(*window, at.x + 1, at.y);
        MoveTo(*window, at.x, at.y);
        if ((covered = Pixels(view)[cell] == 3)) break;
    }
    ASSERT_TRUE(covered);
    // Reading the preview would give 3, reading the layer gives this value.
    const uint8_t under = blank[cell];
    ASSERT_TRUE(frame->SendCommand(33844));
    EXPECT_EQ(colours.GetDrawIndex(), under);
    MoveTo(*window, at.x + 1, at.y);
    EXPECT_FALSE(Share().lastDrawnRect.IsRectEmpty()) << "the preview follows again";

    // A fixed text comes back where it was fixed, also when the pick finds
    // the colour already chosen.
    Click(*window, Qt::RightButton, at.x + 1, at.y);
    ASSERT_TRUE(Share().IsPositionFixed());
    const CRect fixed = Share().overlayRect;
    // Sets the background to the colour at (31, 20), index 1311, where the cursor stands. The pick
    // then finds nothing to change, yet the text must still come back.
    colours.SetColorIndex(false, blank[cell + 1]);
    ASSERT_TRUE(frame->SendCommand(33845));
    ASSERT_EQ(colours.GetBackIndex(), blank[cell + 1]);
    MoveTo(*window, 5, 5);
    EXPECT_EQ(Share().overlayRect, fixed);
    EXPECT_FALSE(Share().lastDrawnRect.IsRectEmpty());
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
}

TEST_F(DrawTextTool, TextAtTheBorderIsClippedAndTheCommitKeepsOnlyThat) {
    ASSERT_NO_FATAL_FAILURE(StartWithText("edge.ruv", u"WIDE"));
    CRuvo2View& view = window->GetView();
    // Column 63 is the last and row 1 is near the top, so the text runs over the right and the
    // upper border.
    MoveTo(*window, kWidth - 1, 1);
    const CRect placement = Share().overlayRect;
    const CRect drawn = Share().lastDrawnRect;
    ASSERT_GT(placement.right, kWidth);
    // Only the right and top edges are cut, to 64 and 0; the left and bottom edges stay as placed.
    EXPECT_EQ(drawn, CRect(placement.left, 0, kWidth, placement.bottom));
    Click(*window, Qt::LeftButton, kWidth - 1, 1);
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_TRUE(ChangedOnlyInside(blank, Pixels(view), drawn));
    EXPECT_TRUE(view.GetUndoRedoList().Undo());
    EXPECT_EQ(Pixels(view), blank);
}

TEST_F(DrawTextTool, EmptyTextRefusesTheClick) {
    Start({Sample("empty.ruv", 1)});
    window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    tool = ChooseTextTool(view);
    ASSERT_NE(tool, nullptr);
    tool->OnTextEdited(u"");
    MoveTo(*window, 10, 10);
    EXPECT_TRUE(Share().overlayRect.IsRectEmpty());
    Click(*window, Qt::LeftButton, 10, 10);
    // Must be fatal, since the next line reads the first box.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "文字列を設定してください。");
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
}

TEST_F(DrawTextTool, MovingIntoAnotherViewMovesThePreviewThere) {
    Start({Sample("a.ruv", 1), Sample("b.ruv", 2)});
    QList<QMdiSubWindow*> windows = frame->GetClient()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    auto* first = qobject_cast<CRuvo2ViewWnd*>(static_cast<CChildFrame*>(windows[0])->widget());
    auto* second = qobject_cast<CRuvo2ViewWnd*>(static_cast<CChildFrame*>(windows[1])->widget());
    ASSERT_TRUE(first && second);
    const std::vector<uint8_t> firstBlank = Pixels(first->GetView());
    // The command goes to the active view, so the first window is activated before the tool is
    // chosen.
    frame->GetClient()->setActiveSubWindow(windows[0]);
    tool = ChooseTextTool(first->GetView());
    ASSERT_NE(tool, nullptr);
    tool->OnTextEdited(u"AB");
    MoveTo(*first, 20, 20);
    ASSERT_NE(Pixels(first->GetView()), firstBlank);

    frame->GetClient()->setActiveSubWindow(windows[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->GetView().GetTool()->GetToolIndex() == kToolDrawText; }));
    // Copied before the first move over the second view, while its layer still has no preview.
    const std::vector<uint8_t> secondBlank = Pixels(second->GetView());
    MoveTo(*second, 30, 20);
    EXPECT_EQ(Share().showingTool, second->GetView().GetTool());
    // No mouse event was sent to the first view after the switch, so its layer must be restored
    // without one.
    EXPECT_EQ(Pixels(first->GetView()), firstBlank) << "the first layer is restored";
    EXPECT_NE(Pixels(second->GetView()), secondBlank);
}

}  // namespace
