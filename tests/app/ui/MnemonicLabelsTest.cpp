// Every label of the effect and settings dialogs whose text carries a
// mnemonic has a buddy: without one Qt shows the "&" as it is, so the user
// reads "(&B)" and the key does nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "AppFixture.h"
#include "LabelBuddies.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COptionBar.h"
#include "palette/ui/CPaletteDlg.h"
#include "view/CImageTool.h"
#include "view/ImageToolFactory.h"
#include "view/OptionBarIds.h"

namespace {

using apptest::AppFrameTest;
using apptest::WriteBlankDocument;

constexpr int kSelectAll = 32978, kPrinterSetup = 57606;

// Closes every modal dialog that opens while commands run, noting the labels
// that show their "&".
class ModalInspector {
public:
    ModalInspector() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Inspect(); });
        m_timer.start(5);
    }
    void Inspect() {
        // Commands that show a pop-up menu wait for it.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        titles.insert(dialog->windowTitle().toStdString());
        for (const std::string& text : LabelsWithoutBuddy(*dialog))
            missing.insert(dialog->windowTitle().toStdString() + ": " + text);
        dialog->reject();
    }
    std::set<std::string> titles;
    std::set<std::string> missing;

private:
    QTimer m_timer;
};

class MnemonicLabels : public AppFrameTest {
protected:
    // Runs every enabled command of the menu and its sub-menus that passes the filter.
    void RunAll(QMenu* menu, const std::function<bool(QAction*)>& filter = {}) {
        ASSERT_NE(menu, nullptr);
        for (QAction* action : CommandActions(menu)) {
            frame->UpdateMenus();
            if (action->isEnabled() && (!filter || filter(action))) action->trigger();
            QApplication::processEvents();
        }
    }
    void RunImageMenu() {
        ASSERT_TRUE(frame->SendCommand(kSelectAll)) << "the decorations need a selection";
        RunAll(TopMenu("イメージ(&I)"));
    }
    // The option bar's "詳細設定" of a tool.
    void RunToolDetails(int tool) {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(tool)));
        QApplication::processEvents();
        for (QAbstractButton* button : frame->GetOptionBar()->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().startsWith(QStringLiteral("詳細設定"))) button->click();
    }
};

TEST(MnemonicText, AmpersandsThatAreMnemonics) {
    EXPECT_TRUE(HasMnemonic("変更前の色(&B) :"));
    EXPECT_TRUE(HasMnemonic("&Add :"));
    EXPECT_FALSE(HasMnemonic("R && D"));
    EXPECT_FALSE(HasMnemonic("a & b"));
    EXPECT_FALSE(HasMnemonic("（単位 : ％）"));
}

TEST_F(MnemonicLabels, EffectAndSettingsDialogsShowNoAmpersand) {
    Start({Document("sample.ruv")});
    ModalInspector inspector;
    RunImageMenu();
    // A true-colour document offers the pickers by values as well.
    ASSERT_TRUE(app->OpenDocumentFile(WriteBlankDocument(dir.File("true.ruv"), 24, 16, 24, 256)));
    QApplication::processEvents();
    RunImageMenu();
    // The fill's gradation details need a gradation shape.
    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFill)));
    QApplication::processEvents();
    COptionBar& bar = *frame->GetOptionBar();
    QWidget* shapes = bar.GetControl(OptionBarIds::kGradationCombo);
    shapes->setFocus();
    QTest::keyClick(shapes, Qt::Key_Down);
    static_cast<QAbstractButton*>(bar.GetControl(OptionBarIds::kGradationButton))->click();
    QTest::keyClick(shapes, Qt::Key_Up);
    RunToolDetails(kToolDrawText);
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    ASSERT_NE(palette, nullptr);
    for (QAction* top : palette->GetMenuBar()->actions())
        if (top->menu()) RunAll(top->menu());
    // The settings of the main menu, the printer's set-up aside (the system's own dialog).
    frame->UpdateMenus();
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu())
            RunAll(top->menu(), [](QAction* action) {
                return action->text().contains(QStringLiteral("設定")) && action->text().endsWith("...") &&
                       action->data().toInt() != kPrinterSetup;
            });
    for (const char* title : {"1色 → 1色 置換", "影を加える", "グラデーション詳細設定", "文字列の描画", "環境設定"})
        EXPECT_TRUE(inspector.titles.count(title)) << "the walk reached " << title;
    for (const std::string& label : inspector.missing) ADD_FAILURE() << label;
}

}  // namespace
