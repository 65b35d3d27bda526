// The palette panel's colour effect dialogs open whole on the screen, also
// when the panel stands at the screen's right edge and there is no room
// beside it.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kRgbOffset = 33340;

TEST_F(AppFrameTest, PaletteEffectDialogsOpenWholeOnTheScreen) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    if (!panel->isVisible()) {
        ASSERT_TRUE(frame->SendCommand(CPaletteDlg::ID_VIEW_PALETTE));
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QRect screen = panel->screen()->availableGeometry();
    panel->move(screen.right() + 1 - panel->frameGeometry().width(), screen.top() + 40);
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QRect placed;
    OnModal<CValueSliderDlg>([&](CValueSliderDlg& dialog) {
        placed = dialog.frameGeometry();
        dialog.reject();
    });
    ASSERT_TRUE(panel->OnCommand(kRgbOffset));
    EXPECT_TRUE(screen.contains(placed)) << "screen " << screen.width() << " x " << screen.height() << ", dialog at "
                                         << placed.x() << ", " << placed.y() << " " << placed.width() << " x "
                                         << placed.height();
}

}  // namespace
