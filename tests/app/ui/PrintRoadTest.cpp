/*
 * Sends the File menu's print and printer set-up commands through the frame's own menus and
 * answers the modal dialogs they open. TriggerMenu blocks while such a dialog runs, so each answer
 * is queued beforehand and runs inside the dialog's event loop. The second test carries the
 * orientation accepted in the set-up dialog on to the print dialog, then to a second opening of
 * the set-up.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>

#include "AppFixture.h"
#include "app/CMenuManager.h"
#include "files/ui/CRuvo2PrintDlg.h"

namespace {

using apptest::AppFrameTest;

constexpr int kFilePrint = 57607, kPrinterSetup = 57606;

class PrintRoad : public AppFrameTest {
protected:
    // The menus are updated first, so that isEnabled tells the present state. The result is false
    // when the command is missing or disabled, and a true result comes back only after the
    // triggered handler has returned.
    bool TriggerMenu(int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id && action->isEnabled()) {
                        action->trigger();
                        return true;
                    }
        return false;
    }
    // Looks again every 10 ms until the print dialog is the active modal widget. The check is
    // copied into each timer, while the test locals it refers to must outlive the dialog.
    void WaitPrintDialog(const std::function<void(CRuvo2PrintDlg&)>& check) {
        if (auto* dialog = dynamic_cast<CRuvo2PrintDlg*>(QApplication::activeModalWidget())) {
            check(*dialog);
            return;
        }
        QTimer::singleShot(10, frame, [this, check] { WaitPrintDialog(check); });
    }
};

TEST_F(PrintRoad, TheFileMenuPrintsTheActiveDocument) {
    Start({Document("sheet.ruv")});
    bool shown = false;
    QTimer::singleShot(0, frame, [&] {
        WaitPrintDialog([&](CRuvo2PrintDlg& dialog) {
            shown = true;
            EXPECT_TRUE(dialog.findChild<QLabel*>("paperInfo")->text().endsWith(QStringLiteral(" mm")));
            EXPECT_EQ(dialog.findChild<QLineEdit*>("sheets")->text(), QStringLiteral("1"));
            dialog.reject();
        });
    });
    ASSERT_TRUE(TriggerMenu(kFilePrint));
    EXPECT_TRUE(shown);
}

// The printer set-up is offered in both File menus, and the page chosen there
// is the one the next print starts from.
TEST_F(PrintRoad, ThePrinterSetUpChoosesThePageTheNextPrintStartsFrom) {
    Start();
    bool setUp = false;
    OnModal<QPageSetupDialog>([&setUp](QPageSetupDialog& dialog) {
        auto* landscape = dialog.findChild<QRadioButton*>("landscape");
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        dialog.accept();
        setUp = true;
    });
    ASSERT_TRUE(TriggerMenu(kPrinterSetup)) << "offered without a document";
    ASSERT_TRUE(setUp);

    ASSERT_TRUE(app->OpenDocumentFile(Document("sheet.ruv")));
    // Starts as the opposite of the expected value, so a dialog that is never reached fails the
    // comparison below.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QTimer::singleShot(0, frame, [&] {
        WaitPrintDialog([&](CRuvo2PrintDlg& dialog) {
            orientation = dialog.Printer().pageLayout().orientation();
            dialog.reject();
        });
    });
    ASSERT_TRUE(TriggerMenu(kFilePrint));
    EXPECT_EQ(orientation, QPageLayout::Landscape);

    bool cancelled = false;
    OnModal<QPageSetupDialog>([&cancelled](QPageSetupDialog& dialog) {
        EXPECT_EQ(dialog.printer()->pageLayout().orientation(), QPageLayout::Landscape) << "the kept choice";
        dialog.reject();
        cancelled = true;
    });
    ASSERT_TRUE(TriggerMenu(kPrinterSetup)) << "offered with a document";
    EXPECT_TRUE(cancelled);
}

}  // namespace
