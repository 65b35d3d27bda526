// The dialog colour grid on screen: marking drags with the mouse, cell
// frames, the marching outline and the range preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "core/CRuvo2Palette.h"
#include "core/CSelectionFrameList.h"
#include "core/DpiInfo.h"
#include "engine/CImageLine.h"
#include "palette/CGeneralIndexColorWnd.h"
#include "undo/ui/CIndexColorWidget.h"

namespace {

// Shows a palette grid in a real widget and checks it through mouse events, marks and pixels. The
// widget passes mouse events to the grid, which hands them to the tool set on it; the tests then
// read the marks, the tool's own fields or the grid's back buffer. Marking, range preview and row
// choice each use their own tool, replaced through SetTool. The pixel positions rest on the
// default cell metrics and visible headers, so the fixture sets both before the widget is made.
class ColorGridWidget : public ::testing::Test {
protected:
    void SetUp() override {
        // The DPI and cell metrics are shared by the whole program, so they are put back to
        // defaults here; values left by another test would shift the fixed positions used below.
        GetDpiInfo() = DpiInfo();
        GetIndexColorCellMetrics() = IndexColorCellMetrics();
        ASSERT_TRUE(palette.Init(256, 0, false));
        grid.SetHeaders(true);
        grid.SetPalette(&palette);
        grid.SetTool(std::make_unique<CGeneralIndexColorToolMark>());
        widget = std::make_unique<CIndexColorWidget>(grid);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }
    // A point inside a cell, 5 pixels from its corner. Headers take 18 pixels on the left and 13
    // on top, and cells repeat every 14 by 11. Cell 0x23 is column 3, row 2, which gives x = 18 +
    // 42 + 5 = 65 and y = 13 + 22 + 5 = 40.
    static QPoint Cell(int index) { return QPoint(18 + 14 * (index % 16) + 5, 13 + 11 * (index / 16) + 5); }
    int Marked() { return int(std::count(grid.GetMarks().begin(), grid.GetMarks().end(), 1)); }
    RGBTRIPLE Pixel(int x, int y) const {
        // Three bytes a pixel, blue first, the same order as the members of RGBTRIPLE.
        const uint8_t* p = grid.GetBackBuffer().GetRow(y) + 3 * x;
        return RGBTRIPLE{p[0], p[1], p[2]};
    }
    static RGBTRIPLE GridColor() {
        const uint8_t* c = GetIndexColorCellMetrics().gridColor;
        return RGBTRIPLE{c[0], c[1], c[2]};
    }
    // The outline of cells first .. last.
    static std::unique_ptr<CSelectionFrameList> Outline(int first, int last) {
        // One byte per cell of the 16 by 16 grid, row after row, so a run such as 14 to 17 wraps
        // onto the second row.
        uint8_t mask[256] = {};
        for (int i = first; i <= last; ++i) mask[i] = 1;
        auto frame = std::make_unique<CSelectionFrameList>();
        frame->Build(mask, 16, 16, true);
        return frame;
    }

    CRuvo2Palette palette;
    CGeneralIndexColorWnd grid;
    std::unique_ptr<CIndexColorWidget> widget;
};

TEST_F(ColorGridWidget, LeftDragMarksTheBlockAndRightPressPutsTheMarksBack) {
    // 18 + 16 * 14 = 242 and 13 + 16 * 11 = 189, plus one pixel each for the closing grid line.
    EXPECT_EQ(widget->size(), QSize(243, 190));
    // Cell 200 lies in row 12, outside the dragged block, so it shows whether a drag and its
    // cancelling keep marks made earlier.
    grid.GetMarks()[200] = 1;
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, Cell(0));
    QTest::mouseMove(widget.get(), Cell(0x12));
    QTest::mouseMove(widget.get(), Cell(0x23));
    // The drag marks a rectangle and not a run of indexes: rows 0 to 2 by columns 0 to 3 are 12
    // cells, plus cell 200 from before.
    EXPECT_EQ(Marked(), 12 + 1);
    for (int index : {0x00, 0x03, 0x13, 0x20, 0x23}) EXPECT_EQ(grid.GetMarks()[index], 1) << index;
    EXPECT_EQ(grid.GetMarks()[0x04], 0);
    // The mark is painted: the diagonal's white pixel in cell 0x23.
    const QImage shot = widget->grab().toImage();
    const QPoint corner(18 + 14 * 3, 13 + 11 * 2);
    EXPECT_EQ(shot.pixelColor(corner + QPoint(1 + 10, 1)), QColor(Qt::white));

    // Pressing the right button while the left is still down cancels the drag. It must not start a
    // clearing drag, so cell 200 keeps its mark.
    QTest::mousePress(widget.get(), Qt::RightButton, {}, Cell(0x23));
    EXPECT_EQ(Marked(), 1);
    EXPECT_EQ(grid.GetMarks()[200], 1);
    QTest::mouseRelease(widget.get(), Qt::RightButton, {}, Cell(0x23));
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, Cell(0x23));
    QTest::mouseMove(widget.get(), Cell(0x44));
    EXPECT_EQ(Marked(), 1) << "the cancelled drag is over";

    // A right drag clears.
    QTest::mousePress(widget.get(), Qt::RightButton, {}, Cell(200));
    QTest::mouseRelease(widget.get(), Qt::RightButton, {}, Cell(200));
    EXPECT_EQ(Marked(), 0);
}

TEST_F(ColorGridWidget, PressOutsideTheCellsMarksNothing) {
    // With 40 colours the cells end at 0x27. The points below are the header corner, the column
    // header and a cell past the end. Each drag goes on to 0x21, a valid cell, so it is the place
    // of the press that decides.
    palette.SetColorCount(40, std::array<uint8_t, 3>{}.data());
    grid.SetPalette(&palette);
    for (QPoint outside : {QPoint(5, 5), QPoint(40, 3), Cell(200)}) {
        QTest::mousePress(widget.get(), Qt::LeftButton, {}, outside);
        QTest::mouseMove(widget.get(), Cell(0x21));
        QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, Cell(0x21));
        EXPECT_EQ(Marked(), 0) << outside.x() << "," << outside.y();
    }
}

TEST_F(ColorGridWidget, CellFrameIsTwoPixelsAndTheGridPutsItsLinesBack) {
    // Blue, green, red order, so this is pure red.
    const RGBTRIPLE red{0, 0, 255};
    grid.SetAlphaStrip(true);
    grid.SetPalette(&palette);
    const CRect cell = grid.GetCellRect(0x15);
    grid.DrawCellFrame(0x15, red, true);
    // Two opposite outer corners, two points on the frame's inner ring, and one where that ring
    // crosses the strip's line.
    for (CPoint p :
         {CPoint(cell.left, cell.top), CPoint(cell.right - 1, cell.bottom - 1), CPoint(cell.left + 1, cell.top + 1),
          CPoint(cell.right - 2, cell.top + 5), CPoint(cell.left + 1, cell.top + 11)})
        EXPECT_EQ(Pixel(p.x, p.y), red) << p.x << "," << p.y;
    EXPECT_EQ(Pixel(cell.left + 2, cell.top + 2), (RGBTRIPLE{0, 0, 0})) << "the colour inside stays";

    // The frame covers both the grid lines and the outermost ring of the colour, so removing it
    // takes a redraw of the cells as well as of the lines.
    grid.DrawCells(0x15, 1);
    grid.DrawCellGrid(0x15, 1, true);
    for (int x = cell.left; x < cell.right; ++x) {
        EXPECT_EQ(Pixel(x, cell.top), GridColor()) << x;
        EXPECT_EQ(Pixel(x, cell.top + 11), GridColor()) << "the strip's line, " << x;
    }
    EXPECT_EQ(Pixel(cell.left + 1, cell.top + 1), (RGBTRIPLE{0, 0, 0}));

    // Past the colour count nothing is drawn.
    palette.SetColorCount(40, std::array<uint8_t, 3>{}.data());
    grid.SetPalette(&palette);
    grid.DrawCellFrame(45, red, true);
    grid.DrawCellFrame(-1, red, true);
    const CDibSection& buffer = grid.GetBackBuffer();
    // The whole buffer is searched, since a frame for a bad index could land anywhere. ASSERT
    // stops at the first red pixel instead of reporting each one.
    for (int y = 0; y < buffer.GetHeight(); ++y)
        for (int x = 0; x < buffer.GetWidth(); ++x) ASSERT_NE(Pixel(x, y), red) << x << "," << y;
}

TEST_F(ColorGridWidget, AnimatedFrameMarchesOnTimer99UntilHidden) {
    const CRect first = grid.GetCellRect(2);
    const CImageLine& style = CIndexColorWnd::GetLineStyle(CIndexColorWnd::LineStyle::selection);
    grid.ShowAnimatedFrame(Outline(2, 4));
    EXPECT_TRUE(widget->IsGridTimerRunning(CGeneralIndexColorWnd::kFrameTimer));
    // The walk starts at the first cell's top-left corner.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Pixel(first.left + k, first.top), style.GetPattern()[k]) << k;
    // A tick takes one from the phase, and 0 wraps to 255 in a byte. As 255 & 7 is 7, pixel 0 now
    // shows pattern entry 7 and pixel 1 shows entry 0: the pattern has moved one pixel along.
    grid.OnTimer(CGeneralIndexColorWnd::kFrameTimer);
    EXPECT_EQ(grid.GetFramePhase(), 255);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Pixel(first.left + k, first.top), style.GetPattern()[(k + 7) & 7]) << k;

    grid.HideAnimatedFrame(true);
    EXPECT_FALSE(widget->IsGridTimerRunning(CGeneralIndexColorWnd::kFrameTimer));
    // The whole top edge of cells 2 to 4 must be back in the grid colour, not only the pixels
    // looked at before.
    for (int x = first.left; x <= grid.GetCellRect(4).right - 1; ++x) EXPECT_EQ(Pixel(x, first.top), GridColor()) << x;

    // A new palette drops the frame; the next tick stops the timer.
    grid.ShowAnimatedFrame(Outline(0, 0));
    // Setting a palette drops the frame at once, even when it is the same palette. The timer is
    // left to the next tick, which finds no frame and stops it.
    grid.SetPalette(&palette);
    EXPECT_FALSE(grid.HasAnimatedFrame());
    grid.OnTimer(CGeneralIndexColorWnd::kFrameTimer);
    EXPECT_FALSE(widget->IsGridTimerRunning(CGeneralIndexColorWnd::kFrameTimer));
}

// Previews the run from the pressed cell, erasing the last outline; it
// also wants to hear when the pointer leaves.
class RangeTool : public CGeneralIndexColorTool {
public:
    // A press outside the cells leaves a negative anchor, and moves then draw no preview.
    void OnLButtonDown(uint16_t, CPoint point) override { anchor = HitTestCell(point, false); }
    void OnMouseMove(uint16_t, CPoint point) override {
        if (anchor >= 0) UpdateRangeFrame(point, anchor, end, frame, fixedCount);
    }
    bool NeedsMouseLeave() const override { return true; }
    void OnMouseLeave() override { ++leaves; }
    // A fixedCount of -1 means no limit. The value -1 in anchor and end means no cell yet.
    int anchor = -1, end = -1, fixedCount = -1, leaves = 0;
    std::unique_ptr<CSelectionFrameList> frame;
};

TEST_F(ColorGridWidget, RangePreviewFollowsThePointerWithinItsLimit) {
    // The grid takes ownership; the raw pointer is kept only to read the tool's fields, and holds
    // until another tool is set.
    auto* tool = new RangeTool;
    grid.SetTool(std::unique_ptr<CIndexColorTool>(tool));
    const RGBTRIPLE red{0, 0, 255}, white{255, 255, 255};
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, Cell(5));
    QTest::mouseMove(widget.get(), Cell(0x13));
    // Cells 5 to 0x13 cover the end of row 0 and the start of row 1, so the outline has parts in
    // both rows.
    EXPECT_EQ(tool->end, 0x13);
    const CRect cell5 = grid.GetCellRect(5);
    EXPECT_EQ(Pixel(cell5.left, cell5.top), red);
    EXPECT_EQ(Pixel(cell5.left + 2, cell5.top), white);
    // Back to a shorter run: the second row's outline is gone.
    QTest::mouseMove(widget.get(), Cell(7));
    EXPECT_EQ(tool->end, 7);
    const CRect cell0x13 = grid.GetCellRect(0x13);
    EXPECT_EQ(Pixel(cell0x13.left + 3, cell0x13.bottom - 1), GridColor());
    // A fixed count keeps the run within that many cells of the anchor.
    tool->fixedCount = 4;
    QTest::mouseMove(widget.get(), Cell(0x30));
    // The anchor counts as one of the four cells: forwards the run ends at 5 + 3 = 8, and
    // backwards, below, at 5 - 3 = 2.
    EXPECT_EQ(tool->end, 8);
    QTest::mouseMove(widget.get(), Cell(0));
    EXPECT_EQ(tool->end, 2);
    EXPECT_EQ(CGeneralIndexColorTool::LimitRangeEnd(5, 200, -1), 200);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget.get(), &leave);
    QApplication::sendEvent(widget.get(), &leave);
    EXPECT_EQ(tool->leaves, 1) << "once per entry into the grid";
}

// Counts the choices as well as keeping the row, because choosing the same row again would not
// show in the row alone.
class RowDialog : public IPaletteRowChooser {
public:
    int GetChosenRow() const override { return row; }
    void ChooseRow(int r) override { row = r, ++choices; }
    int row = 0, choices = 0;
};

TEST_F(ColorGridWidget, TipToolChoosesTheRowOfTheCell) {
    RowDialog dialog;
    grid.SetTool(std::make_unique<CGeneralIndexColorToolTip>(dialog));
    // The row is the index divided by 16, so 0x25 gives row 2. The next click, on 0x2F, falls in
    // the same row and must not choose again.
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, Cell(0x25));
    EXPECT_EQ(dialog.row, 2);
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, Cell(0x2F));
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(dialog.choices, 1) << "the chosen row and no cell choose nothing";
    QTest::mouseDClick(widget.get(), Qt::LeftButton, {}, Cell(0xF0));
    EXPECT_EQ(dialog.row, 15);
}

}  // namespace
