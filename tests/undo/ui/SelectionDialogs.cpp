// The canvas size dialog and the selection dialogs on the offscreen
// platform, driven with keys and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "CommandImagesGuard.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/DpiInfo.h"
#include "core/ui/CPresetComboBox.h"
#include "undo/ui/CImageResizeCanvasDlg.h"
#include "undo/ui/CIndexColorWidget.h"
#include "undo/ui/CSelectionOptionDialogs.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        // Creates the folder for the dialogs' settings files up front, for the tests that expect
        // values to be kept between dialogs.
        std::filesystem::create_directories(dir.Path() / "ini" / "Dialog" / "Image");
    }
    void TearDown() override { CIniFile::SetRootFolder({}); }
    // Selecting everything first makes the keys replace the old text. Real key events are sent, so
    // the field reacts as it does to a user, which setText would not guarantee.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TempDir dir;
    RecordingHost host;
};

TEST_F(DialogTest, CanvasSizeOfPagesOfDifferentSizesStartsAtTheMean) {
    CImageResizeCanvasDlg dialog({CSize(32, 32), CSize(64, 48)});
    // The pages have no size in common, so the old size stays blank, and scaling and keeping the
    // ratio are off as they need one.
    EXPECT_TRUE(dialog.OldWidth()->text().isEmpty());
    EXPECT_TRUE(dialog.OldHeight()->text().isEmpty());
    EXPECT_FALSE(dialog.ScaleModeCombo()->isEnabled());
    EXPECT_FALSE(dialog.FactorEdit()->isEnabled());
    EXPECT_FALSE(dialog.KeepRatioCheck()->isEnabled());
    // Width (32 + 64) / 2 = 48, height (32 + 48) / 2 = 40.
    EXPECT_EQ(dialog.GetNewSize(), CSize(48, 40));
}

TEST_F(DialogTest, CanvasSizeKeepsTheRatioAndScales) {
    {
        CImageResizeCanvasDlg dialog({CSize(30, 20)});
        dialog.show();
        ASSERT_TRUE(dialog.KeepRatioCheck()->isChecked());
        // The page is 30 by 20, so a width of 45 gives a height of 45 * 20 / 30 = 30.
        Type(dialog.WidthEdit(), "45");
        EXPECT_EQ(dialog.GetNewSize(), CSize(45, 30));
        Type(dialog.HeightEdit(), "7");
        EXPECT_EQ(dialog.GetNewSize(), CSize(11, 7)) << "10.5 rounds up";
        dialog.KeepRatioCheck()->click();
        // With the ratio box off the height stays at the 7 typed before.
        Type(dialog.WidthEdit(), "40");
        EXPECT_EQ(dialog.GetNewSize(), CSize(40, 7));
        // Anchors are numbered 0 to 8, so 4 is the centre. It is stored on OK together with the
        // ratio box, and the second dialog below reads both.
        dialog.AnchorButton(4)->click();
        dialog.accept();
        EXPECT_EQ(dialog.GetAnchor(), 4);
    }
    {
        CImageResizeCanvasDlg dialog({CSize(100, 50)});
        dialog.show();
        EXPECT_FALSE(dialog.KeepRatioCheck()->isChecked()) << "kept from the last OK";
        EXPECT_EQ(dialog.GetAnchor(), 4);
        // In this mode the factor divides, rounding to the nearest: 100 / 3 gives 33 and 50 / 3 =
        // 16.7 gives 17.
        dialog.ScaleModeCombo()->setCurrentIndex(1);
        Type(dialog.FactorEdit(), "3");
        EXPECT_EQ(dialog.GetNewSize(), CSize(33, 17));
        // A factor of 0 gives the old size back instead of dividing by zero.
        Type(dialog.FactorEdit(), "0");
        EXPECT_EQ(dialog.GetNewSize(), CSize(100, 50));
    }
}

TEST_F(DialogTest, CanvasSizeStepStopsAtTheLimit) {
    CImageResizeCanvasDlg dialog({CSize(7990, 10)});
    dialog.show();
    dialog.KeepRatioCheck()->setChecked(false);
    // A step adds 16. From 7990 that would be 8006, past the limit, so the value stays where it is
    // rather than being cut to the limit; from 100 it becomes 116.
    dialog.WidthPlus()->click();
    EXPECT_EQ(dialog.GetNewSize().cx, 7990);
    Type(dialog.WidthEdit(), "100");
    dialog.WidthPlus()->click();
    EXPECT_EQ(dialog.GetNewSize().cx, 116);
}

// The size fields reach the limits in force since start; a lower limit
// written to the settings since then waits for the next start.
TEST_F(DialogTest, SizeFieldsReachTheLimitsReadAtStart) {
    // The limits are shared by the whole process, so they are put back at the end. The checks in
    // between are EXPECTs, which don't leave the test early.
    const CanvasLimits saved = GetCanvasLimits();
    SetCanvasLimits({300, 200});
    std::filesystem::create_directories(dir.Path() / "ini" / "Config");
    CIniFile general("Config\\General.ini");
    // These limits are lower than the sizes typed below, so a dialog that read the file now would
    // not reach 290 by 190.
    general.WriteInt("General", "WidthLimit", 100);
    general.WriteInt("General", "HeightLimit", 50);
    {
        CImageResizeCanvasDlg dialog({CSize(250, 150)});
        dialog.show();
        dialog.KeepRatioCheck()->setChecked(false);
        Type(dialog.WidthEdit(), "290");
        Type(dialog.HeightEdit(), "190");
        EXPECT_EQ(dialog.GetNewSize(), CSize(290, 190));
        // Typing beyond the limit cuts the value to it: 5000 becomes 300.
        Type(dialog.WidthEdit(), "5000");
        EXPECT_EQ(dialog.GetNewSize().cx, 300);
    }
    {
        CImageSelectCoordinateDlg dialog;
        dialog.show();
        Type(dialog.RightEdit(), "290");
        Type(dialog.BottomEdit(), "5000");
        dialog.accept();
        // Left and top keep their 0, the right edge fits below 300, and the bottom is cut to the
        // height limit of 200.
        EXPECT_EQ(dialog.GetRect(), CRect(0, 0, 290, 200));
    }
    SetCanvasLimits(saved);
}

// Every number field's step buttons keep their own narrow width, also where
// they share a grid column with wider buttons.
TEST_F(DialogTest, CanvasSizeStepButtonsAreNotStretched) {
    CImageResizeCanvasDlg dialog({CSize(30, 20)});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QList<CUpDown*> upDowns = dialog.findChildren<CUpDown*>();
    ASSERT_FALSE(upDowns.isEmpty());
    for (const CUpDown* upDown : upDowns) {
        // Hidden step buttons are skipped, as the layout need not have given them their width.
        if (!upDown->isVisible()) continue;
        EXPECT_EQ(upDown->width(), upDown->sizeHint().width()) << upDown->GetBuddy()->text().toStdString();
    }
}

// The anchors show the pictures of interface image 394, doubled pixel for
// pixel at 192 DPI; the operation lists show the operations' cells of the
// shared icon list.
class DialogPictureTest : public DialogTest {
protected:
    void TearDown() override {
        // The image DPI is shared by the whole process; it goes back to 96 even when a test stops
        // at a failed ASSERT.
        GetDpiInfo().imageDpi = 96;
        DialogTest::TearDown();
    }
    static QImage Picture(const QIcon& icon, QSize size) {
        // Both sides of a comparison are brought to one pixel format, since images of different
        // formats do not compare equal.
        return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    CommandImagesGuard images;
};

TEST_F(DialogPictureTest, CanvasAnchorsShowNineDifferentPictures) {
    for (const int dpi : {96, 192}) {
        GetDpiInfo().imageDpi = dpi;
        const int side = dpi == 192 ? 32 : 16;
        CImageResizeCanvasDlg dialog({CSize(30, 20)});
        std::vector<QImage> pictures;
        for (int i = 0; i < 9; ++i) {
            QToolButton* button = dialog.AnchorButton(i);
            ASSERT_FALSE(button->icon().isNull()) << "anchor " << i << " at " << dpi;
            EXPECT_EQ(button->iconSize(), QSize(side, side));
            const QImage picture = Picture(button->icon(), button->iconSize());
            // Each picture is compared with all those before it, so after nine anchors every pair
            // has been checked once.
            for (const QImage& other : pictures) EXPECT_NE(picture, other) << "anchor " << i;
            pictures.push_back(picture);
        }
        if (dpi == 192) {
            // Doubling without smoothing gives each source pixel a block of 2 by 2 equal pixels.
            // Comparing the block's top left with its bottom right shows any blending across its
            // edge.
            const QImage& centre = pictures[4];
            for (int y = 0; y < side; y += 2)
                for (int x = 0; x < side; x += 2)
                    ASSERT_EQ(centre.pixel(x, y), centre.pixel(x + 1, y + 1)) << "smeared at " << x << "," << y;
        }
    }
}

TEST_F(DialogPictureTest, OperationListsShowTheOperationsCells) {
    // The cells are not consecutive, 116 is left out, so they are listed instead of counted from a
    // first one.
    const int cells[] = {113, 114, 115, 117};
    QWidget dialog;
    // The combo box is a child of the widget, which deletes it.
    QComboBox* combo = CreateSelectionOperationCombo(&dialog);
    ASSERT_EQ(combo->count(), 4);
    for (int i = 0; i < 4; ++i) {
        const QImage expected = GetCommandImageList().GetImage(cells[i]);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Picture(combo->itemIcon(i), expected.size()), expected) << combo->itemText(i).toStdString();
    }
}

TEST_F(DialogTest, CoordinatesNeedAPositiveSize) {
    CImageSelectCoordinateDlg dialog;
    dialog.show();
    Type(dialog.LeftEdit(), "10");
    Type(dialog.RightEdit(), "10");
    // Right 10 minus left 10 is a width of 0, so OK is refused: one message appears and the dialog
    // stays open for correction.
    dialog.accept();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "横幅・縦幅が1ドット以上必要です。");
    EXPECT_TRUE(dialog.isVisible());

    // The size fields follow the corners and the other way round; the
    // greyed group's step buttons are greyed with their fields.
    const auto stepsEnabled = [&](CEditInt* field) {
        for (CUpDown* upDown : dialog.findChildren<CUpDown*>())
            if (upDown->GetBuddy() == field) return upDown->isEnabled();
        // A missing step button has to fail here by itself, because the false returned next would
        // satisfy the checks that expect greyed buttons.
        ADD_FAILURE() << "no step buttons";
        return false;
    };
    const std::vector<CEditInt*> corner = {dialog.RightEdit(), dialog.BottomEdit()};
    const std::vector<CEditInt*> size = {dialog.WidthEdit(), dialog.HeightEdit()};
    for (CEditInt* field : corner) EXPECT_TRUE(stepsEnabled(field));
    for (CEditInt* field : size) EXPECT_FALSE(stepsEnabled(field));
    Type(dialog.LeftEdit(), "2");
    // The right edge is still 10, so moving the left one to 2 makes the width 10 - 2 = 8.
    EXPECT_EQ(dialog.WidthEdit()->m_value, 8);
    dialog.SizeRadio()->click();
    EXPECT_TRUE(dialog.WidthEdit()->isEnabled());
    EXPECT_FALSE(dialog.RightEdit()->isEnabled());
    for (CEditInt* field : corner) EXPECT_FALSE(stepsEnabled(field));
    for (CEditInt* field : size) EXPECT_TRUE(stepsEnabled(field));
    Type(dialog.HeightEdit(), "4");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed height of 4 moves the bottom from the top edge 0 to 4, while the right edge keeps
    // its 10.
    EXPECT_EQ(dialog.GetRect(), CRect(2, 0, 10, 4));
    CImageSelectCoordinateDlg again;
    EXPECT_EQ(again.GetRect(), CRect(2, 0, 10, 4)) << "kept";
}

TEST_F(DialogTest, ColourIndexMarksByDragAndKeepsPresets) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(256, 0, false));
    {
        CImageSelectColorIndexDlg dialog(&palette);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QWidget* grid = dialog.Grid();
        ASSERT_EQ(dialog.Colors().GetColorCount(), 256);
        // Finds the middle of a cell in the grid widget's coordinates: cell rectangles don't
        // include the header, so its offset is added.
        const auto cell = [&](int index) {
            const CRect r = dialog.Colors().GetCellRect(index);
            const CPoint o = dialog.Colors().GetHeaderOffset();
            return QPoint((r.left + r.right) / 2 + o.x, (r.top + r.bottom) / 2 + o.y);
        };
        // A block from index 1 to index 18 (row 1, column 2).
        QTest::mousePress(grid, Qt::LeftButton, {}, cell(1));
        QTest::mouseMove(grid, cell(18));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, cell(18));
        // A reference to the dialog's own marks, so the later count sees the change made by the
        // right button.
        const auto& marks = dialog.GetMarks();
        EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 4);
        EXPECT_TRUE(marks[1] && marks[2] && marks[17] && marks[18]);
        // The right button takes marks away: one of the four goes, three stay.
        QTest::mousePress(grid, Qt::RightButton, {}, cell(1));
        QTest::mouseRelease(grid, Qt::RightButton, {}, cell(1));
        EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 3);
        dialog.OperationCombo()->setCurrentIndex(3);
        dialog.JudgeCheck()->setChecked(true);
        dialog.PresetCombo()->setEditText("three");
        dialog.SavePreset();
        // Clearing the marks between saving the preset and OK makes the two differ: the preset
        // holds three marks, the last OK none, so the checks below can tell which one was loaded.
        dialog.MarkAll(false);
        dialog.accept();
    }
    // The dialog also opens without a palette.
    CImageSelectColorIndexDlg dialog(nullptr);
    EXPECT_EQ(std::count(dialog.GetMarks().begin(), dialog.GetMarks().end(), 1), 0) << "the last OK";
    EXPECT_EQ(dialog.GetOperation(), 3);
    // Moved away from the preset's values first, so finding them again shows that the preset was
    // applied.
    dialog.JudgeCheck()->setChecked(false);
    dialog.OperationCombo()->setCurrentIndex(0);
    ASSERT_EQ(dialog.PresetCombo()->count(), 1);
    dialog.PresetCombo()->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated, which Qt sends only for a user's choice,
    // so the test emits it itself.
    emit dialog.PresetCombo()->activated(0);
    EXPECT_EQ(std::count(dialog.GetMarks().begin(), dialog.GetMarks().end(), 1), 3);
    EXPECT_EQ(dialog.GetOperation(), 3);
    EXPECT_TRUE(dialog.GetJudgeByVisibleLayers());
}

}  // namespace
