// The capture-group destination window on the real frame: 33823 of the
// capture-group window shows it (checked while shown), its title and onion
// commands follow the window's mode, the move tool drags parts (group mode)
// and frames (sequence mode) as one undo step each, unused and locked parts
// stay put, the canvas holds still during a part drag, and the keys nudge,
// step and remove.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "AppFixture.h"
#include "capture/CCaptureCommandList.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CImageToolCaptureGroupFrame.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "capturegroup/ui/CCaptureGroupPropertyDlgs.h"
#include "core/CommandState.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using Dest = CCaptureGroupFrameDestDlg;

class CaptureGroupDest : public AppFrameTest {
protected:
    // The capture-group window with one part taken in from (2, 3) - (9, 7)
    // (8 x 5 at destination (0, 0)) and its destination window shown.
    void SetUpWindows() {
        Start({Document("sprites.ruv")});
        dlg = CCaptureGroupFrameDlg::GetInstance();
        dest = Dest::GetInstance();
        ASSERT_NE(dest, nullptr);
        CRuvo2ViewWnd* window = ActiveWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        dlg->OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN);
        ASSERT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolCaptureGroupFrame);
        QWidget* client = window->viewport();
        QTest::mouseMove(client, Cell(*window, 2, 3));
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 2, 3));
        QTest::mouseMove(client, Cell(*window, 9, 7));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 9, 7));
        dlg->OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
        ASSERT_EQ(Group().GetPartCount(), 1);

        EXPECT_FALSE(Checked(*dlg, CCaptureGroupFrameDlg::ID_SHOW_DEST));
        ASSERT_TRUE(dlg->OnCommand(CCaptureGroupFrameDlg::ID_SHOW_DEST));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
        dest->resize(420, 320);
        QApplication::processEvents();
        baseSteps = GroupSteps();
    }
    CCaptureGroupGroupData& Data() { return *dlg->GetDocuments().GetCurrentGroupData(); }
    CCaptureGroupGroup& Group() { return *Data().GetCurrentGroup(); }
    CCaptureGroupPart& Part(int index) { return *Group().GetPart(index); }
    // A copy of the first part at a destination.
    CCaptureGroupPart& AddPart(CPoint at, bool use = true, bool lock = false) {
        auto* part = new CCaptureGroupPart(Part(0));
        part->m_dest = at;
        part->m_use = use ? 1 : 0;
        part->m_lock = lock ? 1 : 0;
        part->SetSelected(false);
        Group().AppendPart(part);
        dlg->RefreshAll();
        return *part;
    }
    void Select(std::initializer_list<int> parts, int current) {
        CBaseDataPtrArray& array = Group().GetParts();
        array.DeselectAll();
        array.ClearCurrent();
        array.SetCurrentIndex(current);
        for (int index : parts) array.GetAt(index)->SetSelected(true);
        dlg->RefreshAll();
    }
    size_t GroupSteps() { return Data().GetCommandList().GetUndoCount(); }
    // Undo steps of the group document since the take-in.
    size_t Steps() { return GroupSteps() - baseSteps; }
    static bool Checked(CFloatingWnd& window, int id) {
        CDummyCmdUI ui(id);
        window.UpdateCommandUI(ui);
        return ui.m_checked;
    }
    static bool Enabled(CFloatingWnd& window, int id) {
        CDummyCmdUI ui(id);
        window.UpdateCommandUI(ui);
        return ui.m_enabled;
    }

    CCaptureGroupFrameDestImageWnd& Pane() { return dest->GetImageWnd(); }
    QWidget* Viewport() { return dest->GetPaneWidget()->viewport(); }
    // The client point of a destination point (its top-left screen pixel).
    QPoint Client(CPoint at) {
        CRect rect(at + Pane().GetCanvasOrigin(), CSize(1, 1));
        Pane().ImageRectToClient(rect);
        return QPoint(rect.left, rect.top);
    }
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
              Qt::KeyboardModifiers keys = {}) {
        QMouseEvent event(type, QPointF(at), QPointF(Viewport()->mapToGlobal(at)), button, buttons, keys);
        QApplication::sendEvent(Viewport(), &event);
    }
    void Press(CPoint at, Qt::KeyboardModifiers keys = {}) {
        start = Client(at);
        Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start, keys);
    }
    void MoveBy(CPoint by) { Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(by.x, by.y)); }
    void ReleaseAt(CPoint by) {
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + QPoint(by.x, by.y));
    }
    void Drag(CPoint from, CPoint by, Qt::KeyboardModifiers keys = {}) {
        Press(from, keys);
        MoveBy(CPoint(by.x / 2, by.y / 2));
        MoveBy(by);
        ReleaseAt(by);
    }
    // Pixels of the composed canvas that are not the white background.
    int DrawnPixels() {
        const std::vector<uint8_t>& buffer = Pane().GetFrameBuffer();
        int drawn = 0;
        for (size_t i = 0; i + 2 < buffer.size(); i += 3)
            drawn += buffer[i] != 0xFF || buffer[i + 1] != 0xFF || buffer[i + 2] != 0xFF;
        return drawn;
    }
    // A sequence frame showing a group at a position, made current.
    CCaptureGroupFrame& AddFrame(int group, int x) {
        CCaptureGroupSequenceData& sequence = *dlg->GetDocuments().GetCurrentSequenceData();
        auto* added = new CCaptureGroupFrame;
        added->m_groupIndex = group;
        added->m_x = CFrameInt(x);
        sequence.AppendFrame(added);
        sequence.MarkBoundsDirty();
        dlg->RefreshAll();
        return *added;
    }

    // The next modal source dialog: checks it starts on the part's rectangle,
    // moves the rectangle by (1, 1) and accepts.
    void MoveSourceInDialog(const CRect& expected, bool& seen) {
        QTimer::singleShot(0, [expected, &seen] {
            auto* dialog = dynamic_cast<CCapturePartSourceDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (!dialog) return;
            EXPECT_EQ(dialog->GetSourceRect(), expected);
            QTest::keyClick(dialog->GetImageWidget().viewport(), Qt::Key_Right);
            QTest::keyClick(dialog->GetImageWidget().viewport(), Qt::Key_Down);
            dialog->accept();
        });
    }
    static QPoint CellCentre(CCaptureGroupListWnd& list, int item, int column) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CCaptureGroupFrameDlg* dlg = nullptr;
    Dest* dest = nullptr;
    QPoint start;
    size_t baseSteps = 0;
};

TEST_F(CaptureGroupDest, ShownCheckedAndFollowingTheMode) {
    SetUpWindows();
    EXPECT_TRUE(Checked(*dlg, CCaptureGroupFrameDlg::ID_SHOW_DEST));
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("グループパーツ表示先調節 [ x1 ]"));
    EXPECT_FALSE(Enabled(*dest, Dest::ID_PREV1));
    EXPECT_EQ(Pane().GetCanvasRect(), CRect(-64, -64, 72, 69));
    const int groupPixels = DrawnPixels();
    EXPECT_GT(groupPixels, 0);

    // Sequence mode at once: the title, the onion commands and the picture.
    dlg->SetMode(true);
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("グループフレーム表示先調節 [ x1 ]"));
    EXPECT_TRUE(Enabled(*dest, Dest::ID_PREV1));
    EXPECT_EQ(Pane().GetCanvasRect(), CRect(0, 0, 1, 1));
    EXPECT_EQ(DrawnPixels(), 0);
    AddFrame(0, 30);
    EXPECT_EQ(Pane().GetCanvasRect(), CRect(-34, -64, 102, 69));
    EXPECT_EQ(DrawnPixels(), groupPixels);
    // A frame naming no group shows nothing and no box.
    AddFrame(5, 0);
    dlg->GetList(CaptureGroupListKind::frame).MakeCurrent(1);
    EXPECT_EQ(DrawnPixels(), groupPixels);  // the onion of the frame before
    ASSERT_TRUE(dest->OnCommand(Dest::ID_PREV1));
    EXPECT_EQ(DrawnPixels(), 0);
    EXPECT_TRUE(Pane().GetFrameRect(*dlg->GetDocuments().GetCurrentSequenceData()->GetFrame(1)).IsRectEmpty());

    dlg->SetMode(false);
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("グループパーツ表示先調節 [ x1 ]"));
    ASSERT_TRUE(dlg->OnCommand(CCaptureGroupFrameDlg::ID_SHOW_DEST));
    EXPECT_FALSE(dest->IsOnScreen());
    EXPECT_FALSE(Checked(*dlg, CCaptureGroupFrameDlg::ID_SHOW_DEST));
}

TEST_F(CaptureGroupDest, APartDragIsOneStepOverAStillCanvas) {
    SetUpWindows();
    const CRect canvas = Pane().GetCanvasRect();
    Press(CPoint(1, 1));
    MoveBy(CPoint(30, 3));
    EXPECT_EQ(Part(0).m_dest, CPoint(30, 3));
    EXPECT_EQ(Pane().GetCanvasRect(), canvas);
    ReleaseAt(CPoint(30, 3));
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(dlg->GetDocuments().GetCurrentDocument().GetCommandList().GetUndoMenuText(),
              "元に戻す(&U) - パーツ 先X,Y座標変更");
    EXPECT_EQ(Pane().GetCanvasRect(), CRect(-34, -61, 102, 72));
    ASSERT_TRUE(dest->OnCommand(Dest::ID_UNDO));
    EXPECT_EQ(Part(0).m_dest, CPoint(0, 0));
    EXPECT_EQ(Pane().GetCanvasRect(), canvas);

    // A right click during a drag puts the part back without a step.
    Press(CPoint(1, 1));
    MoveBy(CPoint(4, 4));
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, start + QPoint(4, 4));
    Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, start + QPoint(4, 4));
    ReleaseAt(CPoint(4, 4));
    EXPECT_EQ(Part(0).m_dest, CPoint(0, 0));
    EXPECT_EQ(Steps(), 0u);
    EXPECT_FALSE(Pane().IsCanvasFrozen());
}

TEST_F(CaptureGroupDest, UnusedAndLockedPartsStayPut) {
    SetUpWindows();
    const int drawn = DrawnPixels();
    CCaptureGroupPart& unused = AddPart(CPoint(0, 20), false);
    EXPECT_EQ(DrawnPixels(), drawn);
    CCaptureGroupPart& locked = AddPart(CPoint(20, 0), true, true);
    Select({}, 0);

    // A press on an unused part picks no part to drag: the band selects it,
    // and neither the drag nor a nudge moves it.
    Drag(CPoint(1, 21), CPoint(6, 0));
    EXPECT_EQ(unused.m_dest, CPoint(0, 20));
    EXPECT_EQ(Group().GetParts().GetCurrentIndex(), 1);
    ASSERT_TRUE(dest->OnCommand(Dest::ID_NUDGE_RIGHT));
    EXPECT_EQ(unused.m_dest, CPoint(0, 20));
    EXPECT_EQ(Steps(), 0u);

    // A selection pressed on its locked part moves nothing; pressed on the
    // free part it moves that one only.
    Select({0, 2}, 2);
    Drag(CPoint(21, 1), CPoint(5, 5));
    EXPECT_EQ(Part(0).m_dest, CPoint(0, 0));
    EXPECT_EQ(locked.m_dest, CPoint(20, 0));
    EXPECT_EQ(Steps(), 0u);
    Drag(CPoint(1, 1), CPoint(5, 5));
    EXPECT_EQ(Part(0).m_dest, CPoint(5, 5));
    EXPECT_EQ(locked.m_dest, CPoint(20, 0));
    EXPECT_EQ(Steps(), 1u);

    // Nudging only the locked part: no step and no message.
    Select({}, 2);
    ASSERT_TRUE(dest->OnCommand(Dest::ID_NUDGE_LEFT));
    EXPECT_EQ(locked.m_dest, CPoint(20, 0));
    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CaptureGroupDest, KeysNudgeRemoveAndStep) {
    SetUpWindows();
    AddPart(CPoint(20, 0), true, true);
    Select({}, 0);
    QTest::keyClick(dest, Qt::Key_Right);
    QTest::keyClick(dest, Qt::Key_Down);
    EXPECT_EQ(Part(0).m_dest, CPoint(1, 1));
    EXPECT_EQ(Steps(), 2u);

    // Delete runs the part removal; a locked part's refusal is shown.
    Select({}, 1);
    QTest::keyClick(dest, Qt::Key_Delete);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ロックされたパーツは削除できません。");
    EXPECT_EQ(Group().GetPartCount(), 2);
    Select({}, 0);
    QTest::keyClick(dest, Qt::Key_Delete);
    EXPECT_EQ(Group().GetPartCount(), 1);
    QTest::keyClick(dest, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Group().GetPartCount(), 2);

    // Page Down: the next group in group mode, the next frame in sequence
    // mode; the part list the user clicked stays the active one.
    Data().AddGroup();
    dlg->RefreshAll();
    CCaptureGroupListWnd& parts = dlg->GetList(CaptureGroupListKind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, {}, CellCentre(parts, 0, 1));
    ASSERT_TRUE(parts.IsActiveList());
    EXPECT_FALSE(Enabled(*dest, Dest::ID_PREV));
    QTest::keyClick(dest, Qt::Key_PageDown);
    EXPECT_EQ(Data().GetGroups().GetCurrentIndex(), 1);
    EXPECT_TRUE(parts.IsActiveList());
    EXPECT_FALSE(dlg->GetList(CaptureGroupListKind::group).IsActiveList());
    EXPECT_EQ(parts.GetItemArray()->GetSize(), 0);
    EXPECT_FALSE(Enabled(*dest, Dest::ID_REMOVE_PARTS));
    dlg->SetMode(true);
    AddFrame(0, 0);
    AddFrame(0, 10);
    CCaptureGroupSequenceData& sequence = *dlg->GetDocuments().GetCurrentSequenceData();
    ASSERT_EQ(sequence.GetFrames().GetCurrentIndex(), 0);
    QTest::keyClick(dest, Qt::Key_PageDown);
    EXPECT_EQ(sequence.GetFrames().GetCurrentIndex(), 1);
    EXPECT_FALSE(Enabled(*dest, Dest::ID_NEXT));
    EXPECT_FALSE(Enabled(*dest, Dest::ID_REMOVE_PARTS));
}

TEST_F(CaptureGroupDest, AFrameDragIsOneStepAndFramesStayInBounds) {
    SetUpWindows();
    dlg->SetMode(true);
    CCaptureGroupFrame& shown = AddFrame(0, 0);
    CCaptureGroupSequenceData& sequence = *dlg->GetDocuments().GetCurrentSequenceData();
    const size_t before = sequence.GetCommandList().GetUndoCount();
    // The press needs no hit on the frame.
    Drag(CPoint(-20, -20), CPoint(7, -3));
    EXPECT_EQ(shown.GetDestPos(), CPoint(7, -3));
    EXPECT_EQ(sequence.GetCommandList().GetUndoCount(), before + 1);
    EXPECT_EQ(sequence.GetCommandList().GetUndoMenuText(), "元に戻す(&U) - フレーム 座標変更");
    EXPECT_EQ(Pane().GetCanvasRect(), CRect(-57, -67, 79, 66));
    ASSERT_TRUE(dest->OnCommand(Dest::ID_UNDO));
    EXPECT_EQ(shown.GetDestPos(), CPoint(0, 0));

    // A frame at the position limit stays there.
    shown.m_x = CFrameInt(8000);
    ASSERT_TRUE(dest->OnCommand(Dest::ID_NUDGE_RIGHT));
    EXPECT_EQ(shown.m_x.GetValue(), 8000);
    EXPECT_EQ(sequence.GetCommandList().GetUndoCount(), before);
    ASSERT_TRUE(dest->OnCommand(Dest::ID_NUDGE_LEFT));
    EXPECT_EQ(shown.m_x.GetValue(), 7999);
    EXPECT_EQ(sequence.GetCommandList().GetUndoCount(), before + 1);
}

// The part list's source columns and a double click on the pane's part open
// the source rectangle dialog; an accepted change is one undo step. A double
// click on the number or picture opens the part's properties, one on X.先
// shows the hidden destination window.
TEST_F(CaptureGroupDest, DoubleClicksEditTheSourceAndShowTheWindow) {
    SetUpWindows();
    CCaptureGroupListWnd& parts = dlg->GetList(CaptureGroupListKind::part);
    // Wide enough for the source columns.
    dlg->resize(1400, 420);
    QApplication::processEvents();
    const CRect start = Part(0).m_srcRect;
    for (int column : {13, 14, 15, 16}) {
        bool seen = false;
        CRect expected = start;
        expected.OffsetRect(column - 13, column - 13);
        MoveSourceInDialog(expected, seen);
        QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, column));
        ASSERT_TRUE(seen) << column;
        expected.OffsetRect(1, 1);
        EXPECT_EQ(Part(0).m_srcRect, expected);
        EXPECT_EQ(Steps(), size_t(column - 12));
    }
    EXPECT_EQ(Data().GetCommandList().GetUndoMenuText(), "元に戻す(&U) - パーツ 元座標変更");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(dlg->OnCommand(CCaptureGroupFrameDlg::ID_UNDO));
    EXPECT_EQ(Part(0).m_srcRect, start);

    bool seen = false;
    MoveSourceInDialog(start, seen);
    const QPoint at = Client(CPoint(2, 2));
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    ASSERT_TRUE(seen);
    EXPECT_EQ(Part(0).m_srcRect.TopLeft(), start.TopLeft() + CPoint(1, 1));
    EXPECT_EQ(Part(0).m_dest, CPoint(0, 0));

    // The number and picture columns open the part's properties.
    bool properties = false;
    QTimer::singleShot(0, [&properties] {
        auto* dialog = dynamic_cast<CCaptureGroupPartPropertySingleDlg*>(QApplication::activeModalWidget());
        properties = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 1));
    EXPECT_TRUE(properties);

    ASSERT_TRUE(dlg->OnCommand(CCaptureGroupFrameDlg::ID_SHOW_DEST));
    ASSERT_FALSE(dest->IsVisibleWindow());
    QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 5));
    EXPECT_TRUE(dest->IsVisibleWindow());
}

// A locked part's source and destination cells answer a double click as an
// unlocked part's do.
TEST_F(CaptureGroupDest, LockedPartsSourceAndDestinationCellsStillAnswer) {
    SetUpWindows();
    CCaptureGroupListWnd& parts = dlg->GetList(CaptureGroupListKind::part);
    dlg->resize(1400, 420);
    Part(0).m_lock = 1;
    dlg->RefreshAll();
    QApplication::processEvents();
    const CRect start = Part(0).m_srcRect;
    bool seen = false;
    MoveSourceInDialog(start, seen);
    QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 15));
    ASSERT_TRUE(seen);
    EXPECT_EQ(Part(0).m_srcRect.TopLeft(), start.TopLeft() + CPoint(1, 1));
    EXPECT_EQ(Steps(), 1u);

    ASSERT_TRUE(dlg->OnCommand(CCaptureGroupFrameDlg::ID_SHOW_DEST));
    ASSERT_FALSE(dest->IsVisibleWindow());
    QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 6));
    EXPECT_TRUE(dest->IsVisibleWindow());
}

// The lists follow the destination window at once: a click there moves the
// part list's highlight, a band selects in it, and during a drag the part's
// and the frame's destination cells show the position under the pointer
// (each list looks as a fresh drawing of what it holds).
TEST_F(CaptureGroupDest, ListsFollowClicksBandsAndDrags) {
    SetUpWindows();
    dlg->resize(1400, 420);
    AddPart(CPoint(20, 0));
    Select({0}, 0);
    QApplication::processEvents();
    const auto showsItsData = [](CCustomListWnd& list) {
        const QImage shown = list.DisplayDib().copy();
        list.Refresh();
        return !shown.isNull() && shown == list.DisplayDib();
    };
    CCaptureGroupListWnd& parts = dlg->GetList(CaptureGroupListKind::part);
    const QImage before = parts.DisplayDib().copy();

    Press(CPoint(21, 1));
    ReleaseAt(CPoint(0, 0));
    ASSERT_EQ(Group().GetParts().GetCurrentIndex(), 1);
    EXPECT_NE(parts.DisplayDib(), before) << "the highlight moved";
    EXPECT_TRUE(showsItsData(parts)) << "after a click";

    Press(CPoint(21, 1));
    MoveBy(CPoint(6, 2));
    ASSERT_EQ(Part(1).m_dest, CPoint(26, 2));
    EXPECT_TRUE(showsItsData(parts)) << "during a part drag";
    ReleaseAt(CPoint(6, 2));

    Press(CPoint(-10, -10));
    MoveBy(CPoint(50, 20));
    ASSERT_EQ(Group().GetParts().GetSelectedCount(), 2);
    EXPECT_TRUE(showsItsData(parts)) << "during a band";
    ReleaseAt(CPoint(50, 20));

    dlg->SetMode(true);
    CCaptureGroupFrame& shown = AddFrame(0, 0);
    QApplication::processEvents();
    Press(CPoint(-20, -20));
    MoveBy(CPoint(7, -3));
    ASSERT_EQ(shown.GetDestPos(), CPoint(7, -3));
    EXPECT_TRUE(showsItsData(dlg->GetList(CaptureGroupListKind::frame))) << "during a frame drag";
    ReleaseAt(CPoint(7, -3));
}

// A part group collapsed under its head shows the whole part group in the
// head's picture. A click or a drag here on a hidden child opens the group in
// the part list (the child becomes current) and the head's picture shows the
// head alone; closed again, it shows the child where the drag left it. Each
// time the list looks as a drawing of its parts made afresh.
TEST_F(CaptureGroupDest, AGroupHeadsPictureFollowsItsHiddenChild) {
    SetUpWindows();
    dlg->resize(1400, 420);
    CCaptureGroupPart& child = AddPart(CPoint(20, 0));
    child.SetGrouped(true);
    Part(0).SetGroupOpen(false);
    Select({}, 0);
    QApplication::processEvents();
    CCaptureGroupListWnd& parts = dlg->GetList(CaptureGroupListKind::part);
    const auto headWidth = [&] {
        const CCaptureGroupThumbnail* picture = Part(0).GetThumbnail(Data(), 0);
        return picture ? picture->width : 0;
    };
    const auto drawnAfresh = [&] {
        const QImage shown = parts.DisplayDib().copy();
        Data().MarkThumbnailsDirty();
        parts.Refresh();
        return !shown.isNull() && shown == parts.DisplayDib();
    };
    ASSERT_EQ(headWidth(), 28) << "the head (8 wide at 0) and its child (8 wide at 20)";

    Press(CPoint(21, 1));
    ReleaseAt(CPoint(0, 0));
    ASSERT_EQ(Group().GetParts().GetCurrentIndex(), 1);
    ASSERT_TRUE(Part(0).IsGroupOpen());
    EXPECT_EQ(headWidth(), 8) << "after a click";
    EXPECT_TRUE(drawnAfresh()) << "after a click";

    const int rowY = CellCentre(parts, 0, 0).y();
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, QPoint(4, rowY));
    ASSERT_FALSE(Part(0).IsGroupOpen());
    ASSERT_EQ(headWidth(), 28);

    Press(CPoint(21, 1));
    MoveBy(CPoint(10, 0));
    ASSERT_EQ(child.m_dest, CPoint(30, 0));
    ASSERT_TRUE(Part(0).IsGroupOpen());
    EXPECT_EQ(headWidth(), 8) << "during a drag";
    EXPECT_TRUE(drawnAfresh()) << "during a drag";
    ReleaseAt(CPoint(10, 0));
    EXPECT_TRUE(drawnAfresh()) << "after a drag";
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, QPoint(4, rowY));
    ASSERT_FALSE(Part(0).IsGroupOpen());
    EXPECT_EQ(headWidth(), 38);

    // Undone, the child goes back under the closed head.
    Select({}, 0);
    ASSERT_TRUE(dest->OnCommand(Dest::ID_UNDO));
    ASSERT_FALSE(Part(0).IsGroupOpen());
    ASSERT_EQ(child.m_dest, CPoint(20, 0));
    EXPECT_EQ(headWidth(), 28);
    EXPECT_TRUE(drawnAfresh()) << "after an undo";
}

// What a click, a band or a drag here does to the lists leaves each where the
// user scrolled it, unless the current element changed.
TEST_F(CaptureGroupDest, ListsKeepTheirScrollUnlessTheCurrentRowChanges) {
    SetUpWindows();
    constexpr int kLast = 39;
    while (Group().GetPartCount() <= kLast) AddPart(CPoint(20, 0));
    CCaptureGroupSequenceData& sequence = *dlg->GetDocuments().GetCurrentSequenceData();
    while (sequence.GetFrameCount() <= kLast) AddFrame(0, 0);
    CCaptureGroupListWnd& parts = dlg->GetList(CaptureGroupListKind::part);
    CCaptureGroupListWnd& frames = dlg->GetList(CaptureGroupListKind::frame);
    struct Road {
        const char* name;
        bool sequence;
        std::function<void()> act;
    };
    const std::vector<Road> roads = {
        {"Ctrl click on another part", false, [&] {
             Press(CPoint(1, 1), Qt::ControlModifier);
             ReleaseAt(CPoint(0, 0));
             EXPECT_TRUE(Part(0).IsSelected());
         }},
        {"drag of two selected parts", false, [&] {
             Select({0, kLast}, kLast);
             parts.VerticalBar()->setValue(0);
             Press(CPoint(1, 1));
             MoveBy(CPoint(4, 0));
             EXPECT_EQ(Part(0).m_dest, CPoint(4, 0));
             ReleaseAt(CPoint(4, 0));
         }},
        {"Ctrl band keeping the current part", false, [&] {
             Select({}, kLast);
             parts.VerticalBar()->setValue(0);
             Press(CPoint(-10, -10), Qt::ControlModifier);
             MoveBy(CPoint(14, 14));
             ReleaseAt(CPoint(14, 14));
             EXPECT_TRUE(Part(0).IsSelected());
         }},
        {"frame drag", true, [&] {
             Press(CPoint(-20, -20));
             MoveBy(CPoint(5, 0));
             ReleaseAt(CPoint(5, 0));
             EXPECT_EQ(sequence.GetFrame(kLast)->GetDestPos(), CPoint(5, 0));
         }},
    };
    for (const Road& road : roads) {
        dlg->SetMode(road.sequence);
        if (road.sequence) dlg->GetList(CaptureGroupListKind::frame).SetCurrentItem(kLast);
        else Select({}, kLast);
        QApplication::processEvents();
        CCaptureGroupListWnd& list = road.sequence ? frames : parts;
        ASSERT_TRUE(list.VerticalBar()->isVisible()) << road.name;
        list.VerticalBar()->setValue(0);
        road.act();
        QApplication::processEvents();
        EXPECT_EQ(list.VerticalBar()->value(), 0) << road.name << ": the list jumped to its current row";
    }
    // A click that makes another part current brings it into view.
    dlg->SetMode(false);
    Select({0}, 0);
    parts.VerticalBar()->setValue(parts.VerticalBar()->maximum());
    Press(CPoint(21, 1));
    ReleaseAt(CPoint(0, 0));
    ASSERT_NE(Group().GetParts().GetCurrentIndex(), 0);
    EXPECT_LT(parts.VerticalBar()->value(), parts.VerticalBar()->maximum());
}

}  // namespace
