// The image menu's effects with options on the real frame: each item opens
// its dialog, OK is one history row, Cancel leaves the document.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CNumericEdit.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "effects/ui/CImageEffectGeometryDlgs.h"
#include "effects/ui/CImageEffectSubstituteBatchDlgs.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Both helpers look at the frame afresh on each call, so they follow the active document and its
// current menu state.
class EffectDialogsMenuTest : public AppFrameTest {
protected:
    // Searches only the menu with this title, and refreshes the menus each time so that the
    // returned action's enabled flag is current. Gives nullptr when the menu has no such id.
    QAction* FindImageAction(int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu() && top->text() == QStringLiteral("イメージ(&I)"))
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // A copy of the first layer's bytes, which later effects can't alter.
    std::vector<uint8_t> Pixels() {
        CLayer& layer = *frame->GetActiveFrame()->GetDocument().GetData().GetPage(0)->GetLayer(0);
        return std::vector<uint8_t>(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
    }
};

// The steps build on one another through one history: the row count goes 0, 0 after two cancelled
// dialogs, 1 after the mosaic, still 1 after the slider is rejected, 3 after two rotations, and
// back to none by three undos.
TEST_F(EffectDialogsMenuTest, ItemsWithOptionsOpenTheirDialogs) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    for (int id : {33258, 33242, 33664, 33662, 33742, 33744, 33402, 32980, 33224, 33225, 33391, 33462, 33457, 33463,
                   33243, 33244, 33468}) {
        QAction* action = FindImageAction(id);
        // Stops the test on a missing item, because the next line uses the pointer.
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->isEnabled()) << id;
    }
    EXPECT_FALSE(FindImageAction(33661)->isEnabled()) << "the decorations need a selection";
    for (int id : {33393, 33773, 33786, 33400, 33406, 33407}) EXPECT_TRUE(FindImageAction(id)->isEnabled()) << id;
    const std::vector<uint8_t> before = Pixels();

    // The batch lists open from the menu; Cancel leaves the document.
    OnModal<CImageEffectSubstituteTwoToTwoMultiDlg>([](CImageEffectSubstituteTwoToTwoMultiDlg& dlg) {
        dlg.AddRule();
        // The preview runs before Cancel, so the comparison below covers taking a preview back and
        // not just closing an untouched dialog.
        QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kPreview), Qt::LeftButton);
        QTest::mouseClick(dlg.Button(CSubstituteDlgBase::kCancel), Qt::LeftButton);
    });
    FindImageAction(33786)->trigger();
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);

    OnModal<CImageEffectMosaicDlg>([](CImageEffectMosaicDlg& dlg) {
        // Calls the preview's timer handler directly, so the test doesn't have to wait for the
        // timer.
        dlg.OnPreviewTimer();
        QTest::mouseClick(dlg.Button(CEffectOptionDlg::kCancel), Qt::LeftButton);
    });
    FindImageAction(33242)->trigger();
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);

    OnModal<CImageEffectMosaicDlg>([](CImageEffectMosaicDlg& dlg) {
        // Both fields get fixed values, so the changed pixels expected below don't depend on what
        // the dialog opens with.
        dlg.SetFieldValue(1002, 4);
        dlg.SetFieldValue(1004, 4);
        QTest::mouseClick(dlg.Button(CEffectOptionDlg::kOk), Qt::LeftButton);
    });
    FindImageAction(33242)->trigger();
    EXPECT_NE(Pixels(), before);
    // The earlier cancelled run of the same effect left no row, so OK accounts for this one alone.
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);

    OnModal<CValueSliderDlg>([](CValueSliderDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "明るさ・コントラスト補正");
        EXPECT_EQ(dlg.RowCount(), 2);
        dlg.reject();
    });
    FindImageAction(33402)->trigger();
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);

    OnModal<CImageEffectDotRotateDlg>([](CImageEffectDotRotateDlg& dlg) {
        // Each button applies its rotation at once as a history row of its own. The reject that
        // follows only closes the dialog: the count goes from 1 to 3 and stays there.
        QTest::mouseClick(dlg.findChild<QPushButton*>("1163"), Qt::LeftButton);
        QTest::mouseClick(dlg.findChild<QPushButton*>("1165"), Qt::LeftButton);
        dlg.reject();
    });
    FindImageAction(33457)->trigger();
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 3);
    // Takes back the two rotations and then the mosaic, the only changes since the first snapshot.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(view.GetUndoRedoList().Undo());
    EXPECT_EQ(Pixels(), before);
}

TEST_F(EffectDialogsMenuTest, ShiftByValuesMovesThePictureRight) {
    Start({Document("sample.ruv")});
    ASSERT_NE(ActiveWindow(), nullptr);
    const std::vector<uint8_t> before = Pixels();
    // Waits for a plain QDialog and then casts, so a dialog of another kind is reported by the
    // ASSERT on the cast.
    OnModal<QDialog>([](QDialog& dialog) {
        auto* values = dynamic_cast<CAnyValueDlg*>(&dialog);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->windowTitle(), "ドットシフト");
        values->Field(0)->SetValue(3);
        values->accept();
    });
    FindImageAction(33462)->trigger();
    const std::vector<uint8_t> after = Pixels();
    // The index y * width + x takes one byte per pixel and rows with no padding, for a sample 24
    // pixels wide and 16 high.
    const int width = 24;
    // Each pixel must equal the one three to its left before the shift: for y = 1 and x = 3,
    // after[27] equals before[24]. The loop starts at 3 because the first three columns have no
    // such source in their row, and what fills them is not checked.
    for (int y = 0; y < 16; ++y)
        for (int x = 3; x < width; ++x) ASSERT_EQ(after[size_t(y * width + x)], before[size_t(y * width + x - 3)]);
}

}  // namespace
