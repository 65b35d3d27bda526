// The stamp and move tools on the real frame: chosen by their commands,
// used with the mouse on the view widget, and Ctrl+Z taking every step back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CImageToolStamp.h"
#include "view/CRuvo2View.h"
#include "view/CStampShareInfo.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CStampRandomEffectDlg.h"

namespace {

using apptest::AppFrameTest;

class StampMoveApp : public AppFrameTest {
protected:
    static std::vector<uint8_t> Pixels(CRuvo2Doc& document) { return apptest::FirstLayerPixels(document.GetData()); }
    // Sends the shortcut to the widget with the focus, or to the frame when none has it. A failed
    // ASSERT leaves this helper alone, so the undo counts checked after each call are what stop or
    // fail a test.
    void CtrlZ(CRuvo2ViewWnd& window) {
        frame->activateWindow();
        window.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key_Z, Qt::ControlModifier);
    }
};

TEST_F(StampMoveApp, StampTwiceAndMoveThenCtrlZGivesTheLayerBack) {
    CRuvo2ViewWnd* window = nullptr;
    // StartWith fills in the window. An ASSERT that fails inside a helper ends just the helper, so
    // the wrapper is needed to stop the test before a null window is used.
    ASSERT_NO_FATAL_FAILURE(StartWith({Document("stamp.ruv")}, window));
    CRuvo2View& view = window->GetView();
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    // Taken before the tool is chosen, because the stamp's preview is drawn into the layer itself
    // and would become part of the picture to compare with.
    const std::vector<uint8_t> blank = Pixels(document);

    ASSERT_NO_FATAL_FAILURE(ChooseTool(view, 33231, kToolStamp));
    // Pressing and releasing in one cell places a single stamp, and each one is an undo step of
    // its own.
    DragCells(*window, {4, 3}, {4, 3});
    DragCells(*window, {18, 10}, {18, 10});
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 2);
    CtrlZ(*window);
    CtrlZ(*window);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
    // The preview follows the cursor inside the layer; take it out to compare.
    view.GetTool()->FinishOperation();
    EXPECT_EQ(Pixels(document), blank);

    ASSERT_NO_FATAL_FAILURE(ChooseTool(view, 34116, kToolMove));
    // Drags the layer 5 cells to the right as one step.
    DragCells(*window, {6, 6}, {11, 6});
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_NE(Pixels(document), blank);
    CtrlZ(*window);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
    EXPECT_EQ(Pixels(document), blank);
    // The move must not leave a selection mask behind once it has been undone.
    EXPECT_FALSE(document.GetData().GetPage(0)->GetLayer(0)->GetSelection().HasMask());
    EXPECT_TRUE(host.boxes.empty());
}

// "ディザリング処理を行う" chosen while the stamp's preview shows takes the
// preview out before the stamp is converted again: no block of it stays in
// the layer, and undoing to the start gives the layer back unmodified.
TEST_F(StampMoveApp, DitheringSwitchedUnderTheStampPreviewLeavesNoStrayBlock) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWith({Document("stamp.ruv")}, window));
    // No Ctrl (an edit-unit key) left held by an earlier Ctrl+Z: the stamp
    // follows the cursor pixel by pixel.
    QTest::keyRelease(frame, Qt::Key_Control);
    CRuvo2View& view = window->GetView();
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    const std::vector<uint8_t> blank = Pixels(document);
    ASSERT_NO_FATAL_FAILURE(ChooseTool(view, 33231, kToolStamp));
    // Centred there, the page's copy is shifted against its period.
    QTest::mouseMove(window->viewport(), Cell(*window, 5, 3));
    QApplication::processEvents();
    // Confirms that the preview is showing and has changed the layer. Without it the switch below
    // would have nothing to take out and the test would pass without testing anything.
    ASSERT_TRUE(CImageToolStamp::GetShareInfo()->shown);
    ASSERT_NE(Pixels(document), blank);

    const bool dithering = GetEngineSettings().enableDithering;
    // The command flips the setting, so the value is compared with the one read just before and
    // the test works from either state.
    ASSERT_TRUE(frame->SendCommand(33175));
    EXPECT_NE(GetEngineSettings().enableDithering, dithering);
    DragCells(*window, {18, 10}, {18, 10});
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    CtrlZ(*window);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
    view.GetTool()->FinishOperation();
    EXPECT_EQ(Pixels(document), blank);
    // With no steps left, the document has to count as unmodified again, which a stray preview
    // change could spoil.
    EXPECT_FALSE(document.IsModified());
    // Flips the shared setting a second time, so later tests find it as it was.
    ASSERT_TRUE(frame->SendCommand(33175));
}

// The palette's pick at the cursor (33844) reads the layer under the stamp's
// preview, not the stamp; the preview comes back at the next move.
TEST_F(StampMoveApp, APickAtTheCursorReadsTheLayerUnderTheStampPreview) {
    Start({Document("stamp.ruv")});
    QTest::keyRelease(frame, Qt::Key_Control);
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    const std::vector<uint8_t> blank = Pixels(document);
    ASSERT_TRUE(frame->SendCommand(33231));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolStamp; }));
    const int width = document.GetData().GetPage(0)->GetWidth();
    // Place of a cell in the copied bytes, one byte per pixel, row by row: in a page 24 wide, 2, 3
    // is 3 * 24 + 2 = 74.
    const auto cell = [&](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    // A cursor cell where the stamp's copy differs from the layer.
    int x = 2;
    // Moves the cursor along row 3 until the pixel under it differs from the saved layer. Where
    // both are equal, a pick from the stamp and one from the layer would give the same colour and
    // prove nothing.
    for (; x < width - 2; ++x) {
        QTest::mouseMove(window->viewport(), Cell(*window, x, 3));
        QApplication::processEvents();
        if (Pixels(document)[cell(x, 3)] != blank[cell(x, 3)]) break;
    }
    // Reaching the limit means no such cell was found. The limit also keeps x + 1, used for the
    // last move, inside the page.
    ASSERT_LT(x, width - 2);
    ASSERT_TRUE(CImageToolStamp::GetShareInfo()->shown);
    ASSERT_TRUE(frame->SendCommand(33844));
    // Compared with the copy made before the preview, so picking up the stamp's own pixel would
    // fail here.
    EXPECT_EQ(document.GetData().GetDrawColor().m_index, blank[cell(x, 3)]);
    QTest::mouseMove(window->viewport(), Cell(*window, x + 1, 3));
    QApplication::processEvents();
    EXPECT_TRUE(CImageToolStamp::GetShareInfo()->shown) << "the preview follows again";
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
}

TEST_F(StampMoveApp, TheMoveToolShowsTheSizeAllCursorOverTheImage) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    ASSERT_NO_FATAL_FAILURE(ChooseTool(window->GetView(), 34116, kToolMove));
    QTest::mouseMove(window->viewport(), Cell(*window, 3, 3));
    QTest::mouseMove(window->viewport(), Cell(*window, 5, 4));
    // The cursor shape is read from the viewport, the widget under the mouse, after two moves over
    // the image have let the tool set it.
    EXPECT_EQ(window->viewport()->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(StampMoveApp, RandomEffectDetailsOpenFromTheOptionBarWhileTheSwitchIsOn) {
    Start({Document("stamp.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    ASSERT_NO_FATAL_FAILURE(ChooseTool(view, 33231, kToolStamp));
    COptionBar* bar = frame->GetOptionBar();
    auto* random = static_cast<QCheckBox*>(bar->GetControl(217));
    auto* details = static_cast<QPushButton*>(bar->GetControl(218));
    // isVisibleTo asks whether a control would show if the bar did, so the answer does not depend
    // on the state of the windows around it.
    ASSERT_TRUE(random->isVisibleTo(bar) && details->isVisibleTo(bar));
    EXPECT_FALSE(details->isEnabled());
    // Aims near the left edge, where the check mark is, as a click in the empty part of a wide
    // check box may not count. Switching it on is what enables the details button.
    QTest::mouseClick(random, Qt::LeftButton, {}, QPoint(5, random->height() / 2));
    ASSERT_TRUE(CImageToolStamp::GetShareInfo()->randomOn);
    ASSERT_TRUE(details->isEnabled());

    bool shown = false;
    // The click on the details button returns after its dialog has closed, so the work inside the
    // dialog is queued beforehand and runs in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CStampRandomEffectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        // This click turns rotation off. The switches end at 0, so it was the one effect that was
        // on by default.
        QTest::mouseClick(dialog->RowCheck(CStampRandomEffectDlg::kRotate), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetStampRandomSettings().switches, 0);
    // The fallback of -1 tells a stored 0 apart from a missing entry.
    EXPECT_EQ(CIniFile("ImageTool\\Stamp.ini").GetInt("Random", "Switch", -1), 0);
    // The settings outlive the test, so the defaults are put back for the next one.
    GetStampRandomSettings() = StampRandomSettings();
}

TEST_F(StampMoveApp, StretchRotateKeepsItsDecideAndCancelButtonsHiddenAndInert) {
    Start({Document("stamp.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    const std::vector<uint8_t> before = Pixels(document);
    ASSERT_NO_FATAL_FAILURE(ChooseTool(view, 32949, 22));
    COptionBar* bar = frame->GetOptionBar();
    // This control being visible shows that the bar has switched to the tool's options; otherwise
    // two hidden buttons would prove little.
    EXPECT_TRUE(bar->GetControl(181)->isVisibleTo(bar));
    for (const auto& [id, tip] : {std::pair{186, "決定します"}, std::pair{187, "処理をキャンセルします"}}) {
        auto* button = qobject_cast<QPushButton*>(bar->GetControl(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isVisibleTo(bar)) << id;
        EXPECT_TRUE(button->isEnabled()) << id;
        EXPECT_EQ(button->toolTip(), QString(tip));
        // click() works on a hidden button as long as it is enabled, so this really triggers it.
        // The checks after the loop expect no undo step, no changed pixel and the same tool still
        // chosen.
        button->click();
    }
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
    EXPECT_EQ(Pixels(document), before);
    EXPECT_EQ(view.GetTool()->GetToolIndex(), 22);
}

}  // namespace
