// The palette file commands from the File menu's palette items: open and add
// through the palette open dialog, undo, save as ACT with its transparency
// box, and the recent palette list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CPaletteFileDlg.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

// Sends the palette open and save commands to a running frame and answers their modal dialogs from
// handlers registered beforehand. The test is one chain: the palette added from a file is undone
// and redone, and the resulting two-palette document is what the save step needs to raise its
// question. Results are read from the document, the recorded message boxes and the bytes on disk.
constexpr int kPaletteOpen = 33072, kPaletteSaveAs = 33071;

class PaletteFileRoad : public AppFrameTest {
protected:
    // Looks up the active frame on each call, so no reference to a document is held between
    // commands.
    CRuvo2Data& Data() { return frame->GetActiveFrame()->GetDocument().GetData(); }
    // The file dialog has found its folder; the name is typed and OK pressed.
    static void Choose(CRuvo2FileDialog& dialog, const std::string& path) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.GetCurrentFolder().IsEmpty(); }));
        // The type is selected before the name is set, so the dialog already has the format that
        // matches the path when OK is pressed.
        dialog.SelectType(dialog.FindTypeOfExtension(path));
        dialog.GetNameEdit()->setText(QString::fromStdString(path));
        dialog.OnOK();
    }
};

TEST_F(PaletteFileRoad, OpenAndAddFromTheMenuUndoesAndSavesAsAct) {
    Start({Document("sample.ruv")});
    ASSERT_NE(ActiveWindow(), nullptr);
    std::vector<uint8_t> act;
    // Entry 5 is red 5, green 7, blue 250; a constant green and opposed red and blue make swapped
    // channels show up.
    for (int i = 0; i < 256; ++i) act.insert(act.end(), {uint8_t(i), 7, uint8_t(255 - i)});
    const std::string actPath = dir.File("ramp.act");
    WriteAllBytes(actPath, act);

    OnModal<CPaletteOpenFileDlg>([&](CPaletteOpenFileDlg& dialog) {
        static_cast<QCheckBox*>(GetDlgItem(&dialog, CPaletteOpenFileDlg::kAddToCurrent))->setChecked(true);
        Choose(dialog, actPath);
    });
    ASSERT_TRUE(frame->SendCommand(kPaletteOpen));
    ASSERT_EQ(Data().GetPaletteCount(), 2) << "added after the document's palette";
    const CRuvo2Palette& added = *Data().GetPalette(1);
    // The file holds 256 entries, but the added palette is cut to the 16 that the document uses.
    ASSERT_EQ(added.GetColorCount(), 16) << "the document's colour count";
    EXPECT_EQ(added.GetColor(5)[2], 5);
    EXPECT_EQ(added.GetColor(5)[1], 7);
    EXPECT_EQ(added.GetColor(5)[0], 250);
    // Adding leaves the edit palette where it was, at the document's own palette.
    EXPECT_EQ(Data().GetCurrentPaletteIndex(), 0);
    ActiveWindow()->GetView().GetUndoRedoList().Undo();
    EXPECT_EQ(Data().GetPaletteCount(), 1);
    // Redo is more than a check here: the save below needs two palettes in the document.
    ActiveWindow()->GetView().GetUndoRedoList().Redo();
    ASSERT_EQ(Data().GetPaletteCount(), 2);

    // Two palettes into ACT: the question, answered Yes; the box only for ACT.
    const std::string saved = dir.File("saved.act");
    // Each flag starts at the opposite of its expected value, so a handler that did not run fails
    // both checks.
    bool actBox = false, palBox = true;
    OnModal<CPaletteSaveFileDlg>([&](CPaletteSaveFileDlg& dialog) {
        auto* box = static_cast<QCheckBox*>(GetDlgItem(&dialog, CPaletteSaveFileDlg::kTransparent));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.GetCurrentFolder().IsEmpty(); }));
        dialog.SelectType(dialog.FindTypeOfExtension("x.pal"));
        palBox = box->isEnabled();
        dialog.SelectType(dialog.FindTypeOfExtension(saved));
        actBox = box->isEnabled();
        Choose(dialog, saved);
    });
    // The answer is set before the command, which asks its question while it is still running.
    host.Answer(IDYES);
    ASSERT_TRUE(frame->SendCommand(kPaletteSaveAs));
    EXPECT_TRUE(actBox);
    EXPECT_FALSE(palBox);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_NE(host.boxes.back().text.find("編集パレットのみ"), std::string::npos);
    // 256 entries of 3 bytes make 768, and 4 bytes follow them, so the file has full length even
    // for 16 colours.
    EXPECT_EQ(ReadAllBytes(saved).size(), 772u) << "16 colours: the table and its count";
    EXPECT_EQ(Data().GetPaletteSaveOption().m_path, saved);
}

}  // namespace
