// The "その他" opacity and density items and the onion page counts on the
// real frame: each opens its dialog, OK takes the value, Cancel keeps it.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "engine/ui/COnionskinPageCustomDlg.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

class ViewDisplayDialogs : public AppFrameTest {
protected:
    // Hands out the view by reference, so the window has to stay open for as long as a test uses
    // it.
    CRuvo2View& OpenView() {
        Start({Document("onion.ruv")});
        return ActiveWindow()->GetView();
    }
    // Sets up the answer before the command is sent, since the dialog is modal and SendCommand
    // comes back after it has closed. The lambda copies value and ok because it runs when this
    // function has already returned.
    void AnswerPercent(int value, bool ok) {
        OnModal<CValueSliderDlg>([value, ok](CValueSliderDlg& dialog) {
            dialog.Row(0).edit->SetValue(value);
            ok ? dialog.accept() : dialog.reject();
        });
    }
    // Runs the view's own update handler on a dummy menu item and reads back the flag the handler
    // set.
    static bool Enabled(CRuvo2View& view, int id) {
        CDummyCmdUI ui(id);
        view.OnUpdateCommand(ui);
        return ui.m_enabled;
    }
};

TEST_F(ViewDisplayDialogs, OnionOpacityAndPaleDensityComeFromTheValueDialog) {
    CRuvo2View& view = OpenView();
    ASSERT_TRUE(Enabled(view, 33875));
    ASSERT_TRUE(Enabled(view, 33987));
    AnswerPercent(42, true);
    ASSERT_TRUE(frame->SendCommand(33875));
    EXPECT_EQ(GetOnionskinSettings().alpha, 42);

    const int density = GetEngineSettings().paleUDLayerAlpha;
    // The same 17 is first cancelled and then accepted, so the closing button alone accounts for
    // the different result.
    AnswerPercent(17, false);
    ASSERT_TRUE(frame->SendCommand(33987));
    EXPECT_EQ(GetEngineSettings().paleUDLayerAlpha, density) << "Cancel keeps the density";
    AnswerPercent(17, true);
    ASSERT_TRUE(frame->SendCommand(33987));
    EXPECT_EQ(GetEngineSettings().paleUDLayerAlpha, 17);
    // The fallback 0 differs from 17, so a value missing from the file fails here.
    EXPECT_EQ(CIniFile("ImageEditor.ini").GetInt("", "PaleUDLayerAlpha", 0), 17);
}

TEST_F(ViewDisplayDialogs, PageCountsAreEnabledInTheCustomPageModeAndTakenOnOk) {
    CRuvo2View& view = OpenView();
    EXPECT_FALSE(Enabled(view, 33885)) << "only in the custom page mode";
    ASSERT_TRUE(frame->SendCommand(33884));
    ASSERT_EQ(view.GetImageEditor()->GetOnionskin()->GetMode(), COnionskin::kModePageCustom);
    ASSERT_TRUE(Enabled(view, 33885));
    OnModal<COnionskinPageCustomDlg>([](COnionskinPageCustomDlg& dialog) {
        // The edits are found by object name; if they are renamed in the dialog, findChild returns
        // null here.
        dialog.findChild<CEditInt*>("before")->setText("5");
        dialog.findChild<CEditInt*>("after")->setText("2");
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33885));
    EXPECT_EQ(GetOnionskinSettings().pageCustomBefore, 5);
    EXPECT_EQ(GetOnionskinSettings().pageCustomAfter, 2);
}

}  // namespace
