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

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2ToolBar.h"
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
    static bool WaitRead(CRuvo2FileDialog& dialog) {
        return QTest::qWaitFor(
            [&] { return dialog.IsStarted() && dialog.GetFileList()->GetState() == CFileListCtrl::kFinished; }, 10000);
    }
    static void ClickOk(CRuvo2FileDialog& dialog) {
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
    }
};

TEST_F(FileDialogRoad, OpenTwoFilesThenSaveAsPngAndComeBackToItsFolder) {
    const std::string first = Document("first.ruv", 1), second = Document("second.ruv", 2);
    Start();
    CIniFile("Dialog\\File\\ImageOpen.ini").WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));

    bool picked = false;
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), NormalizePath(dir.File("")));
        // The tool bar is the program's own, its buttons run the dialog's commands.
        auto* bar = qobject_cast<CRuvo2ToolBar*>(GetDlgItem(&dialog, 59392));
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar->GetButton(CRuvo2FileDialog::kUp), Qt::LeftButton);
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(),
                  std::filesystem::path(NormalizePath(dir.File(""))).parent_path());
        QTest::mouseClick(bar->GetButton(CRuvo2FileDialog::kBack), Qt::LeftButton);
        ASSERT_TRUE(WaitRead(dialog));
        CFileListCtrl* list = dialog.GetFileList();
        std::vector<int> rows;
        for (const char* name : {"first.ruv", "second.ruv"}) rows.push_back(list->FindItemByName(name));
        ASSERT_GE(rows[0], 0);
        ASSERT_GE(rows[1], 0);
        list->SelectRows(rows);
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("\"first.ruv\" \"second.ruv\""));
        picked = true;
        ClickOk(dialog);
    });
    ASSERT_TRUE(TriggerMenu(kFileOpen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetDocuments().size() == 2; }));
    EXPECT_TRUE(picked);
    std::vector<std::string> opened;
    for (const auto& document : app->GetDocTemplate()->GetDocuments()) opened.push_back(document->GetPathName());
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{first, second}));
    EXPECT_EQ(CIniFile("Dialog\\File\\ImageOpen.ini").GetItemIDList({}, "PIDLSize", "PIDL").GetPath(),
              NormalizePath(dir.File("")));

    const std::string out = dir.File("out");
    std::filesystem::create_directories(out);
    CRuvo2Doc& document = frame->GetActiveFrame()->GetDocument();
    OnModal<CImageSaveFileDlg>([&](CImageSaveFileDlg& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        dialog.VisitTypedPath(out);
        ASSERT_TRUE(WaitRead(dialog));
        dialog.SelectType(dialog.FindTypeOfExtension("x.png"));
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
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), out);
        EXPECT_EQ(dialog.GetTypeCombo()->currentIndex(), dialog.FindTypeOfExtension("x.png"));
        EXPECT_EQ(dialog.GetNameEdit()->text(), QStringLiteral("pic.png"));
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
    std::filesystem::current_path(folder);
    Start({"rel.ruv"});
    std::filesystem::current_path(working);
    ASSERT_NE(frame->GetActiveFrame(), nullptr);
    EXPECT_EQ(frame->GetActiveFrame()->GetDocument().GetPathName(), folder + "/rel.ruv");

    std::string imageFolder, paletteFolder;
    OnModal<CImageSaveFileDlg>([&](CImageSaveFileDlg& dialog) {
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
