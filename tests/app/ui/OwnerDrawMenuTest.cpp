#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "LatePanels.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "app/CRuvo2App.h"
#include "controls/CAccelerator.h"
#include "controls/CFloatingWnd.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CommandState.h"

namespace {

using apptest::AppFrameTest;

constexpr int kOpen = 57601, kNew = 57600;

class OwnerDrawMenus : public AppFrameTest {
protected:
    ~OwnerDrawMenus() override { app.reset(); }
    OwnerDrawMenus() : AppFrameTest(false) {}
    QMenu* FileMenu() const { return frame->menuBar()->actions().front()->menu(); }
    static QAction* Find(QMenu* menu, int id) {
        for (QAction* action : CommandActions(menu))
            if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // A panel's menu: two commands and a separator.
    static void Fill(QMenu& menu) {
        menu.addAction(QStringLiteral("開く(&O)..."))->setData(kOpen);
        menu.addSeparator();
        menu.addAction(QStringLiteral("新規作成(&N)...\tCtrl+Q"))->setData(kNew);
    }
};

TEST_F(OwnerDrawMenus, TheFileMenuShowsIconAndKeyOfTheProgramsTable) {
    Start();
    QMenu* file = FileMenu();
    emit file->aboutToShow();
    QAction* open = Find(file, kOpen);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("開く(&O)...\tCtrl+O"));
    EXPECT_FALSE(open->icon().isNull());
    const COwnerDrawMenu::ItemInfo* record = frame->GetOwnerDrawMenu()->FindItemInfo(kOpen);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->label, "開く(&O)...");
    EXPECT_GE(record->image, 0);

    frame->GetAccelerator().RemoveCommand(kOpen);
    frame->GetAccelerator().AddBinding(kOpen, 'K', kAccelCtrl | kAccelShift);
    frame->GetOwnerDrawMenu()->RefreshShortcutTexts();
    frame->GetOwnerDrawMenu()->RemeasureMenu(file);
    EXPECT_EQ(open->text(), QStringLiteral("開く(&O)...\tCtrl+Shift+K"));
}

// An item that opens a sub-menu is no command: opening its menu leaves it
// enabled, so the tool bars' View toggles can be reached.
TEST_F(OwnerDrawMenus, SubMenuItemsStayEnabledWhenTheirMenuOpens) {
    Start();
    QMenu* view = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->text().startsWith(QStringLiteral("表示"))) view = top->menu();
    ASSERT_NE(view, nullptr);
    emit view->aboutToShow();
    QAction* toolBars = nullptr;
    for (QAction* action : view->actions())
        if (action->menu() && action->text().startsWith(QStringLiteral("ツールバー"))) toolBars = action;
    ASSERT_NE(toolBars, nullptr);
    EXPECT_TRUE(toolBars->isEnabled());
    emit toolBars->menu()->aboutToShow();
    QAction* mainBar = Find(toolBars->menu(), 59392);
    ASSERT_NE(mainBar, nullptr);
    EXPECT_TRUE(mainBar->isEnabled());
    EXPECT_TRUE(mainBar->isChecked());
}

TEST_F(OwnerDrawMenus, ATrackedPopupHasNoKeyColumn) {
    Start();
    QMenu popup;
    Fill(popup);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        for (QAction* action : popup.actions()) shown << action->text();
        popup.close();
    });
    frame->GetOwnerDrawMenu()->TrackPopup(&popup, QPoint(10, 10));
    EXPECT_EQ(shown, (QStringList{"開く(&O)...", "", "新規作成(&N)..."}));
    emit FileMenu()->aboutToShow();
    EXPECT_EQ(Find(FileMenu(), kNew)->text(), QStringLiteral("新規作成(&N)...\tCtrl+N")) << "keys are back";
}

// A panel's menu bar shows the keys of the panel's own table, or none: never
// the main frame's, neither before nor after the shortcut page changed them.
TEST_F(OwnerDrawMenus, PanelMenusShowOnlyTheirOwnKeys) {
    constexpr int kLayerHome = 33057, kLayerEnd = 33058, kCaptureUndo = 33791;
    Start({Document("a.ruv")});
    ASSERT_NO_FATAL_FAILURE(apptest::BuildLatePanels(*frame));
    ASSERT_EQ(frame->GetAccelerator().GetCommandKeyText(kLayerHome, true), "Home");
    auto check = [this](const char* when) {
        int panels = 0, ownKeys = 0;
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
            const auto bars = panel->findChildren<QMenuBar*>();
            if (bars.isEmpty()) continue;
            ++panels;
            const CAccelerator* own = panel->GetOwnKeys();
            for (QMenu* menu : bars.front()->findChildren<QMenu*>()) {
                emit menu->aboutToShow();
                for (QAction* action : menu->actions()) {
                    const int id = action->data().toInt();
                    if (id <= 0 || action->menu()) continue;
                    const std::string key = own ? own->GetCommandKeyText(id, true) : std::string();
                    const QString text = action->text();
                    const QString shown = text.contains('\t') ? text.section('\t', -1) : QString();
                    EXPECT_EQ(shown.toStdString(), key) << when << ": " << panel->GetKeyName() << " " << id;
                    if (!key.empty()) ++ownKeys;
                    emit menu->hovered(action);
                    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), GetCommandPrompt(id))
                        << when << ": the prompt of " << panel->GetKeyName() << " " << id;
                }
            }
        }
        EXPECT_GE(panels, 8) << when;
        EXPECT_GT(ownKeys, 0) << when << ": the capture windows' own keys";
    };
    check("at start");
    CAccelerator& keys = frame->GetAccelerator();
    keys.RemoveCommand(kLayerHome);
    keys.AddBinding(kLayerHome, 'K', kAccelCtrl | kAccelShift);
    keys.AddBinding(kLayerEnd, 'J', kAccelCtrl);
    keys.AddBinding(kCaptureUndo, 'U', kAccelCtrl);
    frame->GetOwnerDrawMenu()->RefreshShortcutTexts();
    check("after a key change");
}

TEST_F(OwnerDrawMenus, HoveringAPanelCommandShowsItsPrompt) {
    Start();
    std::unique_ptr<COwnerDrawMenu> handler = CreateOwnerDrawMenu(frame, nullptr, true, nullptr);
    QMenu menu;
    Fill(menu);
    handler->Attach(&menu);
    menu.popup(QPoint(10, 10));
    menu.setActiveAction(menu.actions()[0]);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "既存の画像ファイルを開きます。");
    menu.close();
}

// The document window's system menu, walked with the mouse and the keys:
// each item shows its prompt, and the closing gives the pane its idle message.
TEST_F(OwnerDrawMenus, SystemMenuItemsOfADocumentWindowHaveTheirPrompts) {
    Start();
    app->OpenDocumentFile(Document("a.ruv"));
    CChildFrame* window = frame->GetActiveFrame();
    ASSERT_NE(window, nullptr);
    QMenu* system = window->systemMenu();
    ASSERT_NE(system, nullptr);
    const auto pane = [this] { return frame->GetStatusBar()->GetPaneText(0); };
    const QList<QAction*> items = system->actions();
    QAction* move = items[1];
    QAction* close = items.last();

    window->showSystemMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(system));
    QTest::mouseMove(system, system->actionGeometry(close).center());
    EXPECT_EQ(pane(), "ウィンドウを閉じます。");
    QTest::mouseMove(system, system->actionGeometry(move).center());
    EXPECT_EQ(pane(), "ウィンドウの位置を変更");
    QTest::keyClick(system, Qt::Key_Escape);
    EXPECT_FALSE(system->isVisible());
    EXPECT_EQ(pane(), "レディ") << "the idle message once the menu closes";

    window->showSystemMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(system));
    QTest::keyClick(system, Qt::Key_Up);
    ASSERT_EQ(system->activeAction(), close);
    EXPECT_EQ(pane(), "ウィンドウを閉じます。");
    QTest::keyClick(system, Qt::Key_Escape);
    EXPECT_EQ(pane(), "レディ");
}

TEST_F(OwnerDrawMenus, SettingTheSameTextLeavesTheItemAlone) {
    Start();
    emit FileMenu()->aboutToShow();
    QAction* open = Find(FileMenu(), kOpen);
    QSignalSpy changed(open, &QAction::changed);
    CRuvo2MenuCmdUI ui(open, kOpen, 1, frame->GetOwnerDrawMenu());
    ui.SetText("開く(&O)...\tCtrl+O");
    EXPECT_EQ(changed.count(), 0);
    ui.SetText("別の開く(&O)");
    EXPECT_EQ(open->text(), QStringLiteral("別の開く(&O)\tCtrl+O"));
    EXPECT_EQ(frame->GetOwnerDrawMenu()->FindItemInfo(kOpen)->label, "別の開く(&O)");
}

TEST_F(OwnerDrawMenus, ClassicItemsHaveTheirOwnSizesAndTheFirstTextStays) {
    Start();
    COwnerDrawMenuClassic handler;
    ASSERT_TRUE(handler.Init(frame, &frame->GetAccelerator(), false, nullptr));
    QMenu first, second;
    Fill(first);
    second.addAction(QStringLiteral("別の名前(&B)"))->setData(kOpen);
    handler.Attach(&first);
    handler.Attach(&second);
    handler.PrepareMenu(&first);
    handler.PrepareMenu(&second);
    EXPECT_EQ(first.actionGeometry(first.actions()[1]).height(), 9);
    EXPECT_GE(first.actionGeometry(first.actions()[0]).height(), 19);
    EXPECT_EQ(second.actions()[0]->text(), QStringLiteral("開く(&O)...\tCtrl+O")) << "the text converted first";
    EXPECT_EQ(first.actions()[2]->text(), QStringLiteral("新規作成(&N)...\tCtrl+N"))
        << "the resource's own key text is replaced";
    EXPECT_EQ(handler.MenuChar(&first, 'n'), 2);
    EXPECT_EQ(handler.MenuChar(&first, 'z'), -1);

    QAction* chosen = nullptr;
    QTimer::singleShot(0, [&] { QTest::keyClick(&first, Qt::Key_N); });
    chosen = handler.TrackPopup(&first, QPoint(10, 10));
    ASSERT_NE(chosen, nullptr) << "the mnemonic chose an item";
    EXPECT_EQ(chosen->data().toInt(), kNew);

    COwnerDrawMenuVista themed;
    themed.Init(frame, &frame->GetAccelerator(), false, nullptr);
    QMenu third, fourth;
    Fill(third);
    fourth.addAction(QStringLiteral("別の名前(&B)"))->setData(kOpen);
    themed.PrepareMenu(&third);
    themed.PrepareMenu(&fourth);
    themed.RemeasureMenu(&third);
    EXPECT_EQ(third.actions()[0]->text(), QStringLiteral("別の名前(&B)\tCtrl+O")) << "the text converted last";
}

}  // namespace
