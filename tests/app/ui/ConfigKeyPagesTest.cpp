// The settings dialog's backup, association and key pages, driven through
// the real page controls and key events.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "AppFixture.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheetAccelerator.h"
#include "app/CConfigSheetAssociation.h"
#include "app/CMainFrame.h"
#include "app/CMouseKeyInputDlg.h"
#include "core/CIniFile.h"
#include "core/CSerializer.h"
#include "core/CSerializerList.h"
#include "view/CBackupManager.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::FindCommandItem;

// Opens the page first, then looks the control up by its number, which the pages use as the Qt
// object name in decimal. findChild gives null when no child of that page has both the name and
// the type T, and most callers use the result unchecked, so a wrong id or type crashes the test
// rather than failing it.
template <typename T>
T* Control(CConfigDlg& dialog, int page, int id) {
    dialog.SelectPage(page);
    return dialog.GetPage(page)->findChild<T*>(QString::number(id));
}

class ConfigKeyPagesTest : public AppFrameTest {
protected:
    // The cast gives null if the shell's backup service is some other class, so this helper only
    // works while the application's own CBackupManager is installed there.
    CBackupManager& Backups() { return *dynamic_cast<CBackupManager*>(GetViewManager()->GetShell().services.backups); }
};

TEST_F(ConfigKeyPagesTest, BackupPageEnablesItsControlsAndRestartsTimersOnlyWhenChanged) {
    Start({Document("a.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    // A reference to the settings in use, so the next lines change them in memory without going
    // through the dialog. The file is removed afterwards, and its presence later shows that OK
    // wrote it.
    BackupSettings& live = Backups().GetSettings();
    live.enabled = true;
    live.saveFolder = dir.File("backup");
    Backups().ArmAllTimers();
    ASSERT_TRUE(window->HasTimer(CBackupManager::kTimerId));
    const std::string file = CIniFile("Config\\Backup.ini").GetPath();
    std::filesystem::remove(file);

    // Unchanged: nothing written, the timer left as it is.
    window->KillTimer(CBackupManager::kTimerId);
    {
        CConfigDlg dialog(8, frame);
        dialog.accept();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(window->HasTimer(CBackupManager::kTimerId));

    {
        CConfigDlg dialog(8, frame);
        // Only the letter case differs from the stored "backup", so this counts as a change only
        // if the folders are compared case-sensitively. The timer stopped above must then be
        // running again.
        Control<QLineEdit>(dialog, 8, 1217)->setText(QString::fromStdString(dir.File("BACKUP")));
        dialog.accept();
    }
    EXPECT_EQ(CIniFile("Config\\Backup.ini").GetString("General", "SaveFolder"), dir.File("BACKUP"));
    EXPECT_TRUE(window->HasTimer(CBackupManager::kTimerId));

    CConfigDlg dialog(8, frame);
    auto* enable = Control<QCheckBox>(dialog, 8, 1060);
    // The click goes near the left edge, on the check mark. The default target, the middle of the
    // widget, can lie beyond the label of a wide check box, where Qt ignores the click.
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(4, enable->height() / 2));
    for (int id : {1061, 1134, 1301, 1059, 1217, 1302})
        EXPECT_FALSE(Control<QWidget>(dialog, 8, id)->isEnabled()) << id;
    EXPECT_TRUE(enable->isEnabled());
    dialog.accept();
    EXPECT_FALSE(live.enabled);
    EXPECT_FALSE(window->HasTimer(CBackupManager::kTimerId));
}

// A format whose filters the test supplies. Any index outside the list returns false and leaves
// both strings untouched, which is how a caller finds the end.
struct FakeFormat : CSerializer {
    std::vector<std::pair<std::string, std::string>> filters;
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        if (index < 0 || index >= int(filters.size())) return false;
        description = filters[size_t(index)].first;
        extensions = filters[size_t(index)].second;
        return true;
    }
};

TEST_F(ConfigKeyPagesTest, AssociationRowsListEachExtensionOnceInLowerCase) {
    CSerializerList formats;
    auto first = std::make_unique<FakeFormat>();
    first->filters = {{"PNG", "PNG"}, {"Bitmap", "bmp,DIB"}};
    auto second = std::make_unique<FakeFormat>();
    second->filters = {{"Other", "png,gif"}};
    formats.Add(std::move(first));
    formats.Add(std::move(second));
    // Five extensions go in and four rows come out: png, bmp, dib, gif. "bmp,DIB" splits into two
    // rows, and the "png" of the second format is dropped because "PNG" of the first already
    // claimed it, so row 0 keeps the first description.
    const auto rows = ListAssociationRows(formats);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].extension, "png");
    EXPECT_EQ(rows[0].description, "PNG");
    EXPECT_EQ(rows[2].extension, "dib");
    EXPECT_EQ(rows[3].extension, "gif");
    EXPECT_EQ(rows[3].description, "Other");
}

TEST_F(ConfigKeyPagesTest, AssociationPageNotifiesOnlyForChangedRowsAndNamesFailures) {
    std::filesystem::create_directories(dir.Path() / "data/applications");
    // A directory stands where the association file belongs, so opening it for writing fails
    // whatever rights the user has.
    std::filesystem::create_directories(dir.Path() / "config/mimeapps.list");  // cannot be written
    // Both variables are set before the application starts, so that the associations are read from
    // and written to the test folder and not the user's own. They belong to the whole process and
    // are removed at the end for the tests that follow.
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    Start();
    CConfigDlg dialog(10, frame);
    auto* page = static_cast<CConfigSheetAssociation*>(dialog.GetPage(10));
    int notified = 0;
    page->SetNotifier([&] { ++notified; });
    QTreeWidget* list = page->GetList();
    ASSERT_GT(list->topLevelItemCount(), 1);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        EXPECT_EQ(list->topLevelItem(row)->text(0), list->topLevelItem(row)->text(0).toLower());
    QTreeWidgetItem* item = list->topLevelItem(0);
    // Two changes that cancel out: the row ends as it began, so applying must neither notify nor
    // report anything.
    item->setCheckState(0, Qt::Checked);
    item->setCheckState(0, Qt::Unchecked);
    const size_t boxes = host.boxes.size();
    page->ApplyConfigPage();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(host.boxes.size(), boxes);

    // Now one row really differs. The write fails, which must give one message naming the
    // extension, and the notifier still runs once for the page.
    item->setCheckState(0, Qt::Checked);
    page->ApplyConfigPage();
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(host.boxes.size(), boxes + 1);
    EXPECT_NE(host.boxes.back().text.find(item->text(0).toStdString()), std::string::npos);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}

class ConfigShortcutTest : public ConfigKeyPagesTest {
protected:
    // Opens the dialog on the key page and looks up which command owns Ctrl+N in the live table,
    // so the tests need not fix its number. 0x08 is the Ctrl bit of a key's modifiers.
    void SetUp() override {
        Start();
        dialog = std::make_unique<CConfigDlg>(12, frame);
        page = static_cast<CConfigSheetAccelerator*>(dialog->GetPage(12));
        tree = page->GetTree();
        newCommand = frame->GetAccelerator().FindCommand('N', 0x08);
        ASSERT_GT(newCommand, 0);
    }
    // Sends a key to the tree with the given command's row selected. Command 0 selects the first
    // top-level row, a branch that stands for no command. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void Press(int command, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTreeWidgetItem* item = command ? FindCommandItem(tree, command) : tree->topLevelItem(0);
        ASSERT_NE(item, nullptr);
        tree->setCurrentItem(item);
        QTest::keyClick(tree, key, modifiers);
    }
    // The page and tree pointers below lead into this dialog, so a test that replaces it must
    // fetch again whichever of them it still uses.
    std::unique_ptr<CConfigDlg> dialog;
    CConfigSheetAccelerator* page = nullptr;
    QTreeWidget* tree = nullptr;
    int newCommand = 0;
};

TEST_F(ConfigShortcutTest, TakenKeysAskBeforeMovingAndMouseKeysAndBranchesAssignNothing) {
    // A copy, so it keeps the starting assignments while the page's table is edited.
    const CAccelerator before = page->GetTable();
    const int other = 57601;  // open
    ASSERT_NE(FindCommandItem(tree, other), nullptr);
    const size_t boxes = host.boxes.size();
    // Pressing the key that the command already has is no clash, so no question appears.
    Press(newCommand, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(host.boxes.size(), boxes);
    // The answer must be in place before the key press, because the question is asked and answered
    // inside it. After No, both commands keep their keys.
    host.Answer(IDNO);
    Press(other, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(host.boxes.size(), boxes + 1);
    EXPECT_EQ(page->GetTable().FindCommand('N', 0x08), newCommand);
    EXPECT_EQ(page->GetTable().GetCommandKeyText(other, false), before.GetCommandKeyText(other, false));

    // Space is the scroll mouse key: refused with any modifiers.
    Press(other, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(host.boxes.size(), boxes + 2);
    EXPECT_NE(host.boxes.back().text.find("スクロール"), std::string::npos);
    EXPECT_EQ(page->GetTable().FindCommand(0x20, 0x08), before.FindCommand(0x20, 0x08));
    Press(0, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_FALSE(page->GetTable().IsCustomized());
    EXPECT_EQ(host.boxes.size(), boxes + 2);

    // Reset without customising asks nothing.
    Control<QPushButton>(*dialog, 12, 1320)->click();
    EXPECT_EQ(host.boxes.size(), boxes + 2);

    // Yes takes Ctrl+N from its old command, and the row text shows the new key in brackets. The
    // edits stay in the page's table until OK, which puts them in the frame's table and writes the
    // key file.
    host.Answer(IDYES);
    Press(other, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(page->GetTable().FindCommand('N', 0x08), other);
    EXPECT_NE(FindCommandItem(tree, other)->text(0).indexOf("["), -1);
    dialog->accept();
    EXPECT_EQ(frame->GetAccelerator().FindCommand('N', 0x08), other);
    EXPECT_TRUE(std::filesystem::exists(frame->GetAccelerator().GetPath()));
}

TEST_F(ConfigShortcutTest, ResetOfACustomisedMainTableDeletesTheKeyFile) {
    CAccelerator& live = frame->GetAccelerator();
    // Builds a customised table with its file on disk, so that the reset has something to undo:
    // Ctrl+N is gone until the defaults return.
    live.RemoveCommand(newCommand);
    live.SetCustomized(true);
    ASSERT_TRUE(live.SaveKeyFile());
    // The fixture's dialog was opened before the live table changed, so a new one is needed to
    // show the customised state.
    dialog = std::make_unique<CConfigDlg>(12, frame);
    page = static_cast<CConfigSheetAccelerator*>(dialog->GetPage(12));
    host.Answer(IDYES);
    Control<QPushButton>(*dialog, 12, 1320)->click();
    EXPECT_FALSE(page->GetTable().IsCustomized());
    dialog->accept();
    EXPECT_FALSE(std::filesystem::exists(live.GetPath()));
    EXPECT_FALSE(live.IsCustomized());
    EXPECT_EQ(live.FindCommand('N', 0x08), newCommand);
}

TEST_F(ConfigShortcutTest, MouseKeyEditsCheckShortcutsAndClashesAndAnUndoneChangeWritesNothing) {
    auto* mouse = static_cast<CConfigSheetMouseKey*>(dialog->GetPage(13));
    ASSERT_NE(mouse, nullptr);
    // Prepares the reply to one key input dialog. The key code serves directly as the list index,
    // with 0 for no key, and the modifier bits are 0x04 Shift, 0x08 Ctrl and 0x10 Alt.
    auto answer = [this](int key, uint8_t modifiers) {
        OnModal<CMouseKeyInputDlg>([key, modifiers](CMouseKeyInputDlg& input) {
            input.GetKeyList().setCurrentIndex(key);
            input.GetShift().setChecked(modifiers & 0x04);
            input.GetControl().setChecked(modifiers & 0x08);
            input.GetAlt().setChecked(modifiers & 0x10);
            input.accept();
        });
    };
    // A refused entry opens the input dialog again, so each refusal below needs this second reply
    // to end the edit.
    auto cancel = [this] { OnModal<CMouseKeyInputDlg>([](CMouseKeyInputDlg& input) { input.reject(); }); };
    // A copy of the first binding, compared with after the refusals and typed back in at the end.
    const CMouseKey::Binding scroll = mouse->GetTable().GetBinding(kMouseKeyScroll);

    // 'N' is a shortcut key: refused, asked again.
    const size_t boxes = host.boxes.size();
    answer('N', 0);
    cancel();
    mouse->EditAction(kMouseKeyScroll);
    EXPECT_EQ(host.boxes.size(), boxes + 1);
    EXPECT_EQ(mouse->GetTable().GetBinding(kMouseKeyScroll), scroll);

    // Shift alone is "範囲追加" (a shared context): No asks again, Yes moves it.
    host.Answer(IDNO);
    answer(0, 0x04);
    cancel();
    mouse->EditAction(kMouseKeyScroll);
    EXPECT_EQ(host.boxes.size(), boxes + 2);
    EXPECT_TRUE(mouse->GetTable().IsAssigned(kMouseKeyAddSelection));
    // "編集レイヤの色を拾う" also has Shift, but no context in common with "範囲追加".
    answer(0, 0x04);
    // The action gets the Shift that it already has, so this edit also leaves the table as it was.
    mouse->EditAction(kMouseKeyAddSelection);
    EXPECT_EQ(host.boxes.size(), boxes + 2);

    // No key and no modifier unassigns without a check; setting it back leaves the table as it was.
    answer(0, 0);
    mouse->EditAction(kMouseKeyScroll);
    EXPECT_FALSE(mouse->GetTable().IsAssigned(kMouseKeyScroll));
    answer(scroll.key, scroll.modifiers);
    mouse->EditAction(kMouseKeyScroll);
    const std::string file = CIniFile::GetSettingsFolder() + "MouseKey.dat";
    // All edits have cancelled out by now, so OK finds a table equal to the stored one and creates
    // no file.
    dialog->accept();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
