// File > Open and Save As through the program's own file dialog: two files
// picked in the list open as two documents; a PNG saved as, and the next
// save-as starts in its folder with PNG chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <map>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CommandState.h"
#include "core/ui/CInputOneTextDlg.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "files/ui/CPaletteFileDlg.h"
#include "files/ui/CRuvo2FileDialog.h"

namespace {

using apptest::AppFrameTest;

constexpr int kFileOpen = 57601, kFileSaveAs = 57604, kPaletteSaveAs = 33071;

class FileDialogRoad : public AppFrameTest {
protected:
    // Passes over a disabled item and keeps looking, so false means that no enabled item has the
    // id.
    bool TriggerMenu(int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id && action->isEnabled()) {
                        action->trigger();
                        return true;
                    }
        return false;
    }
    // Waits up to 10 seconds until the dialog has started and its list has finished reading. It is
    // called again after a change of folder whenever the rows or the new folder's state are needed
    // next.
    static bool WaitRead(CRuvo2FileDialog& dialog) {
        return QTest::qWaitFor(
            [&] { return dialog.IsStarted() && dialog.GetFileList()->GetState() == CFileListCtrl::kFinished; }, 10000);
    }
    // Clicks the real button, so the test goes through OK as a user does and not through a direct
    // call.
    static void ClickOk(CRuvo2FileDialog& dialog) {
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
    }
};

TEST_F(FileDialogRoad, OpenTwoFilesThenSaveAsPngAndComeBackToItsFolder) {
    const std::string first = Document("first.ruv", 1), second = Document("second.ruv", 2);
    Start();
    // Stores the starting folder where the open dialog looks for it, in the form of an item ID
    // list. It has to be written before the dialog opens; the same entry is read back after OK.
    CIniFile("Dialog\\File\\ImageOpen.ini").WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));

    bool picked = false;
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), NormalizePath(dir.File("")));
        // The tool bar is the program's own, its buttons run the dialog's commands.
        auto* bar = qobject_cast<CRuvo2ToolBar*>(GetDlgItem(&dialog, 59392));
        // The cast gives null for a tool bar of another class, so this also checks which class the
        // dialog uses.
        ASSERT_NE(bar, nullptr);
        // The folder changes as soon as Up is clicked, so no wait is needed to check it. Only
        // after Back is the read awaited, because the rows are looked up next.
        QTest::mouseClick(bar->GetButton(CRuvo2FileDialog::kUp), Qt::LeftButton);
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(),
                  std::filesystem::path(NormalizePath(dir.File(""))).parent_path());
        QTest::mouseClick(bar->GetButton(CRuvo2FileDialog::kBack), Qt::LeftButton);
        ASSERT_TRUE(WaitRead(dialog));
        CFileListCtrl* list = dialog.GetFileList();
        std::vector<int> rows;
        for (const char* name : {"first.ruv", "second.ruv"}) rows.push_back(list->FindItemByName(name));
        // A negative row means that the name is not in the list, and such a row must not be passed
        // to SelectRows.
        ASSERT_GE(rows[0], 0);
        ASSERT_GE(rows[1], 0);
        list->SelectRows(rows);
        // Several selected files appear in the name box as quoted names with a space between them;
        // OK then works from this selection.
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("\"first.ruv\" \"second.ruv\""));
        // Reached only if every ASSERT above held, since a failed one returns from the handler.
        picked = true;
        ClickOk(dialog);
    });
    ASSERT_TRUE(TriggerMenu(kFileOpen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetDocuments().size() == 2; }));
    EXPECT_TRUE(picked);
    std::vector<std::string> opened;
    for (const auto& document : app->GetDocTemplate()->GetDocuments()) opened.push_back(document->GetPathName());
    // The order in which the two documents open is not part of the check. Sorting puts first.ruv
    // before second.ruv, which is the order of the expected list.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{first, second}));
    // OK has left the dialog's folder in the settings, even after the trip up and back.
    EXPECT_EQ(CIniFile("Dialog\\File\\ImageOpen.ini").GetItemIDList({}, "PIDLSize", "PIDL").GetPath(),
              NormalizePath(dir.File("")));

    const std::string out = dir.File("out");
    std::filesystem::create_directories(out);
    // Whichever of the two documents is active will do: Save As works on the active one, and the
    // test then follows that document's path.
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    OnModal<CImageSaveFileDlg>([&](CImageSaveFileDlg& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        dialog.VisitTypedPath(out);
        // Visiting the typed folder starts another read, so the wait is repeated before the type
        // and name are set.
        ASSERT_TRUE(WaitRead(dialog));
        dialog.SelectType(dialog.FindTypeOfExtension("x.png"));
        // The name is given without an extension. The chosen PNG type supplies it, which is why
        // the expected path ends in pic.png.
        dialog.GetNameEdit()->setText(QStringLiteral("pic"));
        ClickOk(dialog);
    });
    ASSERT_TRUE(TriggerMenu(kFileSaveAs));
    const std::string png = out + "/pic.png";
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.GetPathName() == png; }));
    EXPECT_TRUE(std::filesystem::file_size(png) > 0);

    bool checked = false;
    OnModal<CImageSaveFileDlg>([&](CImageSaveFileDlg& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        // The second dialog has to start where the first one saved, with the type and name of the
        // document as it now is.
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), out);
        EXPECT_EQ(dialog.GetTypeCombo()->currentIndex(), dialog.FindTypeOfExtension("x.png"));
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("pic.png"));
        // Set after the wait, so a dialog that never came up or never finished reading is noticed
        // below.
        checked = true;
        dialog.reject();
    });
    ASSERT_TRUE(TriggerMenu(kFileSaveAs));
    EXPECT_TRUE(checked);
}

// With no folder stored yet, Save As of a document named on the command line
// (relative to the working folder) and the palette's Save As start beside it.
TEST_F(FileDialogRoad, TheFirstSaveAsStartsInTheDocumentsFolder) {
    const std::string folder = NormalizePath(dir.File("docs"));
    std::filesystem::create_directories(folder);
    apptest::WriteSampleDocument(folder + "/rel.ruv");
    const std::filesystem::path working = std::filesystem::current_path();
    // The file is named by a relative path, so the working folder must be the document's folder
    // while Start resolves it. The setting holds for the whole process and is put back right
    // after.
    std::filesystem::current_path(folder);
    Start({"rel.ruv"});
    std::filesystem::current_path(working);
    ASSERT_NE(frame->GetActiveFrame(), nullptr);
    // The document keeps a full path and not the bare name it was given. Its folder can therefore
    // still be found now that the working folder is another one.
    EXPECT_EQ(frame->GetActiveFrame()->GetDocument().GetPathName(), folder + "/rel.ruv");

    std::string imageFolder, paletteFolder;
    OnModal<CImageSaveFileDlg>([&](CImageSaveFileDlg& dialog) {
        // If the read doesn't finish, the string stays empty and the comparison below fails. The
        // dialog is rejected either way, so the command can return.
        if (WaitRead(dialog)) imageFolder = dialog.GetCurrentFolder().GetPath();
        dialog.reject();
    });
    ASSERT_TRUE(TriggerMenu(kFileSaveAs));
    EXPECT_EQ(imageFolder, folder);
    OnModal<CPaletteSaveFileDlg>([&](CPaletteSaveFileDlg& dialog) {
        if (WaitRead(dialog)) paletteFolder = dialog.GetCurrentFolder().GetPath();
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kPaletteSaveAs));
    EXPECT_EQ(paletteFolder, folder);
}

}  // namespace

// The dialog's menus, its list's right-click menu and its view drop-down go
// through the program's menu handler: each command shows its picture, the
// key of the dialog's own table, its prompt in the status bar on hover, and
// the dialog's enable and tick rules; the keys themselves keep working.
TEST_F(FileDialogRoad, TheDialogsMenusShowPicturesKeysPromptsAndRules) {
    // The dialog starts one folder down, so going up lands in a folder of the
    // test's own, however full the machine's temporary folder is.
    std::filesystem::create_directories(dir.File("sub"));
    Document("sub/a.ruv", 1);
    Start();
    const std::string folder = NormalizePath(dir.File("sub"));
    CIniFile("Dialog\\File\\ImageOpen.ini").WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(folder));
    // Reads the first pane of the main frame's status bar, which is where the prompts appear even
    // while the dialog is open.
    const auto prompt = [this] { return frame->GetStatusBar()->GetPaneText(0); };
    // One menu item as the user sees it, with the text split at its tab into label and key.
    struct Shown {
        QString label, key;
        bool icon, enabled, checked;
    };
    // Every item as it shows; hovering each must bring its prompt.
    const auto read = [&](QMenu& menu) {
        std::map<int, Shown> shown;
        for (QAction* action : menu.actions()) {
            const int id = action->data().toInt();
            // Separators and items with no positive id are left out, so the sizes checked further
            // down count commands only.
            if (action->isSeparator() || id <= 0) continue;
            // A text such as "削除(&D)", a tab and "Del" gives the label before the tab and the key
            // after it. With no tab, the key is empty.
            shown[id] = {action->text().section('\t', 0, 0), action->text().section('\t', 1), !action->icon().isNull(),
                         action->isEnabled(), action->isChecked()};
            // A negative index means that the command has no picture. The check goes one way only:
            // an icon on an item without a command picture is not an error here.
            if (CToolBarManager::Get().GetCommandImage(id) >= 0) {
                EXPECT_FALSE(action->icon().isNull()) << id;
            }
            // The signal is sent by hand, so the prompt can be checked for each item without
            // moving the mouse.
            emit menu.hovered(action);
            EXPECT_EQ(prompt(), GetCommandPrompt(id)) << id;
        }
        return shown;
    };
    bool done = false;
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        CFileListCtrl* list = dialog.GetFileList();
        std::map<int, Shown> items;
        std::map<int, QAction*> actions;
        for (QAction* top : dialog.findChild<QMenuBar*>()->actions()) {
            // Runs what is connected to the menu's opening without showing it, so the items are
            // read in the state a user would find.
            emit top->menu()->aboutToShow();
            // merge keeps the entry already there, so an id that occurs in two menus is recorded
            // as the first menu shows it.
            items.merge(read(*top->menu()));
            for (QAction* action : top->menu()->actions()) actions[action->data().toInt()] = action;
        }
        std::map<int, QString> keys;
        for (const auto& [id, item] : items)
            if (!item.key.isEmpty()) keys[id] = item.key;
        // The whole map is compared, so a key too many fails just as a missing or wrong one does.
        EXPECT_EQ(keys, (std::map<int, QString>{{CRuvo2FileDialog::kBack, "Alt+←"},
                                                {CRuvo2FileDialog::kForward, "Alt+→"},
                                                {CRuvo2FileDialog::kUp, "BS"},
                                                {CRuvo2FileDialog::kRefresh, "F5"},
                                                {CRuvo2FileDialog::kAddFavorite, "Ctrl+D"},
                                                {CRuvo2FileDialog::kDelete, "Del"},
                                                {CRuvo2FileDialog::kRename, "F2"}}));
        EXPECT_EQ(items[CRuvo2FileDialog::kDelete].label, QStringLiteral("削除(&D)"));
        for (const int id : {CRuvo2FileDialog::kBack, CRuvo2FileDialog::kUp, CRuvo2FileDialog::kRefresh})
            EXPECT_TRUE(items[id].icon) << id;
        EXPECT_FALSE(GetCommandPrompt(CRuvo2FileDialog::kBack).empty());
        EXPECT_FALSE(items[CRuvo2FileDialog::kBack].enabled) << "no folder to go back to";
        EXPECT_TRUE(items[CRuvo2FileDialog::kUp].enabled);
        EXPECT_EQ(items[CRuvo2FileDialog::kToolBar].checked, true);
        // Compared with the list's own mode, so the check holds whichever view the dialog opens
        // in.
        EXPECT_EQ(items[CRuvo2FileDialog::kListView].checked, list->GetViewMode() == CFileListCtrl::kList);
        EXPECT_EQ(items[CRuvo2FileDialog::kFolderBar].checked, false);
        // A greyed item does not run.
        actions[CRuvo2FileDialog::kBack]->trigger();
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), folder);

        // BS goes up from the list and Alt+← comes back.
        list->GetView()->setFocus();
        QTest::keyClick(list->GetView(), Qt::Key_Backspace);
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), std::filesystem::path(folder).parent_path());
        // Going up has given Back a folder to return to, so the command that was greyed above now
        // works from its key.
        QTest::keyClick(list->GetView(), Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), folder);

        // The right-click menu: the texts without their keys, the rules of a
        // selected file in the focused list.
        list->SelectRows({list->FindItemByName("a.ruv")});
        list->GetView()->setFocus();
        std::map<int, Shown> popup;
        // The handler has to be in place before the menu opens. It reads the menu and closes it,
        // so that OnContextMenu can return.
        OnPopup([&](QMenu& menu) {
            popup = read(menu);
            menu.close();
        });
        dialog.OnContextMenu();
        ASSERT_EQ(popup.size(), 5u);
        EXPECT_EQ(popup[CRuvo2FileDialog::kDelete].label, QStringLiteral("削除(&D)"));
        EXPECT_EQ(popup[CRuvo2FileDialog::kDelete].key, QString()) << "a pop-up has no key column";
        EXPECT_TRUE(popup[CRuvo2FileDialog::kDelete].enabled);
        EXPECT_TRUE(popup[CRuvo2FileDialog::kDuplicate].enabled);
        EXPECT_EQ(popup[CRuvo2FileDialog::kCancelMenu].label, QStringLiteral("キャンセル(&C)"));
        // With the focus in the name box, a right press on the selected row
        // gives the list the focus first, so its menu offers the row's commands.
        QApplication::setActiveWindow(&dialog);
        GetDlgItem(&dialog, 1218)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), GetDlgItem(&dialog, 1218));
        // Emptied so that the items read from the previous menu can't satisfy the checks that
        // follow.
        popup.clear();
        OnPopup([&](QMenu& menu) {
            popup = read(menu);
            menu.close();
        });
        QTest::mousePress(list->GetView()->viewport(), Qt::RightButton, {},
                          list->GetRowRect(list->FindItemByName("a.ruv")).center());
        // The menu has already been read at this point, before the release is sent: the press
        // alone opens it.
        ASSERT_EQ(popup.size(), 5u);
        EXPECT_TRUE(popup[CRuvo2FileDialog::kDelete].enabled);
        EXPECT_TRUE(popup[CRuvo2FileDialog::kRename].enabled);
        // Ends the click, so no button is left down for the steps that follow.
        QTest::mouseRelease(list->GetView()->viewport(), Qt::RightButton, {},
                            list->GetRowRect(list->FindItemByName("a.ruv")).center());

        // The view drop-down ticks the current view.
        popup.clear();
        OnPopup([&](QMenu& menu) {
            popup = read(menu);
            menu.close();
        });
        dialog.RunCommand(CRuvo2FileDialog::kViewDrop);
        ASSERT_EQ(popup.size(), 4u);
        // Each tick must agree with the mode both ways: set when that view is on and clear when it
        // is not.
        EXPECT_TRUE(popup[CRuvo2FileDialog::kDetailsView].checked == (list->GetViewMode() == CFileListCtrl::kDetails));
        EXPECT_TRUE(popup[CRuvo2FileDialog::kListView].checked == (list->GetViewMode() == CFileListCtrl::kList));

        // Ctrl+D adds the folder; the favourites menu shows its title.
        OnModal<CInputOneTextDlg>([](CInputOneTextDlg& input) { input.accept(); });
        QTest::keyClick(list->GetView(), Qt::Key_D, Qt::ControlModifier);
        // The list had no entries before, so the new favourite is at index 0, the one that the
        // first favourite id stands for.
        ASSERT_EQ(dialog.GetFavoriteList()->count(), 1);
        QMenu* favorites = dialog.GetFavoriteMenu();
        emit favorites->aboutToShow();
        const std::map<int, Shown> entries = read(*favorites);
        // Checked first because at() throws when the key is missing.
        ASSERT_TRUE(entries.count(CRuvo2FileDialog::kFavoriteFirst));
        EXPECT_EQ(entries.at(CRuvo2FileDialog::kFavoriteFirst).label,
                  QString::fromStdString(dialog.GetFavoriteList()->GetTitle(0)));
        EXPECT_TRUE(entries.at(CRuvo2FileDialog::kFavoriteFirst).enabled);
        // Set only at the end, so a failed ASSERT anywhere in this handler also shows up in the
        // check after the command.
        done = true;
        dialog.reject();
    });
    ASSERT_TRUE(TriggerMenu(kFileOpen));
    EXPECT_TRUE(done);
}
