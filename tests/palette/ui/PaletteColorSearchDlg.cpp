// The colour search dialog on a real palette editor: the nearest entry, the
// exact-match label, the draw and background buttons, and the target and
// mode that come back on the next opening.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "../../undo/UndoTestView.h"
#include "CommandImagesGuard.h"
#include "DroppedList.h"
#include "TestFiles.h"
#include "controls/CButtonFlat.h"
#include "controls/CNumericEdit.h"
#include "controls/ColorPickers.h"
#include "core/CIniFile.h"
#include "palette/ui/CPaletteColorSearchDlg.h"
#include "palette/ui/CPaletteComboBox.h"

namespace {

// Opens the colour search dialog on a 16-colour palette editor and checks what it finds and what
// it changes. The target colour gives the nearest entry, the number label and the exact-match
// label; the buttons then hand that entry to the editor as draw or back colour. Target and mode
// pass from one dialog to the next through the settings, which the constructor fills in first so
// that each test starts from grey 48. The pickers are a global pointer, set only by the test that
// needs them. The last test looks at the palette combo box instead.
class PaletteColorSearchDialog : public ::testing::Test {
public:
    PaletteColorSearchDialog() : view(8, 8, 8, 16) {
        CIniFile::SetRootFolder(dir.Path().string());
        std::filesystem::create_directories(dir.Path() / "Dialog");
        CRuvo2Palette& palette = *view.data.GetCurrentPalette();
        // Entry i is grey i * 16, so greys run from 0 to 240 in steps of 16. Entry 7 is then made
        // grey 48 like entry 3, which gives the target two exact matches.
        for (int i = 0; i < 16; ++i) std::memset(palette.GetColor(i), i * 16, 3);
        std::memset(palette.GetColor(7), 3 * 16, 3);
        PaletteColorSearchSettings settings;
        settings.target = CRgb{48, 48, 48};
        // Stores the settings; it comes after the root folder is set, so they land in the
        // temporary folder.
        settings.Exchange(true);
    }
    ~PaletteColorSearchDialog() override { CIniFile::SetRootFolder({}); }

    TempDir dir;
    UndoTestView view;
};

TEST_F(PaletteColorSearchDialog, FindsTheLowerEqualEntryAndKeepsTargetAndMode) {
    {
        // The inner scope ends this dialog before the second one is opened, so the second can only
        // know the values from the settings.
        CPaletteColorSearchDlg dialog(*view.paletteEditor);
        EXPECT_EQ(dialog.GetNearestIndex(), 3) << "entries 3 and 7 are equal: the lower";
        EXPECT_EQ(dialog.GetNumberLabel().text(), QStringLiteral("No.3"));
        EXPECT_TRUE(dialog.GetExactLabel().isEnabled());
        QTest::mouseClick(&dialog.GetBackButton(), Qt::LeftButton);
        EXPECT_EQ(view.paletteEditor->GetBackIndex(), 3);
        // The user types a red of 100 and chooses HSV.
        dialog.GetBars().SetMode(0);
        // With mode 0 the first field is red. Selecting its text lets the typed 100 replace the
        // old 48 instead of being added to it. The target becomes 100, 48, 48, which no grey entry
        // matches exactly.
        dialog.GetBars().Field(0).selectAll();
        QTest::keyClicks(&dialog.GetBars().Field(0), QStringLiteral("100"));
        EXPECT_FALSE(dialog.GetExactLabel().isEnabled());
        // A change of mode must not alter the colour: the next dialog still has red 100 and green
        // 48.
        dialog.GetBars().SetMode(1);
        dialog.accept();
    }
    CPaletteColorSearchDlg again(*view.paletteEditor);
    EXPECT_EQ(again.GetBars().GetModeId(), 1);
    EXPECT_EQ(again.GetBars().color.red, 100);
    EXPECT_EQ(again.GetBars().color.green, 48);
}

// The buttons set the draw or the back colour; the colour the palette
// panel's controls edit stays the one it was.
TEST_F(PaletteColorSearchDialog, ButtonsSetTheirColourAndLeaveTheEditedSide) {
    CPaletteEditor& editor = *view.paletteEditor;
    // Both sides are tried, since a button that switched the edited side to its own would pass in
    // one of the two cases.
    for (const bool editingDraw : {true, false}) {
        SCOPED_TRACE(editingDraw ? "draw side edited" : "back side edited");
        editor.SetDrawIndex(1);
        editor.SetBackIndex(0);
        // Set after the two indexes, so the side under test is the last thing chosen before the
        // dialog opens.
        editor.SetEditedIsDraw(editingDraw);
        CPaletteColorSearchDlg dialog(editor);
        QTest::mouseClick(&dialog.GetDrawButton(), Qt::LeftButton);
        EXPECT_EQ(editor.GetDrawIndex(), 3);
        EXPECT_EQ(editor.GetBackIndex(), 0);
        EXPECT_EQ(editor.IsEditingDrawColor(), editingDraw);
        QTest::mouseClick(&dialog.GetBackButton(), Qt::LeftButton);
        EXPECT_EQ(editor.GetBackIndex(), 3);
        EXPECT_EQ(editor.IsEditingDrawColor(), editingDraw);
    }
}

// Pickers that answer with fixed colours.
struct FixedPickers : IColorPickers {
    bool IsAvailable() const override { return true; }
    bool PickFromImage(QWidget*, const ColorPickRequest&, PickedColor& picked) override {
        picked.color = CRgb{160, 160, 160};
        return true;
    }
    // The colour is written even when the pick is cancelled. The caller therefore has to go by the
    // return value: taking 33 regardless would move the nearest entry from 10 to 2.
    bool PickFromPalette(QWidget*, const ColorPickRequest&, PickedColor& picked) override {
        picked.color = CRgb{33, 33, 33};
        return chosen;
    }
    bool chosen = true;
};

TEST_F(PaletteColorSearchDialog, PickerButtonsSetTheTargetWhenPickersAreThere) {
    {
        CPaletteColorSearchDlg dialog(*view.paletteEditor);
        // The button exists without pickers too, but hidden.
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("1074"))->isHidden()) << "no pickers installed";
    }
    FixedPickers pickers;
    // Set before the next dialog is built, which then shows its picker buttons.
    SetColorPickers(&pickers);
    CommandImagesGuard images;
    CPaletteColorSearchDlg dialog(*view.paletteEditor);
    auto* palette = dialog.findChild<CButtonFlat*>(QStringLiteral("1074"));
    auto* image = dialog.findChild<CButtonFlat*>(QStringLiteral("1075"));
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(palette->GetImageIndex(), 9);
    EXPECT_EQ(image->GetImageIndex(), 36);
    EXPECT_EQ(image->toolTip(), QStringLiteral("画像から色を選ぶ"));
    EXPECT_FALSE(palette->isHidden());
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(dialog.GetNearestIndex(), 10) << "160 is entry 10";
    EXPECT_TRUE(dialog.GetExactLabel().isEnabled());
    EXPECT_EQ(dialog.GetBars().color.red, 160) << "the bars show the picked colour";
    pickers.chosen = false;
    QTest::mouseClick(palette, Qt::LeftButton);
    EXPECT_EQ(dialog.GetNearestIndex(), 10) << "a cancelled pick changes nothing";
    pickers.chosen = true;
    QTest::mouseClick(palette, Qt::LeftButton);
    // Grey 33 is 1 away from entry 2 (32) and 15 away from entry 3 (48). It is near but not equal,
    // so the exact label goes off.
    EXPECT_EQ(dialog.GetNearestIndex(), 2) << "33 is nearest to 32";
    EXPECT_FALSE(dialog.GetExactLabel().isEnabled());
    // The pickers live on this test's stack, so the global pointer must be cleared before they go.
    SetColorPickers(nullptr);
}

// The palette combo's closed field shows the palette's name alone; its
// miniature belongs to the list.
TEST_F(PaletteColorSearchDialog, PaletteComboFieldShowsTheNameAlone) {
    CRuvo2Palette& palette = *view.data.GetCurrentPalette();
    for (int i = 0; i < 16; ++i) {
        uint8_t* c = palette.GetColor(i);
        // Bytes are blue, green, red, so this makes the entry pure red.
        c[0] = 0, c[1] = 0, c[2] = 255;
    }
    CPaletteComboBox box;
    box.SetData(&view.data);
    box.resize(160, 40);
    // Each entry is a 2 by 2 block, and the 16 entries fill one row: 32 by 2 pixels, or 64 in all.
    EXPECT_EQ(CountPixels(DroppedItems(box).at(0), QColor(255, 0, 0)), 32 * 2) << "the list item's miniature";
    // A colour edited afterwards shows the next time the list drops.
    uint8_t* first = palette.GetColor(0);
    // Entry 0 turns from red to green, which accounts for one block of 4 pixels.
    first[1] = 255, first[2] = 0;
    EXPECT_EQ(CountPixels(DroppedItems(box).at(0), QColor(0, 255, 0)), 2 * 2);
    EXPECT_LT(box.sizeHint().height(), box.iconSize().height()) << "one line high, not a miniature high";
    const QImage shot = box.grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) red += shot.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
    // Fifteen entries are still red, so a miniature drawn in the closed field would be counted
    // here.
    EXPECT_EQ(red, 0);
}

}  // namespace
