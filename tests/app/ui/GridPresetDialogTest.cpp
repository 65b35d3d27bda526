// The view's grid items that open dialogs, on the real frame: the preset
// dialog (33082), the settings dialog at the grid and tone pages (32967,
// 33409), and a page panel command reached from the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppFixture.h"
#include "app/CConfigDlg.h"
#include "app/CGridEditUnitConfigDlg.h"
#include "app/CMainFrame.h"
#include "app/CViewPanelCommands.h"
#include "controls/CDelayAllDlg.h"
#include "controls/CDragListBox2.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandState.h"
#include "view/CGridEditUnit.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolSettings.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Each test opens a document, sends a command id to the frame and works the resulting dialog from
// a timer, while SendCommand is still waiting for that dialog to close.
class GridPresetDialog : public AppFrameTest {
protected:
    // The preset manager is reached through a global function, not through the frame, so every
    // slot is put back to a default preset; one stored by an earlier test could otherwise still
    // stand in the list.
    void SetUp() override {
        AppFrameTest::SetUp();
        for (int i = 0; i < CGridEditUnitManager::kPresetCount; ++i)
            GetGridEditUnitManager().SetPreset(i, CGridEditUnit());
    }
    CRuvo2View& OpenView() {
        Start({Document("grid.ruv")});
        return ActiveWindow()->GetView();
    }
    // Runs the command; check sees the dialog once it shows.
    template <typename T, typename F>
    bool RunWithDialog(int id, F check) {
        bool seen = false;
        // Polls every 10 ms from inside the dialog's event loop until the active modal widget is a
        // T, then stops. The check has to accept or reject the dialog, since SendCommand does not
        // return before it is closed.
        std::function<void()> wait = [&] {
            if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
                seen = true;
                check(*dialog);
                return;
            }
            QTimer::singleShot(10, frame, wait);
        };
        // Queued before the command goes out, because nothing after SendCommand runs while the
        // dialog is open.
        QTimer::singleShot(0, frame, wait);
        EXPECT_TRUE(frame->SendCommand(id));
        return seen;
    }
    // Selecting the old number first makes the keys replace it: 12 typed over 16 gives 12, not a
    // mix of both.
    static void Type(CEditInt* field, const char* text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

TEST_F(GridPresetDialog, PresetsAreEditedReorderedAndAppliedOnOk) {
    CRuvo2View& view = OpenView();
    CDummyCmdUI ui(33082);
    view.OnUpdateCommand(ui);
    ASSERT_TRUE(ui.m_enabled);
    const auto edit = [](CGridEditUnitConfigDlg& dialog) {
        CDragListBox2* list = dialog.GetList();
        ASSERT_EQ(list->count(), 20);
        EXPECT_EQ(list->item(3)->text(), "未使用");
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_FALSE(dialog.GetTitleEdit()->isEnabled()) << "a disabled preset greys its fields";
        list->setCurrentRow(3);
        // Aimed near the left edge, since a check box ignores clicks outside its box and label,
        // and the widget's centre may lie there.
        QTest::mouseClick(dialog.GetEnableCheck(), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_TRUE(dialog.GetTitleEdit()->isEnabled());
        QTest::keyClicks(dialog.GetTitleEdit(), "dots");
        EXPECT_EQ(list->item(3)->text(), "dots") << "the list follows the title";
        // The first index picks the edit unit, the second the axis: (0, 0) is the x of editUnit
        // and (1, 1) the y of editUnit2. With 16 and 8 left untouched, the units end as (12, 16)
        // and (8, 5).
        Type(dialog.GetEditUnitField(0, 0), "12");
        Type(dialog.GetEditUnitField(1, 1), "5");
        // Away and back: the copy keeps what was typed.
        list->setCurrentRow(0);
        list->setCurrentRow(3);
        EXPECT_EQ(dialog.GetEditUnitField(0, 0)->m_value, 12);
        // Dragged to the top, it becomes preset 0.
        list->MoveItem(0, 3);
        // The moved preset is made the current row before OK, so that it is the one applied to the
        // tool settings.
        list->setCurrentRow(0);
        ASSERT_TRUE(dialog.GetApplyNowCheck()->isChecked());
        dialog.accept();
    };
    ASSERT_TRUE(RunWithDialog<CGridEditUnitConfigDlg>(33082, edit));
    const CGridEditUnit& preset = GetGridEditUnitManager().GetPreset(0);
    EXPECT_TRUE(preset.enabled);
    EXPECT_EQ(preset.title, "dots");
    EXPECT_EQ(preset.editUnit, CSize(12, 16));
    EXPECT_EQ(preset.editUnit2, CSize(8, 5));
    // Moving row 3 to 0 shifts rows 0 to 2 down by one, so slot 3 now holds the former preset 2,
    // which was never enabled.
    EXPECT_FALSE(GetGridEditUnitManager().GetPreset(3).enabled);
    EXPECT_EQ(GetImageToolSettings().editUnit, CSize(12, 16)) << "applied at once";
    EXPECT_TRUE(preset.IsCurrent());

    // The saved file gives the same presets back.
    CGridEditUnitManager reloaded;
    // A fresh manager shares no memory with the edited one, so the title checked next has to come
    // from the file.
    ASSERT_TRUE(reloaded.LoadFile());
    EXPECT_EQ(reloaded.GetPreset(0).title, "dots");

    // Reopened, the current preset is selected; Cancel keeps everything.
    const auto cancel = [](CGridEditUnitConfigDlg& dialog) {
        EXPECT_EQ(dialog.GetList()->currentRow(), 0);
        EXPECT_EQ(dialog.GetTitleEdit()->text(), "dots");
        // The title is emptied in the dialog before Cancel; the stored preset must still read
        // "dots" afterwards.
        dialog.GetTitleEdit()->clear();
        dialog.reject();
    };
    ASSERT_TRUE(RunWithDialog<CGridEditUnitConfigDlg>(33082, cancel));
    EXPECT_EQ(GetGridEditUnitManager().GetPreset(0).title, "dots");
}

TEST_F(GridPresetDialog, EditUnitFollowsTheMediumGridAndPresetsCopyThroughTheClipboard) {
    OpenView();
    const auto edit = [](CGridEditUnitConfigDlg& dialog) {
        QTest::mouseClick(dialog.GetEnableCheck(), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(dialog.GetFollowCheck(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_FALSE(dialog.GetEditUnitField(0, 0)->isEnabled());
        EXPECT_TRUE(dialog.GetEditUnitField(1, 0)->isEnabled());
        // The medium grid's x field has no getter of its own here and is found by its object name.
        auto* mediumX = dialog.GetGridParts()->findChild<CEditInt*>("1251");
        ASSERT_NE(mediumX, nullptr);
        Type(mediumX, "24");
        EXPECT_EQ(dialog.GetEditUnitField(0, 0)->m_value, 24) << "the medium spacing is copied at once";
        Type(dialog.GetEditUnitField(1, 0), "3");

        dialog.CopyPreset();
        dialog.GetList()->setCurrentRow(7);
        EXPECT_EQ(dialog.GetList()->item(7)->text(), "未使用");
        // Paste fills the selected slot, so row 7 is chosen first. The enable check must come
        // along with the numbers, as slot 7 was still unused.
        dialog.PastePreset();
        EXPECT_TRUE(dialog.GetEnableCheck()->isChecked());
        EXPECT_EQ(dialog.GetEditUnitField(0, 0)->m_value, 24);
        EXPECT_EQ(dialog.GetEditUnitField(1, 0)->m_value, 3);
        dialog.GetApplyNowCheck()->setChecked(false);
        dialog.accept();
    };
    const CSize unit = GetImageToolSettings().editUnit;
    ASSERT_TRUE(RunWithDialog<CGridEditUnitConfigDlg>(33082, edit));
    EXPECT_EQ(GetImageToolSettings().editUnit, unit) << "not applied without 今すぐ反映";
    for (const int index : {0, 7}) {
        const CGridEditUnit& preset = GetGridEditUnitManager().GetPreset(index);
        EXPECT_TRUE(preset.enabled) << index;
        EXPECT_TRUE(preset.editUnitFollowsMediumGrid) << index;
        EXPECT_EQ(preset.grids[1].CXInt, 24) << index;
        // Only x was typed into the medium grid, so the followed unit is 24 by 16; the second unit
        // does not follow and keeps its typed 3 beside the default 8.
        EXPECT_EQ(preset.editUnit, CSize(24, 16)) << index;
        EXPECT_EQ(preset.editUnit2, CSize(3, 8)) << index;
    }
}

TEST_F(GridPresetDialog, GridAndToneItemsOpenTheSettingsAtTheirPagesKeepingTheLastPage) {
    OpenView();
    // Page 2 differs from both pages opened below, so a dialog that stored its opening page would
    // change the value and be noticed.
    CIniFile("Dialog\\Config.ini").WriteInt({}, "Sheet", 2);
    for (const auto& [id, page] : {std::pair{32967, 6}, std::pair{33409, 9}}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(RunWithDialog<CConfigDlg>(id, [page](CConfigDlg& dialog) {
            EXPECT_EQ(dialog.GetCurrentPage(), page);
            dialog.accept();
        }));
        EXPECT_EQ(CIniFile("Dialog\\Config.ini").GetInt({}, "Sheet", 0), 2);
    }
}

TEST_F(GridPresetDialog, AllDelaysFromTheViewRunInTheHiddenPagePanel) {
    CRuvo2View& view = OpenView();
    CDummyCmdUI ui(33896);
    view.OnUpdateCommand(ui);
    ASSERT_TRUE(ui.m_enabled);
    // Every page id the panel does not answer itself comes back neither
    // to the view nor to the panel again.
    for (int id = 33357; id <= 34120; ++id) {
        if (!CViewPanelCommands::IsPagePanelCommand(id)) continue;
        CDummyCmdUI each(id);
        // There is no expectation here: an id passed back and forth between view and panel would
        // never return, so finishing the loop is the result.
        view.OnUpdateCommand(each);
    }
    CRuvo2Data& data = view.GetData();
    const int steps = view.GetUndoRedoList().GetUndoCount();
    ASSERT_TRUE(RunWithDialog<CDelayAllDlg>(33896, [](CDelayAllDlg& dialog) {
        dialog.m_delay->selectAll();
        QTest::keyClicks(dialog.m_delay, "7");
        dialog.accept();
    }));
    for (int i = 0; i < data.GetPageCount(); ++i)
        EXPECT_EQ(data.GetPage(i)->GetFrame().GetDelay(data.GetDelayUnit()), 7) << i;
    // However many pages were changed, the command must add a single undo step.
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), steps + 1);
}

}  // namespace
