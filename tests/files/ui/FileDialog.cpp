// The program's file dialog driven on the offscreen platform: start folder,
// history, typed paths, new folder, favourites menu, keys, the name checks
// of OK in open and save mode.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "core/ui/DialogFunctions.h"
#include "files/ImageSerializers.h"
#include "files/ui/CFavoriteListBox.h"
#include "files/ui/CFolderTreeCtrl.h"
#include "files/ui/CImageSaveFileDlg.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "files/ui/CThumbnailDlg.h"

namespace fs = std::filesystem;

namespace {

// Runs a call when the widget is shown.
class ShowWatch : public QObject {
public:
    // Qt drops the filter by itself when either object is destroyed, so the watch needs no
    // clean-up. The callback's captures must live as long as the watch.
    ShowWatch(QWidget* widget, std::function<void()> shown) : m_shown(std::move(shown)) {
        widget->installEventFilter(this);
    }
    // A filter sees the event before the widget does. Returning false passes it on, so watching
    // does not change how the widget is shown.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

// Gives each test its own ini root and a work folder holding a.png, b.png and the folder sub.
// Message boxes land in host.boxes, where a test can read their texts and count them.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        fs::create_directories(dir.File("ini/Dialog/File"));
        CIniFile::SetRootFolder(dir.File("ini") + "/");
        RegisterImageSerializers(formats, {});
        work = dir.File("work");
        fs::create_directories(work + "/sub");
        // One byte is no valid image, but these tests need only names and existence.
        std::ofstream(work + "/a.png") << "x";
        std::ofstream(work + "/b.png") << "x";
    }
    // The destructor body runs before the members are destroyed, so the static root is cleared
    // while the temporary folder still exists.
    ~FileDialogTest() override { CIniFile::SetRootFolder({}); }

    // Runs the dialog; body runs once the start folder is read, and the
    // dialog is cancelled afterwards unless body closed it. The result of DoModal.
    int Run(CRuvo2FileDialog& dialog, const std::function<void()>& body) {
        // DoModal blocks, so the work is queued first and runs inside the dialog's event loop. The
        // dialog is the timer's context: if it is destroyed, the call is dropped. Capturing by
        // reference holds because this function waits in DoModal.
        QTimer::singleShot(0, &dialog, [&] {
            if (QTest::qWaitFor([&] { return dialog.IsStarted() && ReadingDone(dialog); }, 10000))
                body();
            else
                ADD_FAILURE() << "the start folder was never read";
            // A failed ASSERT in body leaves only body, with the dialog still open. Without this
            // reject DoModal would then never return and the test would hang.
            if (dialog.isVisible()) dialog.reject();
        });
        return dialog.DoModal();
    }
    static bool ReadingDone(const CRuvo2FileDialog& dialog) {
        return dialog.GetFileList()->GetState() == CFileListCtrl::kFinished;
    }
    // Reading goes on in the event loop, which qWaitFor keeps running. A timeout ends only this
    // helper; the caller goes on unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
    static void VisitAndWait(CRuvo2FileDialog& dialog, const std::string& folder) {
        dialog.GetFileList()->Visit(CItemIDList(folder), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadingDone(dialog); }, 10000));
    }
    static std::string Folder(const CRuvo2FileDialog& dialog) { return dialog.GetCurrentFolder().GetPath(); }

    // Declared first, so it is destroyed last, after the members that may still use its files.
    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
    std::string work;
};

TEST_F(FileDialogTest, TheInitialFilesFolderWinsAndItsExtensionPicksTheType) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    // The two settings disagree on purpose: the folder says work/sub, the file's path says work,
    // and the file has to win.
    dialog.SetInitialFolder(CItemIDList(work + "/sub"));
    dialog.SetInitialFile(work + "/a.PNG");
    Run(dialog, [&] {
        EXPECT_EQ(Folder(dialog), work);
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("a.PNG"));
        // Entry 0 covers all supported formats, so it is the one taken for ".PNG"; the upper-case
        // extension must not matter.
        EXPECT_EQ(dialog.GetTypeCombo()->currentIndex(), 0);
        EXPECT_EQ(dialog.GetTypeCombo()->currentText(), QStringLiteral("対応した全ての形式"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイルを開く"));
    });

    CRuvo2FileDialog plain;
    plain.SetFormats(&formats);
    plain.SetInitialFolder(CItemIDList(work + "/sub"));
    // Without a folder part the file has nothing to say about where to start.
    plain.SetInitialFile("a.png");
    Run(plain, [&] { EXPECT_EQ(Folder(plain), work + "/sub") << "a name without folder: the initial folder"; });
}

TEST_F(FileDialogTest, HistoryKeepsTenBackEntriesAndRefreshRecordsNothing) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        // Eleven visits, f0 to f10, are one more than the back list holds. It ends with f10 down
        // to f1, and f0 has dropped out.
        for (int i = 0; i < 11; ++i) {
            fs::create_directories(work + "/f" + std::to_string(i));
            VisitAndWait(dialog, work + "/f" + std::to_string(i));
        }
        EXPECT_EQ(dialog.GetHistory().GetBackList().size(), 10u);
        dialog.RunCommand(CRuvo2FileDialog::kRefresh);
        EXPECT_EQ(dialog.GetHistory().GetBackList().size(), 10u);
        // The front of the back list is the folder being shown, not the one before it. Going back
        // therefore leads to the second entry, f9.
        EXPECT_EQ(dialog.GetHistory().GetBackList().front().GetPath(), work + "/f10");
        EXPECT_FALSE(dialog.GetHistory().CanGoForward());

        dialog.RunCommand(CRuvo2FileDialog::kBack);
        // No wait is needed here: the current folder changes within the command, even if its files
        // are still to be read.
        EXPECT_EQ(Folder(dialog), work + "/f9");
        EXPECT_TRUE(dialog.IsCommandEnabled(CRuvo2FileDialog::kForward));
        dialog.RunCommand(CRuvo2FileDialog::kForward);
        EXPECT_EQ(Folder(dialog), work + "/f10");
    });
}

TEST_F(FileDialogTest, ATypedPathOfTheCurrentFolderChangesNothingAndCaseMatters) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        const size_t visits = dialog.GetHistory().GetBackList().size();
        // The slash at the end does not make it another folder, so there must be no visit, no
        // history entry and no message.
        dialog.VisitTypedPath(work + "/");
        EXPECT_EQ(dialog.GetHistory().GetBackList().size(), visits);
        EXPECT_EQ(dialog.GetPathCombo()->count(), 0) << "nothing joined the path history";
        EXPECT_TRUE(host.boxes.empty());

        std::string upper = work;
        upper.back() = 'K';  // ".../worK": another folder here, and it does not exist
        dialog.VisitTypedPath(upper);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "指定されたパスは存在しません。");
        EXPECT_EQ(Folder(dialog), work);

        // Only a path that leads to a real move joins the combo, and the newest stands at index 0.
        dialog.VisitTypedPath(work + "/sub");
        EXPECT_EQ(Folder(dialog), work + "/sub");
        EXPECT_EQ(dialog.GetPathCombo()->itemText(0).toStdString(), work + "/sub");
    });
    CIniFile ini("Dialog\\File\\General.ini");
    // One entry: neither the path of the current folder nor the missing one was counted. The file
    // can be read here because Run returns after the dialog has closed.
    EXPECT_EQ(ini.GetInt("ComboPathHistory", "Count", 0), 1) << "written when the dialog closed";
}

TEST_F(FileDialogTest, NewFolderTakesTheNextFreeNameStartsRenamingAndEscapeKeepsTheDialog) {
    fs::create_directories(work + "/新しいフォルダ");
    // The plain name and number 2 are both taken, so the search for a free name must arrive at
    // (3).
    fs::create_directories(work + "/新しいフォルダ (2)");
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        // Offscreen windows become active a little later. Until then focusWidget may be null and
        // the key below would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.RunCommand(CRuvo2FileDialog::kNewFolder);
        EXPECT_TRUE(fs::is_directory(work + "/新しいフォルダ (3)"));
        ASSERT_TRUE(dialog.IsListEditing()) << "the new folder's name is being edited";
        // The key goes to whatever has the focus, which is the name editor here. Were it to reach
        // the dialog, Escape would cancel the whole dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "Escape ends the editing only";
        EXPECT_FALSE(dialog.IsListEditing());
        // Giving up the rename keeps the folder under its generated name.
        EXPECT_TRUE(fs::is_directory(work + "/新しいフォルダ (3)"));
    });
}

TEST_F(FileDialogTest, WithoutFavouritesTheMenuShowsOneDisabledEntry) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        dialog.UpdateFavoriteMenu();
        std::vector<QAction*> entries;
        // An entry is known by the command id in its data. The menu holds other actions too, so
        // those outside the favourites' range are skipped.
        for (QAction* action : dialog.GetFavoriteMenu()->actions())
            if (action->data().toInt() >= CRuvo2FileDialog::kFavoriteFirst &&
                action->data().toInt() <= CRuvo2FileDialog::kFavoriteLast)
                entries.push_back(action);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("指定のお気に入りを表示"));
        EXPECT_FALSE(entries[0]->isEnabled());
        EXPECT_FALSE(entries[0]->isChecked());

        dialog.GetFavoriteList()->Add("仕事", CItemIDList(work + "/sub"));
        // Adding a favourite is followed by a rebuild here, after which the first id belongs to
        // the real entry and no longer to the placeholder.
        dialog.UpdateFavoriteMenu();
        QAction* first = nullptr;
        for (QAction* action : dialog.GetFavoriteMenu()->actions())
            if (action->data().toInt() == CRuvo2FileDialog::kFavoriteFirst) first = action;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(), QStringLiteral("仕事"));
        // Trigger runs the command before it returns, so the folder can be checked on the next
        // line.
        first->trigger();
        EXPECT_EQ(Folder(dialog), work + "/sub");
    });
}

// Once ticked, the thumbnail pop-up opens with every later dialog, shown
// after the dialog and tied to it, so it stands over it. The side-bar
// buttons of the tool bar look pressed while their bar shows.
TEST_F(FileDialogTest, ThePopupOpensOverTheDialogAndTheSideBarButtonsShowTheirBar) {
    // Written before the dialog is built, so the setting is there whenever the dialog reads it.
    CIniFile("Dialog\\File\\General.ini").WriteBool({}, "VisibleThumbnailPopup", true);
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    auto* popup = dialog.findChild<CThumbnailDlg*>();
    ASSERT_NE(popup, nullptr);
    bool dialogUpFirst = false;
    // Records whether the dialog was up at the moment the pop-up got its show event. Asking later
    // would prove nothing, since both are visible by then whatever the order was.
    ShowWatch watch(popup, [&] { dialogUpFirst = dialog.isVisible(); });
    Run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
        EXPECT_TRUE(dialogUpFirst);
        ASSERT_NE(popup->windowHandle(), nullptr);
        // The transient parent is what makes a window system keep the pop-up above the dialog. It
        // exists only on the native window, hence the check for a handle first.
        EXPECT_EQ(popup->windowHandle()->transientParent(), dialog.windowHandle());
        EXPECT_TRUE(dialog.IsCommandChecked(CRuvo2FileDialog::kThumbnailPopup));

        auto* bar = dialog.findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        // Finds the button through the command id in its action. An unknown id is reported as a
        // failure, so its false cannot pass for a released button.
        const auto pressed = [&](int id) {
            for (QAction* action : bar->actions())
                if (action->data().toInt() == id)
                    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                        return button->isChecked();
            ADD_FAILURE() << "no button " << id;
            return false;
        };
        struct Step {
            int command;
            bool folders, favourites;
        };
        // The steps build on each other. The first shows the folder bar, the second puts the
        // favourites in its place, and the third runs the same command again and hides them,
        // leaving both buttons released.
        for (const Step& step :
             {Step{CRuvo2FileDialog::kFolderBar, true, false}, Step{CRuvo2FileDialog::kFavorites, false, true},
              Step{CRuvo2FileDialog::kFavorites, false, false}}) {
            dialog.RunCommand(step.command);
            EXPECT_EQ(pressed(CRuvo2FileDialog::kFolderBar), step.folders) << step.command;
            EXPECT_EQ(pressed(CRuvo2FileDialog::kFavorites), step.favourites) << step.command;
        }
    });
}

// A click on a favourite goes to its folder and leaves the mouse to the
// rest of the dialog: Cancel then closes it at the first click.
TEST_F(FileDialogTest, AClickedFavouriteOpensItsFolderAndReleasesTheMouse) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    const int result = Run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        CFavoriteListBox* favorites = dialog.GetFavoriteList();
        favorites->Add("仕事", CItemIDList(work + "/sub"));
        // The command toggles the bar, so it is run only when the list is hidden; otherwise it
        // would hide it.
        if (!favorites->isVisible()) dialog.RunCommand(CRuvo2FileDialog::kFavorites);
        ASSERT_TRUE(favorites->isVisible());
        // Clicks through the window, as the user's: a grab decides who gets them.
        const auto click = [&](QWidget* widget, const QPoint& point) {
            // The event is sent to the window with the point mapped into the dialog. Sending it
            // straight to the widget would bypass a mouse grab and hide the very thing tested.
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(&dialog, point));
        };
        click(favorites->viewport(), favorites->visualItemRect(favorites->item(0)).center());
        // If the list still held the grab, the next click would go to it and not to Cancel.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadingDone(dialog); }, 10000));
        EXPECT_EQ(Folder(dialog), work + "/sub");
        QWidget* cancel = GetDlgItem(&dialog, IDCANCEL);
        click(cancel, cancel->rect().center());
        // This is the check that counts: Run also rejects a dialog left open, so the result alone
        // would not tell whether the click arrived.
        EXPECT_FALSE(dialog.isVisible()) << "Cancel took the click";
    });
    EXPECT_EQ(result, IDCANCEL);
}

// The dialog's keys: Backspace goes up from the list only, Alt+Left and
// Alt+Right walk the history, and a key whose command is disabled (Delete
// outside the list) goes on to the focused field.
TEST_F(FileDialogTest, BackspaceGoesUpOnlyFromTheList) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work + "/sub"));
    Run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.GetNameEdit()->setFocus();
        dialog.GetNameEdit()->setText(QStringLiteral("abc"));
        // With the focus in the name field, Backspace is plain editing: "abc" becomes "ab" and the
        // folder stays.
        QTest::keyClick(dialog.GetNameEdit(), Qt::Key_Backspace);
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("ab"));
        // From position 0, Delete takes the "a" of "ab" and leaves "b". With the cursor at the end
        // it would have nothing to remove and the test could not tell.
        dialog.GetNameEdit()->setCursorPosition(0);
        QTest::keyClick(dialog.GetNameEdit(), Qt::Key_Delete);
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("b"));
        EXPECT_EQ(Folder(dialog), work + "/sub");

        QAbstractItemView* view = dialog.GetFileList()->GetView();
        view->setFocus();
        // The same key in the list moves from work/sub to work, and this visit is what the Alt
        // keys then step back over and forward again.
        QTest::keyClick(view, Qt::Key_Backspace);
        EXPECT_EQ(Folder(dialog), work);
        QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(Folder(dialog), work + "/sub");
        QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(Folder(dialog), work);
    });
}

TEST_F(FileDialogTest, OpenWithMultipleSelectionReturnsBothNamesInTypedOrder) {
    CRuvo2FileDialog single;
    single.SetFormats(&formats);
    single.SetInitialFolder(CItemIDList(work));
    Run(single, [&] {
        // Names in quotes with a space between them are read as a list. Two names are refused
        // while only single selection is allowed, and the dialog stays open.
        single.GetNameEdit()->setText(QStringLiteral("\"b.png\" \"a.png\""));
        single.OnOK();
        EXPECT_TRUE(single.isVisible());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "一つのみ指定してください。");
        single.GetNameEdit()->setText(QStringLiteral("a*.png"));
        // The pattern must be refused with a message even though a.png would match it. The last
        // box is read because the first message is still recorded.
        single.OnOK();
        EXPECT_EQ(host.boxes.back().text, "現在のバージョンではワイルドカードに対応しておりません。");
    });

    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetMultipleSelection(true);
    dialog.SetInitialFolder(CItemIDList(work));
    const int result = Run(dialog, [&] {
        dialog.GetNameEdit()->setText(QStringLiteral("\"b.png\" \"a.png\""));
        dialog.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    // The typed order, b before a, must survive; a sorted result would fail here. Each name is
    // completed with the current folder.
    EXPECT_EQ(dialog.GetPathNames(), (std::vector<std::string>{work + "/b.png", work + "/a.png"}));
    EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), work);
}

TEST_F(FileDialogTest, SaveFixesTheExtensionOnATypeChangeAndNoKeepsTheDialogOpen) {
    CImageSaveFileDlg dialog(nullptr);
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    // The lambda is called on the spot. Indexes are looked up in a list built from the same
    // formats rather than written as numbers, so a new format does not break the test.
    const int png = [&] {
        const std::vector<FileTypeEntry> types = BuildFileTypes(&formats, false, {});
        return FindTypeOfExtension(types, "x.png");
    }();
    const int bmp = FindTypeOfExtension(BuildFileTypes(&formats, false, {}), "x.bmp");
    // A negative index means that no type has the extension, and passing it on would make the
    // later checks meaningless.
    ASSERT_GE(png, 0);
    ASSERT_GE(bmp, 0);
    dialog.SetTypeIndex(bmp);
    const int result = Run(dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイルに名前を付けて保存"));
        dialog.GetNameEdit()->setText(QStringLiteral("dir/pic.bmp"));
        // Changing the type rewrites the name field: "dir/pic.bmp" loses its folder part and takes
        // the new type's extension, giving "pic.png".
        dialog.SelectType(png);
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("pic.png"));

        dialog.GetNameEdit()->setText(QStringLiteral("a"));
        // The reply is set beforehand because the question is asked and answered inside OnOK.
        host.Answer(IDNO);
        dialog.OnOK();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(host.boxes.size(), 1u);
        // The typed "a" has no extension, so it is completed to a.png, which exists. The question
        // names the completed path, not the typed text.
        EXPECT_EQ(host.boxes[0].text, work + "/a.png は既に存在します。\n上書きしますか？");

        // "pic" becomes pic.png, which does not exist, so no question is asked and OnOK closes the
        // dialog.
        dialog.GetNameEdit()->setText(QStringLiteral("pic"));
        dialog.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetPathName(), work + "/pic.png");
    EXPECT_EQ(dialog.GetTypeIndex(), png);
}

TEST_F(FileDialogTest, ANarrowMomentDoesNotShrinkTheFolderBarForGood) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        dialog.RunCommand(CRuvo2FileDialog::kFolderBar);
        dialog.resize(900, 600);
        // The list starts where the folder bar ends, so its left edge stands for the bar's width.
        const int wide = dialog.GetFileList()->geometry().left();
        // Guards against a hidden bar, whose left edge would be near 0 and trivially the same
        // before and after.
        ASSERT_GT(wide, 150);
        // Without lifting the minimum, the resize to 120 would be held at a larger width and the
        // bar would never be squeezed.
        dialog.setMinimumSize(0, 0);
        dialog.resize(120, 600);
        dialog.resize(900, 600);
        // The squeezed width at 120 must not be taken as the user's choice; back at 900 the bar
        // has its former width.
        EXPECT_EQ(dialog.GetFileList()->geometry().left(), wide);
    });
}

}  // namespace

namespace {

// Opens the name editor on the row and types the new name.
QLineEdit* TypeNewName(CFileListCtrl& list, const char* row, const char* name) {
    list.StartRename(list.FindItemByName(row));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) return nullptr;
    // Selecting everything makes the typed text replace the old name, extension included.
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(name));
    return editor;
}

}  // namespace

// Every road to another folder, or to this one again, drops the typed name,
// also the ones that take the focus first (the path field, the folder tree,
// the favourites); Return and a click on another row rename, and the name
// field follows.
TEST_F(FileDialogTest, AVisitCancelsARenameAndAnAcceptedOneRenamesTheNameField) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        CFileListCtrl& list = *dialog.GetFileList();
        // The favourites menu is rebuilt first, so its ids are current. The first action with the
        // id, in whichever menu it sits, is triggered; if there is none the test is marked as
        // failed.
        const auto menuItem = [&](int id) {
            dialog.UpdateFavoriteMenu();
            for (QMenu* menu : dialog.findChildren<QMenu*>())
                for (QAction* action : menu->actions())
                    if (action->data().toInt() == id) return action->trigger();
            ADD_FAILURE() << "no menu item " << id;
        };
        // Clicks through the window, as the user's: the focus moves first.
        const auto click = [&](QWidget* widget, const QPoint& point) {
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(&dialog, point));
        };
        const auto showBar = [&](QWidget* bar, int command) {
            // The commands toggle their bar, so a visible one must be left alone.
            if (!bar->isVisible()) dialog.RunCommand(command);
        };
        auto* tree = dialog.findChild<CFolderTreeCtrl*>();
        CFavoriteListBox* favorites = dialog.GetFavoriteList();
        QLineEdit* pathEdit = dialog.GetPathCombo()->lineEdit();
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(pathEdit, nullptr);
        favorites->Add("sub", CItemIDList(work + "/sub"));
        // Ends in work, where a.png is, with work/sub as the visit before it, so that going back
        // leads to a different folder.
        const auto inWork = [&] {
            VisitAndWait(dialog, work + "/sub");
            VisitAndWait(dialog, work);
        };
        // One way of leaving the folder. prepare brings the dialog to work with whatever the road
        // needs; go is run while the name editor is open and must drop the typed name.
        struct Road {
            const char* name;
            std::function<void()> prepare, go;
        } const roads[] = {
            {"up", inWork, [&] { dialog.RunCommand(CRuvo2FileDialog::kUp); }},
            {"back", inWork, [&] { dialog.RunCommand(CRuvo2FileDialog::kBack); }},
            {"forward",
             [&] {
                 // Visits work and work/sub, then goes back: the dialog is in work again, and
                 // work/sub lies ahead for the forward command.
                 VisitAndWait(dialog, work);
                 VisitAndWait(dialog, work + "/sub");
                 dialog.RunCommand(CRuvo2FileDialog::kBack);
                 // The back command does not wait for the reading, but the row of a.png has to be
                 // in the list before it can be renamed.
                 ASSERT_TRUE(QTest::qWaitFor([&] { return ReadingDone(dialog); }, 10000));
             },
             [&] { dialog.RunCommand(CRuvo2FileDialog::kForward); }},
            {"top", inWork, [&] { dialog.RunCommand(CRuvo2FileDialog::kDesktop); }},
            {"refresh", inWork, [&] { dialog.RunCommand(CRuvo2FileDialog::kRefresh); }},
            {"go menu item", inWork, [&] { menuItem(CRuvo2FileDialog::kUp); }},
            {"favourites menu item", inWork, [&] { menuItem(CRuvo2FileDialog::kFavoriteFirst); }},
            {"path typed into the combo", inWork,
             [&] {
                 // The real click moves the focus out of the name editor before any visit begins.
                 // That must not be taken as accepting the name.
                 click(pathEdit, pathEdit->rect().center());
                 pathEdit->selectAll();
                 QTest::keyClicks(pathEdit, QString::fromStdString(work + "/sub"));
                 QTest::keyClick(pathEdit, Qt::Key_Return);
             }},
            {"folder tree",
             [&] {
                 showBar(tree, CRuvo2FileDialog::kFolderBar);
                 inWork();
                 // The tree fills in its own time, so wait until it is idle and has a current
                 // item. That item needs a parent, because the click goes to the folder above.
                 ASSERT_TRUE(QTest::qWaitFor(
                     [&] { return tree->GetState() == CFolderTreeCtrl::kIdle && tree->currentItem(); }, 10000));
                 ASSERT_NE(tree->currentItem()->parent(), nullptr);
             },
             [&] { click(tree->viewport(), tree->visualItemRect(tree->currentItem()->parent()).center()); }},
            {"favourites list",
             [&] {
                 showBar(favorites, CRuvo2FileDialog::kFavorites);
                 inWork();
             },
             [&] { click(favorites->viewport(), favorites->visualItemRect(favorites->item(0)).center()); }},
        };
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            // Stops the loop if preparing failed, since a failed wait inside the helpers would
            // otherwise let the road run from the wrong folder.
            ASSERT_NO_FATAL_FAILURE(road.prepare());
            // Kept so that the end of the loop can prove that the road really led elsewhere.
            const std::string before = Folder(dialog);
            ASSERT_NE(TypeNewName(list, "a.png", "renamed.png"), nullptr);
            road.go();
            // The files are checked only after the new folder is read, so a rename carried out
            // late during the visit is caught too.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ReadingDone(dialog); }, 10000));
            EXPECT_FALSE(dialog.IsListEditing());
            EXPECT_TRUE(fs::exists(work + "/a.png"));
            EXPECT_FALSE(fs::exists(work + "/renamed.png"));
            // Refresh reads the same folder again, so it is the one road where the folder must not
            // change.
            if (std::string(road.name) != "refresh") {
                EXPECT_NE(Folder(dialog), before) << "no visit";
            }
            // If a road did rename the file, the name is put back. Otherwise the remaining roads
            // would fail for want of a.png and hide which one was at fault.
            if (fs::exists(work + "/renamed.png")) fs::rename(work + "/renamed.png", work + "/a.png");
        }
        // Hides the favourites list again, which the last road had shown.
        dialog.RunCommand(CRuvo2FileDialog::kFavorites);

        VisitAndWait(dialog, work);
        // The selection puts a.png into the name field, so that the field has something to follow
        // when the file is renamed.
        list.SelectRows({list.FindItemByName("a.png")});
        QLineEdit* editor = TypeNewName(list, "a.png", "c.png");
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsListEditing(); }));
        EXPECT_TRUE(fs::exists(work + "/c.png"));
        // The name field must show the new name; with the old one, OK would ask for a file that is
        // gone.
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("c.png"));

        ASSERT_NE(TypeNewName(list, "b.png", "d.png"), nullptr);
        // A click inside the list ends the editing by accepting it, unlike the clicks above that
        // led to another folder.
        QTest::mouseClick(list.GetView()->viewport(), Qt::LeftButton, {},
                          list.GetRowRect(list.FindItemByName("c.png")).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsListEditing(); }));
        EXPECT_TRUE(fs::exists(work + "/d.png")) << "a click elsewhere in the list accepts the name";
    });
}

// A right press selects the row under the pointer before the menu opens,
// unless a selection already holds it; the menu's command acts on that.
TEST_F(FileDialogTest, ARightPressActsOnThePressedRow) {
    CRuvo2FileDialog dialog;
    dialog.SetFormats(&formats);
    dialog.SetInitialFolder(CItemIDList(work));
    Run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        CFileListCtrl& list = *dialog.GetFileList();
        const int a = list.FindItemByName("a.png"), b = list.FindItemByName("b.png");
        // The focus starts outside the list, so the right press has to work without the list being
        // active beforehand.
        dialog.GetNameEdit()->setFocus();
        // Presses on a row and hands the opened menu to pick, which must close it. The result is
        // true only if the menu came up and pick ran before mousePress returned.
        const auto rightPress = [&](int row, const std::function<void(QMenu&)>& pick) {
            bool opened = false;
            std::function<void()> wait = [&] {
                if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    opened = true;
                    pick(*popup);
                    return;
                }
                // No menu yet, so look again in 10 ms. Each try queues the next until a pop-up is
                // found.
                QTimer::singleShot(10, &dialog, wait);
            };
            // Queued before the press, because the menu runs its own event loop inside it and
            // nothing after the press would be reached while the menu is open.
            QTimer::singleShot(0, &dialog, wait);
            QTest::mousePress(list.GetView()->viewport(), Qt::RightButton, {}, list.GetRowRect(row).center());
            return opened;
        };
        // Makes a pick function that triggers the entry beginning with the given text, so the rest
        // of the label may differ. Triggering a disabled action does nothing, hence the check that
        // it is enabled.
        const auto choose = [](const char* text) {
            return [text](QMenu& menu) {
                for (QAction* action : menu.actions())
                    if (action->text().startsWith(QString::fromUtf8(text))) {
                        EXPECT_TRUE(action->isEnabled());
                        action->trigger();
                    }
                // Closing ends the menu's loop, so the mouse press can return.
                menu.close();
            };
        };

        list.SelectRows({a});
        // a.png is selected but b.png is pressed. The copy of b.png, and none of a.png, shows that
        // the command followed the pointer.
        ASSERT_TRUE(rightPress(b, choose("複製")));
        EXPECT_TRUE(fs::exists(work + "/b - コピー.png"));
        EXPECT_FALSE(fs::exists(work + "/a - コピー.png"));

        list.SelectRows({a, b});
        // The pressed row already belongs to the selection, so both rows must stay selected and
        // the command would act on the pair.
        ASSERT_TRUE(rightPress(b, [&](QMenu& menu) {
            EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{a, b}));
            menu.close();
        }));

        list.SelectRows({});
        // The copy was made during this test, so its row has to be looked up now.
        const int copy = list.FindItemByName("b - コピー.png");
        ASSERT_TRUE(rightPress(copy, [&](QMenu& menu) {
            // Checked while the menu is open: with nothing selected before, the press alone must
            // have selected the row and filled the name field.
            EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{copy});
            EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("b - コピー.png"));
            menu.close();
        }));
    });
}
