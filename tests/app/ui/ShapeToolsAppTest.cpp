// The rectangle, ellipse, polygon, Bezier, fill, spray and blur tools on the
// real frame: each chosen by its command through the frame's command route,
// drawing with the mouse on the view widget, and Ctrl+Z taking it back.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

class ShapeToolsApp : public AppFrameTest {
protected:
    // Returns a copy of the first layer's bytes, so a picture taken before drawing stays as it was
    // while the tools change the layer.
    static std::vector<uint8_t> Pixels(CRuvo2Doc& document) {
        const CLayer* layer = document.GetData().GetPage(0)->GetLayer(0);
        return {layer->GetPixels(), layer->GetPixels() + layer->GetPixelBytes()};
    }
    // The points are image cells, which Cell turns into widget positions. The events go to the
    // viewport, the widget that receives the mouse in a scroll area. A move precedes the press so
    // the tool knows the cursor's place, and one halfway gives it a step in between: from 3, 3 to
    // 12, 9 it passes 7, 6.
    void Drag(CRuvo2ViewWnd& window, QPoint from, QPoint to) {
        QWidget* client = window.viewport();
        QTest::mouseMove(client, Cell(window, from.x(), from.y()));
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(window, from.x(), from.y()));
        QTest::mouseMove(client, Cell(window, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(client, Cell(window, to.x(), to.y()));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(window, to.x(), to.y()));
        QApplication::processEvents();
    }
    // A drag of no length, so a click also sends the moves before and after the press.
    void Click(CRuvo2ViewWnd& window, QPoint at) { Drag(window, at, at); }
};

TEST_F(ShapeToolsApp, EachToolDrawsAndCtrlZTakesItBack) {
    Start({Document("shapes.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    view.GetPaletteEditor()->SetColorIndex(true, 15);
    // The spray, like the other tools, must change at least one pixel in a single stroke, so its
    // probability is fixed here before the loop and not left at its current value.
    GetEngineSettings().sprayProbability = 10000;
    const std::vector<uint8_t> blank = Pixels(document);

    // The tools share one document, so each round has to end with a blank layer and an empty undo
    // list; the next round's count of 1 relies on it. The trace names the command that failed.
    for (int command : {32890, 32891, 32892, 32893, 32887, 32888, 32894, 32895, 32897, 32898}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(frame->SendCommand(command));
        const int index = ToolIndexFromCommand(command);
        // The stroke must not begin before the view has taken over the new tool, or the previous
        // one would draw it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == index; }));
        if (index == kToolDrawPolygon || index == kToolDrawFullPolygon) {
            Click(*window, {3, 3});
            // Two clicks and the closing double click give the corners 3, 3, then 15, 4, then 10,
            // 12. Together they count as one undo step.
            Click(*window, {15, 4});
            QTest::mouseMove(window->viewport(), Cell(*window, 10, 12));
            QTest::mouseDClick(window->viewport(), Qt::LeftButton, Qt::NoModifier, Cell(*window, 10, 12));
            // The simulated double click leaves its second press held.
            QTest::mouseRelease(window->viewport(), Qt::LeftButton, Qt::NoModifier, Cell(*window, 10, 12));
            QApplication::processEvents();
        } else if (index == kToolDrawBezier) {
            // The Bezier tool needs both drags for one curve; the single undo step expected below
            // covers the two.
            Drag(*window, {2, 2}, {20, 2});
            Drag(*window, {10, 6}, {10, 12});
        } else {
            Drag(*window, {3, 3}, {12, 9});
        }
        ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
        EXPECT_NE(Pixels(document), blank);

        frame->activateWindow();
        window->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* focus = QApplication::focusWidget();
        // The shortcut is sent as a key press to whichever widget has the focus, or to the frame
        // if none has, so it takes the way of real typing. This is why the frame must be active
        // first.
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Pixels(document), blank);
        EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
    }
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
