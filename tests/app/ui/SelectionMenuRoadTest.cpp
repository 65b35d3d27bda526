// The selection menu through the real frame: its items reach the view, the
// dialogs open and their answers become undoable steps, and the
// coordinates land on the system clipboard as plain text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "controls/CNumericEdit.h"
#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CQtClipboard.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CImageResizeCanvasDlg.h"
#include "undo/ui/CSelectionOptionDialogs.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/ui/CSelectionInfoDlg.h"

namespace {

using apptest::AppFrameTest;

constexpr int kUndo = 57643;

// The program's clipboard on the system one, as the application installs it.
struct SystemClipboard {
    // The order of the members matters: qt is declared first, so it is already built when its
    // address goes to SetClipboard, which returns the clipboard used until then. The destructor
    // puts that one back while qt still exists.
    SystemClipboard() : previous(SetClipboard(&qt)) {}
    ~SystemClipboard() { SetClipboard(previous); }
    CQtClipboard qt;
    IClipboard* previous;
};

class SelectionMenuRoad : public AppFrameTest {
protected:
    CRuvo2View& ActiveView() { return ActiveWindow()->GetView(); }
    // Gives an empty rectangle both for no selection object and for one without a mask, so tests
    // can compare directly.
    CRect SelectionRect() {
        const CImageSelection* s = ActiveView().GetImageEditor()->GetEditSelection();
        return s && s->HasMask() ? s->GetRect() : CRect();
    }
    // Selecting the old number first makes the keys replace it instead of adding digits to it.
    // Real key events also run the edit's own input handling, which setting the text directly
    // could pass by.
    static void Type(CEditInt* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(SelectionMenuRoad, MenuItemsRunTheirDialogsAsUndoableSteps) {
    Start({Document("first.ruv")});
    SystemClipboard clipboard;
    // Selects the whole 24 x 16 page and is the first of three undoable steps in this test.
    ASSERT_TRUE(frame->SendCommand(32978));
    EXPECT_EQ(SelectionRect(), CRect(0, 0, 24, 16));
    ASSERT_TRUE(frame->SendCommand(33113));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0, 0, 24, 16");

    bool shown = false;
    OnModal<CImageSelectCoordinateDlg>([&](CImageSelectCoordinateDlg& dialog) {
        Type(dialog.LeftEdit(), "2");
        Type(dialog.TopEdit(), "3");
        Type(dialog.RightEdit(), "10");
        Type(dialog.BottomEdit(), "7");
        shown = true;
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33117));
    ASSERT_TRUE(shown);
    EXPECT_EQ(SelectionRect(), CRect(2, 3, 10, 7));

    shown = false;
    OnModal<CValueSliderDlg>([&](CValueSliderDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "選択範囲の拡張");
        // Growing by 2 moves each side outwards: 2, 3, 10, 7 becomes 0, 1, 12, 9, still within the
        // page.
        Type(dialog.Row(0).edit, "2");
        shown = true;
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33105));
    ASSERT_TRUE(shown);
    EXPECT_EQ(SelectionRect(), CRect(0, 1, 12, 9));

    shown = false;
    // The position shown is the left and top of the grown rectangle, 0 and 1.
    OnModal<CSelectionInfoDlg>([&](CSelectionInfoDlg& dialog) {
        EXPECT_TRUE(dialog.Edit()->toPlainText().startsWith("■ 選択範囲の座標\nX, Y : 0, 1\n"));
        shown = true;
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(34049));
    ASSERT_TRUE(shown);

    ASSERT_TRUE(frame->SendCommand(kUndo));
    EXPECT_EQ(SelectionRect(), CRect(2, 3, 10, 7));
    // Select all, coordinates and growing made three steps; one undo leaves two. Copying the
    // coordinates and showing the information added none.
    EXPECT_EQ(ActiveView().GetUndoRedoList().GetUndoCount(), 2);
}

TEST_F(SelectionMenuRoad, CanvasSizeAsksAndResizes) {
    Start({Document("first.ruv")});
    bool shown = false;
    OnModal<CImageResizeCanvasDlg>([&](CImageResizeCanvasDlg& dialog) {
        EXPECT_EQ(dialog.GetNewSize(), CSize(24, 16));
        // With the ratio kept, a width of 30 would go with a height of 20 (16 * 30 / 24). Switched
        // off before typing, the height stays 16.
        dialog.KeepRatioCheck()->setChecked(false);
        Type(dialog.WidthEdit(), "30");
        shown = true;
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33005));
    ASSERT_TRUE(shown);
    const CPage& page = *ActiveWindow()->GetView().GetData().GetCurrentPage();
    EXPECT_EQ(page.GetWidth(), 30);
    EXPECT_EQ(page.GetHeight(), 16);
    ASSERT_TRUE(frame->SendCommand(kUndo));
    // Looks the page up again after the undo, so the check does not depend on the earlier
    // reference still being valid.
    EXPECT_EQ(ActiveWindow()->GetView().GetData().GetCurrentPage()->GetWidth(), 24);
}

}  // namespace
