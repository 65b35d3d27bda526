// Commands that a user reaches only through the menus, on the real frame with
// a document open: the edit menu's tool sub-menu (and a key given to one of
// its tools in the key settings), the view menu's fixed zooms and player
// transport, the copy and paste buttons' drop-downs, the palette panel's
// drag-mode sub-menu and the help menu's two addresses.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "AppFixture.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheetAccelerator.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COptionBar.h"
#include "app/CRuvo2ToolBar.h"
#include "capture/CAnimationPlayer.h"
#include "capture/CAnimationPlayerImageWnd.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "controls/CAccelerator.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "palette/CPaletteTool.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/OptionBarIds.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::DropDown;
using apptest::FindCommand;
using apptest::FindCommandItem;
using apptest::SubMenu;

// Triggers menu items by command id and checks the effect in the object behind each: the view's
// tool and zoom, the player, the undo list, the palette tool, the option bar or the recorded
// message boxes. Each test calls Open first, which fills the window that View and ToolIndex go
// through. Ticks and enabled states are read after UpdateMenus or aboutToShow, since a trigger
// alone need not refresh them. Prompts are read back from the first status-bar pane, and key
// settings are searched through page 12 of the settings dialog.
constexpr int kStretchRotate = 32949, kLine = 32886;
// The order carries no meaning: the expected tool of each id comes from ToolIndexFromCommand, not
// from its place here.
constexpr int kToolCommands[] = {32883, 32884, 34116, 32889, 32886, 32890, 32891, 32892, 32893,
                                 32887, 32888, 32894, 32895, 32896, 32897, 32898, 32899, 32900,
                                 32901, 32902, 32903, 32904, 32905, 32949, 33231};
constexpr int kPlay = 33692, kRewind = 33693, kReverse = 33694, kStop = 33695, kNextFrame = 33730,
              kPreviousFrame = 33731;
constexpr int kAddPage = 33381, kShowPlayer = 32946;
constexpr int kCopy = 57634, kPaste = 57637, kMixDrag = 32953;
constexpr int kMainBar = 0;

class MainMenuReach : public AppFrameTest {
protected:
    void Open() { ASSERT_NO_FATAL_FAILURE(StartWithSample(window)); }
    CRuvo2View& View() { return window->GetView(); }
    // A view without a tool counts as kToolNone, so comparisons never go through a null pointer.
    int ToolIndex() { return View().GetTool() ? View().GetTool()->GetToolIndex() : kToolNone; }
    // A sub-menu of the main menu, its items prepared as when it opens.
    QMenu* MainSubMenu(const char* top, const char* sub) { return SubMenu(TopMenu(top), sub); }
    // The status-bar prompt that pointing at the item shows.
    std::string Prompt(QAction* item) {
        // Qt sends the action's status tip to the frame as an event, so the text read next is what
        // the frame itself put into pane 0.
        item->showStatusText(frame);
        return frame->GetStatusBar()->GetPaneText(0);
    }
    // The drop-down of a main tool-bar button, filled as when its arrow is pressed.
    QMenu* MainDropDown(int id) { return DropDown(frame->GetToolBar(kMainBar), id); }
    // Sends the key the way a user's key press arrives, through the widget with focus. The frame
    // must be active first, or focusWidget may still be null; in that case the frame itself
    // receives the key.
    void PressOnView(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        frame->activateWindow();
        window->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), key, modifiers);
    }

    CRuvo2ViewWnd* window = nullptr;
};

TEST_F(MainMenuReach, TheEditMenuToolsSubMenuChoosesEachToolAndItsKeyCanBeSet) {
    Open();
    QMenu* tools = MainSubMenu("編集(&E)", "ツール(&O)");
    ASSERT_NE(tools, nullptr);
    for (int id : kToolCommands) {
        QAction* item = FindCommand(tools, id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        EXPECT_EQ(ToolIndex(), ToolIndexFromCommand(id)) << id;
        // The tick is refreshed by UpdateMenus, so it is called after each trigger and before the
        // check.
        frame->UpdateMenus();
        EXPECT_TRUE(item->isChecked()) << id;
    }
    QAction* stretch = FindCommand(tools, kStretchRotate);
    // Only the start is compared, which leaves room for text after the caption, such as a
    // shortcut.
    EXPECT_TRUE(stretch->text().startsWith(QString::fromUtf8("回転・拡大・縮小(&H)")));
    EXPECT_EQ(Prompt(stretch), "選択されたイメージを回転・拡大・縮小します。");
    // Moves away from the stretch tool, so that the last check can pass only if the new key really
    // switches the tool.
    FindCommand(tools, kLine)->trigger();
    ASSERT_EQ(ToolIndex(), kToolDrawLine);

    // The key settings list the tool; a key given there chooses it on the view.
    {
        // The dialog lives in its own block, so it is gone before the key is pressed on the view.
        CConfigDlg dialog(12, frame);
        auto* page = static_cast<CConfigSheetAccelerator*>(dialog.GetPage(12));
        QTreeWidget* tree = page->GetTree();
        QTreeWidgetItem* item = FindCommandItem(tree, kStretchRotate);
        ASSERT_NE(item, nullptr);
        // The accelerator table is asked by Windows virtual-key code, where F11 is 0x7A, while the
        // simulated press below uses Qt's own key value.
        constexpr unsigned kF11 = 0x7A;
        constexpr uint8_t kControlShift = kAccelCtrl | kAccelShift;
        // FindCommand gives -1 for a key without a command. Starting from a free key shows that
        // the later match comes from this assignment.
        ASSERT_EQ(page->GetTable().FindCommand(kF11, kControlShift), -1) << "the key is free";
        // The key is given to the current tree item, so the item has to be selected before the key
        // press.
        tree->setCurrentItem(item);
        QTest::keyClick(tree, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(page->GetTable().FindCommand(kF11, kControlShift), kStretchRotate);
        // Until here only the page's table has been checked. The key press after this block works
        // only if accepting the dialog puts the assignment into use.
        dialog.accept();
    }
    PressOnView(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ToolIndex(), kToolStretchRotate);
}

TEST_F(MainMenuReach, TheViewMenuSetsEachFixedZoomWithItsPrompt) {
    Open();
    QMenu* zoom = MainSubMenu("表示(&V)", "ズーム(&Z)");
    ASSERT_NE(zoom, nullptr);
    CImageEditor& engine = *View().GetImageEditor();
    // The 21 ids are consecutive, and after each trigger the tick must be on the item just chosen.
    for (int id = 32774; id <= 32794; ++id) {
        QAction* item = FindCommand(zoom, id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        frame->UpdateMenus();
        EXPECT_TRUE(item->isChecked()) << id << " at zoom " << engine.GetZoom();
    }
    // Positive zooms enlarge and negative ones reduce: 4 is four times, and -2 is the half size
    // named by the prompt of 32774 below.
    FindCommand(zoom, 32787)->trigger();
    EXPECT_EQ(engine.GetZoom(), 4);
    FindCommand(zoom, 32774)->trigger();
    EXPECT_EQ(engine.GetZoom(), -2);

    // Searching the reduction menu itself shows that the half-size item sits there, and not merely
    // somewhere below the zoom menu.
    QMenu* reductions = SubMenu(zoom, "縮小(&R)");
    ASSERT_NE(reductions, nullptr);
    EXPECT_EQ(Prompt(FindCommand(reductions, 32774)), "表示倍率を 1/2倍 に設定します。");
    EXPECT_EQ(Prompt(FindCommand(zoom, 32784)), "表示倍率を 等倍 に設定します。");
    EXPECT_EQ(Prompt(FindCommand(zoom, 32794)), "表示倍率を 32倍 に設定します。");

    QAction* toggle = FindCommand(TopMenu("表示(&V)"), 33562);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->text().startsWith(QString::fromUtf8("等倍と相互に切り替え(&E)")));
}

TEST_F(MainMenuReach, TheViewMenuRunsThePlayerTransport) {
    Open();
    QMenu* player = MainSubMenu("表示(&V)", "アニメーションプレイヤ(&D)");
    ASSERT_NE(player, nullptr);
    // These are checked before the show-player command is sent below, so they must be enabled
    // without it.
    for (int id : {kRewind, kReverse, kPlay, kNextFrame, kPreviousFrame}) {
        ASSERT_NE(FindCommand(player, id), nullptr) << id;
        EXPECT_TRUE(FindCommand(player, id)->isEnabled()) << id;
    }
    QAction* stop = FindCommand(player, kStop);
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled()) << "nothing plays yet";
    // Two pages to play, with the player shown on its page source.
    ASSERT_TRUE(frame->SendCommand(kAddPage));
    ASSERT_TRUE(frame->SendCommand(kShowPlayer));
    // Delivers the events posted by the two commands before the player dialog is fetched and used.
    QApplication::processEvents();
    CAnimationPlayerDlg* dialog = CAnimationPlayerDlg::GetInstance();
    ASSERT_NE(dialog, nullptr);
    // The page source is chosen before play, so that the pages added above are what the player
    // runs through.
    dialog->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    FindCommand(player, kPlay)->trigger();
    EXPECT_TRUE(dialog->GetPlayer().IsPlayingForward());
    // Playing changes both the tick of play and the enabled state of stop, so the menus are
    // updated before either is read, and again after stop.
    frame->UpdateMenus();
    EXPECT_TRUE(FindCommand(player, kPlay)->isChecked());
    ASSERT_TRUE(stop->isEnabled());
    stop->trigger();
    EXPECT_FALSE(dialog->GetPlayer().IsPlaying());
    frame->UpdateMenus();
    EXPECT_FALSE(FindCommand(player, kPlay)->isChecked());
    EXPECT_FALSE(stop->isEnabled());

    // This dialog is only searched and never accepted, so the test assigns no key.
    CConfigDlg keys(12, frame);
    QTreeWidget* tree = static_cast<CConfigSheetAccelerator*>(keys.GetPage(12))->GetTree();
    for (int id : {kRewind, kReverse, kStop, kPlay, kNextFrame, kPreviousFrame})
        EXPECT_NE(FindCommandItem(tree, id), nullptr) << id << " can be given a key";
}

TEST_F(MainMenuReach, TheCopyAndPasteDropDownsCopyAndPaste) {
    Open();
    QMenu* copy = MainDropDown(kCopy);
    ASSERT_NE(copy, nullptr);
    for (int id : {kCopy, 33214, 33215}) {
        ASSERT_NE(FindCommand(copy, id), nullptr) << id;
        EXPECT_TRUE(FindCommand(copy, id)->isEnabled()) << id;
    }
    // This copy has to come before the paste menu is opened: it supplies the bitmap that the paste
    // items need to be enabled.
    FindCommand(copy, 33215)->trigger();

    QMenu* paste = MainDropDown(kPaste);
    ASSERT_NE(paste, nullptr);
    for (int id : {kPaste, 33217, 33219, 33218}) {
        ASSERT_NE(FindCommand(paste, id), nullptr) << id;
        EXPECT_TRUE(FindCommand(paste, id)->isEnabled()) << id << " with a bitmap on the clipboard";
    }
    // A bitmap alone is not enough for this item. It also needs a selection, and the test makes
    // none.
    ASSERT_NE(FindCommand(paste, 33558), nullptr);
    EXPECT_FALSE(FindCommand(paste, 33558)->isEnabled()) << "no selection to paste into";
    // The count is taken right before the paste, so the one extra step can only be the paste
    // itself.
    const int steps = View().GetUndoRedoList().GetUndoCount();
    FindCommand(paste, kPaste)->trigger();
    EXPECT_EQ(View().GetUndoRedoList().GetUndoCount(), steps + 1);
}

TEST_F(MainMenuReach, ThePalettePanelMenuTogglesTheMixDrag) {
    Open();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    QMenu* options = nullptr;
    // The menu is found by its caption on the panel's own bar; options stays null if no caption
    // matches, which the assertion below reports.
    for (QAction* action : panel->GetMenuBar()->actions())
        if (action->menu() && action->text() == QString::fromUtf8("ツールオプション(&O)")) options = action->menu();
    ASSERT_NE(options, nullptr);
    // Emitted by hand because the menu is not really opened, and its items are prepared on this
    // signal.
    emit options->aboutToShow();
    for (int id : {32943, 32944, 33422, kMixDrag, 33423}) ASSERT_NE(FindCommand(options, id), nullptr) << id;
    QAction* mix = FindCommand(options, kMixDrag);
    ASSERT_TRUE(mix->isEnabled());
    // The drag mode is read through a static function and may hold any value at this point, so the
    // expectations are worked out from it.
    const int before = CPaletteTool::GetDragMode();
    mix->trigger();
    // The command switches between mode 4 and mode 0. From 4 it goes to 0, and from any other
    // mode, say 2, it goes to 4.
    EXPECT_EQ(CPaletteTool::GetDragMode(), before == 4 ? 0 : 4);
    emit options->aboutToShow();
    EXPECT_EQ(mix->isChecked(), CPaletteTool::GetDragMode() == 4);
    mix->trigger();
    // The second trigger undoes the first only for modes 0 and 4: 4 goes to 0 and back to 4, but 2
    // goes to 4 and then to 0.
    EXPECT_EQ(CPaletteTool::GetDragMode(), before == 4 ? 4 : 0);
}

TEST_F(MainMenuReach, HelpAddressesAreEnabledAndSayWhenTheBuildHasNone) {
    Open();
    QMenu* help = TopMenu("ヘルプ(&H)");
    ASSERT_NE(help, nullptr);
    frame->UpdateMenus();
    for (int id : {32941, 32942}) {
        QAction* item = FindCommand(help, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
    }
    // The message is expected only when no address is built in. With one, the command is not
    // triggered and just the enabled check above applies.
    if (std::string(RUVO2_HOME_PAGE).empty()) {
        // Boxes recorded earlier stay in the list, so one more entry is required before the last
        // one is read.
        const size_t boxes = host.boxes.size();
        FindCommand(help, 32941)->trigger();
        ASSERT_EQ(host.boxes.size(), boxes + 1);
        EXPECT_EQ(host.boxes.back().text, "ホームページのアドレスが設定されていません。");
    }
    if (std::string(RUVO2_AUTHOR_MAIL).empty()) {
        const size_t boxes = host.boxes.size();
        FindCommand(help, 32942)->trigger();
        ASSERT_EQ(host.boxes.size(), boxes + 1);
        EXPECT_EQ(host.boxes.back().text, "作者のメールアドレスが設定されていません。");
    }
}

TEST_F(MainMenuReach, ThePenWidthSubMenuStepsTheWidthAndItsCommandsTakeKeys) {
    Open();
    // The pen width edit is waited for below, so a tool that draws with a pen is chosen first.
    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFreeCurve)));
    CEditInt* width = frame->GetOptionBar()->GetEditInt(OptionBarIds::kPenSizeEdit);
    // isVisibleTo asks whether the edit would show if the option bar does, so the result does not
    // hang on the bar itself being on screen. Waiting keeps the event loop running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return width->isVisibleTo(frame->GetOptionBar()); }));
    QMenu* pen = SubMenu(MainSubMenu("編集(&E)", "ツールオプション(&H)"), "ペン幅(&W)");
    ASSERT_NE(pen, nullptr);
    emit pen->aboutToShow();
    for (int id = 33155; id <= 33169; ++id) ASSERT_NE(FindCommand(pen, id), nullptr) << id;
    ASSERT_TRUE(FindCommand(pen, 33159)->isEnabled());
    // The fixed widths follow their ids from 33155 for width 1, so 33159 is the fifth and sets
    // width 5.
    FindCommand(pen, 33159)->trigger();
    EXPECT_EQ(width->m_value, 5);
    // Prepares the items again, now that the width has changed.
    emit pen->aboutToShow();
    for (int id : {33937, 33938, 33939, 33941}) {
        QAction* item = FindCommand(pen, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
        EXPECT_FALSE(Prompt(item).empty()) << id;
    }
    EXPECT_EQ(Prompt(FindCommand(pen, 33937)), "ペン幅を1大きくします。");
    // The steps start from the 5 set above: one up gives 6, then two down give 4.
    FindCommand(pen, 33937)->trigger();
    EXPECT_EQ(width->m_value, 6);
    FindCommand(pen, 33938)->trigger();
    FindCommand(pen, 33938)->trigger();
    EXPECT_EQ(width->m_value, 4);
    emit pen->aboutToShow();
    // Width 4 is the fourth fixed item, 33155 + 3 = 33158, so stepping must move the tick as
    // choosing the item would.
    EXPECT_TRUE(FindCommand(pen, 33158)->isChecked());

    CConfigDlg keys(12, frame);
    QTreeWidget* tree = static_cast<CConfigSheetAccelerator*>(keys.GetPage(12))->GetTree();
    for (int id : {33937, 33938, 33939, 33941}) EXPECT_NE(FindCommandItem(tree, id), nullptr) << id;
}

TEST_F(MainMenuReach, ThePageMenuReplacesPageNames) {
    Open();
    QMenu* pages = TopMenu("ページ(&P)");
    QAction* replace = FindCommand(pages, 33782);
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->text().startsWith(QString::fromUtf8("ページ名の置換(&M)...")));
    EXPECT_TRUE(replace->isEnabled());
    // The prompt is checked without triggering the item, so no page name is changed.
    EXPECT_EQ(Prompt(replace), "対象ページの名前の文字列を置換します。");
}

// Each drop-down of a main-bar button holds its family, and a chosen item runs.
TEST_F(MainMenuReach, TheGridDropDownSwitchesTheGrids) {
    Open();
    QMenu* grid = MainDropDown(32797);
    ASSERT_NE(grid, nullptr);
    for (int id : {32797, 33900, 32798, 32799, 32800, 32966, 32967}) {
        ASSERT_NE(FindCommand(grid, id), nullptr) << id;
        EXPECT_TRUE(FindCommand(grid, id)->isEnabled()) << id;
    }
    // The command toggles, so the state before it is kept, and both the setting and the tick are
    // compared with its opposite.
    const bool small = GetEngineSettings().grids[0].Visible;
    FindCommand(grid, 32798)->trigger();
    EXPECT_NE(GetEngineSettings().grids[0].Visible, small);
    // The tick is read after the menu is prepared again, since the trigger changed the setting
    // behind it.
    emit grid->aboutToShow();
    EXPECT_EQ(FindCommand(grid, 32798)->isChecked(), !small);
}

}  // namespace
