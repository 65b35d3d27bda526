// The capture destination window on the offscreen platform: the move tool
// driven with the mouse through the real pane (snapping, the axis key, the
// coordinate limit, relative frames, selection by click and band, cancel
// and one undo step per drag), the keys, the title, each document's zoom
// and the fixed-screen dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "../../view/ViewHarness.h"
#include "../CaptureCommandHost.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureDestScreenFixedConfigDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "view/ViewMessages.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

// Drives the capture destination dialog with real Qt mouse and key events and checks what reaches
// the document and its undo list. The helpers build frames and parts directly in the document, all
// showing a piece of one source view; Show then has to update the bounds and the pane before the
// mouse is used. Client turns destination points into mouse positions, and Drag sends a whole
// press, move and release sequence. Whether a drag moves parts or frames depends on the active
// list, which the tests set in the command host.
class CaptureDestWindowTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "ini" / "FloatWnd");
        capture.data = &data;
        source = &Open("src.png", 32, 8, 24);
        dialog = std::make_unique<CCaptureFrameDestDlg>();
        dialog->ExchangeSettings(false);
        dialog->SetCaptureData(&data);
        // Without the capture frame window the host's active list stands in.
        dialog->GetImageWnd().GetHooks().activateList = [this](CaptureListKind kind) { capture.list = kind; };
        dialog->resize(420, 320);
        dialog->ShowFloatingWindow(true, false);
        // Mouse positions depend on the layout of a window that is really shown; a failure here
        // skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override {
        // The dialog goes first, since it points to the document and draws from views held by the
        // base fixture.
        dialog.reset();
        ViewTest::TearDown();
    }
    CCapturePattern& Pattern() {
        if (data.GetPatternCount() == 0) data.SelectPattern(data.AddPattern(), false);
        return *data.GetCurrentPattern();
    }
    CCaptureFrame& AddFrame(int x = 0, int y = 0) {
        auto* frame = new CCaptureFrame;
        Pattern().AppendFrame(frame);
        frame->m_x = CFrameInt(x);
        frame->m_y = CFrameInt(y);
        return *frame;
    }
    CCapturePart& AddPart(CCaptureFrame& frame, CPoint dest, int width = 4) {
        auto* part = new CCapturePart;
        frame.AppendPart(part);
        part->m_view = &source->view;
        part->m_visibleLayer = 0;
        part->m_transparent = 0;
        part->m_pageLink.Set(source->Data().GetPage(0)->GetNumber(), 0);
        part->m_layerLink.Set(source->Layer(0).GetNumber(), 0);
        part->m_srcRect = CRect(0, 0, width, 4);
        part->m_dest = dest;
        return *part;
    }
    void Show() {
        // Tests set positions directly and not through commands, so the bounds must be brought up
        // to date before the pane redraws.
        data.UpdateAllBounds();
        Pane().Refresh();
    }
    CCaptureFrameDestImageWnd& Pane() { return dialog->GetImageWnd(); }
    QWidget* Viewport() { return dialog->GetPaneWidget()->viewport(); }
    // A destination point (frame at the origin) as a client point.
    QPoint Client(CPoint dest) {
        // The canvas origin turns a destination point into an image point. The pane converts
        // rectangles, so a 1 x 1 one is passed and its top left corner is the answer.
        CRect rect(dest + Pane().GetCanvasOrigin(), CSize(1, 1));
        Pane().ImageRectToClient(rect);
        return QPoint(rect.left, rect.top);
    }
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
              Qt::KeyboardModifiers keys = {}) {
        // button is the one that changed, none for a move, while buttons lists those held after
        // the event. sendEvent returns once the handler has run, so a test can check the result at
        // once.
        QMouseEvent event(type, QPointF(at), QPointF(Viewport()->mapToGlobal(at)), button, buttons, keys);
        QApplication::sendEvent(Viewport(), &event);
    }
    // A left drag from one destination point by a distance (client pixels at zoom 1).
    void Drag(CPoint from, CPoint by, Qt::KeyboardModifiers keys = {}) {
        const QPoint start = Client(from), end = start + QPoint(by.x, by.y);
        Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start, keys);
        // A stop halfway gives the pane two moves to handle, which must still end up as one undo
        // step.
        Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (start + end) / 2, keys);
        Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, end, keys);
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, end, keys);
    }
    size_t Steps() { return data.GetCommandList().GetUndoCount(); }

    CCaptureData data;
    CommandHost capture;
    HarnessView* source = nullptr;
    std::unique_ptr<CCaptureFrameDestDlg> dialog;
};

TEST_F(CaptureDestWindowTest, PartDragsSnapKeepToAnAxisAndStopAtTheLimit) {
    CCaptureFrame& frame = AddFrame();
    CCapturePart& part = AddPart(frame, CPoint(3, 5));
    capture.list = CaptureListKind::part;
    Show();

    // The distance is snapped, not the position: 6 becomes 8 and 1 becomes 0, so (3, 5) goes to
    // (11, 5) though 11 is no multiple of 8.
    GetImageToolSettings().editUnit = CSize(8, 8);
    ASSERT_TRUE(dialog->OnCommand(CCaptureFrameDestDlg::ID_EDIT_UNIT1));
    Drag(CPoint(4, 6), CPoint(6, 1));
    EXPECT_EQ(part.m_dest, CPoint(11, 5));
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(data.GetCommandList().GetUndoMenuText(), "元に戻す(&U) - パーツ 先X,Y座標変更");
    // The same command switches snapping off again; the drags below move by single pixels.
    ASSERT_TRUE(dialog->OnCommand(CCaptureFrameDestDlg::ID_EDIT_UNIT1));

    // With the axis key held, the longer distance wins: (10, 4) moves only x, from 11 to 21, and
    // (4, 5) only y, from 5 to 10.
    MouseKeys().OnKey(VK_SHIFT, true);
    Drag(CPoint(12, 6), CPoint(10, 4));
    EXPECT_EQ(part.m_dest, CPoint(21, 5));
    Drag(CPoint(22, 6), CPoint(4, 5));
    EXPECT_EQ(part.m_dest, CPoint(21, 10));
    MouseKeys().OnKey(VK_SHIFT, false);

    part.m_dest = CPoint(7990, 0);
    Show();
    // A right click during a part drag puts the part back exactly.
    const QPoint from = Client(CPoint(7991, 1));
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(-30, 7));
    EXPECT_EQ(part.m_dest, CPoint(7960, 7));
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, from + QPoint(-30, 7));
    EXPECT_EQ(part.m_dest, CPoint(7990, 0));
    // The releases that follow a cancel must not move the part again.
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, from + QPoint(-30, 7));
    Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, from + QPoint(-30, 7));
    EXPECT_EQ(part.m_dest, CPoint(7990, 0));

    const size_t dragged = Steps();
    // 7990 + 1010 would be 9000, but the part stops at 8000, and the shortened drag is still one
    // step.
    Drag(CPoint(7991, 1), CPoint(1010, 0));
    EXPECT_EQ(part.m_dest, CPoint(8000, 0));
    EXPECT_EQ(Steps(), dragged + 1);

    // A release without movement records nothing.
    const size_t before = Steps();
    Drag(CPoint(8001, 1), CPoint(0, 0));
    EXPECT_EQ(Steps(), before);
    // This undoes the drag to 8000, which confirms that the click without movement added no step.
    ASSERT_TRUE(data.GetCommandList().Undo());
    EXPECT_EQ(part.m_dest, CPoint(7990, 0));
}

TEST_F(CaptureDestWindowTest, AFrameDragIsOneStepAndARelativeFrameStaysRelative) {
    AddPart(AddFrame(100, 0), CPoint(0, 0));
    CCaptureFrame& second = AddFrame(5, 0);
    // A relative x counts from the frame before it: 100 + 5 = 105.
    second.m_x.SetRelative(true);
    AddPart(second, CPoint(0, 0));
    Pattern().SelectFrame(1, false);
    capture.list = CaptureListKind::frame;
    Show();
    const CPoint at = second.GetDestPos();
    ASSERT_EQ(at, CPoint(105, 0));
    Drag(at + CPoint(1, 1), CPoint(7, 3));
    EXPECT_TRUE(second.m_x.IsRelative());
    // The drag adds 7 to the stored distance, 5 to 12, instead of storing the resulting position
    // 112.
    EXPECT_EQ(second.m_x.GetValue(), 12);
    EXPECT_EQ(second.GetDestPos(), CPoint(112, 3));
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(data.GetCommandList().GetUndoMenuText(), "元に戻す(&U) - フレーム 座標変更");

    // A right click during a drag puts the frame back exactly.
    const QPoint start = Client(CPoint(113, 4));
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(20, 9));
    EXPECT_EQ(second.GetDestPos(), CPoint(132, 12));
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, start + QPoint(20, 9));
    // Both the stored distance and the position must come back, as a cancel that wrote 112 into a
    // relative x would shift the frame.
    EXPECT_EQ(second.m_x.GetValue(), 12);
    EXPECT_EQ(second.GetDestPos(), CPoint(112, 3));
    EXPECT_EQ(Steps(), 1u);
}

TEST_F(CaptureDestWindowTest, ClicksAndBandsChooseParts) {
    CCaptureFrame& frame = AddFrame();
    CCapturePart& top = AddPart(frame, CPoint(0, 0), 8);    // first: drawn on top
    CCapturePart& below = AddPart(frame, CPoint(4, 0), 8);  // overlaps the first at 4..7
    CCapturePart& apart = AddPart(frame, CPoint(40, 0));
    // The parts cover x from 0 to 7, 4 to 11 and 40 to 43. The second is current, so it belongs to
    // what a drag moves.
    frame.GetParts().SetCurrentIndex(1);
    capture.list = CaptureListKind::part;
    Show();
    const CBaseDataPtrArray& parts = frame.GetParts();

    // Ctrl-click an unselected part: selected, nothing moves.
    const QPoint third = Client(CPoint(41, 1));
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, third, Qt::ControlModifier);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, third, Qt::ControlModifier);
    EXPECT_EQ(SelectionOf(parts), "0*1");
    EXPECT_EQ(apart.m_dest, CPoint(40, 0));
    EXPECT_EQ(Steps(), 0u);

    // Pressing where the unselected first part lies over the selected
    // second one drags the selection.
    Drag(CPoint(5, 1), CPoint(2, 0));
    EXPECT_EQ(top.m_dest, CPoint(0, 0));
    EXPECT_EQ(below.m_dest, CPoint(6, 0));
    EXPECT_EQ(apart.m_dest, CPoint(42, 0));
    EXPECT_EQ(Steps(), 1u);

    // A Shift band over the selected third part pulled back off it leaves
    // it unselected.
    const QPoint start = Client(CPoint(30, 20));
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start, Qt::ShiftModifier);
    // The third part now begins at x = 42, so a band from (30, 20) to (43, 2) touches it and one
    // to (35, 10) does not.
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Client(CPoint(43, 2)), Qt::ShiftModifier);
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Client(CPoint(35, 10)), Qt::ShiftModifier);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Client(CPoint(35, 10)), Qt::ShiftModifier);
    EXPECT_EQ(SelectionOf(parts), "0*0");
    EXPECT_TRUE(Pane().GetBandRect().IsRectEmpty());

    // A right click without a drag switches to frame mode.
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, start);
    EXPECT_FALSE(Pane().IsPartMode());
}

TEST_F(CaptureDestWindowTest, NudgeKeysTitleAndEachDocumentsZoom) {
    CCaptureFrame& frame = AddFrame();
    CCapturePart& part = AddPart(frame, CPoint(8000, 0));
    capture.list = CaptureListKind::part;
    Show();
    dialog->UpdateTitle();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("キャプチャパーツ表示先調節 [ x1 ]"));
    // x already stands at the limit of 8000, so Right has no effect, while Down shows that y is
    // limited on its own.
    QTest::keyClick(dialog.get(), Qt::Key_Right);
    EXPECT_EQ(part.m_dest, CPoint(8000, 0));
    QTest::keyClick(dialog.get(), Qt::Key_Down);
    EXPECT_EQ(part.m_dest, CPoint(8000, 1));

    ASSERT_TRUE(dialog->OnCommand(32785));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("キャプチャパーツ表示先調節 [ x2 ]"));
    // Return switches between x1 and the zoom used before, here x2, so two presses come back to
    // the start.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(Pane().GetZoomFactor(), 1);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(Pane().GetZoomFactor(), 2);
    // The keypad's Enter is the same key.
    QTest::keyClick(dialog.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Pane().GetZoomFactor(), 1);
    QTest::keyClick(dialog.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Pane().GetZoomFactor(), 2);

    ASSERT_TRUE(dialog->OnCommand(32789));
    ASSERT_TRUE(Pane().ScrollToImagePos(40, 30, true, false));
    const CPoint scroll(Pane().HScroll().position, Pane().VScroll().position);
    // Zoom and scroll belong to each document: the new one starts at x1, and the first gets back
    // x8 and its scroll position. The dialog must be given the first again before this local one
    // is destroyed.
    CCaptureData other;
    dialog->SetCaptureData(&other);
    EXPECT_EQ(Pane().GetZoomFactor(), 1);
    dialog->SetCaptureData(&data);
    EXPECT_EQ(Pane().GetZoomFactor(), 8);
    EXPECT_EQ(CPoint(Pane().HScroll().position, Pane().VScroll().position), scroll);
    // The scroll position counts image pixels, so it is 40 and 30 even at x8.
    EXPECT_EQ(scroll, CPoint(40, 30));
    ASSERT_TRUE(dialog->OnCommand(32785));
    // Page Down and Page Up step through the frames.
    AddFrame(50, 0);
    QTest::keyClick(dialog.get(), Qt::Key_PageDown);
    EXPECT_EQ(Pattern().GetFrames().GetCurrentIndex(), 1);
    // On the last frame Page Down stays where it is and does not wrap to the first.
    QTest::keyClick(dialog.get(), Qt::Key_PageDown);
    EXPECT_EQ(Pattern().GetFrames().GetCurrentIndex(), 1);
    QTest::keyClick(dialog.get(), Qt::Key_PageUp);
    EXPECT_EQ(Pattern().GetFrames().GetCurrentIndex(), 0);

    capture.list = CaptureListKind::frame;
    dialog->UpdateTitle();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("キャプチャフレーム表示先調節 [ x2 ]"));
}

TEST_F(CaptureDestWindowTest, FixedScreenDialogCentresAndCancelWritesNothing) {
    CCaptureDestScreenFixedConfigDlg config(CRect(10, 20, 30, 60), false);
    EXPECT_EQ(config.GetRect(), CRect(10, 20, 30, 60));
    EXPECT_TRUE(config.GetXField().isEnabled());
    // Centring keeps the size of 20 x 40 and puts it around the origin. The x field is locked
    // because its value now follows from the width.
    QTest::mouseClick(&config.GetCentreBox(), Qt::LeftButton);
    EXPECT_EQ(config.GetRect(), CRect(-10, -20, 10, 20));
    EXPECT_FALSE(config.GetXField().isEnabled());
    // Half the width is rounded toward zero: 7 gives -3 and 256 gives -128.
    for (const auto& [text, x] : {std::pair{"7", -3}, std::pair{"256", -128}}) {
        config.GetWidthField().selectAll();
        QTest::keyClicks(&config.GetWidthField(), text);
        EXPECT_EQ(config.GetXField().m_value, x) << text;
    }
    // Clearing the box unlocks the field but keeps the last computed value; the 10 from the start
    // does not return.
    QTest::mouseClick(&config.GetCentreBox(), Qt::LeftButton);
    EXPECT_EQ(config.GetXField().m_value, -128);
    EXPECT_TRUE(config.GetXField().isEnabled());

    // Cancelled: neither key is written.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) static_cast<QDialog*>(modal)->reject();
    });
    ASSERT_TRUE(dialog->OnCommand(CCaptureFrameDestDlg::ID_CANVAS_FIXED));
    ASSERT_TRUE(dialog->OnCommand(CCaptureFrameDestDlg::ID_CANVAS_CONFIGURE));
    const CIniFile ini(CCaptureFrameDestDlg::kIniName);
    EXPECT_EQ(ini.GetString("General", "FixedCanvasRect"), "");
    EXPECT_EQ(ini.GetString("General", "FixedCanvasRect00Center"), "");
    // The fixed mode is switched and saved by its own command, so cancelling the configuration
    // does not take it back.
    EXPECT_EQ(ini.GetString("General", "FixedCanvas"), "1");
    EXPECT_EQ(Pane().GetCanvasRect(), CRect(0, 0, 256, 256));
}

}  // namespace
