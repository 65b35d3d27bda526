// Every road to a menu in the running frame: each item shows its command's
// icon and the key its owner's table binds (none in a tracked popup), its
// prompt reaches the status bar when hovered, its state follows the owner's
// rules, and a separator, a sub-menu item and the closing clear the prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppFixture.h"
#include "LatePanels.h"
#include "app/CGridEditUnitConfigDlg.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COwnerDrawMenu.h"
#include "app/CRuvo2App.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "app/CWindowBar.h"
#include "controls/CAccelerator.h"
#include "controls/CButtonMoreTool.h"
#include "controls/CDragListBox2.h"
#include "controls/CFloatingWnd.h"
#include "controls/CKeyCommandTarget.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CommandState.h"
#include "platform/CCmdUI.h"
#include "undo/ui/CHistoryDlg.h"
#include "undo/ui/CHistoryListCtrl.h"

namespace {

using apptest::AppFrameTest;

// What pane 0 shows under the main frame's menus when no command is described. The panels' menus
// and the dialog's are expected to leave it empty instead.
constexpr const char* kIdle = "レディ";

// What an owner's rule sets on an item.
struct RuleProbe : CCmdUI {
    using CCmdUI::CCmdUI;
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // Both stay empty until a rule calls the setter, so "the rule said nothing" differs from "the
    // rule said false", and CheckItems compares only what was set.
    std::optional<bool> enabled;
    std::optional<int> checked;
};

// How a menu's owner shows it.
struct Owner {
    CUpdateCommandUI* rules = nullptr;  // none: the states are not the owner's to check
    const CAccelerator* keys = nullptr;  // none: no key column
    std::string blank;                   // the message pane on a separator and after the closing
    // CheckPopup compares the pane with this right after the popup has closed.
    std::string closed;
};

class MenuRoads : public AppFrameTest {
protected:
    MenuRoads() : AppFrameTest(false) {}
    // Destroys the app here, before the base class's destructor runs, while the rest of the
    // inherited fixture still exists.
    ~MenuRoads() override { app.reset(); }

    std::string Pane() const { return frame->GetStatusBar()->GetPaneText(0); }

    // Checks every item of the open menu and its sub-menus for the owner.
    void CheckItems(QMenu& menu, const Owner& owner, const std::string& road) {
        // Counts the commands of this menu alone; the recursive call for a sub-menu keeps its own
        // count.
        int commands = 0;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                // A menu that is not on the screen has no separator the mouse could move over.
                if (!menu.isVisible()) continue;
                // A marker that is no prompt: if the hover does not touch the pane, "x" stays and
                // the comparison fails, where a text left from the item before could pass
                // unnoticed.
                SetStatusText("x", 0);
                QTest::mouseMove(&menu, menu.actionGeometry(action).center());
                EXPECT_EQ(Pane(), owner.blank) << road << ": a separator";
                continue;
            }
            if (QMenu* sub = action->menu()) {
                SetStatusText("x", 0);
                // Emits the signal directly, so its handlers run at once and the sub-menu is
                // opened by the popup() call below.
                emit menu.hovered(action);
                EXPECT_EQ(Pane(), owner.blank) << road << ": a sub-menu item";
                // popup() returns at once, unlike exec(), so the recursion checks the sub-menu
                // while it is open and close() follows.
                sub->popup(menu.mapToGlobal(menu.actionGeometry(action).topRight()));
                CheckItems(*sub, owner, road + " > " + action->text().toStdString());
                sub->close();
                continue;
            }
            // An action without data gives 0 here and is skipped below as no command.
            const int id = action->data().toInt();
            // A list's items past its length leave the menu.
            if (id <= 0 || !action->isVisible()) continue;
            ++commands;
            const std::string where = road + " " + std::to_string(id);
            // Checks both directions: a command with an image must show an icon, and one without
            // (a negative index) must show none.
            EXPECT_EQ(action->icon().isNull(), CToolBarManager::Get().GetCommandImage(id) < 0) << where;
            const std::string key = owner.keys ? owner.keys->GetCommandKeyText(id, true) : std::string();
            const QString text = action->text();
            // The key column is what follows the last tab: "Open\tCtrl+O" gives "Ctrl+O". Text
            // without a tab gives an empty string, which is what an owner without keys expects.
            EXPECT_EQ(text.contains('\t') ? text.section('\t', -1).toStdString() : std::string(), key) << where;
            // A greyed item is hovered like any other and shows its prompt.
            SetStatusText("x", 0);
            menu.setActiveAction(action);
            EXPECT_EQ(menu.activeAction(), action) << where << ": hovered";
            EXPECT_EQ(Pane(), GetCommandPrompt(id)) << where << ": the prompt";
            if (!owner.rules) continue;
            // A new probe for each command, so no answer is carried over from the item before.
            RuleProbe probe(id);
            owner.rules->UpdateCommandUI(&probe);
            if (probe.enabled) {
                EXPECT_EQ(action->isEnabled(), *probe.enabled) << where << ": enabled";
            }
            if (probe.checked) {
                EXPECT_EQ(action->isChecked(), *probe.checked != 0) << where << ": checked";
            }
        }
        // A menu without a single command would pass the loop unchecked, so this fails it. Menus
        // marked with the property may be empty.
        if (!menu.property("ruvo2SubMenu").toBool()) {
            EXPECT_GT(commands, 0) << road;
        }
    }

    // Runs check on the popup the action opens, closes it and runs closed.
    void OnPopup(const std::string& where, const std::function<void()>& open,
                 const std::function<void(QMenu&)>& check, const std::function<void()>& closed = {}) {
        bool seen = false;
        // Queued before open() because exec() blocks until the menu closes: the timer fires inside
        // the menu's own event loop, when the popup is already active. Closing the popup there is
        // what lets open() return.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) return;
            seen = true;
            check(*popup);
            popup->close();
            if (closed) closed();
        });
        open();
        // Without this, a road that opens nothing would pass, since check would never have run.
        EXPECT_TRUE(seen) << where << ": no popup opened";
    }

    void CheckPopup(const std::function<void()>& open, const Owner& owner, const std::string& road) {
        // The closing check runs in the same timer call as close(), before open() returns, so the
        // pane is read before later code can write to it.
        OnPopup(road, open, [&](QMenu& popup) { CheckItems(popup, owner, road); },
                [&] { EXPECT_EQ(Pane(), owner.closed) << road << ": after the closing"; });
    }

    // Gives the first panel with this key name, or null when there is none, so the caller has to
    // check the result.
    static CFloatingWnd* Panel(const std::string& key) {
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            if (panel->GetKeyName() == key) return panel;
        return nullptr;
    }
};

TEST_F(MenuRoads, TheMainFramesMenusAndPopups) {
    Start({Document("a.ruv"), Document("b.ruv")});
    const Owner menuBar{&frame->GetRouter(), &frame->GetAccelerator(), kIdle, kIdle};
    // Same rules as the menu bar but no key table, so CheckItems demands that no item has a key
    // column.
    const Owner tracked{&frame->GetRouter(), nullptr, kIdle, kIdle};
    for (QAction* top : frame->menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu) continue;
        CheckPopup([&] { menu->exec(QPoint(10, 10)); }, menuBar, "menu bar " + top->text().toStdString());
    }

    CWindowTabCtrl* tabs = frame->GetWindowBar()->GetTabCtrl();
    CheckPopup([&] { QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(0).center()); }, tracked,
               "the window bar's tab menu");
    // The pen widths are offered while a drawing tool is current.
    ASSERT_TRUE(frame->SendCommand(32889));
    // Lets the work queued by the tool change run before the pen widths are asked for.
    QApplication::processEvents();
    CheckPopup([&] { frame->SendCommand(33941); }, tracked, "the pen widths");
    CheckPopup([&] { frame->SendCommand(33998); }, tracked, "the colour depths");

    // A drop-down button of the main frame's bars.
    CRuvo2ToolBar* withDropDown = nullptr;
    // The loop below keeps the first enabled button that has a menu; later matches are passed over
    // once button is set.
    QToolButton* button = nullptr;
    for (CRuvo2ToolBar* bar : frame->findChildren<CRuvo2ToolBar*>())
        for (QToolButton* each : bar->findChildren<QToolButton*>())
            if (each->menu() && !button && each->isEnabled()) {
                withDropDown = bar;
                button = each;
            }
    ASSERT_NE(withDropDown, nullptr);
    // showMenu() blocks until its menu closes, as exec() does, so the timer in CheckPopup works
    // here too.
    CheckPopup([&] { button->showMenu(); }, tracked, "a tool-bar drop-down");
}

// A list brought to its length when its menu opens: every item has its prompt.
TEST_F(MenuRoads, EveryItemOfAListHasItsPrompt) {
    constexpr int kWindowFirst = 33138;
    Start({Document("a.ruv"), Document("b.ruv"), Document("c.ruv")});
    // Found by its first entry's id, not its title: the action's parent is the menu that holds it.
    // It stays null if no action has that id.
    QMenu* window = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        for (QAction* action : top->menu() ? CommandActions(top->menu()) : QList<QAction*>())
            if (action->data().toInt() == kWindowFirst) window = qobject_cast<QMenu*>(action->parent());
    ASSERT_NE(window, nullptr);
    OnPopup("the window menu", [&] { window->exec(QPoint(10, 10)); },
            [&](QMenu& popup) {
                int items = 0;
                for (QAction* action : popup.actions()) {
                    const int id = action->data().toInt();
                    // The list's range is nine ids, 33138 to 33146; other commands in the same
                    // menu are passed over.
                    if (id < kWindowFirst || id >= kWindowFirst + 9) continue;
                    ++items;
                    popup.setActiveAction(action);
                    EXPECT_EQ(Pane(), GetCommandPrompt(id)) << id;
                }
                // One item for each of the three open documents.
                EXPECT_EQ(items, 3);
            });
}

TEST_F(MenuRoads, PanelMenusFollowThePanelsRules) {
    Start({Document("a.ruv")});
    ASSERT_NO_FATAL_FAILURE(apptest::BuildLatePanels(*frame));
    int panels = 0;
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
        const auto bars = panel->findChildren<QMenuBar*>();
        // Panels without a menu bar are not counted, so the minimum below speaks of panels whose
        // menus were walked.
        if (bars.isEmpty()) continue;
        ++panels;
        // Owner keeps only a pointer to the rules, so they need a variable that lives until the
        // popups below are done.
        CKeyCommandTarget rules = panel->OwnCommandTarget();
        const Owner owner{&rules, panel->GetOwnKeys(), "", ""};
        for (QAction* top : bars.front()->actions())
            if (QMenu* menu = top->menu())
                CheckPopup([&] { menu->exec(QPoint(10, 10)); }, owner, panel->GetKeyName() + " " + top->text().toStdString());
    }
    // Guards against a loop that passes because it found few or no panels.
    EXPECT_GE(panels, 8);
}

// The history panel's right click: the panel's own menu, with its rules.
TEST_F(MenuRoads, TheHistoryPanelsRightClickMenu) {
    Start({Document("a.ruv")});
    CHistoryDlg* history = CHistoryDlg::GetInstance();
    ASSERT_NE(history, nullptr);
    history->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    CKeyCommandTarget rules = history->OwnCommandTarget();
    const Owner owner{&rules, nullptr, "", ""};
    // The press goes to the viewport, the widget that receives a scrolling view's mouse events.
    // The point (20, 5) lies near its top, on the first row.
    QWidget* rows = history->GetList().viewport();
    QStringList texts;
    OnPopup("the history panel", [&] { QTest::mousePress(rows, Qt::RightButton, {}, QPoint(20, 5)); },
            [&](QMenu& popup) {
                for (QAction* action : popup.actions()) texts << action->text();
                CheckItems(popup, owner, "the history panel");
                RuleProbe probe(CHistoryDlg::ID_HISTORY_SET_COMMENT);
                rules.UpdateCommandUI(&probe);
                // An empty optional does not equal false, so this also fails when the rule gives
                // no answer at all.
                EXPECT_EQ(probe.enabled, false) << "the first row holds no command";
            },
            [&] { EXPECT_EQ(Pane(), ""); });
    // The empty string is the separator, whose action has no text.
    EXPECT_EQ(texts, (QStringList{"コメントを設定(&C)...", "全コメントの削除(&D)", "", "キャンセル(&X)"}));
}

// The grid-preset dialog's right click: its items' pictures and prompts, no
// key column; paste is greyed until the clipboard holds a preset.
TEST_F(MenuRoads, TheGridPresetDialogsRightClickMenu) {
    constexpr int kPresets = 33082, kPaste = 34109;
    Start({Document("a.ruv")});
    // Paste must start greyed, whatever an earlier test or program left on the clipboard.
    QApplication::clipboard()->clear();
    const Owner owner{nullptr, nullptr, "", ""};
    bool done = false;
    // SendCommand(kPresets) does not return while the modal dialog is open, so the checks run from
    // a timer. The function queues itself again every 10 ms until the dialog is the active modal
    // widget.
    std::function<void()> wait = [&] {
        auto* dialog = dynamic_cast<CGridEditUnitConfigDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, frame, wait);
            return;
        }
        CDragListBox2* list = dialog->GetList();
        const QPoint row = list->visualItemRect(list->item(0)).center();
        const auto rightPress = [&] { QTest::mousePress(list->viewport(), Qt::RightButton, {}, row); };
        const auto paste = [](QMenu& popup) {
            for (QAction* action : popup.actions())
                if (action->data().toInt() == kPaste) return action;
            // The cast gives both returns the type QAction*, which the lambda needs to deduce its
            // return type.
            return static_cast<QAction*>(nullptr);
        };
        CheckPopup(rightPress, owner, "the grid presets");
        OnPopup("the grid presets", rightPress, [&](QMenu& popup) {
            QAction* item = paste(popup);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->isEnabled()) << "nothing to paste";
        });
        // The popup is opened again after the copy, so the test sees the item's state follow the
        // clipboard from one opening to the next.
        dialog->CopyPreset();
        OnPopup("the grid presets", rightPress, [&](QMenu& popup) {
            QAction* item = paste(popup);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isEnabled()) << "a preset on the clipboard";
        });
        // Set before reject(), which ends the dialog and lets SendCommand return; the check after
        // it then proves that the steps above ran.
        done = true;
        dialog->reject();
    };
    QTimer::singleShot(0, frame, wait);
    EXPECT_TRUE(frame->SendCommand(kPresets));
    EXPECT_TRUE(done);
}

// A narrowed panel's »: its items follow the panel's rules and show
// prompts, and a greyed one never runs.
TEST_F(MenuRoads, APanelsOverflowPopupFollowsThePanelsRules) {
    Start({Document("a.ruv")});
    CFloatingWnd* layers = Panel("Layer");
    ASSERT_NE(layers, nullptr);
    layers->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layers));
    CRuvo2ToolBar* bar = nullptr;
    // Takes the first bar of the right class that has actions; an empty one would have nothing to
    // overflow.
    for (QToolBar* each : layers->GetToolBars())
        if (auto* toolBar = dynamic_cast<CRuvo2ToolBar*>(each); toolBar && !toolBar->actions().isEmpty() && !bar)
            bar = toolBar;
    ASSERT_NE(bar, nullptr);
    // At 40 pixels the bar's buttons no longer fit. The events must run first, so that
    // UpdateMoreButton() works with the new width.
    layers->resize(40, layers->height());
    QApplication::processEvents();
    bar->UpdateMoreButton();
    ASSERT_NE(bar->GetMoreButton(), nullptr);
    std::vector<int> ran;
    // Records the ids the bar sends, so a greyed item that runs leaves a trace in ran.
    bar->SetCommandSink([&](int id) { ran.push_back(id); });
    CKeyCommandTarget rules = layers->OwnCommandTarget();
    const Owner owner{&rules, nullptr, "", ""};
    int greyed = 0;
    CheckPopup([&] { QTest::mousePress(bar->GetMoreButton(), Qt::LeftButton, {}, QPoint(3, 3)); }, owner,
               "the layer panel's overflow");
    OnPopup("the overflow", [&] { QTest::mousePress(bar->GetMoreButton(), Qt::LeftButton, {}, QPoint(3, 3)); },
            [&](QMenu& popup) {
                for (QAction* action : popup.actions())
                    if (!action->isSeparator() && !action->isEnabled()) {
                        ++greyed;
                        // Tries a greyed item both ways, by a click and by Return while it is the
                        // active item.
                        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(action).center());
                        popup.setActiveAction(action);
                        QTest::keyClick(&popup, Qt::Key_Return);
                    }
            });
    // Without a greyed item in the popup, the empty ran below would prove nothing.
    EXPECT_GT(greyed, 0) << "one layer: moving and deleting it are greyed";
    EXPECT_TRUE(ran.empty());
}

// Neither the tool-bar area nor the window bar beside its tabs offers a menu of Qt's own.
TEST_F(MenuRoads, ARightClickOnTheBarsShowsNoBarList) {
    Start({Document("a.ruv")});
    std::vector<QWidget*> places{frame->GetWindowBar(), frame->GetWindowBar()->GetTabCtrl()};
    for (CRuvo2ToolBar* bar : frame->findChildren<CRuvo2ToolBar*>())
        if (bar->isVisible()) places.push_back(bar);
    for (QWidget* place : places) {
        // Two pixels from the right edge at half the height: a bar 300 wide and 30 high is clicked
        // at (298, 15).
        const QPoint at(place->width() - 2, place->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, place->mapToGlobal(at));
        // Sends the context-menu event itself, and the next line lets a popup opened by queued
        // work appear before the check.
        QApplication::sendEvent(place, &event);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << place->metaObject()->className();
        // Closes a popup that failed the check, so it is not blamed on the next place too.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
}

}  // namespace
