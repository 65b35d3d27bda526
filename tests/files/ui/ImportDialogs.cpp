// The multi-file import dialogs driven through their widgets, and the log
// dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "files/ui/CImportMultiFileDlg.h"
#include "files/ui/CImportMultiFilePageDlg.h"
#include "files/ui/CStringLogDlg.h"

namespace {

using Rows = std::vector<std::string>;

// Points the INI files at a temporary root and creates the folder for the dialogs' settings, so no
// test reads or changes the user's own.
class ImportDialogs : public ::testing::Test {
protected:
    ImportDialogs() {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.File("ini/Dialog/Image"));
    }
    ~ImportDialogs() override { CIniFile::SetRootFolder({}); }
    TempDir dir;
    RecordingHost host;
    CSerializerList formats;
};

TEST_F(ImportDialogs, ListButtonsSortMoveAndDelete) {
    CImportMultiFileDlg files(&formats);
    files.show();
    auto* header = files.findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr) << "the list has its column header";
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), "パス");
    EXPECT_FALSE(files.GetButton(CImportMultiFileDlg::kSort)->isEnabled());
    // Added out of order, so that the sort has something to do. Rows alone enable Sort, while Up
    // also needs a selection.
    files.AddPaths({"/x/b.png", "/x/A.png", "/x/c.png", "/x/d.png"});
    EXPECT_TRUE(files.GetButton(CImportMultiFileDlg::kSort)->isEnabled());
    EXPECT_FALSE(files.GetButton(CImportMultiFileDlg::kUp)->isEnabled());
    QTest::mouseClick(files.GetButton(CImportMultiFileDlg::kSort), Qt::LeftButton);
    EXPECT_EQ(files.GetPaths(), (Rows{"/x/A.png", "/x/b.png", "/x/c.png", "/x/d.png"}));
    // c and d move up as a block and b drops below both, giving A, c, d, b.
    files.SelectRows({2, 3});
    ASSERT_TRUE(files.GetButton(CImportMultiFileDlg::kUp)->isEnabled());
    QTest::mouseClick(files.GetButton(CImportMultiFileDlg::kUp), Qt::LeftButton);
    EXPECT_EQ(files.GetPaths(), (Rows{"/x/A.png", "/x/c.png", "/x/d.png", "/x/b.png"}));
    // The selection travels with the moved rows, so the Delete key below removes c and d and not
    // what now stands in their old places.
    EXPECT_TRUE(files.GetList()->topLevelItem(1)->isSelected());
    EXPECT_TRUE(files.GetList()->topLevelItem(2)->isSelected());
    files.GetList()->setFocus();
    QTest::keyClick(files.GetList(), Qt::Key_Delete);
    EXPECT_EQ(files.GetPaths(), (Rows{"/x/A.png", "/x/b.png"}));
    EXPECT_FALSE(files.GetButton(CImportMultiFileDlg::kDelete)->isEnabled());
}

TEST_F(ImportDialogs, EmptyListAsksForFilesAndOptionsAreStored) {
    CImportMultiFilePageDlg dialog(&formats);
    dialog.show();
    // With no files the dialog shows a message and stays open instead of closing.
    dialog.accept();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "読み込むファイルを指定してください。");
    EXPECT_TRUE(dialog.isVisible());
    dialog.GetFileList()->AddPaths({"/x/a.png"});
    dialog.findChild<QComboBox*>("diffPal")->setCurrentIndex(3);
    dialog.findChild<QCheckBox*>("setFilename")->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetOptions().diffPal, 3);
    EXPECT_TRUE(dialog.GetOptions().setFilename);
    // A fresh object filled from the INI file shows that accept stored the options and did not
    // just keep them in the dialog.
    ImportPageOptions stored;
    stored.LoadSave(false);
    EXPECT_EQ(stored.diffPal, 3);
    EXPECT_TRUE(stored.setFilename);

    // Nothing readable: no document, the log is shown.
    bool opened = false;
    // Queued before the import, so that it fires once the import runs an event loop to show the
    // log; it checks the log and closes it.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* log = dynamic_cast<CStringLogDlg*>(widget); log && log->isVisible()) {
                EXPECT_TRUE(log->GetShownText().startsWith(QStringLiteral("/x/a.png\n")));
                log->accept();
            }
    });
    // No format is registered, so "/x/a.png" cannot be read and the callback must not be called.
    dialog.RunImport([&](const CRuvo2Data&) { opened = true; });
    EXPECT_FALSE(opened);
}

TEST_F(ImportDialogs, LayerDialogLoadsItsSettings) {
    CIniFile ini("Dialog\\Image\\ImportMultiFileLayer.ini");
    // Written before the dialog is built, because the constructor loads the settings. The two
    // fields without a stored key show their defaults, 1 and unchecked.
    ini.WriteInt("General", "DiffSize", 0);
    CImportMultiFileLayerDlg dialog(&formats);
    EXPECT_EQ(dialog.findChild<QComboBox*>("diffSize")->currentIndex(), 0);
    EXPECT_EQ(dialog.findChild<QComboBox*>("diffColor")->currentIndex(), 1);
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("setFilename")->isChecked());
}

TEST(StringLogDialog, ShowsTheLinesOfTheLog) {
    // Each CR LF pair becomes a single line feed, and the empty line at the end is kept.
    CStringLogDlg dialog("A\r\nB\r\n\r\n");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ログ"));
    EXPECT_EQ(dialog.GetShownText(), QStringLiteral("A\nB\n\n"));
}

}  // namespace
