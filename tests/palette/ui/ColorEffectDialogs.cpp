// The palette colour effects' slider dialogs driving a live preview on the
// edit palette of a real document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "../../undo/UndoTestView.h"
#include "TestFiles.h"
#include "controls/CNumericEdit.h"
#include "core/CColorCompData.h"
#include "core/CIniFile.h"
#include "core/ColorSpace.h"
#include "palette/PaletteColorCommands.h"
#include "palette/ui/CColorEffectDialogs.h"
#include "undo/ui/CValueSliderDlg.h"

namespace {

// Opens a palette command's slider dialog on a document's palette and compares the packed colour
// tables before, during and after it. RunWithDialog queues the test's steps, then executes the
// command, whose modal dialog runs those steps from its own event loop. A cancelled run must leave
// the tables and the undo list as they were, while an accepted one adds a single undo step that
// restores the tables.
class ColorEffectDialogsTest : public ::testing::Test {
public:
    ColorEffectDialogsTest() : view(8, 8, 8) { CIniFile::SetRootFolder(dir.Path().string()); }
    ~ColorEffectDialogsTest() override { CIniFile::SetRootFolder({}); }
    void SetUp() override {
        InstallColorEffectDialogs();
        // Entry i gets hue i at one lightness and saturation. No entry is grey, so a change of hue
        // shows in the tables.
        for (int i = 0; i < 256; ++i) HlsToBgr(Palette().GetColor(i), uint16_t(i % 360), 128, 200);
        Palette().RebuildColorTable();
    }
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    std::vector<uint8_t> Tables() {
        std::vector<uint8_t> block;
        PackColorTables(Palette(), block);
        return block;
    }
    // Runs the menu command while the given steps drive its modal dialog.
    bool RunWithDialog(int id, std::function<void(CValueSliderDlg&)> steps) {
        // Execute does not return while the modal dialog is open, so the steps are queued first.
        // They must end in accept or reject, or the call would wait for ever.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CValueSliderDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
        });
        return view.undoList.Execute(CreatePaletteColorCommand(id, &view), false);
    }
    static void Type(CEditInt& edit, const QString& text) {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    TempDir dir;
    UndoTestView view;
};

TEST_F(ColorEffectDialogsTest, HlsDialogPreviewsCancelRestoresOkRecordsOneRow) {
    const std::vector<uint8_t> before = Tables();
    std::vector<uint8_t> seen;
    EXPECT_FALSE(RunWithDialog(33339, [&](CValueSliderDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("色相・輝度・彩度 補正"));
        Type(*dialog.Row(0).edit, "120");
        // Calling the handler directly gives the preview without waiting for the timer.
        dialog.OnPreviewTimer();
        seen = Tables();
        dialog.reject();
    }));
    EXPECT_NE(seen, before) << "the preview shows on the palette";
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);

    EXPECT_TRUE(RunWithDialog(33339, [&](CValueSliderDlg& dialog) {
        Type(*dialog.Row(0).edit, "120");
        dialog.accept();
    }));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    uint16_t hls[3];
    // Colours are stored blue, green, red, hence the reversed indexes. Entry 0 started at hue 0,
    // so 120 is expected; the tolerance of 2 allows for rounding to bytes.
    RgbToHls(hls, Palette().GetColor(0)[2], Palette().GetColor(0)[1], Palette().GetColor(0)[0]);
    EXPECT_NEAR(hls[0], 120, 2);
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
}

}  // namespace
