#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "AppFixture.h"
#include "app/CMenuManager.h"
#include "files/ui/CRuvo2PrintDlg.h"

namespace {

using apptest::AppFrameTest;

constexpr int kFilePrint = 57607;

class PrintRoad : public AppFrameTest {
protected:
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

}  // namespace
