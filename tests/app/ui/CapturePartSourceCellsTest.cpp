// The part list's source cells on the real frame: the image, page, layer and
// palette pickers chosen with the mouse, each one named undo step, and the
// source rectangle columns opening the rectangle dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "AppFixture.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "controls/CChildComboDlg.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/CRuvo2View.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using PC = CapturePartColumn;

constexpr int kAddPage = 33381, kAddPalette = 33289;

class CapturePartSourceCells : public AppFrameTest {
protected:
    // A two-page, two-palette image with one part taken in from page 1.
    void TakeIn() {
        Start({Document("sprites.ruv")});
        window = ActiveWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(frame->SendCommand(kAddPage));
        ASSERT_TRUE(frame->SendCommand(kAddPalette));
        ASSERT_EQ(Image().GetPageCount(), 2);
        ASSERT_EQ(Image().GetPaletteCount(), 2);
        dlg = frame->GetCaptureFrameDlg();
        frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        dlg->resize(900, 500);
        dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN);
        DragCells(*window, {2, 3}, {9, 7});
        ASSERT_EQ(Parts().GetItemCount(), 1);
    }
    CRuvo2Data& Image() { return window->GetView().GetData(); }
    CCaptureCustomListWnd& Parts() { return dlg->GetList(CaptureListKind::part); }
    CCapturePart& Part() { return *static_cast<CCapturePart*>(Parts().GetItems()->GetAt(0)); }
    std::string UndoText() { return dlg->GetCurrentData().GetCommandList().GetUndoMenuText(); }
    QPoint CellCentre(int column) {
        CRect r;
        Parts().EnsureCellVisible(0, column);
        EXPECT_TRUE(Parts().GetCellRect(r, 0, column)) << column;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Clicks the cell; the picker it opens, or none.
    QComboBox* Open(int column) {
        QTest::mouseClick(&Parts(), Qt::LeftButton, Qt::NoModifier, CellCentre(column));
        return Parts().PopupCombo() ? Parts().PopupCombo()->GetComboBox() : nullptr;
    }
    static void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
        box->hidePopup();
        QApplication::processEvents();
    }

    CRuvo2ViewWnd* window = nullptr;
    CCaptureFrameDlg* dlg = nullptr;
};

TEST_F(CapturePartSourceCells, PickersChooseThePagePaletteAndImageAsNamedSteps) {
    TakeIn();
    const int takenFrom = Image().GetPages().IndexOf(Part().GetSourcePage());
    ASSERT_GE(takenFrom, 0);
    const int other = 1 - takenFrom;

    QComboBox* pages = Open(int(PC::sourcePage));
    ASSERT_NE(qobject_cast<CPageComboBox*>(pages), nullptr);
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), takenFrom);
    Choose(pages, other);
    EXPECT_EQ(Part().GetSourcePage(), Image().GetPage(other));
    EXPECT_EQ(UndoText(), "元に戻す(&U) - パーツ 元ページ変更");
    EXPECT_EQ(Parts().GetCellText(0, int(PC::sourcePage)), QString::fromStdString(Image().GetPage(other)->GetName()));

    QComboBox* layers = Open(int(PC::sourceLayer));
    ASSERT_NE(qobject_cast<CLayerComboBox*>(layers), nullptr);
    EXPECT_EQ(layers->count(), Image().GetPage(other)->GetLayerCount());
    Choose(layers, 0);
    EXPECT_EQ(UndoText(), "元に戻す(&U) - パーツ 元レイヤ変更");

    // The palette picker leads with "未指定", which unties the part.
    QComboBox* palettes = Open(int(PC::palette));
    ASSERT_NE(qobject_cast<CPaletteComboBox*>(palettes), nullptr);
    ASSERT_EQ(palettes->count(), 3);
    Choose(palettes, 2);
    EXPECT_EQ(Part().GetSourcePalette(true), Image().GetPalette(1));
    EXPECT_EQ(UndoText(), "元に戻す(&U) - パーツ パレット変更");
    Choose(Open(int(PC::palette)), 0);
    EXPECT_EQ(Part().m_paletteLink.GetNumber(), -1);
    EXPECT_EQ(Parts().GetCellText(0, int(PC::palette)), QString::fromUtf8("未指定"));

    // Undone, the part is back on its first page.
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Part().GetSourcePage(), Image().GetPage(takenFrom));

    // The image picker is the view chooser, listing the open views with
    // their pages' pictures; choosing one makes a step even when it is the part's own.
    QComboBox* views = Open(int(PC::sourceView));
    ASSERT_NE(dynamic_cast<CViewComboBox*>(views), nullptr);
    EXPECT_EQ(views->count(), 1);
    EXPECT_EQ(views->currentIndex(), 0);
    Choose(views, 0);
    EXPECT_EQ(UndoText(), "元に戻す(&U) - パーツ 元データ変更");
    EXPECT_EQ(Part().m_view, &window->GetView());
}

TEST_F(CapturePartSourceCells, AnUnboundPartOffersOnlyTheImagePicker) {
    TakeIn();
    Part().m_view = nullptr;
    dlg->RefreshAll();
    EXPECT_EQ(Open(int(PC::sourcePage)), nullptr);
    EXPECT_EQ(Open(int(PC::sourceLayer)), nullptr);
    EXPECT_EQ(Open(int(PC::palette)), nullptr);
    QComboBox* views = Open(int(PC::sourceView));
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->currentIndex(), -1);
    Choose(views, 0);
    EXPECT_EQ(Part().m_view, &window->GetView());
    EXPECT_NE(Part().GetSourcePage(), nullptr);
}

// A double click on X.元 opens the rectangle dialog on the part's page; the
// rectangle moved there and accepted is one step.
TEST_F(CapturePartSourceCells, SourceColumnsOpenTheRectangleDialog) {
    TakeIn();
    const CRect start = Part().m_srcRect;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CCapturePartSourceDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (!dialog) return;
        // Its tool bar is the program's own: every button shows its command's picture.
        const QToolBar* bar = dialog->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        int buttons = 0;
        for (const QAction* action : bar->actions())
            if (!action->isSeparator()) {
                ++buttons;
                EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            }
        EXPECT_EQ(buttons, 9);
        EXPECT_EQ(dialog->GetSourceRect(), start);
        QTest::keyClick(dialog->GetImageWidget().viewport(), Qt::Key_Right);
        QTest::keyClick(dialog->GetImageWidget().viewport(), Qt::Key_Down);
        dialog->accept();
    });
    QTest::mouseDClick(&Parts(), Qt::LeftButton, Qt::NoModifier, CellCentre(int(PC::sourceX)));
    ASSERT_TRUE(seen);
    CRect moved = start;
    moved.OffsetRect(1, 1);
    EXPECT_EQ(Part().m_srcRect, moved);
    EXPECT_EQ(UndoText(), "元に戻す(&U) - パーツ 元座標変更");
    EXPECT_EQ(Parts().GetCellText(0, int(PC::sourceX)), QString::number(moved.left));
}

}  // namespace
