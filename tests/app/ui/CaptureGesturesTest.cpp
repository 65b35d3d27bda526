// What the user has begun in the capture frame window stays with the frame it
// began on while a synced player moves on: each gesture below takes a tick of
// the playing player in its middle, and its value still lands on the frame it
// began on, as one undo step that restores everything exactly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppFixture.h"
#include "capture/CAnimationPlayer.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDestImageWnd.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "capture/ui/CCapturePropertyDlgs.h"
#include "capture/ui/CCapturePropertyPages.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CChildEditDlg.h"
#include "controls/CNumericEdit.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::WithModal;

// Every frame's attributes and its parts' attributes, in frame order.
struct Snapshot {
    // The addresses of the live frames, held without owning them, so that a test can tell a frame
    // from an equal copy of it. A frame deleted later leaves its address here, so a caller looks
    // the address up in the pattern before reading through it.
    std::vector<const CCaptureFrame*> order;
    // Owned copies taken at construction, index for index with order; later edits of the live
    // frames do not reach them, which is what makes them usable as the state before.
    std::vector<std::unique_ptr<CCaptureFrame>> frames;

    explicit Snapshot(const CCapturePattern& pattern) {
        for (int f = 0; f < pattern.GetFrameCount(); ++f) {
            order.push_back(pattern.GetFrame(f));
            frames.push_back(std::make_unique<CCaptureFrame>(*pattern.GetFrame(f)));
        }
    }
    // The frame and its parts as they were.
    static bool SameFrame(const CCaptureFrame& a, const CCaptureFrame& b) {
        // The part counts are compared before the loop, so that the index p is valid in both
        // frames.
        if (!a.IsSameAttributes(b) || a.GetPartCount() != b.GetPartCount()) return false;
        for (int p = 0; p < a.GetPartCount(); ++p)
            if (!a.GetPart(p)->IsSameAttributes(*b.GetPart(p))) return false;
        return true;
    }
    bool Matches(const CCapturePattern& pattern) const {
        // The count comes first because order and frames are indexed by the pattern's own index
        // below. A frame has to be the same object in the same place as well as equal in content:
        // an undo that put back an equal but newly made frame would not match.
        if (pattern.GetFrameCount() != int(order.size())) return false;
        for (int f = 0; f < pattern.GetFrameCount(); ++f)
            if (pattern.GetFrame(f) != order[size_t(f)] || !SameFrame(*pattern.GetFrame(f), *frames[size_t(f)]))
                return false;
        return true;
    }
};

class CaptureGestures : public AppFrameTest {
protected:
    // Three frames cut from sprites.ruv: the first with two parts, the second
    // and third with one each; sync on and the player playing from the first.
    void SetUp() override {
        AppFrameTest::SetUp();
        // A fatal gtest assertion inside a helper returns from that helper alone; this wrapper
        // makes SetUp stop too, instead of going on with a null window.
        ASSERT_NO_FATAL_FAILURE(StartWith({Document("sprites.ruv")}, window));
        dlg = frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        dlg->resize(1400, 500);
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
        // The drag covers its end cells: columns 2 to 9 and rows 3 to 7 give the source rectangle
        // (2, 3, 10, 8), 8 wide and 5 high. The expected rectangles of the source dialog case and
        // the take-in to the right rest on these numbers.
        DragCells(*window, {2, 3}, {9, 7});
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN_END));
        pattern = dlg->GetCurrentData().GetCurrentPattern();
        ASSERT_NE(pattern, nullptr);
        ASSERT_EQ(pattern->GetFrameCount(), 1);
        CCaptureFrame& first = *pattern->GetFrame(0);
        for (int f = 1; f < 3; ++f) {
            auto* added = new CCaptureFrame;
            auto* part = new CCapturePart(*first.GetPart(0));
            // Places the part at (3, 4) in the second frame and (6, 8) in the third, so that the
            // frames differ from one another and a comparison can tell them apart.
            part->m_dest = CPoint(3 * f, 4 * f);
            added->AppendPart(part);
            // The frame and its part are handed over as raw pointers and not deleted here.
            pattern->AppendFrame(added);
        }
        auto* second = new CCapturePart(*first.GetPart(0));
        second->m_dest = CPoint(12, 0);
        // With one part left selected, the properties command opens the dialog for a single part;
        // the cases that want the dialog for several parts select this one themselves.
        second->SetSelected(false);
        first.AppendPart(second);
        pattern->SelectFrame(0, false);
        first.GetParts().SetCurrentIndex(0);
        // Drops the undo steps of the preparation, so that the tests can count from zero the steps
        // a gesture makes.
        dlg->GetCurrentData().GetCommandList().Clear();
        // The frames and parts above were added straight to the pattern, past the window's
        // commands, so the window has to be refreshed before its rows are clicked and before sync
        // is switched on.
        dlg->RefreshAll();
        dlg->SetPlayerSync(true);
        player = &CAnimationPlayerDlg::GetBuiltInstance()->GetPlayer();
        // Confirms that sync has loaded the three frames into the player; ticks that stay on a
        // single frame would prove nothing.
        ASSERT_EQ(player->GetFrameCount(), 3);
        player->Play();
    }
    void TearDown() override {
        if (player) player->Stop(false);
        app.reset();
        AppFrameTest::TearDown();
    }
    // A tick of the playing player: it shows the next frame.
    void Tick() {
        // Calls the tick handler directly instead of waiting for a timer, so the step falls
        // exactly where the test wants it. A player that has stopped is started again first, and
        // the check at the end fails if the tick did not change the frame, so the player needs at
        // least two frames.
        if (!player->IsPlaying()) player->Play();
        const int before = player->GetCurrentFrame();
        player->OnTick();
        ASSERT_NE(player->GetCurrentFrame(), before);
    }
    // Runs action on the first modal dialog that opens, then closes any still open.
    void OnAnyModal(std::function<void(QWidget&)> action) {
        // Has to be called before the dialog opens, since the timer fires inside the dialog's own
        // event loop. While no modal widget is active it sets itself up again every 10 ms. With
        // the frame as context object, Qt drops the callback once the frame is destroyed.
        QTimer::singleShot(10, frame, [this, action] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return OnAnyModal(action);
            action(*modal);
            // Asks for the active modal widget again instead of using modal, which the action may
            // have closed. Rejecting what is still open lets its event loop return, so a failed
            // action does not leave the test hanging.
            if (QWidget* still = QApplication::activeModalWidget()) static_cast<QDialog*>(still)->reject();
        });
    }
    // The 編集 drop-down of a window (the capture frame window unless told)
    // opened by a click on its title, then a tick.
    void OpenEditDropDownThenTick(QMenu*& dropDown, CFloatingWnd* owner = nullptr) {
        QMenuBar* row = nullptr;
        QAction* edit = nullptr;
        for (QMenuBar* each : (owner ? owner : dlg)->GetMenuRows())
            for (QAction* title : each->actions())
                if (title->menu() && title->text() == QString::fromUtf8("編集(&E)")) row = each, edit = title;
        // The loops set row and edit together, so this check covers row as well.
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->actionGeometry(edit).center());
        dropDown = edit->menu();
        // The tick has to come while the drop-down is open, so its becoming visible is waited for
        // first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropDown->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(Tick());
    }
    CCaptureFrame& Frame(int i) { return *pattern->GetFrame(i); }
    CCaptureCustomListWnd& List(CaptureListKind kind) { return dlg->GetList(kind); }
    QPoint CellCentre(CCustomListWnd& list, int item, int column) {
        CRect r;
        // EXPECT and not ASSERT, because a fatal gtest assertion can be used only in a function
        // that returns void.
        EXPECT_TRUE(list.GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The delay cell of the current frame opened with "8" typed, then a tick.
    void TypeDelayThenTick() {
        CCaptureCustomListWnd& frames = List(CaptureListKind::frame);
        // The editor opens on the current row in this column. The column stays set afterwards, and
        // stepFromEdit relies on that when it begins its second edit without choosing one.
        frames.m_currentColumn = 6;
        ASSERT_TRUE(frames.BeginCellEdit(false, QStringLiteral("8")));
        ASSERT_NE(frames.PopupEdit(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Tick());
    }
    // The flip choice of the first part dropped by a click, then a tick.
    void DropFlipChoiceThenTick() {
        // The part list is made the active one and redrawn before the click, so that the cell's
        // place is taken from up-to-date rows. Column 6 here is the flip choice, whereas column 6
        // of the frame list is the delay.
        dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
        dlg->RefreshAll();
        CCaptureCustomListWnd& parts = List(CaptureListKind::part);
        QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 6));
        ASSERT_NE(parts.PopupCombo(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Tick());
    }
    // The first frame row pressed and dragged a little, then a tick; the
    // pointer's place comes back.
    void DragFrameRowThenTick(QPoint& at) {
        CCaptureCustomListWnd& frames = List(CaptureListKind::frame);
        const QPoint from = CellCentre(frames, 0, 2);
        // Twelve pixels down from the middle of the first row. The left button is still held when
        // this helper returns, so the caller has to finish the drag or give it up, and to release
        // the button.
        at = from + QPoint(0, 12);
        QTest::mousePress(&frames, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&frames, at);
        ASSERT_NO_FATAL_FAILURE(Tick());
    }
    void ShowDest() {
        CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
        // A window that is already showing is left as it is; the command is sent only when it is
        // not on screen.
        if (!dest->IsOnScreen()) {
            ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
    }
    // A left drag in the destination pane from a canvas point by an offset,
    // with a tick of the player between its two moves; given up, the right
    // button cancels it after the tick.
    void DestDragWithTick(CPoint from, QPoint by, bool giveUp = false) {
        CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
        ASSERT_NO_FATAL_FAILURE(ShowDest());
        dest->resize(420, 320);
        // Lets the new size take effect before canvas points are turned into client points below.
        QApplication::processEvents();
        CCaptureFrameDestImageWnd& pane = dest->GetImageWnd();
        QWidget* viewport = dest->GetPaneWidget()->viewport();
        // The pane converts rectangles, so the point is wrapped in one of size 1 by 1, moved by
        // the canvas origin, and its top left corner is read back. The offset by, in contrast, is
        // in client pixels; the cases expect (10, 6) pixels to move the item by (10, 6).
        CRect rect(from + pane.GetCanvasOrigin(), CSize(1, 1));
        pane.ImageRectToClient(rect);
        const QPoint at(rect.left, rect.top);
        // Builds the events by hand to control the held buttons: a move names no button of its own
        // but carries the left one as held, and the release no longer lists it.
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint point) {
            QMouseEvent event(type, QPointF(point), QPointF(viewport->mapToGlobal(point)), button, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        // Half of the offset, (5, 3) for a drag by (10, 6), so that the drag is under way but not
        // finished when the tick comes.
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + by / 2);
        ASSERT_NO_FATAL_FAILURE(Tick());
        // The left button is still down after the right one has cancelled the drag, so the last
        // move and the release below are sent in this case too, as they would be with a real
        // mouse.
        if (giveUp) send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, at + by / 2);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + by);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at + by);
    }

    // These four point into the running application and are not owned here. SetUp fills them in
    // anew, so a reference or pointer taken from them does not outlast a TearDown.
    CRuvo2ViewWnd* window = nullptr;
    CCaptureFrameDlg* dlg = nullptr;
    CCapturePattern* pattern = nullptr;
    CAnimationPlayer* player = nullptr;
};

TEST_F(CaptureGestures, ATickDuringAGestureLeavesItsValueOnItsOwnFrame) {
    const struct Gesture {
        const char* name;
        std::function<void()> run;
        // The gesture's result, on the frame it began on.
        std::function<bool(const CCaptureFrame& begun)> landed;
    } gestures[] = {
        {"a typed delay",
         [&] {
             // The tick moves the player to the second frame while the editor is open on the
             // first; Return then has to put the 8 on the first.
             ASSERT_NO_FATAL_FAILURE(TypeDelayThenTick());
             QTest::keyClick(List(CaptureListKind::frame).PopupEdit()->Edit(), Qt::Key_Return);
         },
         [&](const CCaptureFrame& begun) { return begun.GetDelay(dlg->GetCurrentData().GetDelayUnit()) == 8; }},
        {"an in-cell flip choice",
         [&] {
             ASSERT_NO_FATAL_FAILURE(DropFlipChoiceThenTick());
             CCaptureCustomListWnd& parts = List(CaptureListKind::part);
             QComboBox* box = parts.PopupCombo()->GetComboBox();
             // Setting the index from code does not emit activated, which Qt keeps for a choice by
             // the user, so the signal is emitted by hand before the list is closed.
             box->setCurrentIndex(1);
             emit box->activated(1);
             box->hidePopup();
             // The in-cell box need not be gone the moment its list closes, so its removal is
             // waited for before the result is checked.
             ASSERT_TRUE(QTest::qWaitFor([&] { return parts.PopupCombo() == nullptr; }));
         },
         [](const CCaptureFrame& begun) { return begun.GetPart(0)->m_invert == 1; }},
        {"a frame row drag",
         [&] {
             CCaptureCustomListWnd& frames = List(CaptureListKind::frame);
             QPoint at;
             ASSERT_NO_FATAL_FAILURE(DragFrameRowThenTick(at));
             // The drop is on the third row: the order 0, 1, 2 becomes 1, 2, 0, so the dragged
             // frame is then expected at index 2.
             const QPoint to = CellCentre(frames, 2, 2);
             QTest::mouseMove(&frames, to);
             QTest::mouseRelease(&frames, Qt::LeftButton, Qt::NoModifier, to);
         },
         [&](const CCaptureFrame& begun) { return pattern->GetFrame(2) == &begun; }},
        {"a frame drag in the destination",
         [&] { DestDragWithTick(CPoint(4, 4), QPoint(10, 6)); },
         [](const CCaptureFrame& begun) { return begun.GetDestPos() == CPoint(10, 6); }},
        {"a part drag in the destination",
         [&] {
             // The active list decides what a drag in the destination moves: with the part list
             // active it is the part, and in the case before this one it is the whole frame.
             dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
             dlg->RefreshAll();
             DestDragWithTick(CPoint(1, 1), QPoint(10, 6));
         },
         [](const CCaptureFrame& begun) { return begun.GetPart(0)->m_dest == CPoint(10, 6); }},
        {"a take-in drag in the editing view",
         [&] {
             CaptureToolSettings& settings = CImageToolCaptureFrame::Settings();
             // The settings object outlives this case, so the mode is remembered here and put back
             // after the release.
             const uint8_t sizeMode = settings.sizeMode;
             settings.sizeMode = 1;  // every take-in is a drag
             ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
             QWidget* client = window->viewport();
             QTest::mouseMove(client, Cell(*window, 12, 2));
             QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 12, 2));
             QTest::mouseMove(client, Cell(*window, 14, 4));
             ASSERT_NO_FATAL_FAILURE(Tick());
             QTest::mouseMove(client, Cell(*window, 15, 5));
             QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 15, 5));
             settings.sizeMode = sizeMode;
         },
         [&](const CCaptureFrame& begun) {
             // The new frame goes right after the one the drag began on, so it is at index 1. Had
             // it followed the frame the player had reached, it would be at index 2. Its left edge
             // is 12, the column where the drag was pressed.
             return pattern->GetFrameCount() == 4 && pattern->GetFrame(0) == &begun &&
                    pattern->GetFrame(1)->GetPartCount() == 1 && pattern->GetFrame(1)->GetPart(0)->m_srcRect.left == 12;
         }},
        {"the part property dialog",
         [&] {
             dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
             ASSERT_TRUE(WithModal<CCapturePartPropertySingleDlg>(
                 [&](CCapturePartPropertySingleDlg& dialog) {
                     // Runs while the dialog is open: the first function given to WithModal
                     // handles the dialog that the second one opens.
                     ASSERT_NO_FATAL_FAILURE(Tick());
                     dialog.m_page->m_alpha->setText(QStringLiteral("40"));
                     dialog.accept();
                 },
                 [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
         },
         [](const CCaptureFrame& begun) { return begun.GetPart(0)->m_alpha == 40; }},
        {"the property dialog of several parts",
         [&] {
             dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
             // Two selected parts make the same command open the dialog for several parts.
             Frame(0).GetPart(1)->SetSelected(true);
             ASSERT_TRUE(WithModal<CCapturePartPropertyMultiDlg>(
                 [&](CCapturePartPropertyMultiDlg& dialog) {
                     ASSERT_NO_FATAL_FAILURE(Tick());
                     dialog.m_page->m_alpha->setText(QStringLiteral("30"));
                     dialog.accept();
                 },
                 [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
         },
         [](const CCaptureFrame& begun) { return begun.GetPart(0)->m_alpha == 30 && begun.GetPart(1)->m_alpha == 30; }},
        {"the part source rectangle dialog",
         [&] {
             dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
             dlg->RefreshAll();
             CCaptureCustomListWnd& parts = List(CaptureListKind::part);
             ASSERT_TRUE(WithModal<CCapturePartSourceDlg>(
                 [&](CCapturePartSourceDlg& dialog) {
                     ASSERT_NO_FATAL_FAILURE(Tick());
                     // One press moves the source rectangle one pixel to the right, from (2, 3,
                     // 10, 8) to (3, 3, 11, 8), with its size unchanged.
                     QTest::keyClick(&dialog, Qt::Key_Right);
                     dialog.accept();
                 },
                 [&] { QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 13)); }));
         },
         [](const CCaptureFrame& begun) { return begun.GetPart(0)->m_srcRect == CRect(3, 3, 11, 8); }},
        {"the count of the take-in to the right",
         [&] {
             ASSERT_TRUE(WithModal<CAnyValueDlg>(
                 [&](CAnyValueDlg& dialog) {
                     ASSERT_NO_FATAL_FAILURE(Tick());
                     dialog.accept();
                 },
                 [&] { dlg->OnCommand(33855); }));
         },
         [&](const CCaptureFrame& begun) {
             // Accepting the count as offered adds one frame, 3 to 4. It is cut directly to the
             // right of the first: left edge 2 plus width 8 gives 10.
             return pattern->GetFrameCount() == 4 && pattern->GetFrame(0) == &begun &&
                    pattern->GetFrame(1)->GetPart(0)->m_srcRect.left == 10;
         }},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // The first case uses the SetUp that gtest has already run; the later ones rebuild the
        // application, so that no selection, undo step or player position carries over.
        if (&gesture != gestures) {  // each on a fresh start
            TearDown();
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        // Taken after the restart, because SetUp gives pattern a new value.
        const Snapshot before(*pattern);
        const CCaptureFrame* begunOn = &Frame(0);
        ASSERT_NO_FATAL_FAILURE(gesture.run());
        QApplication::processEvents();
        CCaptureCommandList& steps = dlg->GetCurrentData().GetCommandList();
        // SetUp emptied the command list, so this counts the gesture's own steps. Two would mean
        // that one undo leaves part of the gesture in place.
        EXPECT_EQ(steps.GetUndoCount(), 1u);
        EXPECT_TRUE(gesture.landed(*begunOn)) << "on the frame it began on";
        // The other frames kept what they had, unless they are new.
        for (int f = 1; f < int(before.order.size()); ++f)
            if (pattern->GetFrames().IndexOf(before.order[size_t(f)]) >= 0) {
                EXPECT_TRUE(Snapshot::SameFrame(*before.order[size_t(f)], *before.frames[size_t(f)])) << f;
            }
        // Undo goes through the window's command, as a user would do it. Matches then also checks
        // count and order, so a frame added by a take-in must be gone and a dragged row back in
        // its place.
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
        EXPECT_TRUE(before.Matches(*pattern)) << "one undo step restores";
        EXPECT_TRUE(dlg->isVisible());
    }
}

}  // namespace

namespace {

// The part dialogs write to the frame they opened on, also when another frame
// became current meanwhile by a road that does not wait, one with fewer parts
// included.
TEST_F(CaptureGestures, ThePartDialogsKeepTheFrameTheyOpenedOn) {
    // With the player stopped, the change of frame inside the dialogs comes from the direct
    // SelectFrame calls alone.
    player->Stop(false);
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    CCaptureFrame& begun = Frame(0);
    ASSERT_TRUE(WithModal<CCapturePartPropertySingleDlg>(
        [&](CCapturePartPropertySingleDlg& dialog) {
            pattern->SelectFrame(1, false);
            dialog.m_page->m_alpha->setText(QStringLiteral("40"));
            dialog.accept();
        },
        [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
    EXPECT_EQ(begun.GetPart(0)->m_alpha, 40);
    // The second frame's part was copied from the first one's at alpha 100, so any other value
    // here means the dialog wrote to the frame that was current when it closed.
    EXPECT_EQ(Frame(1).GetPart(0)->m_alpha, 100);

    pattern->SelectFrame(0, false);
    begun.GetPart(1)->SetSelected(true);
    ASSERT_TRUE(WithModal<CCapturePartPropertyMultiDlg>(
        [&](CCapturePartPropertyMultiDlg& dialog) {
            // The second frame has one part while two are being edited, so looking the parts up
            // again in the current frame would find nothing for the second of them.
            pattern->SelectFrame(1, false);
            dialog.m_page->m_alpha->setText(QStringLiteral("30"));
            dialog.accept();
        },
        [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
    EXPECT_EQ(begun.GetPart(0)->m_alpha, 30);
    EXPECT_EQ(begun.GetPart(1)->m_alpha, 30);
    EXPECT_EQ(Frame(1).GetPart(0)->m_alpha, 100);
    // One undo step for each of the two dialogs.
    EXPECT_EQ(dlg->GetCurrentData().GetCommandList().GetUndoCount(), 2u);
}

}  // namespace

namespace {

// However a gesture ends, kept or given up, the frame list then follows the
// player again; a wait that outlived its gesture would leave the list behind
// for good.
TEST_F(CaptureGestures, TheListFollowsThePlayerAgainHoweverTheGestureEnded) {
    const auto followsPlayer = [&] { return pattern->GetFrames().GetCurrentIndex() == player->GetCurrentFrame(); };
    const struct Ending {
        const char* name;
        std::function<void()> run;
    } endings[] = {
        {"Escape in the cell editor",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TypeDelayThenTick());
             QTest::keyClick(List(CaptureListKind::frame).PopupEdit()->Edit(), Qt::Key_Escape);
         }},
        {"the cell editor losing the focus",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TypeDelayThenTick());
             QLineEdit* edit = List(CaptureListKind::frame).PopupEdit()->Edit();
             // Focus can be lost only by a widget that has it, so the editor is first given the
             // focus for certain. The part list then takes it, and the check after that confirms
             // it has left the editor.
             edit->activateWindow();
             edit->setFocus();
             ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
             List(CaptureListKind::part).setFocus();
             ASSERT_FALSE(edit->hasFocus());
         }},
        {"an in-cell choice closed without a choice",
         [&] {
             ASSERT_NO_FATAL_FAILURE(DropFlipChoiceThenTick());
             CCaptureCustomListWnd& parts = List(CaptureListKind::part);
             parts.PopupCombo()->GetComboBox()->hidePopup();
             ASSERT_TRUE(QTest::qWaitFor([&] { return parts.PopupCombo() == nullptr; }));
         }},
        {"a row drag given up by the right button",
         [&] {
             CCaptureCustomListWnd& frames = List(CaptureListKind::frame);
             QPoint at;
             ASSERT_NO_FATAL_FAILURE(DragFrameRowThenTick(at));
             // The right press comes while the left button is still held from the drag. Both
             // releases follow, the left one last, so the list also sees the end of a drag it has
             // already given up.
             QTest::mousePress(&frames, Qt::RightButton, Qt::NoModifier, at);
             QTest::mouseRelease(&frames, Qt::RightButton, Qt::NoModifier, at);
             QTest::mouseRelease(&frames, Qt::LeftButton, Qt::NoModifier, at);
         }},
        {"a destination drag given up by the right button",
         [&] { DestDragWithTick(CPoint(4, 4), QPoint(10, 6), true); }},
        {"a menu-bar drop-down closed without a choice",
         [&] {
             QMenu* dropDown = nullptr;
             ASSERT_NO_FATAL_FAILURE(OpenEditDropDownThenTick(dropDown));
             QTest::keyClick(dropDown, Qt::Key_Escape);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !dropDown->isVisible(); }));
         }},
        {"a property dialog cancelled",
         [&] {
             dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
             ASSERT_TRUE(WithModal<CCapturePartPropertySingleDlg>(
                 [&](CCapturePartPropertySingleDlg& dialog) {
                     ASSERT_NO_FATAL_FAILURE(Tick());
                     dialog.reject();
                 },
                 [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        if (&ending != endings) {
            TearDown();
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        ASSERT_NO_FATAL_FAILURE(ending.run());
        QApplication::processEvents();
        // Checked before the next tick, which could otherwise hide a list that catches up too
        // late. During the gesture the player went on to index 1 while the list stayed at 0; now
        // both have to be at 1.
        EXPECT_TRUE(followsPlayer()) << pattern->GetFrames().GetCurrentIndex() << " " << player->GetCurrentFrame();
        // And it keeps following.
        ASSERT_NO_FATAL_FAILURE(Tick());
        EXPECT_TRUE(followsPlayer());
    }
}

}  // namespace

namespace {

// The action that ends a gesture works on what the user pressed or saw: a
// step from the edited row, the row under the pointer as shown when pressed,
// the selection a menu opened on. The list catches up with the player only
// once that action is done, and then keeps following.
TEST_F(CaptureGestures, TheActionThatEndsAGestureWorksOnWhatTheUserSaw) {
    const auto followsPlayer = [&] { return pattern->GetFrames().GetCurrentIndex() == player->GetCurrentFrame(); };
    const uint8_t unit = dlg->GetCurrentData().GetDelayUnit();
    const auto delays = [&] {
        std::vector<int> out;
        for (int f = 0; f < pattern->GetFrameCount(); ++f) out.push_back(Frame(f).GetDelay(unit));
        return out;
    };
    // Delays 1 to 4; then the delay typed on the current row, a tick and
    // the key in the editor; a second value typed on the row the key stepped to.
    const auto stepFromEdit = [&](Qt::Key key) {
        // Distinct delays show which row a typed value landed on. The loop needs the fourth frame
        // that the case loop below adds, and it writes directly to the frames, without undo steps.
        for (int f = 0; f < 4; ++f) Frame(f).SetDelay(f + 1, unit);
        List(CaptureListKind::frame).Refresh();
        ASSERT_NO_FATAL_FAILURE(TypeDelayThenTick());
        QTest::keyClick(List(CaptureListKind::frame).PopupEdit()->Edit(), key);
        // Goes to whichever row the list has current after the key, so the place of the 9 shows
        // where the step began.
        ASSERT_TRUE(List(CaptureListKind::frame).BeginCellEdit(false, QStringLiteral("9")));
        QTest::keyClick(List(CaptureListKind::frame).PopupEdit()->Edit(), Qt::Key_Return);
    };
    // Frames 1 and 3 selected by Ctrl-click; a right click on frame 3 opens
    // the frame menu, the player ticks while it is open, then the command is
    // chosen; what it opens is handed to 'modal'.
    const auto fromRowMenu = [&](int command, std::function<void(QWidget&)> modal = {}) {
        CCaptureCustomListWnd& frames = List(CaptureListKind::frame);
        QTest::mouseClick(&frames, Qt::LeftButton, Qt::ControlModifier, CellCentre(frames, 2, 2));
        // The Ctrl-click has to add the third frame to the selection and leave the first one
        // current; otherwise the cases would not be testing a selection.
        ASSERT_TRUE(pattern->GetFrames().GetCurrentIndex() == 0 && Frame(2).IsSelected());
        bool chosen = false;
        OnPopup([&, command, modal](QMenu& menu) {
            Tick();
            for (QAction* action : menu.actions())
                if (action->data().toInt() == command && action->isEnabled()) {
                    // Set up before the click, because a modal dialog opened by the command would
                    // keep the click from returning.
                    if (modal) OnAnyModal(modal);
                    chosen = true;
                    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
                    return;
                }
            // Reached when the command is absent or disabled. Closing the menu lets the right
            // click return, and the check of chosen then reports the failure.
            menu.close();
        });
        QTest::mouseClick(&frames, Qt::RightButton, Qt::NoModifier, CellCentre(frames, 2, 2));
        ASSERT_TRUE(chosen);
    };
    const auto isDeleted = [&](const Snapshot& before) {
        // Frames 0 and 2 were selected, so the frames once at 1 and 3 remain, in that order.
        // Addresses are compared, so these have to be the original objects.
        return pattern->GetFrameCount() == 2 && pattern->GetFrame(0) == before.order[1] &&
               pattern->GetFrame(1) == before.order[3];
    };
    const struct Case {
        const char* name;
        std::function<void()> run;
        std::function<bool(const Snapshot& before)> done;
    } cases[] = {
        {"Up from a delay edit",
         [&] {
             ASSERT_NO_FATAL_FAILURE(Tick());  // the second frame current
             // The 8 goes on row 1 and the tick takes the player to row 2. Up from the edited row
             // leads to row 0, which gets the 9, hence 9, 8, 3, 4. A step from the player's row
             // would have put the 9 over the 8.
             stepFromEdit(Qt::Key_Up);
         },
         [&](const Snapshot&) { return delays() == std::vector<int>{9, 8, 3, 4}; }},
        {"Down from a delay edit",
         [&] { stepFromEdit(Qt::Key_Down); },
         [&](const Snapshot&) { return delays() == std::vector<int>{8, 9, 3, 4}; }},
        {"a press on a check cell of the part list",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TypeDelayThenTick());
             CCaptureCustomListWnd& parts = List(CaptureListKind::part);
             QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier,
                               CellCentre(parts, 0, int(CapturePartColumn::transparent)));
         },
         [&](const Snapshot& before) {
             // The press does two things, both on the first frame: it ends the edit, which keeps
             // the 8, and it toggles the check cell. The frame the player had moved to must be
             // unchanged.
             return Frame(0).GetDelay(unit) == 8 &&
                    Frame(0).GetPart(0)->m_transparent != before.frames[0]->GetPart(0)->m_transparent &&
                    Snapshot::SameFrame(Frame(1), *before.frames[1]);
         }},
        {"the row menu's delete on a selection", [&] { fromRowMenu(33796); }, isDeleted},
        {"the row menu's duplicate on a selection", [&] { fromRowMenu(33797); },
         [&](const Snapshot& before) {
             int copies[4] = {};
             for (int f = 0; f < pattern->GetFrameCount(); ++f)
                 for (int b = 0; b < 4; ++b)
                     if (Snapshot::SameFrame(Frame(f), *before.frames[size_t(b)])) ++copies[b];
             // Four frames plus two copies make 6. The first and third frames are found twice and
             // the others once, wherever the copies were inserted; this works because no two of
             // the four are equal to begin with.
             return pattern->GetFrameCount() == 6 && copies[0] == 2 && copies[1] == 1 && copies[2] == 2 &&
                    copies[3] == 1;
         }},
        {"the row menu's properties on a selection",
         [&] {
             fromRowMenu(CCaptureFrameDlg::ID_PROPERTIES, [](QWidget& dialog) {
                 // A different dialog means the command did not see the selection of two frames.
                 // The failure is recorded without accepting it, and OnAnyModal then rejects the
                 // dialog.
                 auto* several = dynamic_cast<CCaptureFramePropertyMultiDlg*>(&dialog);
                 if (!several) return ADD_FAILURE() << "not the dialog of the selected frames";
                 several->m_page->m_name->setText(QStringLiteral("Walk"));
                 several->accept();
             });
         },
         [&](const Snapshot& before) {
             return Frame(0).m_name == "Walk" && Frame(2).m_name == "Walk" &&
                    Frame(1).m_name == before.frames[1]->m_name && Frame(3).m_name == before.frames[3]->m_name;
         }},
        {"the menu bar's delete on a selection",
         [&] {
             CCaptureCustomListWnd& frames = List(CaptureListKind::frame);
             QTest::mouseClick(&frames, Qt::LeftButton, Qt::ControlModifier, CellCentre(frames, 2, 2));
             QMenu* dropDown = nullptr;
             ASSERT_NO_FATAL_FAILURE(OpenEditDropDownThenTick(dropDown));
             QMenu& menu = *dropDown;
             for (QAction* action : menu.actions())
                 if (action->data().toInt() == 33796)
                     QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
         },
         isDeleted},
        {"the destination window's nudge from its drop-down",
         [&] {
             ASSERT_NO_FATAL_FAILURE(ShowDest());
             QMenu* dropDown = nullptr;
             // The drop-down belongs to the destination window this time, but the frame to be
             // nudged is still the one that was current when it opened.
             ASSERT_NO_FATAL_FAILURE(OpenEditDropDownThenTick(dropDown, CCaptureFrameDestDlg::GetInstance()));
             QMenu& menu = *dropDown;
             for (QAction* action : menu.actions())
                 if (action->data().toInt() == CCaptureFrameDestDlg::ID_NUDGE_UP)
                     QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
         },
         [&](const Snapshot& before) {
             // Up is towards smaller y, so one nudge takes 1 off the first frame's y; the frame
             // the tick moved to keeps its place.
             return Frame(0).m_y.GetValue() == before.frames[0]->m_y.GetValue() - 1 &&
                    Snapshot::SameFrame(Frame(1), *before.frames[1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            TearDown();
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        // A fourth frame, so that the player still has frames to play after a delete.
        auto* fourth = new CCaptureFrame(Frame(1));
        // Continues the row (3, 4), (6, 8) with (9, 12), so that the copy differs from the frame
        // it was made from and the count of duplicates can tell them apart.
        fourth->GetPart(0)->m_dest = CPoint(9, 12);
        pattern->AppendFrame(fourth);
        dlg->RefreshAll();
        // The frame was appended directly to the pattern, so the player is told to load the frames
        // again; the check below confirms that it now has all four.
        dlg->RefreshSyncedPlayer();
        ASSERT_EQ(player->GetFrameCount(), 4);
        // Taken after the fourth frame was added, because the cases read entries up to index 3.
        const Snapshot before(*pattern);
        ASSERT_NO_FATAL_FAILURE(c.run());
        QApplication::processEvents();
        EXPECT_TRUE(c.done(before)) << "on what the user pressed or saw";
        EXPECT_TRUE(followsPlayer()) << pattern->GetFrames().GetCurrentIndex() << " " << player->GetCurrentFrame();
        ASSERT_NO_FATAL_FAILURE(Tick());
        EXPECT_TRUE(followsPlayer());
    }
}

}  // namespace
