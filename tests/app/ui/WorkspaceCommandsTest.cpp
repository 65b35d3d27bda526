// The workspace commands of the main frame: the numbered window list, the
// pen-width limits and popup list, dithering, the tool groups and the Help
// menu's addresses.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "AppFixture.h"
#include "app/CDocTemplate.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarCustomizeDlg.h"
#include "app/CToolBarManager.h"
#include "app/CToolGroup.h"
#include "app/CToolGroupCustomizeDlg.h"
#include "app/ToolBarCommandTable.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "view/CImageTool.h"
#include "view/ImageToolFactory.h"
#include "view/OptionBarIds.h"

namespace {

using apptest::AppFrameTest;
using apptest::WriteBlankDocument;

// The numbered window items use sixteen consecutive ids from here, 33138 to 33153. WindowItems
// filters on that range.
constexpr int kFirstWindow = 33138;
constexpr int kWider = 33937, kNarrower = 33938, kDithering = 33175;

// Start opens the frame, with documents or without, and has to run before the helpers, which go
// through frame. Commands are sent by id, and their effect is read back from command states,
// menus, settings or widgets.
class WorkspaceCommands : public AppFrameTest {
protected:
    // The answer is a snapshot taken by routing a fresh CDummyCmdUI through the frame, so a test
    // has to call this again after a command to see the new enabled or checked state.
    CDummyCmdUI State(int id) const {
        CDummyCmdUI ui(id);
        frame->GetRouter().Update(ui);
        return ui;
    }
    // Only the direct actions of the listed menus are compared, not those of nested submenus. An
    // action without data reads as 0, so id 0 would match the first plain item or separator.
    QMenu* MenuWith(int id) const {
        // The document menu's, also while no document shows it.
        for (QMenu* menu : frame->GetMenus(CMainFrame::kMenuDocument))
            for (QAction* action : menu->actions())
                if (action->data().toInt() == id) return menu;
        return nullptr;
    }
    // The numbered window items as the opened Window menu shows them.
    std::vector<QAction*> WindowItems() const {
        // The menu is found by the first window id itself. This also works with no window open,
        // because a placeholder item then carries an id from the range.
        QMenu* menu = MenuWith(kFirstWindow);
        if (!menu) return {};
        // Emitting the signal stands in for opening the menu: directly connected slots have run
        // when emit returns, so the actions are gathered afterwards, in their updated state.
        emit menu->aboutToShow();
        std::vector<QAction*> items;
        for (QAction* action : menu->actions())
            if (action->data().toInt() >= kFirstWindow && action->data().toInt() < kFirstWindow + 16)
                items.push_back(action);
        return items;
    }
    // Selects the free curve tool so that the pen size box is on show, and stores that box in
    // width. The ASSERT macros leave the enclosing function with a plain return, so this helper
    // has to return void.
    void ChooseFreeCurve() {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFreeCurve)));
        width = frame->GetOptionBar()->GetEditInt(OptionBarIds::kPenSizeEdit);
        // The option bar may need the event loop before it shows the box. isVisibleTo asks about
        // the box relative to the bar, so the bar itself need not be on screen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return width->isVisibleTo(frame->GetOptionBar()); }));
    }
    // Null until ChooseFreeCurve has run; tests that read the pen width call it first.
    CEditInt* width = nullptr;
};

}  // namespace

TEST_F(WorkspaceCommands, PenWidthListKeepsValidWidthsUpToTwenty) {
    // Widths 1 to 100 are accepted: "x", 0 and 101 are dropped, and the remaining entries keep
    // their order.
    EXPECT_EQ(CMainFrame::ConvertPenSizeList("3 x 0 101 5 7"), (std::vector<int>{3, 5, 7}));
    // Repeated blanks add no entry and a duplicate stays. "2a" is rejected whole instead of being
    // read as 2, and a number too large for an int is dropped instead of wrapping round.
    EXPECT_EQ(CMainFrame::ConvertPenSizeList(" 100  1 -4 2a 99999999999999 1"), (std::vector<int>{100, 1, 1}));
    std::string many;
    std::vector<int> first20;
    for (int i = 1; i <= 25; ++i) {
        many += std::to_string(i) + " ";
        if (i <= 20) first20.push_back(i);
    }
    // Of 25 valid widths the first 20 are kept, so 21 to 25 are cut off.
    EXPECT_EQ(CMainFrame::ConvertPenSizeList(many), first20);
}

TEST_F(WorkspaceCommands, PenWidthStepsStopAtTheirLimits) {
    Start({Document("pen.ruv")});
    ChooseFreeCurve();
    frame->GetOptionBar()->SetPenSize(100, false);
    EXPECT_FALSE(State(kWider).m_enabled);
    EXPECT_TRUE(State(kNarrower).m_enabled);
    // The command is disabled here, so its return value is left unchecked; what counts is that the
    // width stays at 100.
    frame->SendCommand(kWider);
    EXPECT_EQ(width->m_value, 100);
    frame->GetOptionBar()->SetPenSize(1, false);
    EXPECT_FALSE(State(kNarrower).m_enabled);
    frame->SendCommand(kNarrower);
    EXPECT_EQ(width->m_value, 1);
    // Away from the limit a step changes the width by one, here from 1 to 2.
    ASSERT_TRUE(frame->SendCommand(kWider));
    EXPECT_EQ(width->m_value, 2);
}

TEST_F(WorkspaceCommands, PenWidthPopupListsTheStoredWidths) {
    Start({Document("pen.ruv")});
    ChooseFreeCurve();
    // The popup takes its widths from this string in order: 4 gets id 33943 and 9 gets 33944.
    GetEngineSettings().penSizePopupMenu = "4 9";
    QStringList texts;
    // The handler has to be registered before command 33941 is sent, because the popup opens while
    // that command runs. The item texts are collected first, since the Return key closes the
    // popup.
    OnPopup([&](QMenu& popup) {
        for (QAction* action : popup.actions())
            if (!action->isSeparator()) texts << action->text().section(QChar('\t'), 0, 0);
        for (QAction* action : popup.actions())
            if (action->data().toInt() == 33944) popup.setActiveAction(action);
        QTest::keyClick(&popup, Qt::Key_Return);
    });
    ASSERT_TRUE(frame->SendCommand(33941));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("サイズ編集(&E)..."), QStringLiteral("4"), QStringLiteral("9"),
                                  QStringLiteral("キャンセル(&X)")}));
    EXPECT_EQ(width->m_value, 9);
    // The check mark follows the current width: 9 is now in force, so the item for 9 is marked and
    // the one for 4 is not.
    EXPECT_TRUE(State(33944).m_checked);
    EXPECT_FALSE(State(33943).m_checked);
    GetEngineSettings().penSizePopupMenu.clear();
    EXPECT_FALSE(State(33943).m_enabled) << "an empty list offers one disabled item";
}

TEST_F(WorkspaceCommands, WindowMenuNumbersTheFirstSixteenWindows) {
    Start();
    // With no window open, one disabled placeholder takes the place of the numbered list.
    std::vector<QAction*> items = WindowItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text(), QStringLiteral("指定のウィンドウを表示"));
    EXPECT_FALSE(items[0]->isEnabled());

    std::vector<std::string> files;
    // Seventeen documents are one more than the list holds, so the last of them must not add an
    // item.
    for (int i = 0; i < 17; ++i) files.push_back(Document("w" + std::to_string(i) + ".ruv", i));
    app->OpenFiles(files);
    // Each poll opens the menu afresh through WindowItems, so the count follows the windows as
    // they appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetWindowBar() && WindowItems().size() == 16u; }));
    items = WindowItems();
    // The access keys run 1 to 9, then 0, then A to F: index 0 gives "&1 ", index 9 gives "&0 "
    // and index 15 gives "&F ".
    const std::string keys = "1234567890ABCDEF";
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items[i]->text().startsWith(QStringLiteral("&") + QChar(keys[i]) + QChar(' '))) << i;
        EXPECT_TRUE(items[i]->isEnabled());
    }
    // The second item activates its window.
    items[1]->trigger();
    // The check marks are read from a newly opened menu, since activating a window changes which
    // item is marked.
    EXPECT_TRUE(WindowItems()[1]->isChecked());
    EXPECT_FALSE(WindowItems()[0]->isChecked());
}

TEST_F(WorkspaceCommands, DitheringOnlyForIndexedImages) {
    // For a 24-bit image the command is both disabled and unchecked, whatever the dithering
    // setting is.
    Start({WriteBlankDocument(dir.File("true.ruv"), 8, 8, 24, 0)});
    EXPECT_FALSE(State(kDithering).m_enabled);
    EXPECT_FALSE(State(kDithering).m_checked);
    app->OpenFiles({Document("indexed.ruv")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return State(kDithering).m_enabled; }));
    // The test works from the current setting instead of assuming a default, and the second toggle
    // puts it back, as the settings object outlives a single command.
    const bool before = GetEngineSettings().enableDithering;
    ASSERT_TRUE(frame->SendCommand(kDithering));
    EXPECT_EQ(GetEngineSettings().enableDithering, !before);
    EXPECT_EQ(State(kDithering).m_checked, !before);
    ASSERT_TRUE(frame->SendCommand(kDithering));
    EXPECT_EQ(GetEngineSettings().enableDithering, before);
}

// A translucent pen already in force in two views: after the toggle each
// view's next mouse move builds its table for the new setting.
TEST_F(WorkspaceCommands, DitheringRebuildsTheEffectTableOfEveryView) {
    Start({Document("a.ruv"), Document("b.ruv", 2)});
    std::vector<CRuvo2ViewWnd*> windows;
    for (const auto& document : app->GetDocTemplate()->GetDocuments())
        for (CChildFrame* child : app->GetDocTemplate()->GetFrames(*document))
            windows.push_back(qobject_cast<CRuvo2ViewWnd*>(child->widget()));
    ASSERT_EQ(windows.size(), 2u);
    // The second move ends one pixel further on, so the pointer changes position inside the client
    // area even if it was already at the centre.
    const auto moveOver = [](CRuvo2ViewWnd* window) {
        QWidget* client = window->viewport();
        QTest::mouseMove(client, QPoint(client->width() / 2, client->height() / 2));
        QTest::mouseMove(client, QPoint(client->width() / 2 + 1, client->height() / 2));
    };
    for (CRuvo2ViewWnd* window : windows) {
        CImageEditor& engine = *window->GetView().GetImageEditor();
        engine.m_penEffect = 1;
        engine.m_effectOpacity = 50;
        // The pen fields are written directly, so the table has to be marked out of date by hand
        // for the next mouse move to build it.
        engine.m_effectTableDirty = true;
        moveOver(window);
    }
    const bool before = GetEngineSettings().enableDithering;
    // The table size shows which setting a table was built for: 65536 entries without dithering,
    // 196608 with it.
    const unsigned plain = 65536, dithered = 3 * 65536;
    // Both views must start with a table for the old setting; otherwise the sizes after the toggle
    // would not prove a rebuild.
    for (CRuvo2ViewWnd* window : windows)
        ASSERT_EQ(window->GetView().GetImageEditor()->m_effectTableSize, before ? dithered : plain);
    // The test does not mark the tables out of date again, so the command itself has to reach both
    // views, not just the active one.
    ASSERT_TRUE(frame->SendCommand(kDithering));
    for (CRuvo2ViewWnd* window : windows) {
        moveOver(window);
        EXPECT_EQ(window->GetView().GetImageEditor()->m_effectTableSize, before ? plain : dithered);
    }
    // Toggles back, so the setting is left as it was found.
    ASSERT_TRUE(frame->SendCommand(kDithering));
}

TEST_F(WorkspaceCommands, ToolGroupCommandCyclesTheViewsTool) {
    Start({Document("groups.ruv")});
    frame->GetToolGroups().GetGroup(0).m_tools = {32889, 32886, 32890};
    // Looks up the active view's tool on each call, because the commands replace it.
    const auto tool = [&] { return ActiveWindow()->GetView().GetTool()->GetToolIndex(); };
    // The first call takes up the group's first tool, 32889, and a repeat goes on to 32886. After
    // 32883 is chosen directly, the next call returns to 32886 and does not skip ahead to 32890.
    ASSERT_TRUE(frame->SendCommand(33732));
    EXPECT_EQ(tool(), ToolIndexFromCommand(32889));
    ASSERT_TRUE(frame->SendCommand(33732));
    EXPECT_EQ(tool(), ToolIndexFromCommand(32886));
    // A tool chosen directly: the group takes up its current tool again.
    ASSERT_TRUE(frame->SendCommand(32883));
    ASSERT_TRUE(frame->SendCommand(33732));
    EXPECT_EQ(tool(), ToolIndexFromCommand(32886));
    EXPECT_TRUE(State(33734).m_enabled) << "an empty group is still offered";
}

TEST_F(WorkspaceCommands, HelpAddressesStayEnabledWithoutABuildSetting) {
    Start();
    EXPECT_TRUE(State(32941).m_enabled) << "it says that the address is missing";
    EXPECT_TRUE(State(32942).m_enabled);
    // This command is offered even though no document window is open.
    EXPECT_TRUE(State(32971).m_enabled);
}

// 32971 lines the minimised windows up again, also one the user dragged away.
TEST_F(WorkspaceCommands, ArrangeIconsLinesUpTheMinimisedWindows) {
    Start({Document("a.ruv"), Document("b.ruv")});
    QMdiArea* client = frame->GetClient();
    const QList<QMdiSubWindow*> windows = client->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    for (QMdiSubWindow* window : windows) window->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows[0]->isMinimized() && windows[1]->isMinimized(); }));
    // The place the area itself gave the minimised window is what the command has to restore.
    const QPoint home = windows[1]->pos();
    windows[1]->move(client->viewport()->width() / 2, 10);
    // Guards the test: had the move done nothing, the comparison after the command would pass
    // without any arranging.
    ASSERT_NE(windows[1]->pos(), home);
    ASSERT_TRUE(frame->SendCommand(32971));
    EXPECT_EQ(windows[1]->pos(), home);
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
    // Lined up means side by side without overlap, with the lower edges on the bottom of the
    // viewport.
    for (QMdiSubWindow* window : windows) EXPECT_EQ(window->geometry().bottom(), client->viewport()->rect().bottom());
}

TEST_F(WorkspaceCommands, ToolGroupDialogKeepsItsGroupsInTheFile) {
    Start();
    // The handler is registered first because the command runs the dialog modally and returns only
    // once it is closed.
    OnModal<CToolGroupCustomizeDlg>([](CToolGroupCustomizeDlg& dialog) {
        dialog.AddTool(3);  // 自由曲線
        dialog.AddTool(4);  // 直線
        // Switching to another group and back checks that the dialog keeps a group's unsaved tools
        // while a different one is shown.
        dialog.GetGroupSelector()->setCurrentIndex(2);
        dialog.AddTool(0);
        dialog.GetGroupSelector()->setCurrentIndex(0);
        ASSERT_EQ(dialog.GetGroupList()->count(), 2) << "the first group's tools stayed while another was shown";
        dialog.GetGroupList()->item(0)->setSelected(true);
        // Removing row 0 leaves one of the two added tools, 32886, in the first group.
        dialog.DeleteSelected();
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33737));
    EXPECT_EQ(frame->GetToolGroups().GetGroup(0).m_tools, std::vector<uint16_t>{32886});
    EXPECT_EQ(frame->GetToolGroups().GetGroup(2).m_tools, std::vector<uint16_t>{32883});
    // A separate manager reads the groups from the file, so this passes only if accepting the
    // dialog saved them and did not merely change the frame's own copy.
    CToolGroupManager read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.GetGroup(0).m_tools, std::vector<uint16_t>{32886});
}

namespace {

using apptest::Ids;

// Replaces the previous selection with the given rows. The rows must exist, since item() returns
// null outside the list, and the list must allow multiple selection for several to stay selected.
void SelectRows(QListWidget* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
}

}  // namespace

TEST_F(WorkspaceCommands, ToolBarDialogInsertsAndMovesSelectedItemsTogether) {
    Start();
    // The dialog is never executed; its methods are called directly, so the lists can be compared
    // after each operation.
    CToolBarCustomizeDlg dialog(kContextMainFrame, CMainFrame::kMenuDocument, frame);
    dialog.AddToolBar(*frame->GetToolBar(0));
    const std::vector<int> before = Ids(dialog.GetBarList());
    ASSERT_GE(before.size(), 3u);
    QListWidget* commands = dialog.GetCommandList();
    // Rows up to index 5 are selected below, which takes at least six commands.
    ASSERT_GE(commands->count(), 6);
    SelectRows(commands, {1, 3, 5});
    dialog.InsertSelectedCommands(1);
    std::vector<int> expected = before;
    // The chosen commands go in before row 1, in list order: a bar a, b, c becomes a, c1, c3, c5,
    // b, c.
    expected.insert(expected.begin() + 1, {Ids(commands)[1], Ids(commands)[3], Ids(commands)[5]});
    EXPECT_EQ(Ids(dialog.GetBarList()), expected);

    QListWidget* bar = dialog.GetBarList();
    const int last = bar->count() - 1;
    SelectRows(bar, {last - 1, last});
    dialog.MoveSelectedItems(0);
    std::vector<int> moved = expected;
    // Moving the last two items to row 0 keeps their order, so p, q, y, z becomes y, z, p, q. The
    // rotation models exactly that.
    std::rotate(moved.begin(), moved.end() - 2, moved.end());
    EXPECT_EQ(Ids(bar), moved);
    SelectRows(bar, {0, 1});
    dialog.DeleteSelected();
    // The moved pair, now in rows 0 and 1, was the tail of the earlier list, so deleting it leaves
    // that list without its last two items.
    expected.erase(expected.end() - 2, expected.end());
    EXPECT_EQ(Ids(bar), expected);
}

TEST_F(WorkspaceCommands, ToolBarDialogRefusesABarOfOnlySeparatorsAndComboBoxes) {
    Start();
    CToolBarCustomizeDlg dialog(kContextMainFrame, CMainFrame::kMenuDocument, frame);
    dialog.AddToolBar(*frame->GetToolBar(0));
    dialog.AddToolBar(*frame->GetToolBar(7));
    QListWidget* bar = dialog.GetBarList();
    bar->clear();
    // The combo boxes are the last category but one, so the index is counted from the end.
    dialog.GetCategorySelector()->setCurrentIndex(dialog.GetCategorySelector()->count() - 2);  // コンボボックス
    QListWidget* commands = dialog.GetCommandList();
    EXPECT_EQ(commands->count(), 8) << "the separator and the main frame's seven combo boxes";
    // Row 0 is the separator and row 1 a combo box, so the bar gets two items and no tool button.
    SelectRows(commands, {0, 1});
    dialog.InsertSelectedCommands(0);
    dialog.accept();
    // Rejected is also the result of a dialog that has not been closed yet, so the recorded
    // message box is what shows that accept() refused.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "セパレータやコンボボックスを使用する場合、ツールボタンが最低１つは必要です。");
    bar->clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "an empty bar passes";
}

TEST_F(WorkspaceCommands, PalettePanelContextOffersItsTwoComboBoxes) {
    Start();
    CToolBarCustomizeDlg dialog(kContextPalettePanel, 134, frame);
    dialog.GetCategorySelector()->setCurrentIndex(dialog.GetCategorySelector()->count() - 2);
    QStringList names;
    // Row 0 is skipped because the combo box category begins with the separator.
    for (int row = 1; row < dialog.GetCommandList()->count(); ++row)
        names << dialog.GetCommandList()->item(row)->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("編集パレット"), QStringLiteral("近似色検索の色範囲バンク")}));
}

// The boxes a customisation puts on a bar show their items at once.
TEST_F(WorkspaceCommands, ComboBoxesAddedByTheCustomisationShowTheirItems) {
    Start({Document("combo.ruv")});
    ASSERT_NE(ActiveWindow(), nullptr);
    constexpr int kLayerBox = 33326, kVisibleModeBox = 33328, kPaletteBox = 33310, kRangeBox = 211, kPageBox = 33424;
    const int kinds[] = {kLayerBox, kVisibleModeBox, kPaletteBox, kRangeBox, kPageBox};
    std::map<int, size_t> before;
    // Bars and panels may already hold such boxes, so the counts are taken beforehand to tell
    // whether the customisation adds one.
    for (int kind : kinds) before[kind] = CToolBarManager::Get().GetComboList(kind).size();
    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        dialog.GetBarSelector()->setCurrentIndex(0);
        dialog.GetCategorySelector()->setCurrentIndex(dialog.GetCategorySelector()->count() - 2);  // コンボボックス
        QListWidget* commands = dialog.GetCommandList();
        // Selects the whole category except the separator in row 0, so one command adds a box of
        // each kind.
        for (int row = 1; row < commands->count(); ++row) commands->item(row)->setSelected(true);
        dialog.InsertSelectedCommands(0);
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33650));
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        const auto& boxes = CToolBarManager::Get().GetComboList(kind);
        ASSERT_GT(boxes.size(), before[kind]) << "a box was added";
        // The newest box is taken from the end of the list; the growth check above makes sure it
        // is not one from before.
        QComboBox* added = boxes.back();
        ASSERT_NE(added, nullptr);
        if (kind == kRangeBox) {
            // The document's palette defines no range: the box shows what the panel's own shows.
            ASSERT_NE(boxes.front(), nullptr);
            EXPECT_EQ(added->count(), boxes.front()->count());
            continue;
        }
        EXPECT_GT(added->count(), 0);
        // The box must also have a current item, since a filled list with index -1 would still
        // look blank.
        EXPECT_GE(added->currentIndex(), 0);
    }
}

TEST_F(WorkspaceCommands, CustomisedBarsKeepTheirLayoutFiles) {
    Start();
    CRuvo2ToolBar* user = frame->GetToolBar(7);
    // The path is built up front because the file's presence is checked after each of the three
    // customisations, which build on one another.
    const std::string file = CIniFile::GetSettingsFolder() + user->GetLayoutFileName();
    // A button for the empty user bar, then its caption alone.
    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        dialog.GetBarSelector()->setCurrentIndex(7);
        SelectRows(dialog.GetCommandList(), {1});
        dialog.InsertSelectedCommands(0);
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33650));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(user->GetButtonCount(), 1);
    // The state of 33645 follows the user bar: enabled while it has a button, disabled once it is
    // emptied.
    EXPECT_TRUE(State(33645).m_enabled);

    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        dialog.GetBarSelector()->setCurrentIndex(7);
        // The button goes but the caption differs from the default, so there is still something to
        // store for this bar.
        dialog.GetBarList()->clear();
        dialog.SetCaption("mine");
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33650));
    EXPECT_TRUE(std::filesystem::exists(file)) << "an emptied, renamed bar is written";
    EXPECT_EQ(user->GetCaption(), "mine");
    // A bar without buttons is hidden, even though it has a caption and a layout file.
    EXPECT_TRUE(user->isHidden());
    EXPECT_FALSE(State(33645).m_enabled);

    OnModal<CToolBarCustomizeDlg>([](CToolBarCustomizeDlg& dialog) {
        dialog.GetBarSelector()->setCurrentIndex(7);
        // Resetting drops the caption as well, so nothing differs from the defaults and accepting
        // removes the file written by the earlier steps.
        dialog.ResetBar();
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33650));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a bar back at its defaults has no layout file";
}
