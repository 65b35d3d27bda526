// The windows' tab bars act on every change of the tab the user makes, a turn
// of the mouse wheel as a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "AppFixture.h"
#include "capture/CAnimationPlayer.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "palette/ui/CPaletteDlg.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// One notch of the wheel over the tab bar: towards the next tab when down.
void TurnWheel(QTabBar& tabs, bool down) {
    const QPoint at = tabs.tabRect(0).center();
    // Qt counts a wheel turn in eighths of a degree: 120 is one notch of 15 degrees, and a
    // negative value turns towards the user. The event carries the same point twice, in the tab
    // bar's coordinates and in the screen's.
    QWheelEvent wheel(at, tabs.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&tabs, &wheel);
    QApplication::processEvents();
}

// Create leaves one palette at index 0, and the inserts at 1 and 2 make it three, so the palette
// tabs have a next one to turn to. EXPECT is used because ASSERT needs a function that returns
// void.
std::string WriteThreePaletteDocument(const std::string& path) {
    CRuvo2Data data;
    EXPECT_TRUE(data.Create(8, 8, 8, 16, 0, true));
    EXPECT_TRUE(data.InsertNewPalette(1));
    EXPECT_TRUE(data.InsertNewPalette(2));
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

}  // namespace

TEST_F(AppFrameTest, AWheelTurnOverATabBarChangesWhatItsWindowShows) {
    Start({WriteThreePaletteDocument(dir.File("three.ruv"))});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2Data& data = window->GetView().GetData();
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    CCaptureGroupFrameDlg* groups = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(palette && player && groups);
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->IsOnScreen() && player->IsOnScreen() && groups->IsOnScreen(); }));
    // The player's row then starts at 1, so the turn down has to reach 2 and the turn up has to
    // come back to 1.
    player->GetPlayer().SelectSource(1);

    struct Row {
        const char* name;
        QTabBar& tabs;
        // Reads the value from the window's own data and not from the tab bar, so a tab that moves
        // without its window following is noticed.
        std::function<int()> edited;
    };
    const Row rows[] = {
        {"palette tabs", palette->GetPaletteTabs(), [&] { return data.GetCurrentPaletteIndex(); }},
        {"player sources", *player->GetSourceTabs(), [&] { return player->GetPlayer().GetSourceKind(); }},
        {"capture-group modes", groups->GetModeTabs(),
         [&] { return groups->GetDocuments().IsSequenceShown() ? 1 : 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int start = row.edited();
        // Tab and data must agree before the turn, or start + 1 would say nothing about either.
        ASSERT_EQ(row.tabs.currentIndex(), start);
        TurnWheel(row.tabs, true);
        EXPECT_EQ(row.tabs.currentIndex(), start + 1);
        EXPECT_EQ(row.edited(), row.tabs.currentIndex());
        TurnWheel(row.tabs, false);
        EXPECT_EQ(row.edited(), start);
        EXPECT_EQ(row.tabs.currentIndex(), start);
    }
}
