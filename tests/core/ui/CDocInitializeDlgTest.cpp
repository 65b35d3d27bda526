/*
 * Drives the new-image dialog with simulated keys and clicks, then compares three views of its
 * state: the child widgets, the options from GetOptions and the settings in NewImage.ini. The
 * fixture directs the settings root to a temporary folder and installs the resources before a
 * dialog is built, because building one already reads both. A test that needs earlier settings
 * writes them to the ini file first. Pressing OK stores the choices under "Default", where the
 * next dialog finds them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "NumberFieldRoad.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/IRegisteredPaletteList.h"
#include "core/ui/CDocInitializeDlg.h"
#include "core/ui/CNumericEdit.h"
#include "core/ui/CQtResourceProvider.h"

namespace {

namespace fs = std::filesystem;

// The program's own built-in files, from the source tree.
QString SourceResources() { return QString::fromStdString((SourceResourcesDir() + "/")); }

// An in-memory palette list whose paths follow from the names, such as "/pal/ゲーム.pal". GetPath
// answers an index out of range with an empty string, while GetName throws.
class FakePalettes : public IRegisteredPaletteList {
public:
    int GetCount() const override { return int(names.size()); }
    std::string GetName(int i) const override { return names.at(size_t(i)); }
    std::string GetPath(int i) const override {
        return i >= 0 && i < GetCount() ? "/pal/" + names[size_t(i)] + ".pal" : "";
    }
    // Stands for the user's visit to the editor: false is a cancel and changes nothing. True puts
    // a new entry in front, which moves each existing palette up by one index.
    bool EditEntries() override {
        ++edits;
        if (editOk) names.insert(names.begin(), "新規");
        return editOk;
    }
    std::vector<std::string> names{"標準", "ゲーム", "モノクロ"};
    bool editOk = false;
    int edits = 0;
};

class DocInitializeDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root folder comes before SetPath, which is given a path relative to it.
        CIniFile::SetRootFolder(dir.Path().string());
        ini.SetPath("Dialog\\NewImage.ini");
        previous = SetResourceProvider(&resources);
    }
    void TearDown() override {
        // Must happen before the fixture's members go, or the global provider would still point at
        // the destroyed resources.
        SetResourceProvider(previous);
        CIniFile::SetRootFolder({});
    }

    // Finds a widget by type and object name, so renaming a widget in the dialog breaks these
    // tests. A miss is recorded but does not end the test, and the caller gets null.
    template <class T>
    static T* Child(CDocInitializeDlg& dlg, const char* name) {
        T* child = dlg.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Show(CDocInitializeDlg& dlg) {
        dlg.show();
        // Focus, visibility and key input need a window that is really on screen. A failed ASSERT
        // leaves this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // Chooses a drop-list item with the keyboard, as a user does.
    static void Choose(QComboBox* combo, int index) {
        // Each key press moves one row, so the dialog also handles the rows passed on the way:
        // from 2 to 5 it goes through 3 and 4.
        combo->setFocus();
        while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
    }
    static void TypeInto(CEditInt* field, const QString& text) {
        field->setFocus();
        // Typing then replaces the old number: "20" over 256 gives 20 and is not added to its
        // digits.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void PressOk(CDocInitializeDlg& dlg) {
        // Clicks the real button so that the dialog's own handling of OK runs, saving included.
        QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    TempDir dir;
    RecordingHost ui;
    CQtResourceProvider resources{SourceResources()};
    IResourceProvider* previous = nullptr;
    CDocInitializeOptions defaults;
    CIniFile ini{""};  // set up once the settings folder is the test's
};

TEST_F(DocInitializeDlgTest, FirstStartWritesBuiltInPresetsAndShowsDefaults) {
    // Without a settings file the dialog creates one with the built-in presets; the checks below
    // depend on this start.
    ASSERT_FALSE(ini.Exists());
    CDocInitializeDlg dlg(defaults);
    Show(dlg);
    ASSERT_TRUE(ini.Exists());
    EXPECT_EQ(ini.GetInt("PresetList", "Count", 0), 7);
    // Entries count from zero with three digits, so Data006 is the last of seven.
    EXPECT_EQ(ini.GetString("PresetList", "Data006"), "[SYS] 640 x 480  256色");
    // Brackets delimit section headers in an ini file, so those in a preset's name are replaced:
    // "[" by ___SECST___ and "]" by ___SECED___. The padding blanks belong to the name and must
    // match.
    EXPECT_EQ(ini.GetInt("Preset\\___SECST___SYS___SECED___  16 x  16  256色", "Width", 0), 16);
    EXPECT_EQ(ini.GetInt("Preset\\___SECST___SYS___SECED___ 320 x 240  256色", "Height", 0), 240);

    EXPECT_EQ(dlg.windowTitle(), QString("新規作成"));
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->m_value, 320);
    EXPECT_EQ(Child<CEditInt>(dlg, "height")->m_value, 240);
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->GetMaximum(), 8000);
    EXPECT_EQ(Child<QComboBox>(dlg, "colorMode")->currentText(), QString("256 色 (8bit)"));
    CEditInt* count = Child<CEditInt>(dlg, "colorCount");
    EXPECT_EQ(count->m_value, 256);
    EXPECT_FALSE(count->isEnabled());
    EXPECT_FALSE(Child<QLabel>(dlg, "sampleLabel")->isVisible());
    QComboBox* precision = Child<QComboBox>(dlg, "precision");
    EXPECT_TRUE(precision->isEnabled());
    EXPECT_EQ(precision->count(), 7);
    EXPECT_EQ(precision->currentText(), QString("8:8:8 - 1677 万色 (24bit)"));
    // No "BGMode" reads as a colour fill, and the colour is white.
    EXPECT_EQ(Child<QComboBox>(dlg, "background")->currentText(), QString("白"));
    QComboBox* presets = Child<QComboBox>(dlg, "preset");
    ASSERT_EQ(presets->count(), 7);
    EXPECT_EQ(presets->itemText(0), QString("[SYS]  16 x  16  256色"));
    // No palette list was passed, so customizing is the first entry.
    EXPECT_EQ(Child<QComboBox>(dlg, "palette")->itemText(0), QString("カスタマイズ..."));
    EXPECT_TRUE(Child<CEditInt>(dlg, "width")->hasFocus());
    // The whole number is selected, so the user can type a new width at once.
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->selectedText(), QString("320"));
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->toolTip(), QString("画像の横幅を設定してください(1～8000)"));

    PressOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const CDocInitializeOptions& o = dlg.GetOptions();
    EXPECT_EQ(o.GetBitDepth(), 8);
    EXPECT_EQ(o.GetColorCount(), 256);
    // No palette was chosen, which shows as an empty path and index -1.
    EXPECT_EQ(o.GetPalettePath(nullptr), "");
    EXPECT_EQ(o.m_paletteIndex, -1);
    EXPECT_EQ(o.GetBackground().GetChoice(), CInitBGColorInfo::kChoiceWhite);
    EXPECT_EQ(ini.GetInt("Default", "Width", 0), 320);
    // The fallback of -1 is no valid row, so a key that was not saved would fail the check.
    EXPECT_EQ(ini.GetInt("Default", "ColorMode", -1), 2);
    EXPECT_EQ(ini.GetInt("Default", "BGMode", -1), 0);
    EXPECT_EQ(ini.GetString("Default", "BGColor"), "ffffff");
}

TEST_F(DocInitializeDlgTest, ModesWithoutPrecisionDisableThePrecisionList) {
    CDocInitializeDlg dlg(defaults);
    Show(dlg);
    QComboBox* precision = Child<QComboBox>(dlg, "precision");
    Choose(precision, 3);  // 4:4:4, remembered for the indexed modes
    QComboBox* mode = Child<QComboBox>(dlg, "colorMode");
    // Each row holds the colour mode's list index, the precision text shown, the precision mode
    // and the bit depth. The three true colour modes bring their own precision; the last row
    // returns to an indexed mode and must show the remembered 4:4:4 again.
    const struct {
        int mode;
        const char* shown;
        int precisionMode;
        int bits;
    } cases[] = {
        {5, "5:6:5 - 65536 色 (16bit)", 1, 16},
        {4, "5:5:5 - 32768 色 (15bit)", 2, 15},
        {6, "8:8:8 - 1677 万色 (24bit)", 0, 24},
        {1, "4:4:4 - 4096色 (12bit)", 3, 4},
    };
    for (const auto& c : cases) {
        Choose(mode, c.mode);
        // True colour starts at row 4. There the precision list is locked, while the colour count
        // and its label come into use.
        const bool trueColor = c.mode >= 4;
        EXPECT_EQ(precision->isEnabled(), !trueColor) << c.mode;
        EXPECT_EQ(precision->currentText(), QString(c.shown)) << c.mode;
        EXPECT_EQ(Child<CEditInt>(dlg, "colorCount")->isEnabled(), trueColor) << c.mode;
        EXPECT_EQ(Child<CUpDown>(dlg, "colorCountUpDown")->isEnabled(), trueColor) << c.mode;
        EXPECT_EQ(Child<QLabel>(dlg, "sampleLabel")->isVisible(), trueColor) << c.mode;
        EXPECT_EQ(dlg.GetOptions().GetPrecisionMode(), c.precisionMode) << c.mode;
        EXPECT_EQ(dlg.GetOptions().GetBitDepth(), c.bits) << c.mode;
    }
    Choose(precision, 5);  // the separator line
    // The separator can be reached with the keyboard, so it needs a defined result: the same mode
    // 0 as full precision.
    EXPECT_EQ(dlg.GetOptions().GetPrecisionMode(), 0);
    Choose(precision, 4);  // 3:3:3 has data 6 and mode 5
    EXPECT_EQ(dlg.GetOptions().GetPrecisionMode(), 5);
    EXPECT_EQ(dlg.GetOptions().m_precisionChoice, 6);
}

TEST_F(DocInitializeDlgTest, EachModeKeepsItsOwnColourCount) {
    CDocInitializeDlg dlg(defaults);
    Show(dlg);
    QComboBox* mode = Child<QComboBox>(dlg, "colorMode");
    CEditInt* count = Child<CEditInt>(dlg, "colorCount");
    Choose(mode, 3);
    TypeInto(count, "20");
    Choose(mode, 1);
    // This mode shows a fixed count of 16, the most that 4 bits can hold, and must not overwrite
    // the 20 typed before.
    EXPECT_EQ(count->m_value, 16);
    Choose(mode, 6);
    // True colour keeps a count of its own, so the 64 must not replace the 20 of mode 3.
    TypeInto(count, "64");
    Choose(mode, 3);
    EXPECT_EQ(count->m_value, 20);

    TypeInto(count, "1");
    QTest::keyClick(count, Qt::Key_Tab);  // leaving the field
    // 1 is below the smallest count, so it is raised to 2 once the field is left.
    EXPECT_EQ(count->m_value, 2);
    TypeInto(count, "20");
    PressOk(dlg);
    // The depth follows from the mode and not from the count: 20 colours would fit in 5 bits, yet
    // it stays 8.
    EXPECT_EQ(dlg.GetOptions().GetBitDepth(), 8);
    EXPECT_EQ(dlg.GetOptions().GetColorCount(), 20);
    EXPECT_EQ(ini.GetInt("Default", "ColorCount", 0), 20);
    // The true colour count is saved as well, although an indexed mode was chosen.
    EXPECT_EQ(ini.GetInt("Default", "SampleColorCount", 0), 64);

    CDocInitializeDlg again(defaults);  // the last choice comes back
    // The constructor fills the widgets, so this dialog need not be shown.
    EXPECT_EQ(Child<QComboBox>(again, "colorMode")->currentIndex(), 3);
    EXPECT_EQ(Child<CEditInt>(again, "colorCount")->m_value, 20);
}

TEST_F(DocInitializeDlgTest, PresetsAreChosenSavedAndDeleted) {
    CDocInitializeDlg dlg(defaults);
    Show(dlg);
    QComboBox* presets = Child<QComboBox>(dlg, "preset");
    presets->setFocus();
    QTest::keyClick(presets, Qt::Key_Down);
    QTest::keyClick(presets, Qt::Key_Down);
    QTest::keyClick(presets, Qt::Key_Down);  // "[SYS]  64 x  64  256色"
    // Moving to a preset loads its values at once, with no further button.
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->m_value, 64);
    EXPECT_EQ(Child<CEditInt>(dlg, "height")->m_value, 64);
    EXPECT_EQ(Child<QComboBox>(dlg, "background")->currentText(), QString("白"));

    // An empty name is refused with a message; the count of 8 further down shows that nothing was
    // stored for it.
    presets->lineEdit()->clear();
    QTest::mouseClick(Child<QToolButton>(dlg, "savePreset"), Qt::LeftButton);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "プリセット名を入力してください。");

    // A background other than the preset's white, so the saved section can be told from the
    // built-in ones.
    Choose(Child<QComboBox>(dlg, "background"), 2);
    QTest::keyClicks(presets->lineEdit(), "[icon] 48");
    QTest::mouseClick(Child<QToolButton>(dlg, "savePreset"), Qt::LeftButton);
    EXPECT_EQ(ini.GetInt("PresetList", "Count", 0), 8);
    // A new preset is appended in the file as Data007, yet the sorted list shows it on row 0. Row
    // and file number differ from here on.
    EXPECT_EQ(ini.GetString("PresetList", "Data007"), "[icon] 48");
    const char section[] = "Preset\\___SECST___icon___SECED___ 48";
    EXPECT_EQ(ini.GetInt(section, "Width", 0), 64);
    EXPECT_EQ(ini.GetString(section, "BGColor"), "000000");
    EXPECT_EQ(presets->count(), 8);
    EXPECT_EQ(presets->itemText(0), QString("[icon] 48")) << "the list is sorted";
    // Width and background are changed first, so that choosing the preset again has a visible
    // effect.
    TypeInto(Child<CEditInt>(dlg, "width"), "10");
    Choose(Child<QComboBox>(dlg, "background"), 0);
    QTest::keyClick(presets, Qt::Key_Down);
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->m_value, 64);
    EXPECT_EQ(Child<QComboBox>(dlg, "background")->currentIndex(), 2) << "the sorted row's own preset";

    QTest::mouseClick(Child<QToolButton>(dlg, "deletePreset"), Qt::LeftButton);
    // Deleting removes the name from the list and also the preset's section, whose width then
    // reads as the fallback 0.
    EXPECT_EQ(ini.GetInt("PresetList", "Count", 0), 7);
    EXPECT_EQ(ini.GetInt(section, "Width", 0), 0);
    EXPECT_EQ(presets->count(), 7);
    EXPECT_EQ(presets->currentText(), QString());
    presets->lineEdit()->setText("nothing like it");
    QTest::mouseClick(Child<QToolButton>(dlg, "deletePreset"), Qt::LeftButton);
    // A name without a match deletes nothing and is reported.
    EXPECT_EQ(ui.boxes.back().text, "プリセットが見つかりませんでした。");
}

TEST_F(DocInitializeDlgTest, SizeAndCountAreTheProgramsNumericEdits) {
    CDocInitializeDlg dlg(defaults);
    Show(dlg);
    Choose(Child<QComboBox>(dlg, "colorMode"), 3);  // the count takes input
    const struct {
        const char* name;
        int initial;
    } fields[] = {{"width", 320}, {"height", 240}, {"colorCount", 256}};
    for (const auto& f : fields) {
        QWidget* field = Child<QWidget>(dlg, f.name);
        ASSERT_NE(field, nullptr);
        // The digits are full-width characters, which the field must accept as 64.
        ExpectProgramsNumericEdit(field, "６４", 64, f.initial);
        ExpectUpDownBeside(field, dlg.findChild<QWidget*>(QString(f.name) + "UpDown"));
    }
    // Text from an input method arrives as one commit and not as key presses, so it is tried
    // separately; full-width １２８ must end up as 128 in the options.
    CommitWithInputMethod(Child<QWidget>(dlg, "width"), QString::fromUtf8("１２８"));
    CommitWithInputMethod(Child<QWidget>(dlg, "colorCount"), QString::fromUtf8("２０"));
    PressOk(dlg);
    EXPECT_EQ(dlg.GetOptions().m_width, 128);
    EXPECT_EQ(dlg.GetOptions().GetColorCount(), 20);
}

TEST_F(DocInitializeDlgTest, DamagedSettingsAreClampedAndOddBackgroundsShowIndexZero) {
    fs::create_directories(dir.Path() / "Dialog");
    // An empty file is enough to count as existing settings, so the built-in presets are not
    // written.
    WriteAllBytes(ini.GetPath(), {});
    // Each value is out of range in its own way. The width drops to 8000, the height rises to 1,
    // and mode 42 becomes the last row, 6. Being a true colour mode, that row shows
    // SampleColorCount, cut from 100000 to 256.
    ini.WriteInt("Default", "Width", 99999);
    ini.WriteInt("Default", "Height", -5);
    ini.WriteInt("Default", "ColorMode", 42);
    ini.WriteInt("Default", "ColorLimit", 17);
    ini.WriteInt("Default", "SampleColorCount", 100000);
    // A colour for which the list has no entry, so the dialog falls back to palette index 0.
    ini.WriteBGColor("Default", 0x123456);
    CDocInitializeDlg dlg(defaults);
    EXPECT_EQ(Child<CEditInt>(dlg, "width")->m_value, 8000);
    EXPECT_EQ(Child<CEditInt>(dlg, "height")->m_value, 1);
    EXPECT_EQ(Child<QComboBox>(dlg, "colorMode")->currentIndex(), 6);
    EXPECT_EQ(Child<CEditInt>(dlg, "colorCount")->m_value, 256);
    EXPECT_EQ(dlg.GetOptions().m_precisionChoice, 0);
    EXPECT_EQ(Child<QComboBox>(dlg, "background")->currentText(), QString("0 番"));
    EXPECT_EQ(ini.GetInt("PresetList", "Count", 0), 0);  // an existing file is not replaced
}

TEST_F(DocInitializeDlgTest, PaletteListOffersCustomizing) {
    FakePalettes palettes;
    fs::create_directories(dir.Path() / "Dialog");
    WriteAllBytes(ini.GetPath(), {});
    // Differs in case from the path in the list, "/pal/ゲーム.pal".
    ini.WriteString("Default", "PalettePath", "/PAL/ゲーム.PAL");
    CDocInitializeDlg dlg(defaults, &palettes);
    Show(dlg);
    QComboBox* list = Child<QComboBox>(dlg, "palette");
    // Three palettes and the customizing row, which comes last.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(3), QString("カスタマイズ..."));
    EXPECT_EQ(list->currentIndex(), 1);  // found by its path, whatever the case

    list->setFocus();
    // The last row is a command and no palette: reaching it opens the editor, and after a cancel
    // the earlier choice must return.
    QTest::keyClick(list, Qt::Key_End);  // customising, cancelled
    EXPECT_EQ(palettes.edits, 1);
    EXPECT_EQ(list->currentIndex(), 1);

    palettes.editOk = true;  // a palette registered in front of the chosen one
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentText(), QString("ゲーム"));
    // The choice follows the palette and not its row: the new entry in front moved it from 1 to 2.
    EXPECT_EQ(dlg.GetOptions().m_paletteIndex, 2);
    PressOk(dlg);
    // Saved in the list's own spelling, which replaces the upper case path read at the start.
    EXPECT_EQ(ini.GetString("Default", "PalettePath"), "/pal/ゲーム.pal");
}

}  // namespace
