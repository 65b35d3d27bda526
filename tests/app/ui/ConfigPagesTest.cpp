// The settings dialog's palette, position, player, tone and grid pages: what
// each stores in the live values and the settings files, driven through the
// real page controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "AppFixture.h"
#include "DroppedList.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheetGrid.h"
#include "app/CConfigSheetPalette.h"
#include "app/CRuvo2App.h"
#include "app/ConfigPageFactory.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "controls/CColorWnd.h"
#include "controls/CNumericEdit.h"
#include "controls/SystemColors.h"
#include "core/CIniFile.h"
#include "core/DpiInfo.h"
#include "core/FrameSourceViewState.h"
#include "core/ResourceFunctions.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "palette/CIndexColorWnd.h"
#include "view/CImageTone.h"
#include "view/CPositionWndInfo.h"
#include "view/ZoomFunctions.h"

namespace {

using apptest::AppFrameTest;

// The search starts at the page because numbers repeat between pages: 1328 is one combo box on
// page 15 and another on page 16. A missing control or a wrong type gives null, which most callers
// do not check.
template <typename T>
T* Control(CConfigDlg& dialog, int page, int id) {
    dialog.SelectPage(page);
    return dialog.GetPage(page)->findChild<T*>(QString::number(id));
}

// Types as a user would, so the edit's own key and change handling runs. Selecting the old text
// first makes the first key replace it; otherwise the digits would be added to the number already
// there.
void TypeNumber(CEditInt* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class ConfigPagesTest : public AppFrameTest {};

TEST_F(ConfigPagesTest, PaletteCellSizeIsClampedToTheScaledLimits) {
    // The defaults grow with the resolution and round down: 144 dpi is 1.5 times 96, so 14 × 11
    // becomes 21 × 16, from 16.5. The largest cell is three times the default, 42 wide at 96 dpi,
    // and the default is also the smallest width.
    for (const auto& [dpi, width, height] : {std::tuple{96, 14, 11}, std::tuple{144, 21, 16}}) {
        const PaletteCellLimits limits = PaletteCellLimits::ForDpi(dpi);
        EXPECT_EQ(limits.defaultWidth, width);
        EXPECT_EQ(limits.defaultHeight, height);
        EXPECT_EQ(limits.ClampWidth(1000), 3 * width);
        EXPECT_EQ(limits.ClampHeight(1000), 3 * height);
        EXPECT_EQ(limits.ClampWidth(1), width);
    }

    Start();
    // Neither the default nor the typed number, so the 14 found after OK can only come from the
    // clamping.
    GetIndexColorCellMetrics().cellWidth = 20;
    {
        CConfigDlg dialog(5, frame);
        EXPECT_EQ(Control<QLabel>(dialog, 5, 1477)->text(), "（デフォルト 14 × 11）");
        auto* width = Control<CEditInt>(dialog, 5, 1470);
        // 10 is below the minimum of 14, yet the field accepts it as typed. The limit is applied
        // on OK, to the live value and to the file alike.
        TypeNumber(width, "10");
        EXPECT_EQ(width->m_value, 10);
        dialog.accept();
    }
    EXPECT_EQ(GetIndexColorCellMetrics().cellWidth, 14);
    EXPECT_EQ(CIniFile("FloatWnd\\Palette\\Palette.ini").GetInt("General", "CellWidth", -1), 14);

    // The resolution is raised only while the dialog is built and put back at once. The page must
    // keep what it read then: the label says 21 × 16, and the height limit is 3 × 16 = 48.
    GetDpiInfo().screenDpi = 144;
    CConfigDlg dialog(5, frame);
    GetDpiInfo().screenDpi = 96;
    EXPECT_EQ(Control<QLabel>(dialog, 5, 1477)->text(), "（デフォルト 21 × 16）");
    EXPECT_EQ(Control<CEditInt>(dialog, 5, 1472)->GetMaximum(), 48);
}

TEST_F(ConfigPagesTest, UnchangedApplyWritesTheAlwaysKeysOfPalettePositionAndPlayer) {
    Start();
    // With the files gone, a key found later was written by this OK, and a missing one shows as
    // the "absent" or 99 passed as its default.
    for (const char* file : {"PaletteEditor.ini", "FloatWnd\\Palette\\Palette.ini", "FloatWnd\\Position.ini",
                             "FloatWnd\\AnimationPlayer.ini"})
        CIniFile(file).RemoveFile();
    {
        CConfigDlg dialog(5, frame);
        // The position and player pages are opened too, so that OK covers them along with the
        // palette page.
        for (int page : {15, 16}) dialog.SelectPage(page);
        dialog.accept();
    }
    // Two keys are written although nothing changed, the first of them with an empty value, which
    // the "absent" default tells apart from a missing key. The delete option and the cell width
    // are left out while unchanged.
    EXPECT_EQ(CIniFile("PaletteEditor.ini").GetString("General", "RGBModePal", "absent"), "");
    EXPECT_EQ(CIniFile("FloatWnd\\Palette\\Palette.ini").GetString("General", "ClrBarDragRuvo1", "absent"), "0");
    EXPECT_EQ(CIniFile("PaletteEditor.ini").GetString("General", "UseBackColorOnDelete", "absent"), "absent");
    EXPECT_EQ(CIniFile("FloatWnd\\Palette\\Palette.ini").GetString("General", "CellWidth", "absent"), "absent");
    EXPECT_EQ(CIniFile("FloatWnd\\Position.ini").GetInt("General", "InitZoomFixed", 99), 1);
    EXPECT_EQ(CIniFile("FloatWnd\\AnimationPlayer.ini").GetInt("General", "InitZoomFixed", 99), 1);

    CConfigDlg dialog(15, frame);
    auto* position = Control<QComboBox>(dialog, 15, 1328);
    // Entries are found by the zoom level in their item data, not by position, because levels can
    // be negative and the list starts at the lowest one.
    position->setCurrentIndex(position->findData(-2));
    auto* player = Control<QComboBox>(dialog, 16, 1328);
    EXPECT_EQ(player->itemData(0).toInt(), GetMinZoomLevel());
    player->setCurrentIndex(player->findData(4));
    Control<QCheckBox>(dialog, 5, 1382)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(CPositionWndInfo::InitZoomFixed(), -2);
    EXPECT_EQ(CIniFile("FloatWnd\\Position.ini").GetInt("General", "InitZoomFixed", 99), -2);
    EXPECT_EQ(FrameSourceInitialZoom(), 4);
    EXPECT_EQ(CIniFile("FloatWnd\\AnimationPlayer.ini").GetInt("General", "InitZoomFixed", 99), 4);
    EXPECT_EQ(CIniFile("PaletteEditor.ini").GetInt("General", "UseBackColorOnDelete", -1), 1);
}

// "カラー削除時に背景色で初期化する" is read again at the next start, and a
// deleted colour then takes the background colour.
TEST_F(ConfigPagesTest, ColourDeleteWithTheBackgroundColourIsKeptOverARestart) {
    // These settings live as long as the process, so an earlier test may have left the option on.
    // Starting from false makes ticking the box a real change.
    GetPaletteEditorSettings().useBackColorOnDelete = false;
    Start();
    {
        CConfigDlg dialog(5, frame);
        Control<QCheckBox>(dialog, 5, 1382)->setChecked(true);
        dialog.accept();
    }
    GetPaletteEditorSettings().useBackColorOnDelete = false;  // as a new process starts
    // The document gives the restarted application an active window, whose palette is needed
    // below. The wrapper stops this test if an ASSERT inside the helper fails, as that alone would
    // only leave the helper.
    ASSERT_NO_FATAL_FAILURE(Restart({Document("sample.ruv")}));
    EXPECT_TRUE(GetPaletteEditorSettings().useBackColorOnDelete);
    {
        CConfigDlg dialog(5, frame);
        EXPECT_TRUE(Control<QCheckBox>(dialog, 5, 1382)->isChecked());
    }
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    CPaletteEditor& editor = *view.GetPaletteEditor();
    editor.SetDrawIndex(3);
    editor.SetBackIndex(5);
    const CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();
    // Copies the three colour bytes, since GetColor points into the palette that the command is
    // about to change.
    const std::vector<uint8_t> back(palette.GetColor(5), palette.GetColor(5) + 3);
    // The two colours must differ beforehand, or the comparison after the deletion would hold even
    // if nothing had happened.
    ASSERT_NE(std::vector<uint8_t>(palette.GetColor(3), palette.GetColor(3) + 3), back);
    // The command deletes the colour at the drawing index, 3, which must then equal the one at the
    // background index, 5.
    ASSERT_TRUE(frame->SendCommand(32849));
    EXPECT_EQ(std::vector<uint8_t>(palette.GetColor(3), palette.GetColor(3) + 3), back);
}

TEST_F(ConfigPagesTest, ToneStartIsStoredNegatedAndACaseOnlyPathChangeReloads) {
    Start();
    // Two names that differ only in case. The test needs a file system that keeps them apart, or
    // saving the second image would replace the first.
    const std::string lower = dir.File("tone.png"), upper = dir.File("TONE.png");
    ASSERT_TRUE(SaveResourceToFile(395, "PNG", lower));
    // The tool-bar image has another size, so loading it reports itself.
    ASSERT_TRUE(SaveResourceToFile(396, "PNG", upper));
    CImageTone::WriteToneImagePath(lower);
    const size_t boxes = host.boxes.size();
    {
        CConfigDlg dialog(9, frame);
        EXPECT_EQ(Control<QLineEdit>(dialog, 9, 1134)->text().toStdString(), lower);
        // The page shows the start as positive numbers while the offset is kept negated: 3 and 5
        // become (-3, -5) in memory and "-3,-5" in the file. The dialog opened next turns them
        // back and shows 3.
        TypeNumber(Control<CEditInt>(dialog, 9, 1217), "3");
        TypeNumber(Control<CEditInt>(dialog, 9, 1218), "5");
        dialog.accept();
    }
    EXPECT_EQ(GetImageTone().GetOffset(), CPoint(-3, -5));
    EXPECT_EQ(CIniFile("Tone.ini").GetString("General", "Offset"), "-3,-5");
    // The path was not touched and its image is a proper one, so no message may appear here. The
    // count is then the index of the first message that the path change below causes.
    EXPECT_EQ(host.boxes.size(), boxes);

    CConfigDlg dialog(9, frame);
    EXPECT_EQ(Control<CEditInt>(dialog, 9, 1217)->m_value, 3);
    // If paths were compared without regard to case, this would pass for unchanged and the other
    // image would never be loaded. The message naming the new path proves that it was.
    Control<QLineEdit>(dialog, 9, 1134)->setText(QString::fromStdString(upper));
    dialog.accept();
    EXPECT_EQ(CImageTone::ReadToneImagePath(), upper);
    ASSERT_GT(host.boxes.size(), boxes);
    EXPECT_NE(host.boxes[boxes].text.find(upper), std::string::npos);
}

TEST_F(ConfigPagesTest, ToneImageEditCopiesTheBuiltInImageAfterTheQuestion) {
    Start();
    const std::string target = CIniFile::GetSettingsFolder() + "Tone.png";
    CConfigDlg dialog(9, frame);
    auto* path = Control<QLineEdit>(dialog, 9, 1134);
    // The edit button asks before it creates the copy. No leaves the settings folder without the
    // file; Yes writes the image there and puts its path in the field.
    host.Answer(IDNO);
    Control<QPushButton>(dialog, 9, 1084)->click();
    EXPECT_FALSE(std::filesystem::exists(target));
    host.Answer(IDYES);
    Control<QPushButton>(dialog, 9, 1084)->click();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(path->text().toStdString(), target);
    // This button empties the path field again.
    Control<QPushButton>(dialog, 9, 1348)->click();
    EXPECT_TRUE(path->text().isEmpty());
}

TEST_F(ConfigPagesTest, ClearingTheMediumGridDisablesItsControlsAndStoresOnlyItsVisibility) {
    Start();
    EngineSettings& engine = GetEngineSettings();
    // The grid must be showing when the dialog opens, because the test works by clicking its check
    // box off.
    engine.grids[1].Visible = true;
    const CGridInfo before = engine.grids[1];
    CIniFile("Config\\Grid.ini").RemoveFile();
    CConfigDlg dialog(6, frame);
    auto* use = Control<QCheckBox>(dialog, 6, 1249);
    ASSERT_TRUE(use->isChecked());
    EXPECT_TRUE(Control<QWidget>(dialog, 6, 1251)->isEnabled());
    // Clicks on the check mark at the left edge, because the middle of a wide check box may lie
    // beyond its label and do nothing.
    QTest::mouseClick(use, Qt::LeftButton, {}, QPoint(4, use->height() / 2));
    EXPECT_TRUE(use->isEnabled());
    for (int id : {1250, 1060, 1251, 1253, 1257, 1259, 1260, 1264})
        EXPECT_FALSE(Control<QWidget>(dialog, 6, id)->isEnabled()) << id;
    // The large grid's spacing follows that grid's own visibility, not the medium one's.
    EXPECT_TRUE(Control<QWidget>(dialog, 6, 1267)->isEnabled() == engine.grids[2].Visible);
    dialog.accept();

    EXPECT_FALSE(engine.grids[1].Visible);
    const CIniFile ini("Config\\Grid.ini");
    // OK writes the medium grid's section with its spacing and line style as well as the new
    // visibility, the former as they were before. The sections of the other grids do not appear,
    // since those grids did not change.
    EXPECT_EQ(ini.GetInt("Medium", "Visible", -1), 0);
    EXPECT_EQ(ini.GetInt("Medium", "CXInt", -1), before.CXInt);
    EXPECT_EQ(ini.GetInt("Medium", "Style", -1), before.Line.GetStyle());
    for (const char* other : {"Small", "Large", "Quarter"}) EXPECT_EQ(ini.GetString(other, "Visible", "-"), "-");
}

TEST_F(ConfigPagesTest, GridPanelRulesLimitsAndSpacingEvents) {
    EXPECT_STREQ(GetGridKindName(1), "Medium");
    EXPECT_STREQ(GetGridKindName(3), "Quarter");
    EXPECT_EQ(GetGridKindName(4), nullptr);
    EXPECT_EQ(GetGridKindName(-1), nullptr);

    Start();
    EngineSettings& engine = GetEngineSettings();
    // All grids are made visible so that their controls are enabled and can take input.
    for (CGridInfo& grid : engine.grids) grid.Visible = true;
    engine.grids[1].Line.SetColors({1, 2, 3}, {4, 5, 6}, 1);
    // A copy, to compare with after the style has been changed back and forth.
    const CGridInfo live = engine.grids[1];
    CIniFile("Config\\Grid.ini").RemoveFile();

    CConfigDlg dialog(6, frame);
    auto* page = static_cast<CConfigSheetGrid*>(dialog.GetPage(6));
    // The first entry of each zoom list is the lowest level on offer, which is not the same for
    // every grid.
    for (const auto& [id, lowest] : {std::pair{1248, 2}, std::pair{1264, GetMinZoomLevel()},
                                     std::pair{1279, GetMinZoomLevel()}, std::pair{1290, 1}})
        EXPECT_EQ(Control<QComboBox>(dialog, 6, id)->itemData(0).toInt(), lowest) << id;

    auto* style = Control<QComboBox>(dialog, 6, 1257);
    EXPECT_FALSE(Control<QWidget>(dialog, 6, 1261)->isHidden());
    // The first style hides two of the colour controls, but the grid must keep its second colour,
    // so that going back to a patterned style brings the same one up again.
    style->setCurrentIndex(0);
    EXPECT_TRUE(Control<QWidget>(dialog, 6, 1261)->isHidden());
    EXPECT_TRUE(Control<QWidget>(dialog, 6, 1262)->isHidden());
    EXPECT_EQ(page->GetParts()->GetGridInfo(1).Line.GetColor1(), live.Line.GetColor1());
    style->setCurrentIndex(3);
    EXPECT_FALSE(Control<QWidget>(dialog, 6, 1261)->isHidden());

    // Without a listener the typed spacing stays in the panel.
    auto* spacing = Control<CEditInt>(dialog, 6, 1267);
    const int largeSpacing = engine.grids[2].CXInt;
    // Typing 40 proves something only if the spacing was not 40 already.
    ASSERT_NE(largeSpacing, 40);
    TypeNumber(spacing, "40");
    EXPECT_EQ(spacing->m_value, 40);
    EXPECT_EQ(engine.grids[2].CXInt, largeSpacing);
    EXPECT_FALSE(std::filesystem::exists(CIniFile("Config\\Grid.ini").GetPath()));

    struct Recorder : CConfigSheetGridPartsEvent {
        std::vector<int> kinds;
        void OnGridSpacingChanged(CConfigSheetGridParts&, int kind) override { kinds.push_back(kind); }
    } recorder;
    page->GetParts()->SetListener(&recorder);
    // One digit typed over the selected text is a single edit, so exactly one event is expected,
    // carrying kind 3, the quarter grid.
    TypeNumber(Control<CEditInt>(dialog, 6, 1284), "9");
    EXPECT_EQ(recorder.kinds, std::vector<int>{3});
    EXPECT_EQ(page->GetParts()->GetGridInfo(3).CYInt, 9);
    // The recorder is declared after the dialog and so is destroyed before it. Taking it back
    // keeps the panel from holding a pointer to a dead object.
    page->GetParts()->SetListener(nullptr);

    // Switches the controls of the whole panel off although every grid is still marked visible,
    // and then on again.
    page->GetParts()->EnableGrids(false);
    EXPECT_FALSE(Control<QWidget>(dialog, 6, 1246)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(dialog, 6, 1282)->isEnabled());
    page->GetParts()->EnableGrids(true);
    EXPECT_TRUE(Control<QWidget>(dialog, 6, 1282)->isEnabled());

    // Enter in a spacing field closes the dialog with OK.
    dialog.show();
    // The window must really be up before it gets the key, so that Enter takes the same way as in
    // use. Only this OK moves the 40 typed earlier into the live grid.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(spacing, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(engine.grids[2].CXInt, 40);
    EXPECT_EQ(engine.grids[1].Line.GetColor1(), live.Line.GetColor1());
    EXPECT_EQ(engine.grids[1].Line.GetStyle(), 3);
}

// What every page shows, as a line "page id value" per control, so that a
// second process can say what it read back.
using ShownSettings = std::map<std::string, std::string>;

// Gives a control's value as text. An empty result means there is nothing to compare, as with a
// plain push button, and also with a line edit that holds no text. Combo boxes give index and
// text, so two entries with the same wording still differ.
std::string ShownValue(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isCheckable() ? (button->isChecked() ? "on" : "off") : "";
    if (auto* box = qobject_cast<QComboBox*>(control))
        return std::to_string(box->currentIndex()) + " " + box->currentText().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) return std::to_string(slider->value());
    if (auto* swatch = qobject_cast<CColorWnd*>(control)) return swatch->GetColor().name().toStdString();
    return "";
}

// Collects the controls of a page that have a number for a name and a value to show. The flag from
// toInt is needed because a name that is no number converts to 0, and Qt's own inner widgets have
// such names. Sorting by number gives each run the same order.
std::vector<QWidget*> PageControls(CConfigDlg& dialog, int page) {
    dialog.SelectPage(page);
    std::vector<QWidget*> controls;
    for (QWidget* child : dialog.GetPage(page)->findChildren<QWidget*>()) {
        bool numbered = false;
        child->objectName().toInt(&numbered);
        if (numbered && !ShownValue(child).empty()) controls.push_back(child);
    }
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return a->objectName().toInt() < b->objectName().toInt(); });
    return controls;
}

// Opens each page in turn, counted from 1. The key joins page and control number, for example "5
// 1382" with the value "on", because control numbers repeat between pages.
ShownSettings Shown(CConfigDlg& dialog) {
    ShownSettings shown;
    for (int page = 1; page <= kConfigPageCount; ++page)
        for (QWidget* control : PageControls(dialog, page))
            shown[std::to_string(page) + " " + control->objectName().toStdString()] = ShownValue(control);
    return shown;
}

// Changes one control as a user would; false when it offers nothing to change.
bool ChangeControl(QWidget* control) {
    // The dialog is never shown in these steps, so isVisible would be false for everything.
    // isVisibleTo asks instead whether the control would appear if its window did.
    if (!control->isEnabled() || !control->isVisibleTo(control->window())) return false;
    // Radio buttons come before the general button case, which would match them too. Clicking one
    // that is already chosen changes nothing, so it reports false.
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        if (radio->isChecked()) return false;
        radio->click();
        return true;
    }
    if (auto* check = qobject_cast<QAbstractButton*>(control)) {
        check->click();
        return true;
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (box->count() < 2 || box->isEditable()) return false;
        // Moves to the next entry and from the last back to the first: with three entries, 2
        // becomes 0.
        const int next = (box->currentIndex() + 1) % box->count();
        box->setCurrentIndex(next);
        // Qt sends activated only when a user picks an entry, not from setCurrentIndex, so it is
        // sent by hand for pages that listen to that signal.
        emit box->activated(next);
        return true;
    }
    if (auto* number = qobject_cast<CEditInt*>(control)) {
        // One more than the current number, or one less when it is already at its maximum, so the
        // result differs from the start and does not pass the upper limit.
        const int value = number->m_value < number->GetMaximum() ? number->m_value + 1 : number->m_value - 1;
        TypeNumber(number, QString::number(value));
        return true;
    }
    if (auto* swatch = qobject_cast<CColorWnd*>(control)) {
        const QColor color = swatch->GetColor();
        // Each part is certain to change: 255 minus a value never equals that value, and the
        // exclusive or flips the top bit of blue. For example, (0, 0, 255) becomes (255, 255,
        // 127).
        swatch->SetColor(QColor(255 - color.red(), 255 - color.green(), 128 ^ color.blue()));
        return true;
    }
    return false;
}

// Every control still at its default changed once; the passes repeat for
// controls that a changed check box has just enabled.
void ChangeEveryControl(CConfigDlg& dialog, const ShownSettings& defaults) {
    for (int pass = 0; pass < 3; ++pass)
        for (int page = 1; page <= kConfigPageCount; ++page)
            for (QWidget* control : PageControls(dialog, page)) {
                const std::string key = std::to_string(page) + " " + control->objectName().toStdString();
                // A control that already differs from its default is left alone, or the second
                // pass would switch a check box back. The lookup with at() throws if a control was
                // not among the defaults, so the defaults must come from the same set of pages.
                if (ShownValue(control) == defaults.at(key)) ChangeControl(control);
            }
}

// One line per control, with a tab between key and value. A value must not contain a line break,
// or it would be read back as two lines.
void WriteShown(const ShownSettings& shown, const std::string& path) {
    std::ofstream out(path);
    for (const auto& [control, value] : shown) out << control << '\t' << value << '\n';
}

// Splits at the first tab, so a value may contain further tabs. Lines without one are skipped, and
// a file that cannot be opened gives an empty map.
ShownSettings ReadShown(const std::string& path) {
    ShownSettings shown;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (const size_t tab = line.find('\t'); tab != std::string::npos)
            shown[line.substr(0, tab)] = line.substr(tab + 1);
    return shown;
}

// The test's own process sets these for the processes it starts: which step to run, and the folder
// they share.
constexpr char kStepVariable[] = "RUVO2_CONFIG_STEP", kFolderVariable[] = "RUVO2_CONFIG_FOLDER";

// The live settings stay in memory while a process runs, so each step runs in
// a new process of this test, started on the same folders: the first changes
// every control and presses OK, the second reads the pages back.
class ConfigRoundTripTest : public AppFrameTest {
protected:
    // Starts the application on a given root folder instead of this process's own test folder.
    // Both steps pass the same root, so the second finds the settings files that the first one
    // saved.
    void StartOn(const std::string& root) {
        CRuvo2App::Options options;
        options.programFolder = root + "/program/";
        options.instance.folder = QString::fromStdString(root + "/run");
        ::mkdir(options.instance.folder.toLocal8Bit().constData(), 0700);
        app = std::make_unique<CRuvo2App>(std::vector<std::string>{}, options);
        ASSERT_EQ(app->InitInstance(), CRuvo2App::StartResult::Running);
        frame = app->GetMainFrame();
    }
    // Runs this same program with a filter that selects only the current test. The step variable
    // makes the new process take the RunOwnStep branch, so it does not start further processes.
    void RunStep(const QString& step) {
        QProcess child;
        // Starts from the current environment because the child gets exactly what is set here.
        // With the two variables alone it would lose settings that Qt needs to start.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kStepVariable, step);
        environment.insert(kFolderVariable, QString::fromStdString(dir.Path().string()));
        child.setProcessEnvironment(environment);
        // Joins error output to normal output, so the failure message below holds all that the
        // child printed.
        child.setProcessChannelMode(QProcess::MergedChannels);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        // Waits up to two minutes. The exit code is 0 only if the child's own checks passed, so a
        // failure there fails this test as well.
        ASSERT_TRUE(child.waitForFinished(120000)) << step.toStdString();
        ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    }
    // The step this process was started for; false in the test's own process.
    bool RunOwnStep() {
        const QByteArray step = qgetenv(kStepVariable);
        if (step.isEmpty()) return false;
        const std::string root = qgetenv(kFolderVariable).toStdString();
        StartOn(root);
        {
            CConfigDlg dialog(1, frame);
            const ShownSettings shown = Shown(dialog);
            // The reading step only records what the pages show and leaves without pressing OK, so
            // it saves nothing.
            if (step == "read") {
                WriteShown(shown, root + "/read.txt");
                return true;
            }
            WriteShown(shown, root + "/defaults.txt");
            ChangeEveryControl(dialog, shown);
            // Recorded before OK, so the later comparison is with what a user saw on the pages
            // when confirming them.
            WriteShown(Shown(dialog), root + "/changed.txt");
            dialog.accept();
        }
        // The dialog has been destroyed at the end of the block above, before the application and
        // the frame it belongs to are shut down.
        Quit();
        return true;
    }
};

TEST_F(ConfigRoundTripTest, EverySettingThePagesWriteComesBackInANewProcess) {
    // In a started process the test ends here. Only the process that was not given a step goes on
    // to run both steps and compare the files.
    if (RunOwnStep()) return;
    ASSERT_NO_FATAL_FAILURE(RunStep("change"));
    ASSERT_NO_FATAL_FAILURE(RunStep("read"));
    // These two are not const because operator[] is used on them below. A control missing from a
    // file then counts as an empty value.
    ShownSettings defaults = ReadShown(dir.File("defaults.txt")), readBack = ReadShown(dir.File("read.txt"));
    const ShownSettings changed = ReadShown(dir.File("changed.txt"));
    int compared = 0;
    for (const auto& [control, value] : changed) {
        // A control still at its default would read back the same even if nothing had been saved,
        // so it is not counted as compared.
        if (defaults[control] == value) continue;
        // The count guards against a run that changed hardly anything and so passed without proof:
        // more than 80 per cent of the controls must have been compared, at least 81 out of 100.
        ++compared;
        EXPECT_EQ(readBack[control], value) << "control " << control << ", default " << defaults[control];
    }
    // Only controls that a changed check box left disabled, and a radio group's
    // other choices, stay at their defaults.
    EXPECT_GT(compared * 10, int(changed.size()) * 8) << compared << " of " << changed.size();
}

}  // namespace

// The line-style samples are drawn in the list's own colours (text on the
// item's background, highlight colours on the chosen one), whatever colours
// the grid has, before and after its "..." picks another.
TEST_F(ConfigPagesTest, LineStyleSamplesAreDrawnInTheListsColours) {
    Start();
    // RGBTRIPLE holds blue, green, red in that order, so these are pure red and pure green,
    // colours easy to find if they get into the samples.
    GetEngineSettings().grids[1].Line.SetColors(RGBTRIPLE{0, 0, 255}, RGBTRIPLE{0, 255, 0}, 1);
    CConfigDlg dialog(6, frame);
    auto* style = Control<QComboBox>(dialog, 6, 1257);
    auto* color0 = Control<CColorWnd>(dialog, 6, 1259);
    ASSERT_EQ(style->currentIndex(), 1);
    // Each style's first eight dots: 1 text, 0 background.
    const char* patterns[] = {"11111111", "10101010", "11001100", "11110000"};
    for (const char* when : {"as opened", "after a new colour"}) {
        SCOPED_TRACE(when);
        // Drawn afresh in each round, so the second one shows the list after the grid colour was
        // changed.
        const std::vector<QImage> items = DroppedItems(*style);
        ASSERT_EQ(items.size(), 4u);
        for (int s = 0; s < 4; ++s) {
            const QImage& item = items[size_t(s)];
            const bool chosen = s == style->currentIndex();
            const QColor text = SysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
            const QColor back = SysColor(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW);
            // No pixel of a sample may have either of the grid colours set at the start.
            EXPECT_EQ(CountPixels(item, QColor(255, 0, 0)) + CountPixels(item, QColor(0, 255, 0)), 0) << s;
            // The pattern starts two pixels from the left and is read at half the height. For
            // style 2, "11001100", the pixels at x = 2 and 3 must be text, those at 4 and 5
            // background, and so on; in the chosen row both are the highlight colours.
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(item.pixelColor(2 + x, item.height() / 2), patterns[s][x] == '1' ? text : back)
                    << "style " << s << " dot " << x;
        }
        color0->SetColor(QColor(0, 0, 255));
    }
}
