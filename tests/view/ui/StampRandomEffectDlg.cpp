// The random-effect details dialog of the stamp: rows enabled with their
// switch, OK storing what was shown, cancel storing nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestFiles.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "view/CStampShareInfo.h"
#include "view/ui/CStampRandomEffectDlg.h"

namespace {

// Checks the details dialog of the stamp's random effects against the global settings and against
// Stamp.ini. A test prepares the settings, opens the dialog, which shows them, works its fields
// and switches, presses OK or Cancel and then compares the settings, the file or both.
// ExchangeStampSettings(true) writes the settings to the file and false reads them back. The
// fixture has to point the settings folder at a temporary one before either happens.
class StampRandomDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        GetStampRandomSettings() = StampRandomSettings();
    }
    void TearDown() override {
        // The settings are global, so the defaults are put back for whatever test runs next.
        GetStampRandomSettings() = StampRandomSettings();
        CIniFile::SetRootFolder({});
    }
    std::string IniText() const {
        // Binary mode keeps the line ends as they are, so two texts compare byte for byte. A file
        // that does not exist gives an empty text.
        std::ifstream in(dir.Path() / "ini" / "ImageTool" / "Stamp.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Press(CStampRandomEffectDlg& dialog, QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    static void Type(CEditInt* edit, const QString& text) {
        // The typed text replaces the old number; without the selection its digits would be added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TempDir dir;
};

TEST_F(StampRandomDlgTest, RotationSwitchEnablesItsRowAndInterpolation) {
    CStampRandomEffectDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "ランダム効果　詳細設定");
    // The controls are found by their number, which is their object name.
    QCheckBox* rotate = dialog.findChild<QCheckBox*>("1000");
    ASSERT_TRUE(rotate);
    EXPECT_EQ(rotate->text(), "回転(&R) :");
    EXPECT_TRUE(rotate->isChecked());
    EXPECT_TRUE(dialog.PlusEdit(CStampRandomEffectDlg::kRotate)->isEnabled());
    EXPECT_FALSE(dialog.PlusEdit(CStampRandomEffectDlg::kHue)->isEnabled());
    // The click goes near the left edge, on the box itself. A check box reacts only on its box and
    // text, so the centre of a wide one could miss.
    QTest::mouseClick(rotate, Qt::LeftButton, {}, QPoint(5, rotate->height() / 2));
    EXPECT_FALSE(rotate->isChecked());
    EXPECT_FALSE(dialog.PlusEdit(CStampRandomEffectDlg::kRotate)->isEnabled());
    EXPECT_FALSE(dialog.MinusEdit(CStampRandomEffectDlg::kRotate)->isEnabled());
    // Switching the rotation off has to reach its whole row and the interpolation box, not just
    // the two fields.
    EXPECT_FALSE(dialog.findChild<QWidget*>("1002")->isEnabled());
    QCheckBox* interpolate = dialog.findChild<QCheckBox*>("1060");
    EXPECT_EQ(interpolate->text(), "線形補間(&I)");
    EXPECT_FALSE(interpolate->isEnabled());
    QCheckBox* hue = dialog.RowCheck(CStampRandomEffectDlg::kHue);
    QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(5, hue->height() / 2));
    EXPECT_TRUE(dialog.PlusEdit(CStampRandomEffectDlg::kHue)->isEnabled());
    EXPECT_TRUE(dialog.findChild<QWidget*>("1009")->isEnabled());
}

TEST_F(StampRandomDlgTest, OkWithoutChangeKeepsTheFileByteIdentical) {
    StampRandomSettings& s = GetStampRandomSettings();
    // 10 is 8 + 2, so two switches are on while three rows get values below: a row that is
    // switched off must keep its numbers too.
    s.switches = 10;
    s.rotate.Set(90, 45);
    s.rotateInterpolating = false;
    s.hue.Set(30, 20);
    s.saturation.Set(255, 0);
    ExchangeStampSettings(true);
    const std::string before = IniText();
    // An empty text would mean that nothing was written, and the comparison after OK would prove
    // little.
    ASSERT_FALSE(before.empty());
    CStampRandomEffectDlg dialog;
    dialog.show();
    // The first value of Set belongs to the plus field and the second to the minus field, so the
    // hue of (30, 20) shows 20 here.
    EXPECT_EQ(dialog.PlusEdit(CStampRandomEffectDlg::kRotate)->text(), "90");
    EXPECT_EQ(dialog.MinusEdit(CStampRandomEffectDlg::kHue)->text(), "20");
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(IniText(), before);
    EXPECT_EQ(s.switches, 10);
    EXPECT_EQ(s.saturation, CPlusMinus(255, 0));
}

TEST_F(StampRandomDlgTest, OkStoresTheEnteredRangesAndCancelNothing) {
    {
        CStampRandomEffectDlg dialog;
        dialog.show();
        Type(dialog.PlusEdit(CStampRandomEffectDlg::kRotate), "15");
        Type(dialog.MinusEdit(CStampRandomEffectDlg::kRotate), "999");  // kept within 0..360
        // Interpolation is on by default, so this one click turns it off.
        QTest::mouseClick(dialog.InterpolationCheck(), Qt::LeftButton, {}, QPoint(5, 5));
        QCheckBox* lightness = dialog.RowCheck(CStampRandomEffectDlg::kLightness);
        // The switch comes before the number, since a disabled field takes no keys.
        QTest::mouseClick(lightness, Qt::LeftButton, {}, QPoint(5, lightness->height() / 2));
        Type(dialog.PlusEdit(CStampRandomEffectDlg::kLightness), "40");
        Press(dialog, QDialogButtonBox::Ok);
    }
    StampRandomSettings& s = GetStampRandomSettings();
    // The settings in memory go back to their defaults before the file is read, so the values
    // checked below can only have come from what OK wrote.
    s = StampRandomSettings();
    ExchangeStampSettings(false);
    // Rotation is on by default and stays on; the click above added lightness.
    EXPECT_EQ(s.switches, StampRandomSettings::kRotate | StampRandomSettings::kLightness);
    EXPECT_EQ(s.rotate, CPlusMinus(15, 360));
    EXPECT_FALSE(s.rotateInterpolating);
    // Only the plus field was typed into, so the minus value is still 0.
    EXPECT_EQ(s.lightness, CPlusMinus(40, 0));

    const std::string stored = IniText();
    CStampRandomEffectDlg dialog;
    dialog.show();
    // This 7 must reach neither the settings nor the file, which are both compared with their
    // state before the dialog.
    Type(dialog.PlusEdit(CStampRandomEffectDlg::kRotate), "7");
    Press(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(s.rotate, CPlusMinus(15, 360));
    EXPECT_EQ(IniText(), stored);
}

}  // namespace
