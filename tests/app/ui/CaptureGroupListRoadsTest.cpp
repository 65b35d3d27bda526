// The capture-group window's lists on the real frame: each keeps where the
// user scrolled it through the edits and refreshes that change no element's
// place, the keypad steps a number cell with each modifier, and keys typed
// after picking an image go to the active list, not to the image selector.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CaptureArrays.h"
#include "capturegroup/CCaptureGroupCommandChangeDestPositionBase.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CaptureGroupCellEdits.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "core/CRuvo2Doc.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using Kind = CaptureGroupListKind;
using PC = CaptureGroupPartColumn;
using FC = CaptureGroupFrameColumn;

// Serves as the number of parts appended to group 0 and as the number of frames appended to the
// sequence, so kRows - 1 names the last row in the part list and in the frame list alike. The
// group list is shorter, with 20 rows.
constexpr int kRows = 40;

// A test must call Open before anything else, because the accessors below dereference dlg without
// a check. They look the data up through the window on each call and hold no copy, so a value read
// after an edit is the current one.
class CaptureGroupListRoads : public AppFrameTest {
protected:
    // The window shown low, with 20 groups, the first of them current and
    // holding 40 parts, and a sequence of 40 frames.
    void Open(std::vector<std::string> files = {}) {
        Start(std::move(files));
        dlg = CCaptureGroupFrameDlg::GetInstance();
        ASSERT_NE(dlg, nullptr);
        // This command toggles the window, as the "window hidden and shown" road relies on, so it
        // is sent once and the wait makes sure the window really came up.
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        // The small height makes the lists longer than their windows. Without a visible scroll bar
        // there would be no position to keep or lose.
        dlg->resize(560, 300);
        CCaptureGroupGroupData& data = Groups();
        while (data.GetGroupCount() < 20) data.AddGroup();
        // The part list shows the parts of the current group, so group 0 has to be current for its
        // 40 parts to appear as rows.
        data.SelectGroup(0, false);
        for (int i = 0; i < kRows; ++i) {
            // The pointer is handed on to AppendPart and never deleted here.
            auto* part = new CCaptureGroupPart;
            part->m_srcRect = CRect(0, 0, 4, 4);
            data.GetGroup(0)->AppendPart(part);
        }
        for (int i = 0; i < kRows; ++i) dlg->GetDocuments().GetCurrentSequenceData()->AppendFrame(new CCaptureGroupFrame);
        // The data was changed directly and not through commands, so the window has to be told.
        // Running the pending events then lets the resize and the new row counts settle before a
        // test measures anything.
        dlg->RefreshAll();
        QApplication::processEvents();
    }
    CCaptureGroupGroupData& Groups() { return *dlg->GetDocuments().GetCurrentGroupData(); }
    CCaptureGroupSequenceData& Sequence() { return *dlg->GetDocuments().GetCurrentSequenceData(); }
    CCaptureGroupListWnd& List(Kind kind) { return dlg->GetList(kind); }
    CCaptureGroupPart& Part(int i) { return *Groups().GetGroup(0)->GetPart(i); }
    CCaptureGroupFrame& Frame(int i) { return *Sequence().GetFrame(i); }
    // False shows the group and part lists, true the frame list.
    void ShowMode(bool sequence) {
        dlg->SetMode(sequence);
        QApplication::processEvents();
    }
    // Clicks a cell of the last row, scrolled into view.
    void ClickLastRow(Kind kind, int column) {
        // A caller that has already scrolled to the bottom keeps its vertical position here, since
        // the last row is in view; the call may still bring the column into view.
        CCaptureGroupListWnd& list = List(kind);
        list.EnsureCellVisible(kRows - 1, column);
        CRect r;
        // A failed ASSERT leaves only this helper, not the calling test. The road's own done check
        // then reports that the click had no effect.
        ASSERT_TRUE(list.GetCellRect(r, kRows - 1, column));
        QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier,
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        QApplication::processEvents();
    }
    // Needs a popup opened just before by a click on a combo cell; index is the entry's position
    // in that popup.
    void ChooseInPopup(Kind kind, int index) {
        ASSERT_NE(List(kind).PopupCombo(), nullptr);
        QComboBox* box = List(kind).PopupCombo()->GetComboBox();
        box->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit box->activated(index);
        box->hidePopup();
        // The edit counts as finished only when the list has let go of its popup; going on earlier
        // would read the scroll position too soon.
        ASSERT_TRUE(QTest::qWaitFor([&] { return List(kind).PopupCombo() == nullptr; }));
    }

    CCaptureGroupFrameDlg* dlg = nullptr;
};

TEST_F(CaptureGroupListRoads, EachListKeepsItsScrollThroughEditsAndRefreshesInPlace) {
    Open();
    // Gives the document a file in the test directory for the save road to write.
    dlg->GetDocuments().GetCurrentDocument().SetPath(dir.File("groups.cgg"));
    // One way to cause a refresh: sequence picks the mode it runs in, act performs it, and done
    // tells whether it took effect. A null done means there is no result to check.
    struct Road {
        const char* name;
        bool sequence;
        std::function<void()> act;
        std::function<bool()> done;
    };
    // The reference point it already has.
    const auto refusedBase = [&] {
        // Asking for the mode already set makes ExecuteCommand return false, so this road covers a
        // command that changes nothing.
        const auto mode = uint8_t(Groups().GetCoordinateSystem().GetMode());
        EXPECT_FALSE(dlg->ExecuteCommand(std::make_unique<CCaptureGroupCommandChangeDestPositionBase>(mode), false));
    };
    // The roads run in this order on the same data with no reset between them. The lock comes
    // after the other part edits because it would block them, and the save comes after edits that
    // leave something to save. The lambdas read the data when called, except for the transparent
    // flag, whose old value is captured while the vector is built.
    const std::vector<Road> roads = {
        {"part 使用", false, [&] { ClickLastRow(Kind::part, int(PC::use)); }, [&] { return !Part(kRows - 1).m_use; }},
        {"part 透過", false, [&] { ClickLastRow(Kind::part, int(PC::transparent)); },
         [&, was = Part(kRows - 1).m_transparent] { return Part(kRows - 1).m_transparent != was; }},
        {"part 反転", false,
         [&] {
             ClickLastRow(Kind::part, int(PC::flip));
             ChooseInPopup(Kind::part, 1);
         },
         [&] { return Part(kRows - 1).m_invert == 1; }},
        {"part 鍵 (last: a locked part takes no edits)", false, [&] { ClickLastRow(Kind::part, int(PC::lock)); }, [&] { return Part(kRows - 1).m_lock; }},
        {"group save", false, [&] { dlg->OnCommand(CCaptureGroupFrameDlg::ID_SAVE); },
         [&] { return !dlg->GetDocuments().GetCurrentDocument().IsModified(); }},
        {"group 33806", false, [&] { dlg->OnCommand(CCaptureGroupFrameDlg::ID_UPDATE_THUMBNAILS); }, nullptr},
        {"group refused", false, refusedBase, nullptr},
        {"window hidden and shown", false,
         [&] {
             // The first command hides the window and the second shows it again, hence false
             // before true.
             for (bool shown : {false, true}) {
                 frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME);
                 ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen() == shown; }));
             }
         },
         nullptr},
        {"frame 使用", true, [&] { ClickLastRow(Kind::frame, int(FC::use)); },
         [&] { return !Frame(kRows - 1).m_use; }},
        {"frame 表示後", true,
         [&] {
             ClickLastRow(Kind::frame, int(FC::afterMode));
             ChooseInPopup(Kind::frame, 1);
         },
         [&] { return Frame(kRows - 1).GetAfterMode() == 1; }},
        {"sequence 33806", true, [&] { dlg->OnCommand(CCaptureGroupFrameDlg::ID_UPDATE_THUMBNAILS); }, nullptr},
        {"sequence delay unit", true, [&] { dlg->OnCommand(34031); }, [&] { return Sequence().GetDelayUnit() != 0; }},
        {"sequence refused", true, refusedBase, nullptr},
    };
    for (const Road& road : roads) {
        ShowMode(road.sequence);
        // Group mode checks both of its lists, so an edit in the part list must not move the group
        // list either.
        std::vector<Kind> shown = road.sequence ? std::vector{Kind::frame} : std::vector{Kind::group, Kind::part};
        std::vector<int> before;
        for (Kind kind : shown) {
            QScrollBar* bar = List(kind).VerticalBar();
            ASSERT_TRUE(bar->isVisible()) << road.name << ": the list must be longer than its window";
            // Starting from the bottom makes a jump visible: a list reset to the top would read 0,
            // while the saved value is above 0. The current group stays the first one, so
            // scrolling to the current group would show up as well.
            bar->setValue(bar->maximum());
            before.push_back(bar->value());
            ASSERT_GT(before.back(), 0);
        }
        road.act();
        // Without this check a road that did nothing would pass, since an untouched list keeps its
        // position anyway.
        if (road.done) {
            EXPECT_TRUE(road.done()) << road.name << ": the road did not run";
        }
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(List(shown[i]).VerticalBar()->value(), before[i]) << road.name << ", list " << int(shown[i]);
    }
    // A command that moves the current element still brings it into view.
    ShowMode(false);
    List(Kind::group).VerticalBar()->setValue(0);
    // With groups 0 to 19 present and 19 current, the added group gets index 20 and becomes
    // current. It lies below the visible rows, so the list has to leave position 0.
    Groups().SelectGroup(19, false);
    dlg->OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    EXPECT_EQ(Groups().GetGroups().GetCurrentIndex(), 20);
    EXPECT_GT(List(Kind::group).VerticalBar()->value(), 0);
}

// Uses a row that is only partly visible, because bringing it fully into view would need a scroll.
// If the click were handled as a new selection, the bar would move away from 0.
TEST_F(CaptureGroupListRoads, AClickOnTheOneSelectedCurrentRowChangesNothing) {
    Open();
    // The group list last: its current group holds the parts.
    for (Kind kind : {Kind::part, Kind::frame, Kind::group}) {
        ShowMode(kind == Kind::frame);
        CCaptureGroupListWnd& list = List(kind);
        // The row cut by the bottom edge is made current with the list left at the top.
        const auto cutRow = [&](CRect& r) {
            // The lower edge of the drawn rows, in the same coordinates as the cell rectangles.
            const int bottom = list.GetHeaderOffset() + list.GetDibHeight();
            int row = 0;
            while (list.GetCellRect(r, row, 0) && r.bottom <= bottom) ++row;
            // The loop stops with r on the first row that reaches past the edge. More than 4
            // pixels of it must show, so that the click has something to hit. With the edge at
            // 200, a row starting at 190 is accepted (194 < 200), while one starting at 197 gives
            // -1 (201 is not below 200).
            return r.top + 4 < bottom ? row : -1;
        };
        list.VerticalBar()->setValue(0);
        CRect r;
        int row = cutRow(r);
        if (row < 0) {
            // When too little of the row shows, a taller window moves the edge so that it cuts the
            // rows elsewhere. This is tried once, and the ASSERT below fails if it did not help.
            dlg->resize(dlg->width(), dlg->height() + 17);
            QApplication::processEvents();
            row = cutRow(r);
        }
        ASSERT_GT(row, 0) << int(kind);
        // Changes the selection in the item array directly, so the row becomes current without the
        // list scrolling to it.
        SelectOnly(*list.GetItems(), row, false);
        list.Refresh();
        // Two pixels below the row's top is inside the strip that cutRow guaranteed to be visible.
        QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(5, r.top + 2));
        EXPECT_EQ(list.GetItemArray()->GetCurrentIndex(), row) << int(kind);
        EXPECT_EQ(list.VerticalBar()->value(), 0) << "list " << int(kind) << " scrolled to its current row";
    }
}

TEST_F(CaptureGroupListRoads, TheKeypadStepsTheCurrentNumberCellWithEachModifier) {
    Open();
    struct Case {
        Kind kind;
        int column;
        std::function<int()> value;
    };
    // Each case reads row 0 from the data itself, not from the cell text. The delay is read in the
    // unit the sequence currently uses.
    const std::vector<Case> cases = {
        {Kind::part, int(PC::destX), [&] { return int(Part(0).m_dest.x); }},
        {Kind::frame, int(FC::y), [&] { return Frame(0).m_y.GetValue(); }},
        {Kind::frame, int(FC::delay), [&] { return Frame(0).GetDelay(Sequence().GetDelayUnit()); }},
    };
    for (const Case& c : cases) {
        ShowMode(c.kind == Kind::frame);
        CCaptureGroupListWnd& list = List(c.kind);
        // In group mode two lists compete to be the active one, so the part list is clicked first.
        // The asserts below confirm that this made it active with row 0 current.
        if (c.kind == Kind::part) QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(5, 30));
        ASSERT_TRUE(list.IsActiveList());
        ASSERT_EQ(list.GetItemArray()->GetCurrentIndex(), 0);
        // Picks the cell to be stepped without clicking it.
        list.m_currentColumn = c.column;
        list.setFocus();
        for (const auto& [modifier, step] : {std::pair{Qt::AltModifier, 1}, std::pair{Qt::ControlModifier, 5},
                                             std::pair{Qt::ShiftModifier, 10}}) {
            // Read again for each modifier, because the steps add up over the loop. Two plus keys
            // and one minus key leave one step and exercise both directions: from 1, Ctrl gives 6,
            // 11 and 6, which is 1 + 5.
            const int start = c.value();
            QTest::keyClick(&list, Qt::Key_Plus, modifier | Qt::KeypadModifier);
            QTest::keyClick(&list, Qt::Key_Plus, modifier | Qt::KeypadModifier);
            QTest::keyClick(&list, Qt::Key_Minus, modifier | Qt::KeypadModifier);
            EXPECT_EQ(c.value(), start + step) << "list " << int(c.kind) << " column " << c.column << " step " << step;
        }
    }
}

TEST_F(CaptureGroupListRoads, KeysAfterPickingAnImageMoveTheListAndKeepTheBinding) {
    Open({Document("sprites.ruv")});
    CRuvo2View& view = ActiveWindow()->GetView();
    CCaptureGroupListWnd& parts = List(Kind::part);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isActiveWindow(); }));
    parts.SetCurrentItem(5);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, QPoint(5, 30));
    // The click made the part list active but also moved its current row, so row 5 is set again as
    // the starting point for the keys.
    parts.SetCurrentItem(5);
    ASSERT_TRUE(parts.IsActiveList());

    CViewComboBox& selector = *dlg->GetSourceSelector();
    selector.setFocus();
    // The search starts after entry 0 and ends at count when no entry belongs to the view, which
    // the ASSERT below catches.
    int entry = 1;
    while (entry < selector.count() && selector.ViewOfEntry(entry) != &view) ++entry;
    ASSERT_LT(entry, selector.count());
    selector.setCurrentIndex(entry);
    emit selector.activated(entry);
    QApplication::processEvents();
    ASSERT_EQ(Groups().GetSourceView(), &view);
    // The focus has to stay on the selector for this test to mean anything: a plain QComboBox
    // would answer Up and Down by changing its own entry.
    ASSERT_EQ(QApplication::focusWidget(), &selector);
    // A change of source recorded as a command would alter this text, so comparing it after each
    // key shows that none was added.
    const std::string undo = Groups().GetCommandList().GetUndoMenuText();

    const CBaseDataPtrArray& array = Groups().GetGroup(0)->GetParts();
    // From row 5 the keys lead to 4, 3 and back to 4. The source view is compared after every key,
    // so a binding that changed and later changed back would still be noticed.
    for (const auto& [key, current] : {std::pair{Qt::Key_Up, 4}, std::pair{Qt::Key_Up, 3}, std::pair{Qt::Key_Down, 4}}) {
        QTest::keyClick(&selector, key);
        EXPECT_EQ(array.GetCurrentIndex(), current);
        EXPECT_EQ(Groups().GetSourceView(), &view);
        EXPECT_EQ(Groups().GetCommandList().GetUndoMenuText(), undo);
    }
}

}  // namespace
