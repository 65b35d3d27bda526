// The colour reduction's settings dialog: which controls it enables, the
// reduction it makes and the settings it keeps.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/IRegisteredPaletteList.h"
#include "effects/ui/CReduceColorDlg.h"

namespace {

// Drives CReduceColorDlg through its numbered controls and reads the outcome from the CReduceColor
// it creates. Palettes stands in for the registered palette list, and the fixture points CIniFile
// at a temporary folder so that settings pass from one dialog to the next. The order matters:
// choices are clicked, accept() runs, and only then are the parameters read and a second dialog
// built.
struct Palettes : IRegisteredPaletteList {
    int GetCount() const override { return 2; }
    std::string GetName(int index) const override { return index ? "Second" : "First"; }
    std::string GetPath(int index) const override { return index ? "/pal/Second.pal" : "/pal/first.pal"; }
    bool EditEntries() override { return false; }
};

template <class T = QWidget>
T* Item(QWidget& dlg, int id) {
    return dlg.findChild<T*>(QString::number(id));
}

class ReduceColorDlgTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary folder already exists when the
    // Dialog folder is made inside it.
    ReduceColorDlgTest() {
        std::filesystem::create_directories(dir.Path() / "Dialog");
        CIniFile::SetRootFolder(dir.Path().string() + "/");
    }
    ~ReduceColorDlgTest() override { CIniFile::SetRootFolder({}); }

    TempDir dir;
    RecordingHost host;
    Palettes palettes;
};

TEST_F(ReduceColorDlgTest, ControlsFollowTheChoicesAndTheReductionTakesThem) {
    CReduceColorDlg dlg(16, 3, &palettes);
    // Defaults: optimised palette, no dithering, protection on.
    EXPECT_TRUE(Item<QAbstractButton>(dlg, 1426)->isChecked());
    // With three pages and the optimised palette, the per-page choice 1060 is open, while the
    // palette list 33310 stays shut.
    EXPECT_TRUE(Item(dlg, 1060)->isEnabled());
    EXPECT_FALSE(Item(dlg, 33310)->isEnabled());
    EXPECT_TRUE(Item(dlg, 1212)->isEnabled());
    EXPECT_FALSE(Item(dlg, 1134)->isEnabled());

    QTest::mouseClick(Item<QAbstractButton>(dlg, 1212), Qt::LeftButton);  // speed: no protection
    EXPECT_FALSE(Item(dlg, 1061)->isEnabled());
    // Leaving the speed choice for 1098 gives protection 1061 back and swaps the enabled option
    // from 1212 to 1134.
    QTest::mouseClick(Item<QAbstractButton>(dlg, 1098), Qt::LeftButton);
    EXPECT_TRUE(Item(dlg, 1061)->isEnabled());
    EXPECT_FALSE(Item(dlg, 1212)->isEnabled());
    EXPECT_TRUE(Item(dlg, 1134)->isEnabled());
    EXPECT_TRUE(Item(dlg, 1213)->isEnabled());
    // A registered palette replaces the optimised one, so 33310 opens and 1060 closes.
    QTest::mouseClick(Item<QAbstractButton>(dlg, 1425), Qt::LeftButton);
    EXPECT_FALSE(Item(dlg, 1060)->isEnabled());
    EXPECT_TRUE(Item(dlg, 33310)->isEnabled());
    // Index 1 is the list's second entry, which is why palettePath must come out as
    // /pal/Second.pal below.
    Item<QComboBox>(dlg, 33310)->setCurrentIndex(1);
    dlg.accept();

    const CReduceColor::Params p = dlg.CreateReduceColor()->GetParams();
    EXPECT_EQ(p.count, 16);
    EXPECT_EQ(p.paletteMode, 2);
    EXPECT_FALSE(p.sortByLuminance);
    EXPECT_TRUE(p.protectBackground);
    EXPECT_FALSE(p.palettePerPage);
    EXPECT_EQ(p.palettePath, "/pal/Second.pal");
    EXPECT_EQ(p.ditherKind, 2);
    EXPECT_EQ(p.level, 70);

    // The stored path is found again without regard to case.
    CIniFile(CReduceColorDlg::kSettingsFile).WriteString("General", "PalettePath", "/PAL/SECOND.PAL");
    // The path was rewritten in capitals before this dialog is built, so index 1 can only come
    // from a comparison that ignores case. The page count is now 1.
    CReduceColorDlg again(16, 1, &palettes);
    EXPECT_EQ(Item<QComboBox>(again, 33310)->currentIndex(), 1);
    EXPECT_TRUE(Item<QAbstractButton>(again, 1098)->isChecked());
    EXPECT_FALSE(Item(again, 1060)->isEnabled()) << "one page";
}

}  // namespace
