// The selection file commands through the real frame: the selection saved
// from one document with the program's file dialog is read back into another
// one, each dialog starting in and remembering its own folder; cancelling
// changes nothing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/CSerializerImageSelection.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

// The ids go through the frame's command route as a menu choice would, so no menu has to be
// opened. Each of the two dialogs stores its last folder in an ini file of its own; the tests
// write a folder there before a dialog opens and read it back afterwards.
constexpr int kRead = 33110, kSave = 33111, kUndo = 57643;
constexpr char kOpenIni[] = "Dialog\\File\\ImageSelectionOpen.ini";
constexpr char kSaveIni[] = "Dialog\\File\\ImageSelectionSave.ini";

// Takes the place of a menu item during a command update. The flag starts false, so a command for
// which Enable is never called reads as disabled.
class StateProbe : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void Enable(bool on) override { enabled = on; }
    bool enabled = false;
};

class SelectionFileRoad : public AppFrameTest {
protected:
    // Asks for the state through the same router that updates menu items, without running the
    // command. The answer holds for the window that is active at the time of the call.
    bool IsEnabled(int id) {
        StateProbe probe(id);
        frame->GetRouter().Update(probe);
        return probe.enabled;
    }
    CRuvo2View& ActiveView() { return ActiveWindow()->GetView(); }
    // Can be null, and can also be an object without a mask, so callers test both before they read
    // it. It is looked up again at each call because the active view changes when the second
    // document opens.
    const CImageSelection* Selection() { return ActiveView().GetImageEditor()->GetEditSelection(); }
    // Waits up to 10 seconds until the dialog has started and its file list has finished reading.
    // IsStarted is tested first, so the list is not touched before that. A change of folder needs
    // a new wait.
    static bool WaitRead(CRuvo2FileDialog& dialog) {
        return QTest::qWaitFor(
            [&] { return dialog.IsStarted() && dialog.GetFileList()->GetState() == CFileListCtrl::kFinished; }, 10000);
    }
    // Presses the real button instead of calling accept(), so whatever the dialog connects to OK
    // runs as it does for a user.
    static void ClickOk(CRuvo2FileDialog& dialog) {
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
    }
    // An L-shaped selection in the rectangle (3, 2)-(7, 5).
    void SelectL() {
        // One byte per cell, row by row, for a box 4 wide and 3 high: 7 - 3 and 5 - 2, as right
        // and bottom lie outside. The first loop sets cells 0, 4 and 8 (the left column), the
        // second 8 to 11 (the bottom row), which makes six set cells.
        std::vector<uint8_t> mask(4 * 3, 0);
        for (int y = 0; y < 3; ++y) mask[size_t(y) * 4] = 1;
        for (int x = 0; x < 4; ++x) mask[2 * 4 + size_t(x)] = 1;
        // The copy has to be taken here, since the mask itself is moved into the undo step below.
        lMask = mask;
        const CRect rect(3, 2, 7, 5);
        // Selecting through the undo list makes it one counted step; the undo counts of 1 expected
        // after SelectL in the first document are this step. A failed ASSERT leaves this helper
        // but not the test that called it.
        ASSERT_TRUE(ActiveView().GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, std::move(mask), rect,
                                                         rect, &ActiveView()),
            false));
    }
    // What a selection read back from the file must equal, cell for cell.
    std::vector<uint8_t> lMask;
};

TEST_F(SelectionFileRoad, SavedSelectionReadsBackInAnotherDocument) {
    const std::string first = Document("first.ruv", 1), second = Document("second.ruv", 2);
    const std::string folder = dir.File("sel");
    std::filesystem::create_directories(folder);
    Start({first});
    // Written before the dialog opens, so that the folder it starts in is known and can be
    // compared inside the handler.
    CIniFile(kSaveIni).WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(folder));

    EXPECT_FALSE(IsEnabled(kSave)) << "nothing to save without a selection";
    EXPECT_TRUE(IsEnabled(kRead)) << "reading needs no selection";
    SelectL();
    ASSERT_TRUE(IsEnabled(kSave));

    bool shown = false;
    // The handler has to be set before the command is sent, because the command returns after the
    // dialog has closed. The flag proves that the handler got past its wait; without it a dialog
    // that never opened would go unnoticed here.
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_FALSE(dialog.IsOpenMode());
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), NormalizePath(folder));
        dialog.GetNameEdit()->setText(QStringLiteral("corner"));
        shown = true;
        ClickOk(dialog);
    });
    ASSERT_TRUE(frame->SendCommand(kSave));
    ASSERT_TRUE(shown);
    const std::string saved = folder + "/corner.sel";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the extension comes from the only format";
    RECT rect{};
    std::vector<uint8_t> mask;
    std::string error;
    // Reads the file directly, without a view or a dialog, so a fault in writing is told apart
    // from one in the reading command tested further down.
    ASSERT_TRUE(ReadSelectionFile(saved, rect, mask, error)) << error;
    EXPECT_EQ(CRect(rect), CRect(3, 2, 7, 5));
    EXPECT_EQ(mask, lMask);
    EXPECT_EQ(ActiveView().GetUndoRedoList().GetUndoCount(), 1) << "saving is not an editing step";

    // The second document reads it, starting where its own dialog was last.
    app->OpenFiles({second});
    // ActiveView and SendCommand work on the active window, so the test waits until the second
    // document is in front. Going on sooner could read the selection into the first one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetActiveFrame()->GetDocument().GetPathName() == second; }));
    EXPECT_FALSE(Selection() && Selection()->HasMask());
    // A different folder from the one that holds the file. The check after reading can then tell a
    // folder stored by the dialog from the one written here.
    CIniFile(kOpenIni).WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_TRUE(dialog.IsOpenMode());
        EXPECT_EQ(dialog.GetCurrentFolder().GetPath(), NormalizePath(dir.File("")));
        // Going to another folder makes the list read again, so the row is looked up after a
        // second wait; a row number from the earlier listing would mean nothing.
        dialog.VisitTypedPath(folder);
        ASSERT_TRUE(WaitRead(dialog));
        const int row = dialog.GetFileList()->FindItemByName("corner.sel");
        ASSERT_GE(row, 0);
        dialog.GetFileList()->SelectRows({row});
        ClickOk(dialog);
    });
    ASSERT_TRUE(frame->SendCommand(kRead));
    ASSERT_TRUE(Selection() && Selection()->HasMask());
    EXPECT_EQ(Selection()->GetRect(), CRect(3, 2, 7, 5));
    EXPECT_EQ(std::vector<uint8_t>(Selection()->GetMask(), Selection()->GetMask() + Selection()->GetCellCount()),
              lMask);
    EXPECT_EQ(CIniFile(kOpenIni).GetItemIDList({}, "PIDLSize", "PIDL").GetPath(), NormalizePath(folder));
    // The second document has its own undo list, and reading is one step in it, unlike saving.
    EXPECT_EQ(ActiveView().GetUndoRedoList().GetUndoCount(), 1);

    ASSERT_TRUE(frame->SendCommand(kUndo));
    EXPECT_FALSE(Selection() && Selection()->HasMask());
}

// A file that is not a selection file is refused with a message naming it.
TEST_F(SelectionFileRoad, RefusedFileIsNamedInTheMessage) {
    Start({Document("first.ruv", 1)});
    const std::string folder = dir.File("sel");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/other.sel";
    // The extension matches, so the dialog lists the file; its 40 equal bytes are what gets it
    // refused.
    WriteAllBytes(path, std::vector<uint8_t>(40, 'x'));
    CIniFile(kOpenIni).WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(folder));
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        const int row = dialog.GetFileList()->FindItemByName("other.sel");
        ASSERT_GE(row, 0);
        dialog.GetFileList()->SelectRows({row});
        ClickOk(dialog);
    });
    // Drops messages from the start of the program, so the count below belongs to this command
    // alone.
    host.boxes.clear();
    frame->SendCommand(kRead);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "このファイルはRUVO用の選択範囲ファイルではありません。\n\n" + path);
    EXPECT_EQ(ActiveView().GetUndoRedoList().GetUndoCount(), 0);
}

TEST_F(SelectionFileRoad, CancellingChangesNothing) {
    const std::string first = Document("first.ruv", 1);
    Start({first});
    // Seeds the open dialog alone. The save dialog's ini gets no folder, so the empty path
    // expected at the end shows that cancelling stored none.
    CIniFile(kOpenIni).WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));
    SelectL();
    for (int id : {kRead, kSave}) {
        bool shown = false;
        OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
            ASSERT_TRUE(WaitRead(dialog));
            // Leaves the starting folder before cancelling. Without this move, a dialog that
            // stored its folder on cancel would store the same one and the checks below would not
            // notice.
            dialog.VisitTypedPath(ProgramFolder());
            ASSERT_TRUE(WaitRead(dialog));
            shown = true;
            dialog.reject();
        });
        frame->SendCommand(id);
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(Selection()->GetRect(), CRect(3, 2, 7, 5));
    // The single step is SelectL's; neither cancelled command added one.
    EXPECT_EQ(ActiveView().GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_EQ(CIniFile(kOpenIni).GetItemIDList({}, "PIDLSize", "PIDL").GetPath(), NormalizePath(dir.File("")));
    EXPECT_TRUE(CIniFile(kSaveIni).GetItemIDList({}, "PIDLSize", "PIDL").GetPath().empty());
}

}  // namespace
