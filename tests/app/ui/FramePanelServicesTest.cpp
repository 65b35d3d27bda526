// What the frame does for the panels in the running program: the delay unit
// of the active document from the View commands, and a move over the
// document area taking the activation back from a panel.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "app/CKeyboardMapDlg.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "core/CRuvo2Doc.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CPageDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "app/CChildFrame.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "platform/CCmdUI.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Stands in for a menu item and records what an update handler sets. The check state starts at -1,
// so a handler that never sets it can be told from one that sets 0.
struct RecordedState : CCmdUI {
    explicit RecordedState(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = true;
    int checked = -1;
};

class FramePanelServices : public AppFrameTest {};

// A bare floating panel with a fixed id and key name, for tests that need a panel without content
// of its own.
class BarPanel : public CFloatingWnd {
public:
    explicit BarPanel(QWidget* parent) : CFloatingWnd(900, parent) {}
    std::string GetKeyName() const override { return "BarPanel"; }
};

TEST_F(FramePanelServices, TheDelayUnitCommandsSetAndCheckTheActiveDocumentsUnit) {
    Start();
    RecordedState none(33069);
    frame->UpdateDelayUnitCommand(none);
    EXPECT_FALSE(none.enabled) << "no document";
    // Without a document the command is not only shown as disabled; sending it is refused too.
    EXPECT_FALSE(frame->SendCommand(33069));

    app->OpenDocumentFile(Document("a.ruv"));
    CRuvo2Doc* document = frame->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    int published = 0;
    struct Counter : IChangeSubscriber {
        explicit Counter(int& count) : count(count) {}
        void OnChange(const ChangeEvent& event) override {
            // Counts only the kinds that concern layers, pages and palettes; other events pass
            // uncounted.
            if (event.kind == ChangeKind::layers || event.kind == ChangeKind::pages ||
                event.kind == ChangeKind::palettes)
                ++count;
        }
        int& count;
    } counter(published);
    // Holds a pointer to the counter. Declared after it, the subscription is destroyed first.
    CChangeSubscription subscription(&counter);

    const std::pair<int, int> commands[] = {{33068, 0}, {33069, 1}, {33070, 2}, {34027, 3}, {34031, 7}};
    for (const auto& [command, unit] : commands) {
        ASSERT_TRUE(frame->SendCommand(command)) << command;
        EXPECT_EQ(document->GetData().GetDelayUnit(), unit) << command;
        // After each command all five entries are asked for their state, and only the one just
        // sent may be checked. After 33070, for example, the unit is 2 and the other four report
        // 0.
        for (const auto& [other, otherUnit] : commands) {
            RecordedState state(other);
            frame->UpdateDelayUnitCommand(state);
            EXPECT_TRUE(state.enabled);
            EXPECT_EQ(state.checked, other == command ? 1 : 0) << command << " " << other;
        }
    }
    const int afterChanges = published;
    EXPECT_GT(afterChanges, 0) << "the delay lists repaint";
    // The loop ended with this command, so unit 7 is already set and no further event may be
    // published.
    ASSERT_TRUE(frame->SendCommand(34031));
    EXPECT_EQ(published, afterChanges) << "the same unit again changes nothing";
}

TEST_F(FramePanelServices, AMoveOverTheDocumentAreaGivesTheActivationBackToTheFrame) {
    Start();
    CKeyboardMapDlg* map = frame->GetKeyboardMapDlg();
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    map->activateWindow();
    // Activation is granted by the window system some time after the request. Without the wait,
    // the move could arrive before the panel is active and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(map));
    // Mouse events over a scroll area's content go to its viewport, so the move is sent there,
    // with no button held.
    QWidget* area = frame->GetClient()->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), area->mapToGlobal(QPointF(20, 20)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_EQ(CFloatingWnd::GetActivePanel(), nullptr);
}

TEST_F(FramePanelServices, APanelsToolBarButtonRunsThePanelsCommandAndShowsItsState) {
    Start();
    BarPanel panel(frame);
    // The panel is the bar's Qt parent and deletes it.
    auto* bar = new CRuvo2ToolBar(&panel);
    ASSERT_TRUE(panel.AddCustomToolBar(bar, {CFloatingWnd::ID_TOPMOST}, "bar", "PanelBar", 'B'));
    EXPECT_EQ(bar->GetButtonCommands(), std::vector<int>{CFloatingWnd::ID_TOPMOST});
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    int top = 0;
    // LayoutToolBar takes top by reference and moves it down past the bar, so a value above 0
    // shows that the bar took up room.
    panel.LayoutToolBar(bar, top, true);
    EXPECT_GT(top, 0);
    QToolButton* button = bar->GetButton(CFloatingWnd::ID_TOPMOST);
    ASSERT_NE(button, nullptr);
    // The click goes from the button to the panel's command, which changes the topmost state; the
    // panel then updates the button's check mark.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(panel.IsTopMost()) << "the button's command went to the panel";
    EXPECT_TRUE(button->isChecked()) << "and the panel refreshed its bars";
}

TEST_F(FramePanelServices, PanelsWithoutStoredPlacementOpenInTheDocumentAreaWithTheirIcons) {
    Start();
    QApplication::processEvents();
    QWidget* area = frame->GetClient();
    // Panels are top-level windows with geometry in screen coordinates, so the document area is
    // converted to these before they are compared.
    const QRect document(area->mapToGlobal(QPoint()), area->size());
    CFloatingWnd* palette = nullptr;
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
        if (panel->GetKeyName() == "Palette") palette = panel;
        // A panel without a View command has no command icon to compare with.
        if (!panel->GetViewCommandId()) continue;
        const QImage wanted =
            CToolBarManager::Get().GetCommandIcon(int(panel->GetViewCommandId())).pixmap(16, 15).toImage();
        EXPECT_EQ(panel->windowIcon().pixmap(16, 15).toImage(), wanted) << panel->GetKeyName();
    }
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isVisible()) << "shown by default";
    EXPECT_TRUE(document.contains(palette->frameGeometry()));
    // QRect::right() is the last column inside the rectangle. For an area from x 100 with width
    // 800 it is 899, and the panel's last column is then 897.
    EXPECT_EQ(palette->frameGeometry().right(), document.right() - 2) << "at the document area's right edge";

    // One shown later goes below it, still in the document area.
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    QApplication::processEvents();
    CFloatingWnd* layers = frame->GetLayerDlg();
    ASSERT_NE(layers, nullptr);
    ASSERT_TRUE(layers->isVisible());
    EXPECT_TRUE(document.contains(layers->frameGeometry()));
    EXPECT_FALSE(layers->frameGeometry().intersects(palette->frameGeometry()));
}

// A panel grown by a band it shows keeps to the screen and off the panel
// beside it.
TEST_F(FramePanelServices, APanelThatGrowsKeepsToTheScreenAndOffThePanelBesideIt) {
    Start();
    QApplication::processEvents();
    CFloatingWnd* palette = CPaletteDlg::GetInstance();
    ASSERT_TRUE(palette->isVisible());
    const QRect screen = palette->screen()->availableGeometry();
    // The palette tabs' band, shown (again, when it was on).
    const auto grow = [palette] {
        int before = palette->frameGeometry().height();
        palette->OnCommand(CPaletteDlg::ID_PALETTE_TAB);
        QApplication::processEvents();
        if (palette->frameGeometry().height() < before) {
            before = palette->frameGeometry().height();
            palette->OnCommand(CPaletteDlg::ID_PALETTE_TAB);
            QApplication::processEvents();
        }
        return palette->frameGeometry().height() > before;
    };
    const auto shrink = [palette] {
        palette->OnCommand(CPaletteDlg::ID_PALETTE_TAB);
        QApplication::processEvents();
    };
    // Puts the panel's last row on the screen's last row. With a screen of rows 0 to 1039 and a
    // height of 300, the top is 1039 + 1 - 300 = 740, and growing downwards would leave the
    // screen.
    palette->move(screen.left() + 200, screen.bottom() + 1 - palette->frameGeometry().height());
    ASSERT_TRUE(grow()) << "the band makes the panel taller";
    EXPECT_TRUE(screen.contains(palette->frameGeometry())) << "at the screen's bottom edge";
    // Hides the band again, so that the second call of grow starts from the small height.
    shrink();

    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    QApplication::processEvents();
    CFloatingWnd* pages = CPageDlg::GetInstance();
    ASSERT_TRUE(pages->isVisible());
    palette->move(screen.left() + 200, screen.top() + 40);
    // The page panel starts on the row directly below the palette, so growing in place by even one
    // row would overlap it.
    pages->move(palette->frameGeometry().left(), palette->frameGeometry().bottom() + 1);
    ASSERT_TRUE(grow());
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    EXPECT_FALSE(palette->frameGeometry().intersects(pages->frameGeometry()))
        << text(palette->frameGeometry()) << " and " << text(pages->frameGeometry()) << " on " << text(screen);
    EXPECT_TRUE(screen.contains(palette->frameGeometry()));
}

}  // namespace

// A document window fitted to a larger zoom stops at the left side of a
// shown panel beside it, wherever the document area sits on the screen.
TEST_F(FramePanelServices, AFittedDocumentWindowStopsAtThePanelBesideIt) {
    CRuvo2ViewWnd* window = nullptr;
    // A fatal failure inside the helper returns only from the helper. This check ends the test
    // too, before the window pointer is used unset.
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    // Moves the frame away from the screen's left edge, so that screen and document area
    // coordinates differ and mixing them up would show in the result.
    frame->move(150, 80);
    // Leaves the panel created below as the only one that can limit the window.
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) panel->hide();
    BarPanel panel(frame);
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ZoomSettings& zoom = GetEngineSettings().zoom;
    // The zoom settings are shared by the whole program, so they are copied here and put back at
    // the end.
    const ZoomSettings kept = zoom;
    zoom.autoWindowSize = true;
    zoom.clipFloatWndOnAutoWndSize = true;
    CImageEditor& engine = *window->GetView().GetImageEditor();
    engine.SetZoom(1, nullptr, false, false, true, false);
    engine.FitWindowToImage(true, false, nullptr);
    CChildFrame* child = frame->GetActiveFrame();
    // The right edge counted as the first column past the window, in the document area's
    // coordinates. The panel's position is in screen coordinates, hence the area.x() added or
    // subtracted below.
    const int oldRight = child->geometry().right() + 1;
    const QPoint area = frame->GetClient()->viewport()->mapToGlobal(QPoint(0, 0));
    ASSERT_GT(area.x(), 0);
    // Leaves a gap of 60 pixels. With area.x() 150 and oldRight 100 the panel starts at 310, so
    // the grown window must end at 310 - 150 = 160.
    panel.move(area.x() + oldRight + 60, area.y() + 10);
    QApplication::processEvents();
    engine.SetZoom(16, nullptr, false, false, true, false);
    EXPECT_EQ(child->geometry().right() + 1, panel.frameGeometry().left() - area.x());
    zoom = kept;
}
