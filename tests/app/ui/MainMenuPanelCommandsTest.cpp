// The panels' commands as the main menu offers them on the real frame: the
// layer menu's new layer taken back with Ctrl+Z, and the edit menu's colour
// palette sub-menu with its palette list and a colour command.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "core/CFileOperator.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::FindCommand;
using apptest::SubMenu;

// Runs menu commands of the frame by triggering their actions and checks the state behind them:
// page layers, undo count, serialised document, palette editor and palette list. Open comes first
// in each test, because Data reads the view through the window it fills in. Actions are looked up
// by command id, and PaletteMenu is called again after palettes are added so that the list is
// prepared anew.
constexpr int kAddLayer = 33064, kAddPalette = 33289, kNextColor = 34024;
constexpr int kShowPaletteFirst = 33273;

class MainMenuPanelCommands : public AppFrameTest {
protected:
    void Open() {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    }
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    // The colour palette sub-menu of the edit menu, its items prepared as when it opens.
    QMenu* PaletteMenu() {
        QMenu* palette = SubMenu(TopMenu("編集(&E)"), "カラーパレット(&E)");
        if (palette) {
            // findChildren searches the whole tree below, so menus nested deeper are prepared too.
            // UpdateMenus comes last, when the items exist, so the enabled and ticked states read
            // later are current.
            for (QMenu* menu : palette->findChildren<QMenu*>()) emit menu->aboutToShow();
            frame->UpdateMenus();
        }
        return palette;
    }
    // Serialises the whole document into memory, so that two states can be compared byte by byte.
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(Data().WriteNativeStream(file));
        return file.Data();
    }

    CRuvo2ViewWnd* window = nullptr;
};

TEST_F(MainMenuPanelCommands, NewLayerFromTheLayerMenuIsTakenBackWithCtrlZ) {
    Open();
    QAction* add = FindCommand(TopMenu("レイヤ(&L)"), kAddLayer);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->text().startsWith(QString::fromUtf8("新しいレイヤの追加(&N)")));
    ASSERT_TRUE(add->isEnabled());
    const std::vector<uint8_t> before = Stream();
    const int layers = Data().GetCurrentPage()->GetLayerCount();
    const int steps = window->GetView().GetUndoRedoList().GetUndoCount();
    add->trigger();
    EXPECT_EQ(Data().GetCurrentPage()->GetLayerCount(), layers + 1);
    // Exactly one step is added, so the single Ctrl+Z below has to take back the whole command.
    EXPECT_EQ(window->GetView().GetUndoRedoList().GetUndoCount(), steps + 1);

    // The key goes to the focus widget, which is known only once the window is active; the frame
    // takes it if nothing has focus.
    frame->activateWindow();
    window->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Data().GetCurrentPage()->GetLayerCount(), layers);
    // Equal bytes also catch a leftover change that the layer count would not show.
    EXPECT_EQ(Stream(), before) << "the document is as it was";
}

TEST_F(MainMenuPanelCommands, TheColourPaletteSubMenuListsThePalettesAndRunsColourCommands) {
    Open();
    ASSERT_NE(PaletteMenu(), nullptr);
    CPaletteEditor& editor = *window->GetView().GetPaletteEditor();
    // A known start makes the step checkable: from 3 the command must lead to 4.
    editor.SetDrawIndex(3);
    QAction* next = FindCommand(PaletteMenu(), kNextColor);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isEnabled());
    next->trigger();
    EXPECT_EQ(editor.GetDrawIndex(), 4);

    QAction* add = FindCommand(PaletteMenu(), kAddPalette);
    ASSERT_NE(add, nullptr);
    add->trigger();
    add->trigger();
    // Two additions give three, so the sample starts with one palette.
    ASSERT_EQ(Data().GetPaletteCount(), 3);
    QMenu* menu = PaletteMenu();
    for (int i = 0; i < 3; ++i) {
        // Item ids are the first id plus the palette index, here 33273 to 33275, so 33276 must not
        // be found.
        QAction* show = FindCommand(menu, kShowPaletteFirst + i);
        ASSERT_NE(show, nullptr) << i;
        EXPECT_EQ(show->text(),
                  QString::fromUtf8("&%1 %2").arg(i + 1).arg(QString::fromStdString(Data().GetPalette(i)->GetName())));
        EXPECT_EQ(show->isChecked(), i == Data().GetCurrentPaletteIndex()) << i;
    }
    EXPECT_EQ(FindCommand(menu, kShowPaletteFirst + 3), nullptr) << "no item past the palettes";
    FindCommand(menu, kShowPaletteFirst + 1)->trigger();
    EXPECT_EQ(Data().GetCurrentPaletteIndex(), 1);
}

}  // namespace
