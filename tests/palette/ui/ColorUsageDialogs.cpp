// The colour-usage check dialog and the used-colour search target dialog,
// driven with the mouse on a real document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "../../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CColorCompData.h"
#include "core/CIniFile.h"
#include "palette/PaletteColorCommands.h"
#include "palette/ui/CColorCheckPositionDlg.h"
#include "palette/ui/CColorSearchUseColorTargetDlg.h"

namespace {

// Drives two dialogs about colour use: one that blinks the entry being checked, and one that asks
// which pages and layers a search covers. The tests click real buttons and then look at the
// palette tables, the undo list, the stored settings and the texts that reach the recording host.
// The search dialog is used directly and also through the palette command, which finds it by an
// installed hook. That hook and the settings root folder are shared by the program, so the
// destructor clears both.
class ColorUsageDialogs : public ::testing::Test {
public:
    // Settings go to the test's own temporary folder, so a mode saved by one test is not read by
    // another.
    ColorUsageDialogs() : view(8, 8, 8) { CIniFile::SetRootFolder(dir.Path().string()); }
    ~ColorUsageDialogs() override {
        SetColorSearchTargetDialog(nullptr);
        CIniFile::SetRootFolder({});
    }
    std::vector<uint8_t> Tables() {
        std::vector<uint8_t> block;
        PackColorTables(*view.data.GetCurrentPalette(), block);
        return block;
    }
    QPushButton* OkButton(QDialog& dialog) {
        // Takes the button by its role, so the lookup does not depend on its text.
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    TempDir dir;
    RecordingHost host;
    UndoTestView view;
};

TEST_F(ColorUsageDialogs, CheckDialogBlinksSelectsAndClosesLeavingThePaletteAsItWas) {
    view.Layer(0).GetPixels()[9] = 2;  // the back colour is entry 0, everything else
    // Taken before the dialog exists, so it holds the colours from before any blink.
    const std::vector<uint8_t> before = Tables();
    {
        CColorCheckPositionDlg dialog(view);
        dialog.show();
        EXPECT_TRUE(dialog.GetTimer().isActive());
        EXPECT_EQ(dialog.GetTimer().interval(), 160);
        QTest::mouseClick(dialog.GetModeButton(CColorCheckPosition::kBackColor), Qt::LeftButton);
        EXPECT_EQ(dialog.GetCheck().GetMode(), CColorCheckPosition::kBackColor);
        const uint8_t flash[3] = {1, 2, 3};
        // Blinks by hand with a fixed colour, so the test need not wait for the 160 ms timer.
        dialog.GetCheck().Blink(flash);
        EXPECT_NE(Tables(), before) << "the back colour blinks";
        QTest::mouseClick(dialog.GetSelectButton(), Qt::LeftButton);
        EXPECT_EQ(view.undoList.GetUndoCount(), 1) << "the area selection is one step";
        EXPECT_TRUE(view.Layer(0).GetSelection().HasMask());
        view.undoList.Undo();
        // The close button is found by its text. Closing this way has to put back the colours
        // replaced by the blink, which is checked once the dialog is gone.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8("終了")) QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(CIniFile("Dialog\\Palette\\ColorCheck.ini").GetInt("General", "Mode", 0), 1) << "the mode is kept";
    // A second dialog reads the saved mode back and must open with the same button checked.
    CColorCheckPositionDlg again(view);
    EXPECT_TRUE(again.GetModeButton(CColorCheckPosition::kBackColor)->isChecked());
    again.reject();
}

TEST_F(ColorUsageDialogs, SearchTargetDialogReturnsAtOnceOnAOnePageOneLayerDocument) {
    CColorSearchUseColorTarget stored;
    stored.m_targetLayers = 0;
    CColorSearchUseColorTargetDlg dialog(stored, view.data, false);
    // Nothing is queued to close the dialog, so the test would hang here if DoModal really opened
    // it. With one page and one layer there is nothing to ask, and the stored target comes back as
    // it was.
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetResult(), stored);
}

TEST_F(ColorUsageDialogs, SearchTargetDialogRefusesAnUnchosenGroupAndKeepsTheBytes) {
    CColorSearchUseColorTarget stored;
    stored.m_targetPages = 1;  // pages using this palette, but none are per page
    CColorSearchUseColorTargetDlg dialog(stored, view.data, true);
    dialog.show();
    // An id of -1 means that no button of the group is checked: the stored choice 1 belongs to a
    // disabled button, so it is not shown as chosen.
    EXPECT_EQ(dialog.GetPagesGroup()->checkedId(), -1);
    EXPECT_FALSE(dialog.GetPagesGroup()->button(1)->isEnabled());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    // The refusal is a message box, which the recording host keeps instead of showing.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "設定されていない項目が存在します。");
    EXPECT_TRUE(dialog.isVisible()) << "it stays open";

    QTest::mouseClick(dialog.GetPagesGroup()->button(2), Qt::LeftButton);
    QCheckBox* everyTime = dialog.GetEveryTimeBox();
    // The click goes to the left end, on the box itself. A check box reacts only on its box and
    // label, and the middle of a wide one may lie beyond both.
    QTest::mouseClick(everyTime, Qt::LeftButton, {}, QPoint(6, everyTime->height() / 2));
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResult().m_targetPages, 2);
    EXPECT_EQ(dialog.GetResult().m_useEveryTime, 1);
}

TEST_F(ColorUsageDialogs, UsedColourCommandAsksTheDialogAndStoresItsAnswer) {
    // The command reaches the dialog through this hook, so it must be set before Execute.
    InstallColorSearchTargetDialog();
    view.data.InsertNewPage(1, 8, 8);  // two pages: the dialog shows
    // Queued before Execute, which does not return until the dialog is closed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CColorSearchUseColorTargetDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->GetPagesGroup()->button(0), Qt::LeftButton);
        dialog->accept();
    });
    ASSERT_TRUE(view.undoList.Execute(CreatePaletteColorCommand(33295, &view), false));
    EXPECT_EQ(view.data.GetUsedColorSearchSettings().m_targetPages, 0);
    // Nothing has been drawn on the pages, so their pixels use a single entry and the count is 1.
    EXPECT_EQ(host.statusTexts.back(), "選択された色数 : 1 色");
}

}  // namespace
