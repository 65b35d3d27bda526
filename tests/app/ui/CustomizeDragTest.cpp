// The mouse drag of the tool-bar and tool-group customise dialogs: inserting
// at the drop mark, moving, removing by dragging out (with the remove
// cursor), cancelling with the right button, and the items' pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include "AppFixture.h"
#include "app/CCustomizeListDrag.h"
#include "app/CMainFrame.h"
#include "app/CToolBarCustomizeDlg.h"
#include "app/CToolBarManager.h"
#include "app/CToolGroup.h"
#include "app/CToolGroupCustomizeDlg.h"
#include "app/ToolBarCommandTable.h"
#include "controls/CCommandImageList.h"
#include "controls/ProgramCursors.h"
#include "core/IResourceProvider.h"

namespace {

using apptest::AppFrameTest;
using apptest::Ids;
using apptest::SendMouse;

// The point is in global coordinates because a drag starts over one list and ends over another. dy
// shifts it from the row's centre, so -2 lands in the upper half of the row. The rectangle depends
// on the current scroll position, so a row must be scrolled into view before its point is taken.
QPoint RowPoint(const QListWidget* list, int row, int dy = 0) {
    const QRect r = list->visualItemRect(list->item(row));
    return list->viewport()->mapToGlobal(QPoint(r.center().x(), r.center().y() + dy));
}

// Both sides of a comparison are drawn at the same 16 by 15 size, so that equal pictures from
// different icons give equal images.
QImage Picture(const QIcon& icon) { return icon.pixmap(QSize(16, 15)).toImage(); }

// Shape and picture are both compared: cursors made from a pixmap all report the same bitmap
// shape, while standard shapes have no pixmap to tell them apart. Without an override cursor the
// answer is false, so a drag that never began fails the check.
bool IsCursor(int index, Qt::CursorShape fallback) {
    const QCursor* shown = QApplication::overrideCursor();
    const QCursor expected = GetProgramCursor(index, fallback);
    return shown && shown->shape() == expected.shape() && shown->pixmap().toImage() == expected.pixmap().toImage();
}

// Presses on the item at row of list (selecting it as a click would), then
// drags over the points; the release comes at the last one.
class Dragger {
public:
    // Mouse events of an item view arrive at its viewport, not at the list widget itself.
    explicit Dragger(QListWidget* list) : m_viewport(list->viewport()) {}
    void Press(const QPoint& at) {
        m_at = at;
        SendMouse(m_viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    // A move is caused by no button, so the left one appears only among those held; without it the
    // move would not count as dragging.
    void Move(const QPoint& to) {
        m_at = to;
        SendMouse(m_viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }
    // The left button stays down during this press, so both are reported as held and a Release
    // still has to follow.
    void RightClick() {
        SendMouse(m_viewport, QEvent::MouseButtonPress, m_at, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    }
    void Release() { SendMouse(m_viewport, QEvent::MouseButtonRelease, m_at, Qt::LeftButton, Qt::NoButton); }

private:
    QWidget* m_viewport;
    QPoint m_at;
};

class CustomizeDrag : public AppFrameTest {};

// The steps build on each other: a command is inserted at row 1, a drop outside changes nothing,
// and dragging row 1 out then removes that same command. The bar is thus back at its initial items
// before the last move is tried.
TEST_F(CustomizeDrag, ToolBarItemsAreInsertedAtTheMarkMovedAndDraggedOutToBeRemoved) {
    Start();
    CToolBarCustomizeDlg dialog(kContextMainFrame, CMainFrame::kMenuDocument, frame);
    dialog.AddToolBar(*frame->GetToolBar(0));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* commands = dialog.GetCommandList();
    QListWidget* bar = dialog.GetBarList();

    // Separators show image 59, combo boxes image 58, commands their own.
    ASSERT_EQ(commands->item(0)->data(Qt::UserRole).toInt(), 0);
    ASSERT_FALSE(commands->item(0)->icon().isNull());
    EXPECT_EQ(Picture(commands->item(0)->icon()), Picture(GetCommandImageList().GetIcon(59)));
    const int command = commands->item(2)->data(Qt::UserRole).toInt();
    EXPECT_EQ(Picture(commands->item(2)->icon()), Picture(CToolBarManager::Get().GetCommandIcon(command)));
    // The last category but one has a combo box in row 1, which the next line asserts. Choosing a
    // category refills the command list, so the first one is chosen again afterwards to bring the
    // command read above back to row 2.
    dialog.GetCategorySelector()->setCurrentIndex(dialog.GetCategorySelector()->count() - 2);
    ASSERT_TRUE(GetToolBarCombo(commands->item(1)->data(Qt::UserRole).toInt()));
    ASSERT_FALSE(commands->item(1)->icon().isNull());
    EXPECT_EQ(Picture(commands->item(1)->icon()), Picture(GetCommandImageList().GetIcon(58)));
    dialog.GetCategorySelector()->setCurrentIndex(0);

    // A command dropped on the second item goes before it, the mark at its top.
    const std::vector<int> initial = Ids(bar);
    const int commandCount = commands->count();
    Dragger fromCommands(commands);
    fromCommands.Press(RowPoint(commands, 2));
    // This short move within the source list gets the drag going before the pointer crosses to the
    // other list.
    fromCommands.Move(RowPoint(commands, 2, 12));
    // Two pixels above the centre of row 1 is still its upper half, so the drop row is 1 and the
    // command goes before that item.
    fromCommands.Move(RowPoint(bar, 1, -2));
    EXPECT_EQ(dialog.GetDrag()->GetDropRow(), 1);
    QWidget* mark = dialog.GetDrag()->GetDropMark();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->height(), 2);
    // The mark is two pixels high and straddles the edge: for an item whose top is at 20, it
    // starts at 19 and covers 19 and 20.
    EXPECT_EQ(mark->y() + 1, bar->visualItemRect(bar->item(1)).top()) << "centred on the item's top edge";
    EXPECT_TRUE(IsCursor(kDragCursor, Qt::DragMoveCursor));
    fromCommands.Release();
    EXPECT_FALSE(mark->isVisible());
    // A null pointer shows that the drag took back every override cursor it had set; one left over
    // would cover the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    std::vector<int> expected = initial;
    expected.insert(expected.begin() + 1, command);
    EXPECT_EQ(Ids(bar), expected);
    EXPECT_EQ(commands->count(), commandCount) << "the command list keeps its items";

    // Just below the last item, even under the list, a command is appended; elsewhere outside, nothing.
    bar->scrollToBottom();
    // A scrolled list ends with its last item at the bottom of the viewport, so the point one
    // pixel under the viewport is also just below that item.
    ASSERT_GT(bar->verticalScrollBar()->value(), 0);
    fromCommands.Press(RowPoint(commands, 3));
    fromCommands.Move(RowPoint(commands, 3, 12));
    fromCommands.Move(bar->viewport()->mapToGlobal(QPoint(10, bar->viewport()->height() + 1)));
    EXPECT_EQ(dialog.GetDrag()->GetDropRow(), bar->count());
    // Over the command list there is no place to drop, which the drop row reports as -1, and the
    // release then leaves both lists as they were.
    fromCommands.Move(RowPoint(commands, 5));
    EXPECT_EQ(dialog.GetDrag()->GetDropRow(), -1);
    fromCommands.Release();
    EXPECT_EQ(Ids(bar), expected);
    EXPECT_EQ(commands->count(), commandCount);
    // The rows dragged next are near the top, and their points are only valid while they are in
    // view.
    bar->scrollToTop();

    // A bar item dragged out shows the remove cursor; a right click keeps it.
    Dragger fromBar(bar);
    // The left button is released in both cases. After a right click that release must do nothing,
    // or the item would be removed although the drag was cancelled.
    const auto dragOut = [&](bool cancel) {
        fromBar.Press(RowPoint(bar, 1));
        fromBar.Move(RowPoint(bar, 1, 12));
        EXPECT_TRUE(IsCursor(kDragCursor, Qt::DragMoveCursor));
        fromBar.Move(RowPoint(commands, 1));
        EXPECT_TRUE(IsCursor(kRemoveCursor, Qt::ForbiddenCursor));
        if (cancel) fromBar.RightClick();
        fromBar.Release();
    };
    // The cancelled drag comes first because the completed one removes the item that both of them
    // use.
    dragOut(true);
    EXPECT_EQ(Ids(bar), expected);
    dragOut(false);
    EXPECT_EQ(Ids(bar), initial);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Moved onto the first item, the dragged one goes to the top.
    fromBar.Press(RowPoint(bar, 2));
    fromBar.Move(RowPoint(bar, 2, 12));
    fromBar.Move(RowPoint(bar, 0));
    fromBar.Release();
    std::vector<int> moved = initial;
    // Rotating the first three entries takes the third to the front and keeps the rest in order:
    // a, b, c, d becomes c, a, b, d.
    std::rotate(moved.begin(), moved.begin() + 2, moved.begin() + 3);
    EXPECT_EQ(Ids(bar), moved);
    EXPECT_EQ(bar->currentRow(), 0);
}

// The group starts empty, is filled with two tools in one drag, has them swapped by a drag within
// the list, and loses one by a drag back over the tools. Each step expects the order left by the
// one before.
TEST_F(CustomizeDrag, ToolGroupItemsShowTheirToolsPicturesAndAreDraggedInMovedAndOut) {
    Start();
    CToolGroupCustomizeDlg dialog(frame->GetToolGroups());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* tools = dialog.GetToolList();
    QListWidget* group = dialog.GetGroupList();
    ASSERT_GE(tools->count(), 6);
    for (int row = 0; row < tools->count(); ++row) {
        const int command = tools->item(row)->data(Qt::UserRole).toInt();
        ASSERT_FALSE(tools->item(row)->icon().isNull()) << command;
        EXPECT_EQ(Picture(tools->item(row)->icon()), Picture(CToolBarManager::Get().GetCommandIcon(command)));
    }

    // Two tools chosen together go in together, in the list's order.
    tools->clearSelection();
    // Row 5 is selected before row 3 on purpose: only a drop that follows the list's order, not
    // the order of selection, gives the third before the fifth.
    tools->item(5)->setSelected(true);
    tools->item(3)->setSelected(true);
    Dragger fromTools(tools);
    // The press lands on a row that is already selected and must not drop the other one from the
    // selection, since both are expected to arrive.
    fromTools.Press(RowPoint(tools, 3));
    fromTools.Move(RowPoint(tools, 3, 12));
    fromTools.Move(group->viewport()->mapToGlobal(QPoint(10, 5)));
    EXPECT_EQ(dialog.findChild<CCustomizeListDrag*>()->GetDropRow(), 0) << "an empty group appends";
    fromTools.Release();
    // The ids are read after the drop, which is right only because the tool list keeps its items;
    // otherwise row 3 would by now hold another tool.
    const int third = tools->item(3)->data(Qt::UserRole).toInt(), fifth = tools->item(5)->data(Qt::UserRole).toInt();
    ASSERT_EQ(Ids(group), (std::vector<int>{third, fifth}));
    EXPECT_EQ(Picture(group->item(0)->icon()), Picture(tools->item(3)->icon()));

    Dragger fromGroup(group);
    // With nothing selected beforehand, the drag carries just the row that is pressed.
    group->clearSelection();
    fromGroup.Press(RowPoint(group, 1));
    fromGroup.Move(RowPoint(group, 1, 12));
    fromGroup.Move(RowPoint(group, 0, -2));
    fromGroup.Release();
    EXPECT_EQ(Ids(group), (std::vector<int>{fifth, third})) << "moved before the first";

    fromGroup.Press(RowPoint(group, 0));
    fromGroup.Move(RowPoint(group, 0, 12));
    fromGroup.Move(RowPoint(tools, 0));
    EXPECT_TRUE(IsCursor(kRemoveCursor, Qt::ForbiddenCursor));
    fromGroup.Release();
    EXPECT_EQ(Ids(group), std::vector<int>{third}) << "dragged out, removed";
    EXPECT_EQ(tools->count(), 23);
}

// The program's strings with one of them replaced.
class OneStringReplaced : public IResourceProvider {
public:
    // The base is kept by reference and not owned, so it must outlive this object.
    OneStringReplaced(const IResourceProvider& base, int id) : m_base(base), m_id(id) {}
    std::optional<std::vector<uint8_t>> GetResource(int id, const std::string& type) const override {
        return m_base.GetResource(id, type);
    }
    // The replaced id gets the text even when that is empty; other ids fall through to the base
    // provider.
    std::optional<std::string> GetString(int id) const override {
        return id == m_id ? std::optional<std::string>(text) : m_base.GetString(id);
    }
    // It can be changed between two clicks, as each click is expected to look its string up anew.
    std::string text;

private:
    const IResourceProvider& m_base;
    int m_id;
};

// A click on a tool describes it by the start of its string, as the tool-bar
// dialog does: the whole string when it begins with its line break, nothing
// when it has none.
TEST_F(CustomizeDrag, AClickedToolIsDescribedByItsStringUpToTheLineBreak) {
    Start();
    CToolGroupCustomizeDlg dialog(frame->GetToolGroups());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* tools = dialog.GetToolList();
    ASSERT_GT(tools->count(), 0);
    auto* description = dialog.findChild<QLabel*>(QStringLiteral("1226"));
    ASSERT_NE(description, nullptr);
    OneStringReplaced strings(resources, tools->item(0)->data(Qt::UserRole).toInt());
    // The provider is set for the whole program and points to a local object, so the previous one
    // must be put back before the test ends. The loop uses EXPECT rather than ASSERT, which would
    // return early and skip that.
    IResourceProvider* previous = SetResourceProvider(&strings);
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
             {"プロンプト\nヒント", "プロンプト"}, {"\nヒントだけ", "\nヒントだけ"}, {"改行なし", ""}}) {
        strings.text = text;
        // The placeholder proves that the click itself wrote the label: the third text expects an
        // empty description, which must replace the dash.
        description->setText(QStringLiteral("-"));
        QTest::mouseClick(tools->viewport(), Qt::LeftButton, {}, tools->visualItemRect(tools->item(0)).center());
        EXPECT_EQ(description->text().toStdString(), shown) << text;
    }
    SetResourceProvider(previous);
}

}  // namespace

namespace {

// Delete and Backspace remove the selected bar items wherever the focus is
// in the dialog, the lists included.
TEST_F(CustomizeDrag, DeleteAndBackspaceRemoveTheSelectedBarItemsFromAnyControl) {
    Start();
    CToolBarCustomizeDlg dialog(kContextMainFrame, CMainFrame::kMenuDocument, frame);
    dialog.AddToolBar(*frame->GetToolBar(0));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* bar = dialog.GetBarList();
    QWidget* focusTargets[] = {bar, dialog.GetCommandList(), dialog.GetCategorySelector()};
    for (QWidget* target : focusTargets) {
        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
            // Six items go in total, one for each of three controls and two keys. The check keeps
            // the list from running empty, so item 0 exists in each round.
            ASSERT_GT(bar->count(), 1);
            const int before = bar->count();
            bar->clearSelection();
            bar->item(0)->setSelected(true);
            // The selection stays in the bar list while the key goes to the target, so the combo
            // box and the command list must let the dialog handle it.
            target->setFocus();
            QTest::keyClick(target, key);
            EXPECT_EQ(bar->count(), before - 1) << target->metaObject()->className() << " key " << key;
        }
    }
}

}  // namespace
