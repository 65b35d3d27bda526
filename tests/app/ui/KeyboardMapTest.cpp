// The keyboard map and the panels' View commands as the running program
// wires them: the map is built when first shown from the View menu, lists
// every bound command of the document menu and drops a command unbound
// before the next rebuild; hiding all panels disables their commands.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

#include "AppFixture.h"
#include "app/CKeyboardMapDlg.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "controls/CAccelerator.h"
#include "undo/ui/CHistoryDlg.h"

namespace {

using apptest::AppFrameTest;

// Reads the map's table back as rows of text and compares them with the key bindings and the state
// of the View menu. The table is a snapshot: changing a binding alters no row until FillList runs
// again, so the order of binding, showing and refilling decides what each check sees. Showing and
// hiding go through the same toggling commands a user has, either by triggering the menu action or
// by SendCommand, which returns false for a disabled command.
constexpr int kFileNew = 57600, kFileOpen = 57601, kViewKeyboardMap = 33564, kHideAllPanels = 32955;

class KeyboardMap : public AppFrameTest {
protected:
    // Refreshes the menus, then searches all of them by id. Look the action up again after each
    // command, or its state may be stale.
    QAction* MenuAction(int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // Copies the cells as text, so a result can be compared after the table is rebuilt. Each cell
    // must hold an item, since item() returns null for an unset one.
    static std::vector<std::vector<std::string>> Rows(const CKeyboardMapDlg& map) {
        std::vector<std::vector<std::string>> rows;
        const QTableWidget& list = map.GetList();
        for (int row = 0; row < list.rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells.push_back(list.item(row, column)->text().toStdString());
            rows.push_back(cells);
        }
        return rows;
    }
    // Compares the whole key cell, column 2, so a command with two joined keys is not found by one
    // of them. The pointer refers into the given rows and is valid only as long as they are.
    static const std::vector<std::string>* RowOfKeys(const std::vector<std::vector<std::string>>& rows,
                                                     const std::string& keys) {
        for (const auto& row : rows)
            if (row[2] == keys) return &row;
        return nullptr;
    }
};

TEST_F(KeyboardMap, BuiltAtFirstShowFromTheViewMenuWithTheDefaultKeys) {
    Start();
    CKeyboardMapDlg* map = frame->GetKeyboardMapDlg();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(CKeyboardMapDlg::GetInstance(), map);
    EXPECT_FALSE(map->isVisible()) << "not visible by default";
    // An explicit fill before the first show must leave the table empty too.
    map->FillList();
    EXPECT_EQ(map->GetList().rowCount(), 0) << "nothing is built before the first show";

    QAction* item = MenuAction(kViewKeyboardMap);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    EXPECT_TRUE(MenuAction(kViewKeyboardMap)->isChecked());

    const auto rows = Rows(*map);
    const auto* fileNew = RowOfKeys(rows, "Ctrl+N");
    ASSERT_NE(fileNew, nullptr);
    EXPECT_EQ(*fileNew, (std::vector<std::string>{"ファイル", "新規作成", "Ctrl+N", "新規に画像を作成します。"}));
    for (const auto& row : rows) {
        EXPECT_FALSE(row[2].empty()) << row[1] << ": only commands with a key";
        // Names appear without the mnemonic that menu texts carry, such as the (&E) in 編集(&E).
        EXPECT_EQ(row[1].find("(&"), std::string::npos) << row[1];
    }
    EXPECT_EQ(map->GetList().columnCount(), 4);
    EXPECT_EQ(map->GetList().horizontalHeaderItem(3)->text().toStdString(), "説明");
}

TEST_F(KeyboardMap, ARebuildDropsAnUnboundCommandAndJoinsTwoKeys) {
    Start();
    CKeyboardMapDlg* map = frame->GetKeyboardMapDlg();
    CAccelerator& keys = frame->GetAccelerator();
    // Added before the first show, because that is when the table is built from the bindings.
    keys.AddBinding(kFileOpen, 'O', kAccelCtrl | kAccelShift);
    ASSERT_TRUE(frame->SendCommand(kViewKeyboardMap));
    const auto before = Rows(*map);
    ASSERT_NE(RowOfKeys(before, "Ctrl+N"), nullptr);
    // The expected text comes from the accelerator, so the test does not fix the order of the
    // joined keys.
    const auto* open = RowOfKeys(before, keys.GetCommandKeyText(kFileOpen, false));
    ASSERT_NE(open, nullptr);
    EXPECT_NE((*open)[2].find(", "), std::string::npos) << "two keys joined: " << (*open)[2];

    keys.RemoveCommand(kFileNew);
    EXPECT_EQ(Rows(*map), before) << "kept until the rebuild";
    map->FillList();
    const auto after = Rows(*map);
    EXPECT_EQ(RowOfKeys(after, "Ctrl+N"), nullptr);
    // A command takes one row whatever its number of keys, so unbinding one shortens the table by
    // exactly one.
    EXPECT_EQ(after.size() + 1, before.size());

    // Hidden and shown again: no second build on its own.
    keys.AddBinding(kFileNew, 'N', kAccelCtrl);
    // The first command hides the map and the second shows it. Ctrl+N is bound again by now, so
    // unchanged rows prove that no rebuild took place.
    ASSERT_TRUE(frame->SendCommand(kViewKeyboardMap));
    ASSERT_TRUE(frame->SendCommand(kViewKeyboardMap));
    EXPECT_EQ(Rows(*map), after);
}

TEST_F(KeyboardMap, HidingAllPanelsDisablesTheirCommandsAndShowsThemAgain) {
    Start();
    CKeyboardMapDlg* map = frame->GetKeyboardMapDlg();
    CHistoryDlg* history = frame->GetHistoryDlg();
    // Puts one panel on while the history panel stays off, so the restore below can tell the two
    // apart.
    ASSERT_TRUE(frame->SendCommand(kViewKeyboardMap));
    ASSERT_TRUE(map->isVisible());

    ASSERT_TRUE(frame->SendCommand(kHideAllPanels));
    EXPECT_FALSE(map->isVisible());
    EXPECT_TRUE(MenuAction(kHideAllPanels)->isChecked());
    EXPECT_FALSE(MenuAction(kViewKeyboardMap)->isEnabled());
    // The check mark stays while all panels are hidden: it records that the map is on and will
    // come back.
    EXPECT_TRUE(MenuAction(kViewKeyboardMap)->isChecked());
    EXPECT_FALSE(frame->SendCommand(kViewKeyboardMap)) << "a disabled command does not run";

    // The same command toggles back and shows only the panels that were on.
    ASSERT_TRUE(frame->SendCommand(kHideAllPanels));
    EXPECT_TRUE(map->isVisible());
    EXPECT_FALSE(history->isVisible()) << "a panel the user had off stays off";
    EXPECT_TRUE(MenuAction(kViewKeyboardMap)->isEnabled());
}

}  // namespace
