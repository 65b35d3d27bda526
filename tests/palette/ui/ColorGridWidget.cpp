// The dialog colour grid on screen: marking drags with the mouse.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "core/CRuvo2Palette.h"
#include "core/DpiInfo.h"
#include "palette/CGeneralIndexColorWnd.h"
#include "palette/ui/CIndexColorWidget.h"

namespace {

class ColorGridWidget : public ::testing::Test {
protected:
    void SetUp() override {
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
    static QPoint Cell(int index) { return QPoint(18 + 14 * (index % 16) + 5, 13 + 11 * (index / 16) + 5); }
    int Marked() { return int(std::count(grid.GetMarks().begin(), grid.GetMarks().end(), 1)); }

    CRuvo2Palette palette;
    CGeneralIndexColorWnd grid;
    std::unique_ptr<CIndexColorWidget> widget;
};

TEST_F(ColorGridWidget, LeftDragMarksTheBlockAndRightPressPutsTheMarksBack) {
    EXPECT_EQ(widget->size(), QSize(243, 190));
    grid.GetMarks()[200] = 1;
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, Cell(0));
    QTest::mouseMove(widget.get(), Cell(0x12));
    QTest::mouseMove(widget.get(), Cell(0x23));
    EXPECT_EQ(Marked(), 12 + 1);
    for (int index : {0x00, 0x03, 0x13, 0x20, 0x23}) EXPECT_EQ(grid.GetMarks()[index], 1) << index;
    EXPECT_EQ(grid.GetMarks()[0x04], 0);
    // The mark is painted: the diagonal's white pixel in cell 0x23.
    const QImage shot = widget->grab().toImage();
    const QPoint corner(18 + 14 * 3, 13 + 11 * 2);
    EXPECT_EQ(shot.pixelColor(corner + QPoint(1 + 10, 1)), QColor(Qt::white));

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
    palette.SetColorCount(40, std::array<uint8_t, 3>{}.data());
    grid.SetPalette(&palette);
    for (QPoint outside : {QPoint(5, 5), QPoint(40, 3), Cell(200)}) {
        QTest::mousePress(widget.get(), Qt::LeftButton, {}, outside);
        QTest::mouseMove(widget.get(), Cell(0x21));
        QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, Cell(0x21));
        EXPECT_EQ(Marked(), 0) << outside.x() << "," << outside.y();
    }
}

}  // namespace
