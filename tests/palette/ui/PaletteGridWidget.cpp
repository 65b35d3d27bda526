// The palette panel's grid widget on screen, attached to a test view's palette
// editor: mouse drags through QTest reach the palette tools.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "../PaletteToolFixture.h"
#include "palette/ui/CPaletteIndexColorWidget.h"

namespace {

// Puts the palette panel's grid widget on screen, attached to an editor, and works its tools with
// the mouse. A press, move or release goes from the widget to the current tool, which changes the
// document's palette; the tests compare the entries, the undo list and the painted pixels. The
// fixture sets metrics, headers and services before it attaches the editor and shows the widget.
class PaletteGridWidget : public ::testing::Test {
protected:
    PaletteGridWidget() : view(8, 8, 8) {
        GetDpiInfo() = DpiInfo();
        GetIndexColorCellMetrics() = IndexColorCellMetrics();
        view.context.services = &services;
        widget.SetHeadersVisible(true);
        services.palettePanel = &widget.GetGridPanel();
        widget.AttachEditor(view);
        widget.show();
    }
    // The drag mode is global, so it is put back for the tests that follow.
    ~PaletteGridWidget() override { SetDragMode(0); }
    // Cell 11 gives x = 18 + 154 + 5 = 177 and y = 13 + 5 = 18.
    static QPoint Cell(int index) { return QPoint(18 + 14 * (index % 16) + 5, 13 + 11 * (index / 16) + 5); }
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }

    RecordingHost host;
    UndoTestView view;
    EditorServices services;
    CPaletteIndexColorWidget widget;
};

TEST_F(PaletteGridWidget, ACopyDragWithTheMouseRecordsOneHistoryRow) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(widget.size(), QSize(243, 190));
    SetDragMode(CPaletteTool::kDragModeCopy);
    QTest::mousePress(&widget, Qt::LeftButton, {}, Cell(3));
    QTest::mouseMove(&widget, Cell(10));
    // Entry i starts as grey i, so a 3 in entry 10 is the copy shown while the drag is still on.
    EXPECT_EQ(Palette().GetColor(10)[0], 3);
    QTest::mouseMove(&widget, Cell(11));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Cell(11));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_EQ(view.history.calls, std::vector<std::string>{"add パレットの色をコピー"});
    // Moving on to cell 11 gave entry 10 its own colour back; only the entry under the release
    // keeps the copy.
    EXPECT_EQ(Palette().GetColor(10)[0], 10);
    EXPECT_EQ(Palette().GetColor(11)[0], 3);
    // Cell 11 shows grey 3 on screen, inside its draw-colour frame.
    const QImage shot = widget.grab().toImage();
    EXPECT_EQ(shot.pixelColor(Cell(11)), QColor(3, 3, 3));
    EXPECT_EQ(shot.pixelColor(Cell(12)), QColor(12, 12, 12));
}

TEST_F(PaletteGridWidget, TheChosenToolSurvivesDetachAndTheEmptyGridShows) {
    widget.SetToolKind(9);
    // Kept to compare pointers later: attaching again must bring back the same tool object, not a
    // new one of the same kind.
    CIndexColorTool* eraser = widget.GetPaletteGrid().GetTool();
    widget.DetachEditor();
    EXPECT_EQ(widget.GetToolKind(), 1);
    // Detached: black cells in the grid colour's lines.
    const QImage shot = widget.grab().toImage();
    EXPECT_EQ(shot.pixelColor(Cell(0)), QColor(Qt::black));
    widget.AttachEditor(view);
    EXPECT_EQ(widget.GetPaletteGrid().GetTool(), eraser);
    widget.SetToolKind(9);
    EXPECT_EQ(widget.GetPaletteGrid().GetTool(), eraser);
}

TEST_F(PaletteGridWidget, TheUsedPlaceToolBlinksThroughTheWidgetsTimer) {
    widget.SetToolKind(10);
    const EntryState before = StateOf(Palette());
    QTest::mousePress(&widget, Qt::LeftButton, {}, Cell(5));
    EXPECT_TRUE(widget.IsTimerRunning(104));
    // A fixed seed makes each run repeat the same random numbers.
    std::srand(1);
    bool blinked = false;
    for (int tick = 0; tick < 4; ++tick) {
        widget.GetPaletteGrid().OnTimer(104);
        // One changed tick out of the four is enough, as a single tick need not alter the colours.
        blinked |= !(StateOf(Palette()) == before);
    }
    EXPECT_TRUE(blinked);
    // The release stops the timer and restores the entries, so the blinking leaves no undo step.
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Cell(5));
    EXPECT_FALSE(widget.IsTimerRunning(104));
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

}  // namespace
