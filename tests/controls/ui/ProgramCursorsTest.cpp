// Drag and magnifier cursors come from the program's cursor set once the
// lookup is installed; Qt's shapes stand in for a cell the set lacks.
#include <gtest/gtest.h>

#include <QTest>

#include "FakeCursorSet.h"
#include "controls/CChooseColorFromDesktopDlg.h"
#include "controls/CDragListBox2.h"
#include "controls/CDragTabCtrl.h"

namespace {

// GoogleTest builds a new fixture for each test, so the fake set, being a base class, lives
// exactly as long as one test.
class CursorSet : public ::testing::Test, protected FakeCursorSet {};

// Cell 17 is in the fake set and cell 5 is not, so 5 falls back to the Qt shape passed in. An
// empty lookup makes 17 fall back as well.
TEST_F(CursorSet, TheSetsCellsStandForTheirShapesAndQtsForMissingCells) {
    EXPECT_EQ(Cell(GetProgramCursor(17, Qt::DragMoveCursor)), 17);
    EXPECT_EQ(GetProgramCursor(5, Qt::DragMoveCursor).shape(), Qt::DragMoveCursor);
    SetProgramCursorLookup({});
    EXPECT_EQ(GetProgramCursor(17, Qt::DragMoveCursor).shape(), Qt::DragMoveCursor);
}

TEST_F(CursorSet, AListItemDraggedShowsCell17) {
    CDragListBox2 box;
    box.addItems({"a", "b", "c"});
    box.resize(150, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const auto at = [&box](int i) { return box.visualItemRect(box.item(i)).center(); };
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, at(2));
    QTest::mouseMove(box.viewport(), at(0));
    // Checked before the release, while the drag is still going on.
    EXPECT_EQ(Cell(box.cursor()), 17);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, at(0));
}

TEST_F(CursorSet, ADraggedTabShowsCell17OverATabAnd18Elsewhere) {
    CDragTabCtrl bar;
    for (int i = 0; i < 3; ++i) bar.addTab(QString("tab %1").arg(i));
    bar.resize(400, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QPoint first = bar.tabRect(0).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, first);
    QTest::mouseMove(&bar, bar.tabRect(2).center());
    ASSERT_TRUE(bar.IsDragging());
    EXPECT_EQ(Cell(bar.cursor()), 17);
    // 20 pixels below the bar, so no tab is under the pointer although the drag continues.
    const QPoint below(first.x(), bar.height() + 20);
    QTest::mouseMove(&bar, below);
    EXPECT_EQ(Cell(bar.cursor()), 18);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, below);
}

TEST_F(CursorSet, TheMagnifierShowsCell51WhileThePointerIsOutside) {
    CChooseColorFromDesktopDlg dlg;
    // Stands in for the screen: the dialog gets an image of the size it asks for without reading
    // the desktop.
    dlg.SetScreenGrabber([](const QRect& rect) { return QImage(rect.size(), QImage::Format_RGB888); });
    dlg.move(100, 100);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A point outside the dialog starts the tracking. The cursor has to be an application-wide
    // override there, because a widget's own cursor shows only over that widget.
    dlg.OnPointer(QPoint(700, 600));
    ASSERT_TRUE(dlg.IsTracking());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Cell(*QGuiApplication::overrideCursor()), 51);
    // Back inside the dialog the override must be gone, or it would stay on every window of the
    // program.
    dlg.OnPointer(dlg.frameGeometry().center());
    EXPECT_FALSE(dlg.IsTracking());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
