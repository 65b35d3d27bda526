// The palette panel's selection tool and colour clipboard as a user reaches
// them: the tool chosen from the panel's menu, a run selected with the mouse
// on the real grid, copied, and pasted through the grid's right-click popup.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "AppFixture.h"
#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CommandState.h"
#include "core/ui/CQtClipboard.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// kPaste is the paste command on the panel's tool bar, while the popup's paste item carries an id
// of its own, kPopupPaste, so the two must be looked up separately.
enum : int { kLineTool = 32862, kCopy = 33078, kPaste = 33079, kMainToolBar = 33080, kPopupPaste = 33334 };

// Gives the centre of a cell in a grid of 16 columns, in the widget's coordinates. Index 20 is
// column 20 % 16 = 4 and row 20 / 16 = 1, so the point lies 4 widths and a half right of the
// header offset and 1 pitch and a half below it.
QPoint CellPoint(CPaletteIndexColorWidget& widget, int index) {
    const CPaletteIndexColorWnd& grid = widget.GetPaletteGrid();
    const CPoint offset = grid.GetHeaderOffset();
    const int width = GetIndexColorCellMetrics().cellWidth, pitch = grid.GetRowPitch();
    return QPoint(offset.x + width * (index % 16) + width / 2, offset.y + pitch * (index / 16) + pitch / 2);
}

// A fresh command object is filled on each call, so the answer is the panel's state at that moment
// and not one kept from before.
bool Enabled(CPaletteDlg& panel, int id) {
    CDummyCmdUI ui(id);
    panel.UpdateCommandUI(ui);
    return ui.m_enabled;
}

TEST_F(AppFrameTest, PaletteRunSelectedCopiedAndPastedThroughThePopup) {
    Start({Document("palette.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    auto* widget = dynamic_cast<CPaletteIndexColorWidget*>(&panel->GetGridWidget());
    ASSERT_NE(widget, nullptr);
    CRuvo2View& view = window->GetView();
    CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();

    ASSERT_TRUE(panel->OnCommand(kLineTool));
    EXPECT_EQ(widget->GetToolKind(), 5);
    // The drag passes through cell 4 on its way to cell 5, and the run takes in both ends: 3, 4
    // and 5, hence a count of 3.
    QTest::mousePress(widget, Qt::LeftButton, {}, CellPoint(*widget, 3));
    QTest::mouseMove(widget, CellPoint(*widget, 4));
    QTest::mouseMove(widget, CellPoint(*widget, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, CellPoint(*widget, 5));
    // Bound once and read again after the paste, so the last checks rely on the palette keeping
    // the same selection object.
    const CColorSelection& selection = *palette.GetColorSelection();
    ASSERT_TRUE(selection.HasFlags());
    EXPECT_EQ(selection.GetCount(), 3);
    EXPECT_EQ(selection.GetFlags()[3] + selection.GetFlags()[4] + selection.GetFlags()[5], 3);

    ASSERT_TRUE(panel->OnCommand(kCopy));
    EXPECT_TRUE(Enabled(*panel, kPaste));
    // Taken before the paste, because entry 5 is both copied from and pasted over: the run 3 to 5
    // lands on 4 to 6.
    const uint8_t blue3 = palette.GetColor(3)[0], blue5 = palette.GetColor(5)[0];
    const int rows = view.GetUndoRedoList().GetUndoCount();

    QStringList items;
    bool cancelEnabled = false;
    // The handler has to be in place before the right click that opens the popup.
    OnPopup([&](QMenu& popup) {
        for (QAction* action : popup.actions()) {
            // Separators are left out, so the list compared below holds just the commands, in menu
            // order.
            if (!action->isSeparator()) items << QString::number(action->data().toInt());
            if (action->data().toInt() == 33265) cancelEnabled = action->isEnabled();
        }
        QAction* paste = nullptr;
        for (QAction* action : popup.actions())
            if (action->data().toInt() == kPopupPaste) paste = action;
        // Without a usable paste item the popup is closed, so that the test goes on to its checks
        // instead of leaving the menu open. The cast to void drops the result of close() and keeps
        // the lambda's return type void.
        if (!paste || !paste->isEnabled()) return void(popup.close());
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(paste).center());
    });
    // The click falls inside the selected run, yet the paste starts at the clicked cell, 4, and
    // not at the run's first cell.
    QTest::mousePress(widget, Qt::RightButton, {}, CellPoint(*widget, 4));
    QTest::mouseRelease(widget, Qt::RightButton, {}, CellPoint(*widget, 4));
    EXPECT_EQ(items, (QStringList{"32850", "32851", "33077", "33078", "33334", "32849", "33333", "33265"}));
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows + 1);
    EXPECT_EQ(palette.GetColor(4)[0], blue3);
    // The third copied colour, from entry 5, goes to the third cell counted from the click: 4 + 2
    // = 6.
    EXPECT_EQ(palette.GetColor(6)[0], blue5);
    EXPECT_EQ(selection.GetFlags()[4] + selection.GetFlags()[5] + selection.GetFlags()[6], 3);
    // The selection moves along with the paste, from 3 to 5 over to 4 to 6, so its old first cell
    // is cleared.
    EXPECT_EQ(selection.GetFlags()[3], 0);
}

}  // namespace

// The panel's paste button follows the clipboard: on after the panel's own
// copy, off once another program puts plain text there.
TEST_F(AppFrameTest, PalettePasteButtonFollowsTheClipboard) {
    // The window system's clipboard, which other programs share.
    struct SystemClipboard {
        // Puts the real clipboard in place for this test and remembers the one it displaces. Going
        // back happens in the destructor, so an ASSERT that leaves the test early restores it too,
        // and it happens before the clipboard member itself is destroyed.
        SystemClipboard() : previous(SetClipboard(&clipboard)) {}
        ~SystemClipboard() { SetClipboard(previous); }
        CQtClipboard clipboard;
        IClipboard* previous;
    } system;
    Start({Document("clipboard.ruv")});
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // Finds the paste action on a visible bar and gives null while its bar is hidden, so it can be
    // asked again after the bar is shown.
    const auto shownButton = [&]() -> QAction* {
        for (QToolBar* bar : panel->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (bar->isVisible() && action->data().toInt() == kPaste) return action;
        return nullptr;
    };
    // The main tool bar, which holds the button, shown from the panel's menu.
    if (!shownButton()) {
        // Sent only when the button was not found, so a bar that is already showing is left alone.
        ASSERT_TRUE(panel->OnCommand(kMainToolBar));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownButton() != nullptr; }));
    QAction* button = shownButton();
    // The button must be seen off first, or its being on after the copy would prove nothing. The
    // state is polled because it need not change at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button->isEnabled(); })) << "nothing of ours on the clipboard";
    ASSERT_TRUE(panel->OnCommand(kCopy));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }));
    // Goes straight to Qt's clipboard, past the panel, so the button can turn off only by a look
    // at what the clipboard holds now.
    QGuiApplication::clipboard()->setText("from another program");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isEnabled(); }));
}
