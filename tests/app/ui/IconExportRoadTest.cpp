// The icon export dialog reached from the menu command: one row for every
// open view, and drags show the program's own cursors.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "files/ui/CExportIconDlg.h"

namespace {

using apptest::AppFrameTest;

constexpr int kIconExport = 33471;

class IconExportRoad : public AppFrameTest {};

TEST_F(IconExportRoad, ListsEveryOpenViewAndDragsWithTheCursorSet) {
    Start({Document("one.ruv"), Document("two.ruv", 2)});
    CChildFrame* first = frame->GetActiveFrame();
    ASSERT_NE(first, nullptr);
    // A second window on the same document is a second image to choose.
    CChildFrame* second = app->GetDocTemplate()->CreateNewFrame(first->GetDocument());
    ASSERT_NE(second, nullptr);
    app->GetDocTemplate()->InitialUpdateFrame(second, first->GetDocument());
    QApplication::processEvents();

    int rows = -1;
    Qt::CursorShape dragCursor = Qt::ArrowCursor;
    OnModal<CExportIconDlg>([&](CExportIconDlg& dialog) {
        QTreeWidget* left = dialog.GetTree(CExportIconList::kLeft);
        rows = left->topLevelItemCount();
        QWidget* list = left->viewport();
        const QRect row = left->visualItemRect(left->topLevelItem(0));
        const QPoint start(left->header()->sectionViewportPosition(1) + 5, row.center().y());
        QTest::mousePress(list, Qt::LeftButton, {}, start);
        const QPoint to = start + QPoint(0, 30);
        QMouseEvent move(QEvent::MouseMove, to, list->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        dragCursor = list->cursor().shape();
        QTest::mouseRelease(list, Qt::LeftButton, {}, to);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kIconExport));
    EXPECT_EQ(rows, 3);
    // Cursor 17 is cut from the cursor image, not one of the platform's shapes.
    EXPECT_EQ(dragCursor, Qt::BitmapCursor);
}

}  // namespace
