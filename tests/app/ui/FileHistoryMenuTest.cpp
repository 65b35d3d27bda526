/*
 * Drives the recent document and recent work group entries of the File menu, and the dialog that
 * shows recent files with thumbnails, through a started frame. The tests create documents or
 * groups in the fixture's directory, open and close them, and compare the menu texts with the
 * expected order, newest first. The fixture finds entries by command id, not by position.
 * RecentTexts refreshes the menu before reading it and RecentAction does not, so a test calls
 * RecentTexts before it picks an entry to trigger.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2App.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "files/ui/CFileHistoryDlg.h"

namespace {

using apptest::AppFrameTest;

// Each list starts at its own base id and adds the entry's index: the second work group is 33622 +
// 1 = 33623.
constexpr int kFirstRecent = 32920, kFirstGroup = 33622;

class FileHistoryMenu : public AppFrameTest {
protected:
    FileHistoryMenu() : AppFrameTest(false) {}
    // Looked up anew at each call, so a test that closes its documents in between reads the menu
    // that is then in place.
    QMenu* FileMenu() const { return frame->menuBar()->actions().front()->menu(); }
    // The recent items of the File menu as the user sees it opened.
    QStringList RecentTexts(int first = kFirstRecent) const {
        QMenu* menu = FileMenu();
        // No menu really opens here, so the signal is sent by hand to let its handlers bring the
        // entries up to date.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions()) {
            const int id = action->data().toInt();
            // Accepts twenty ids from the base, 32920 to 32939 for documents. An action without
            // data gives 0 and falls outside.
            if (id >= first && id < first + 20) texts << action->text();
        }
        return texts;
    }
    // Reads the menu as it stands and returns nullptr when no action has the id. Callers
    // dereference the result directly, so the entry must exist.
    QAction* RecentAction(int index, int first = kFirstRecent) const {
        for (QAction* action : FileMenu()->actions())
            if (action->data().toInt() == first + index) return action;
        return nullptr;
    }
    void CloseDocuments() {
        for (QMdiSubWindow* window : frame->GetClient()->subWindowList()) window->close();
        // Windows and documents may go only after some event rounds, so both lists have to be
        // empty before a test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return frame->GetClient()->subWindowList().isEmpty() && app->GetDocTemplate()->GetDocuments().empty();
        }));
    }
};

}  // namespace

TEST_F(FileHistoryMenu, AnEmptyHistoryShowsOneDisabledCaption) {
    Start();
    EXPECT_EQ(RecentTexts(), QStringList{QStringLiteral("最近使ったファイル")});
    EXPECT_FALSE(RecentAction(0)->isEnabled());
}

TEST_F(FileHistoryMenu, OpenedFilesAreListedReopenedAndKeptAcrossStarts) {
    const std::string a = Document("a.ruv", 1), b = Document("b.ruv", 2);
    Start({a, b});
    CloseDocuments();
    EXPECT_EQ(RecentTexts(), (QStringList{QString::fromStdString("&1 " + b), QString::fromStdString("&2 " + a)}));

    // The second item reopens a, which moves to the top.
    ASSERT_TRUE(RecentAction(1)->isEnabled());
    RecentAction(1)->trigger();
    ASSERT_EQ(app->GetDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetDocTemplate()->GetDocuments().front()->GetPathName(), a);
    EXPECT_EQ(RecentTexts(), (QStringList{QString::fromStdString("&1 " + a), QString::fromStdString("&2 " + b)}));
    CloseDocuments();

    Restart();
    EXPECT_EQ(RecentTexts(), (QStringList{QString::fromStdString("&1 " + a), QString::fromStdString("&2 " + b)}));
    // Document a was opened twice but counts once: reopening moves its entry instead of adding a
    // third.
    EXPECT_EQ(CIniFile("FileHistory.ini").GetInt("FileHistory", "DataSize", 0), 2);

    // A file that went away leaves the list when it fails to open.
    std::filesystem::remove(b);
    RecentAction(1)->trigger();
    EXPECT_EQ(RecentTexts(), QStringList{QString::fromStdString("&1 " + a)});
    EXPECT_FALSE(host.boxes.empty());
}

TEST_F(FileHistoryMenu, TheCatalogueSkipsMissingFilesAndOpensTheChosenOne) {
    Start();
    const std::string a = Document("a.ruv", 1), b = Document("b.ruv", 2);
    std::string opened;
    CFileHistoryDlg dialog(
        {dir.File("missing.ruv"), b, a}, frame->GetImageSerializers(), [&](const std::string& path) { opened = path; },
        frame);
    QListWidget* list = dialog.GetList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("b.ruv"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("a.ruv"));
    // Taken before events run again, while the row still has its first icon; the comparison below
    // needs both states.
    const QImage placeholder = list->item(1)->icon().pixmap(128, 128).toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.GetThumbnailRow() == -1; }, 10000));
    // The thumbnail replaced the icon picture.
    const QImage picture = list->item(1)->icon().pixmap(128, 128).toImage();
    EXPECT_NE(picture, placeholder);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));

    dialog.show();
    list->setCurrentRow(1);
    // Return hands the callback the full path, although the row shows only the file name.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, a);
}

TEST_F(FileHistoryMenu, RecentWorkGroupsAreListedInBothFileMenusAndReopened) {
    Start();
    ASSERT_EQ(RecentTexts(kFirstGroup), QStringList{QStringLiteral("最近使った作業グループファイル")});
    EXPECT_FALSE(RecentAction(0, kFirstGroup)->isEnabled());

    const std::string a = Document("a.ruv", 1), b = Document("b.ruv", 2);
    const std::string first = dir.File("first.grp"), second = dir.File("second.grp");
    app->OpenDocumentFile(a);
    // Saved while a is the only open document, so reopening this group must give exactly one
    // document. The second group is saved with b open as well.
    ASSERT_TRUE(frame->SaveWorkGroup(first, true, false));
    app->OpenDocumentFile(b);
    ASSERT_TRUE(frame->SaveWorkGroup(second, true, false));
    // The document menu lists them, newest first.
    EXPECT_EQ(RecentTexts(kFirstGroup),
              (QStringList{QString::fromStdString("&1 " + second), QString::fromStdString("&2 " + first)}));
    CloseDocuments();
    // So does the menu without document; the second item reopens the first group.
    ASSERT_EQ(RecentTexts(kFirstGroup).size(), 2);
    ASSERT_TRUE(RecentAction(1, kFirstGroup)->isEnabled());
    RecentAction(1, kFirstGroup)->trigger();
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(app->GetDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetDocTemplate()->GetDocuments().front()->GetPathName(), a);
    EXPECT_EQ(RecentTexts(kFirstGroup),
              (QStringList{QString::fromStdString("&1 " + first), QString::fromStdString("&2 " + second)}));
}
