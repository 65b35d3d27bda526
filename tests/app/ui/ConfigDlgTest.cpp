// The settings dialog: reached from its menu item, its page tree and start
// page, the order of the applies, and the pages' settings as they land in the
// live values and the settings files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "AppFixture.h"
#include "app/CBitBltBenchDlg.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheet.h"
#include "app/CConfigSheetDesign.h"
#include "app/CConfigSheetEdit.h"
#include "app/CDocTemplate.h"
#include "app/CMenuManager.h"
#include "app/COptionBar.h"
#include "app/CToneToolBar.h"
#include "app/CToolBarManager.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CColorWnd.h"
#include "controls/CCommandImageList.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CIniFile.h"
#include "core/ResourceFunctions.h"
#include "engine/EngineSettings.h"
#include "layers/ui/CLayerDlg.h"
#include "undo/CUndoRedoImagePaste.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppFrameTest;

constexpr int kConfigCommand = 32982;

// Every settings file below the settings folder with its text.
std::map<std::string, std::string> SettingsFiles() {
    // The map is sorted by path, so two snapshots compare equal just when the same files hold the
    // same bytes; a file added, removed or changed shows up. Binary mode keeps line ends as they
    // are on disk.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CIniFile::GetSettingsFolder())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[entry.path().string()] = text.str();
    }
    return files;
}

// Shows the page before looking up the control, whose object name is its id in decimal. The visit
// counts: OK applies the pages visited, so a lookup here adds the page to that set. Gives null
// when the page has no child of that type and name.
template <typename T>
T* Control(CConfigDlg& dialog, int page, int id) {
    dialog.SelectPage(page);
    return dialog.GetPage(page)->findChild<T*>(QString::number(id));
}

class ConfigDlgTest : public AppFrameTest {
protected:
    // Refreshes the menus first, so that the enabled state of the action is current, then takes
    // the first match over the top-level menus. An action without data reads as 0, so an id of 0
    // would match such an action. Null means no menu has the command.
    QAction* MenuAction(int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // The settings root is the program's only once it started.
    static CIniFile DialogIni() { return CIniFile("Dialog\\Config.ini"); }
};

TEST_F(ConfigDlgTest, MenuItemOpensTheStoredPageAndOkAppliesAndStoresTheChange) {
    Start();
    DialogIni().WriteInt({}, "Sheet", 18);
    QAction* action = MenuAction(kConfigCommand);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    bool seen = false;
    // Must be in place before trigger(), which returns when the modal dialog has closed.
    OnModal<CConfigDlg>([&](CConfigDlg& dialog) {
        seen = true;
        EXPECT_EQ(dialog.GetCurrentPage(), 18);
        EXPECT_EQ(dialog.GetTitleBand()->GetText(), "マウス操作 (2)");
        auto* wheel = dialog.GetPage(18)->findChild<QComboBox*>("1477");
        ASSERT_NE(wheel, nullptr);
        wheel->setCurrentIndex(1);
        dialog.SelectPage(1);
        // Return on the check box works as OK. Page 1 is current by then, so the stored sheet goes
        // from 18 to 1, while the wheel mode chosen on page 18 is applied too.
        QTest::keyClick(dialog.GetPage(1)->findChild<QCheckBox*>("1060"), Qt::Key_Return);
    });
    action->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(GetImageToolSettings().wheelMode, 1);
    // The default -1 differs from the expected value, so a key missing from the file fails the
    // check instead of passing by chance.
    EXPECT_EQ(CIniFile("ImageTool\\ImageTool.ini").GetInt({}, "WheelMode", -1), 1);
    EXPECT_EQ(DialogIni().GetInt({}, "Sheet", -1), 1);
}

TEST_F(ConfigDlgTest, StoredSheetIsClampedAndAGivenStartPageLeavesIt) {
    Start();
    // Stored text, resulting page and its title. The stored number is held between 1 and 19: 25
    // comes down to 19, while 0 and -3 come up to 1. A null text stands for a missing file, which
    // also opens page 1.
    const struct {
        const char* stored;
        int page;
        const char* name;
    } cases[] = {{nullptr, 1, "全般"}, {"0", 1, "全般"}, {"25", 19, "編集 (2)"}, {"-3", 1, "全般"}};
    for (const auto& c : cases) {
        if (c.stored)
            DialogIni().WriteString({}, "Sheet", c.stored);
        else
            DialogIni().RemoveFile();
        // Start page 0 asks for the stored sheet; another number opens that page directly.
        CConfigDlg dialog(0, frame);
        EXPECT_EQ(dialog.GetCurrentPage(), c.page) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(dialog.GetTitleBand()->GetText(), QString::fromUtf8(c.name));
    }
    DialogIni().WriteInt({}, "Sheet", 3);
    CConfigDlg grid(6, frame);
    EXPECT_EQ(grid.GetTitleBand()->GetText(), "グリッド");
    // OK stores the current page when the dialog was opened from the stored sheet. This one was
    // opened at page 6 directly, so the 3 stays in place.
    grid.accept();
    EXPECT_EQ(DialogIni().GetInt({}, "Sheet", -1), 3);
}

TEST_F(ConfigDlgTest, CancelAfterEditsChangesNoFileAndOkAppliesInPageNumberOrder) {
    Start();
    const auto before = SettingsFiles();
    {
        CConfigDlg dialog(0, frame);
        Control<QCheckBox>(dialog, 1, 1306)->toggle();
        Control<QComboBox>(dialog, 4, 1065)->setCurrentIndex(3);
        Control<QCheckBox>(dialog, 17, 1060)->toggle();
        QTest::keyClick(dialog.GetPage(17)->findChild<QCheckBox*>("1060"), Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(SettingsFiles(), before);
    EXPECT_EQ(GetDrawToolSettings().rightDoubleClickMode, 0);

    CConfigDlg dialog(0, frame);
    // Pages are visited in falling order but applied as 1, 4, 14, 17. Page 1 is in the list
    // without being selected, because the dialog opened on it.
    for (int page : {17, 14, 4}) dialog.SelectPage(page);
    dialog.accept();
    EXPECT_EQ(dialog.GetAppliedPages(), (std::vector<int>{1, 4, 14, 17}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ConfigDlgTest, ShortcutKeyPageBringsTheHiddenMouseKeyPageAlong) {
    Start();
    // Whichever of 12 and 13 is shown, the other must be created as well and applied with it, so
    // both runs end with pages 1, 12 and 13.
    for (const auto& [shown, partner] : {std::pair{12, 13}, std::pair{13, 12}}) {
        CConfigDlg dialog(1, frame);
        dialog.SelectPage(shown);
        EXPECT_EQ(dialog.GetCurrentPage(), shown);
        ASSERT_NE(dialog.GetPage(partner), nullptr);
        EXPECT_FALSE(dialog.GetPage(partner)->isVisible());
        dialog.accept();
        EXPECT_EQ(dialog.GetAppliedPages(), (std::vector<int>{1, 12, 13}));
    }
}

TEST_F(ConfigDlgTest, TitleBandRunsFromTextToFaceAndElidesALongName) {
    const auto colors = MakeConfigBandColors(0x102030, 0xF0E0D0);
    EXPECT_EQ(colors[0], 0x102030u);
    EXPECT_EQ(colors[255], 0xF0E0D0u);
    // A quarter circle rises fast: half way along it is far past the middle.
    EXPECT_GT(colors[128] >> 16, 0x10u + (0xF0u - 0x10u) * 3 / 4);

    Start();
    CConfigDlg dialog(1, frame);
    CConfigTitleBand* band = dialog.GetTitleBand();
    band->resize(80, band->height());
    band->SetText(QString(40, QChar(u'長')));
    EXPECT_TRUE(band->GetShownText().endsWith(QChar(0x2026)));
}

TEST_F(ConfigDlgTest, UnchangedPagesWriteOnlyTheirAlwaysKeysAndSizesStayInRange) {
    Start();
    const auto before = SettingsFiles();
    CConfigDlg dialog(0, frame);
    for (int page : {2, 3, 4, 7, 18, 19}) dialog.SelectPage(page);
    dialog.accept();
    auto after = SettingsFiles();
    // OK stores the current sheet in this file, so it may differ although no page was edited.
    after.erase(DialogIni().GetPath());
    for (const auto& [path, text] : after) {
        if (path.ends_with("General.ini") || path.ends_with("AlphaChannel.ini") || path.ends_with("Frame.ini"))
            continue;
        if (path.ends_with("Window.ini")) {
            // "View32Bit" is the window page's one key written on every OK.
            EXPECT_NE(text.find("View32Bit=0"), std::string::npos);
            EXPECT_EQ(text.find("ScrollMargeToCenter"), std::string::npos);
            continue;
        }
        // A file missing from the first snapshot counts as empty, so a new file with text in it
        // fails.
        EXPECT_EQ(before.count(path) ? before.at(path) : std::string(), text) << path;
    }

    CConfigDlg general(1, frame);
    // UpdateFromText() takes the typed text over as the field's number. 70000 ends up stored as
    // 60000, and the height, which was not touched, is stored as 8000.
    auto* width = general.GetPage(1)->findChild<CEditInt*>("1456");
    width->setText("70000");
    width->UpdateFromText();
    general.accept();
    EXPECT_EQ(CIniFile("Config\\General.ini").GetInt({}, "WidthLimit", -1), 60000);
    EXPECT_EQ(CIniFile("Config\\General.ini").GetInt({}, "HeightLimit", -1), 8000);
}

TEST_F(ConfigDlgTest, RightClickListFollowsTheThreeFlags) {
    // The three flags in the order pick, change, back, then the list item. Back wins and gives 3.
    // Otherwise pick gives 1, or 2 together with change; change without pick has no item of its
    // own and falls to 0.
    const struct {
        bool pick, change, back;
        int item;
    } cases[] = {{true, false, false, 1}, {true, true, false, 2}, {false, true, false, 0},
                 {false, false, true, 3}, {true, true, true, 3},  {false, false, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(RightClickItem(c.pick, c.change, c.back), c.item);
}

TEST_F(ConfigDlgTest, MousePageWritesPickFlagsTogetherAndBackColourDisablesTwoLists) {
    Start();
    ImageToolSettings& tools = GetImageToolSettings();
    // Change without pick shows as item 0, so the dialog opens on a state the list cannot express
    // exactly. OK at item 0 then clears the change flag and writes both flags, although the list
    // ends where it began.
    tools.pickFromVisibleLayers = false;
    tools.changeEditLayerOnPick = true;
    {
        CConfigDlg dialog(4, frame);
        auto* right = Control<QComboBox>(dialog, 4, 1064);
        EXPECT_EQ(right->currentIndex(), 0);
        // Item 3 switches off lists 1065 and 1066 at once, before OK; going back to 0 switches
        // 1066 on again.
        right->setCurrentIndex(3);
        EXPECT_FALSE(Control<QComboBox>(dialog, 4, 1065)->isEnabled());
        EXPECT_FALSE(Control<QComboBox>(dialog, 4, 1066)->isEnabled());
        right->setCurrentIndex(0);
        EXPECT_TRUE(Control<QComboBox>(dialog, 4, 1066)->isEnabled());
        dialog.accept();
    }
    const CIniFile ini("ImageTool\\ImageTool.ini");
    EXPECT_FALSE(tools.changeEditLayerOnPick);
    EXPECT_FALSE(ini.GetBool({}, "ChangeELOnPick", true));
    EXPECT_FALSE(ini.GetBool({}, "PickFromVL", true));

    CConfigDlg dialog(4, frame);
    Control<QComboBox>(dialog, 4, 1064)->setCurrentIndex(3);
    dialog.accept();
    EXPECT_TRUE(GetDrawToolSettings().rightButtonDrawsBackColor);
    EXPECT_TRUE(CIniFile("ImageTool\\Draw.ini").GetBool({}, "RBtnDrawByBackCol", false));
}

// Each list of the mouse pages sits under the caption of the tools it acts for.
TEST_F(ConfigDlgTest, MouseListsAreGroupedByTheToolsTheyActFor) {
    Start();
    const struct {
        int page, id;
        const char* group;
    } cases[] = {
        {4, 1064, "描画系イメージツールのマウスボタン動作"},
        {4, 1065, "描画系イメージツールのマウスボタン動作"},
        {4, 1066, "描画系イメージツールのマウスボタン動作"},
        {4, 1068, "描画系イメージツールのマウスボタン動作"},
        {4, 1067, "選択系イメージツールのマウスボタン動作"},
        {4, 1062, "選択系イメージツールのマウスボタン動作"},
        {4, 1063, "選択系イメージツールのマウスボタン動作"},
        {18, 1477, "マウスホイール動作"},
        {18, 1478, "マウスホイール動作"},
    };
    CConfigDlg dialog(4, frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* list = Control<QComboBox>(dialog, c.page, c.id);
        ASSERT_NE(list, nullptr);
        // The group box must be the direct parent; a list nested deeper inside it would give null
        // here.
        auto* group = qobject_cast<QGroupBox*>(list->parentWidget());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QString::fromUtf8(c.group));
    }
    EXPECT_EQ(qobject_cast<QGroupBox*>(Control<QCheckBox>(dialog, 4, 1212)->parentWidget()), nullptr);
}

TEST_F(ConfigDlgTest, FlagOnlyRowsSetTheOwnersValueAndWriteNoFile) {
    Start();
    CImageToolDrawFreeCurve::EnableFillMode() = true;
    bool& navigatorSaveTool = frame->GetPositionDlg()->GetImageWnd().SaveTool();
    // The reference follows the live value through OK, so the old value is copied first for the
    // comparison.
    const bool saveTool = navigatorSaveTool;
    const auto before = SettingsFiles();
    CConfigDlg dialog(4, frame);
    Control<QCheckBox>(dialog, 4, 1212)->click();
    Control<QCheckBox>(dialog, 3, 1463)->click();
    dialog.accept();
    EXPECT_FALSE(CImageToolDrawFreeCurve::EnableFillMode());
    EXPECT_NE(navigatorSaveTool, saveTool);
    const auto after = SettingsFiles();
    for (const char* name : {"DrawFreeCurve.ini", "Position.ini"})
        for (const auto& [path, text] : after)
            if (path.ends_with(name)) {
                EXPECT_EQ(before.count(path) ? before.at(path) : std::string(), text) << path;
            }
}

TEST_F(ConfigDlgTest, EditPageHoldsTheUnitAtTheLimitAndRewritesAllPasteKeys) {
    Start();
    CIniFile("Config\\General.ini").WriteInt({}, "WidthLimit", 500);
    // A fatal failure inside Restart() would just leave that function; the wrapper ends the test
    // too. The restart makes the 500 in the file the limit in force.
    ASSERT_NO_FATAL_FAILURE(Restart());
    // A limit changed since the start waits for the next one.
    CIniFile("Config\\General.ini").WriteInt({}, "WidthLimit", 100);
    CConfigDlg dialog(3, frame);
    auto* unitWidth = Control<CEditInt>(dialog, 3, 1295);
    // 900 is held at 500, the limit read at the start, and not at the 100 now in the file. The
    // height keeps its 16.
    unitWidth->setText("900");
    unitWidth->UpdateFromText();
    // Changing this one box makes OK write the three paste keys together. Reading the other two as
    // text with "absent" as default tells a stored 0 from a missing key.
    Control<QCheckBox>(dialog, 3, 1214)->toggle();
    dialog.accept();
    EXPECT_EQ(GetImageToolSettings().editUnit, CSize(500, 16));
    const CIniFile edit("Config\\Edit.ini");
    EXPECT_FALSE(edit.GetBool({}, "PastePosSel", true));
    EXPECT_EQ(edit.GetString({}, "PastePosNearMouse", "absent"), "0");
    EXPECT_EQ(edit.GetString({}, "PasteIndexPriority", "absent"), "0");
}

TEST_F(ConfigDlgTest, WindowPageKeepsTheDisabledZoomAndStoresWhatChanged) {
    Start();
    ZoomSettings& zoom = GetEngineSettings().zoom;
    // Mode 1 leaves the zoom list disabled, but the list must still show the value 4 and OK must
    // not lose it.
    zoom.initZoomMode = 1;
    zoom.initZoomFixed = 4;
    const CIniFile zoomIni("Config\\Zoom.ini");
    const CIniFile window("Config\\Window.ini");
    // Removed so that Exists() after OK shows whether the page wrote zoom keys although none was
    // changed.
    zoomIni.RemoveFile();
    {
        CConfigDlg dialog(2, frame);
        auto* list = Control<QComboBox>(dialog, 2, 1328);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->currentData().toInt(), 4);
        EXPECT_TRUE(Control<QRadioButton>(dialog, 2, 1059)->isChecked());
        Control<QCheckBox>(dialog, 2, 1324)->toggle();
        dialog.accept();
    }
    EXPECT_FALSE(zoomIni.Exists());
    EXPECT_TRUE(GetEngineSettings().scrollMargeToCenter);
    EXPECT_TRUE(window.GetBool({}, "ScrollMargeToCenter", false));
    EXPECT_EQ(window.GetString({}, "View32Bit", "absent"), "0");

    CConfigDlg dialog(2, frame);
    // This button enables the list and gives initZoomMode 0; button 1102 belongs to a separate
    // choice and gives zoomModeWithCursor 2 without undoing the first.
    Control<QRadioButton>(dialog, 2, 1325)->click();
    auto* list = Control<QComboBox>(dialog, 2, 1328);
    EXPECT_TRUE(list->isEnabled());
    list->setCurrentIndex(list->findData(-2));
    Control<QRadioButton>(dialog, 2, 1102)->click();
    Control<QCheckBox>(dialog, 2, 1214)->toggle();
    dialog.accept();
    EXPECT_EQ(zoom.initZoomMode, 0);
    EXPECT_EQ(zoom.initZoomFixed, -2);
    EXPECT_EQ(zoom.zoomModeWithCursor, 2);
    EXPECT_EQ(zoomIni.GetInt({}, "InitZoomMode", -1), 0);
    EXPECT_EQ(zoomIni.GetInt({}, "InitZoomFixed", 0), -2);
    EXPECT_EQ(zoomIni.GetInt({}, "ZoomModeWithCursor", -1), 2);
    EXPECT_EQ(zoomIni.GetString({}, "ZoomModeForMenu", "absent"), "absent");
    EXPECT_FALSE(frame->RestoreImgFileFlag());
    EXPECT_FALSE(window.GetBool({}, "RestoreImgFile", true));
}

TEST_F(ConfigDlgTest, WindowPageButtonRunsTheDisplayBenchmark) {
    Start();
    CConfigDlg dialog(2, frame);
    bool seen = false;
    // The click below blocks until the benchmark dialog closes, so the callback has to reject it.
    OnModal<CBitBltBenchDlg>([&](CBitBltBenchDlg& bench) {
        seen = true;
        EXPECT_TRUE(bench.GetLogText().startsWith("OS : "));
        bench.reject();
    });
    Control<QPushButton>(dialog, 2, 1084)->click();
    EXPECT_TRUE(seen);
}

TEST_F(ConfigDlgTest, DesignPageCopiesTheBuiltInImageOnlyAfterTheQuestionsAndCancelKeepsThePath) {
    Start();
    const std::string target = CIniFile::GetSettingsFolder() + "ToolBar.png";
    const int frames = app->GetDocTemplate()->GetFrameCount();
    {
        CConfigDlg dialog(7, frame);
        auto* path = Control<QLineEdit>(dialog, 7, 1415);
        ASSERT_TRUE(path->text().isEmpty());
        // Answer() sets the reply for a coming message box. No leaves the folder without the file;
        // Yes copies it, puts its path in the edit field and opens one more frame.
        host.Answer(IDNO);
        Control<QPushButton>(dialog, 7, 1417)->click();
        EXPECT_FALSE(std::filesystem::exists(target));
        host.Answer(IDYES);
        Control<QPushButton>(dialog, 7, 1417)->click();
        ASSERT_TRUE(std::filesystem::exists(target));
        EXPECT_EQ(path->text().toStdString(), target);
        EXPECT_EQ(app->GetDocTemplate()->GetFrameCount(), frames + 1);
        EXPECT_NE(host.boxes.back().text.find(target), std::string::npos);

        // A second copy asks before overwriting; No keeps the file as it is.
        path->clear();
        // Cutting the file to 10 bytes marks it: an overwrite would change the size. The two
        // answers are used in order, Yes to the copy and No to the overwrite.
        std::filesystem::resize_file(target, 10);
        host.Answer(IDYES);
        host.Answer(IDNO);
        Control<QPushButton>(dialog, 7, 1417)->click();
        EXPECT_EQ(std::filesystem::file_size(target), 10u);
        EXPECT_EQ(host.boxes.back().text, "すでにファイルが存在しています。\n\n上書きしますか？");
        path->setText(QString::fromStdString(target));
        dialog.reject();
    }
    EXPECT_EQ(CToolBarManager::GetToolBarImagePath(), "");
}

TEST_F(ConfigDlgTest, DesignPageReloadsTheToolBarImageWhenOnlyTheCaseOfItsPathChanged) {
    Start();
    const std::string lower = dir.File("bar.png"), upper = dir.File("BAR.png");
    // Both names get the same picture, so only the path can tell them apart. Where the file system
    // ignores case they are one file, and the checks still hold because they compare path strings.
    for (const std::string& file : {lower, upper}) ASSERT_TRUE(SaveResourceToFile(396, "PNG", file));
    CToolBarManager::SetToolBarImagePath(lower);
    ASSERT_TRUE(CToolBarManager::Get().LoadImages());
    ASSERT_EQ(CToolBarManager::Get().GetLoadedImagePath(), lower);

    CConfigDlg dialog(7, frame);
    Control<QLineEdit>(dialog, 7, 1415)->setText(QString::fromStdString(upper));
    // The page has to compare paths with case; taking the two as equal would skip the reload and
    // leave the lower-case path loaded.
    dialog.accept();
    EXPECT_EQ(CToolBarManager::GetToolBarImagePath(), upper);
    EXPECT_EQ(CToolBarManager::Get().GetLoadedImagePath(), upper);
}

// Renders at the cell size of the command images, so two results can be compared pixel by pixel.
// An icon without a picture gives a null image.
QImage Picture(const QIcon& icon) { return icon.pixmap(GetCommandImageList().GetCellSize()).toImage(); }

// A tool-bar image chosen on the design page is drawn at once wherever a
// command picture shows: menus, the tone bar, the status bar, the layer
// panel's mode box and the capture-group mode tabs.
TEST_F(ConfigDlgTest, ANewToolBarImageRedrawsEveryPictureTakenFromIt) {
    Start({Document("icons.ruv")});
    const std::string inverted = dir.File("inverted.png");
    ASSERT_TRUE(SaveResourceToFile(396, "PNG", inverted));
    QImage image(QString::fromStdString(inverted));
    ASSERT_FALSE(image.isNull());
    // Inverts the colours and leaves alpha alone, so the pictures keep their shape and still
    // differ wherever something is drawn.
    image.invertPixels();
    ASSERT_TRUE(image.save(QString::fromStdString(inverted)));

    QMenu* file = TopMenu("ファイル(&F)");
    ASSERT_NE(file, nullptr);
    // Emitting aboutToShow lets the menu refresh without opening it. The item is looked up again
    // on each call, so a rebuilt menu does not leave a stale pointer.
    const auto menuIcon = [&] {
        emit file->aboutToShow();
        QAction* item = apptest::FindCommand(file, 57600);
        return item ? Picture(item->icon()) : QImage();
    };
    QAction* toneButton = frame->GetToneToolBar()->GetAction(32999);
    ASSERT_NE(toneButton, nullptr);
    QLabel* paneIcon = frame->GetStatusBar()->findChild<QLabel*>("icon");
    ASSERT_NE(paneIcon, nullptr);
    auto* modeBox = frame->GetLayerDlg()->findChild<QComboBox*>("combo1052");
    ASSERT_NE(modeBox, nullptr);
    ASSERT_NE(CCaptureGroupFrameDlg::GetInstance(), nullptr);
    auto* modeTabs = CCaptureGroupFrameDlg::GetInstance()->findChild<QTabBar*>("tab1447");
    ASSERT_NE(modeTabs, nullptr);
    auto* penShapes = qobject_cast<QComboBox*>(frame->GetOptionBar()->GetControl(OptionBarIds::kPenShapeCombo));
    ASSERT_NE(penShapes, nullptr);
    // Functions and not images, so the same places can be read before and after OK. They use the
    // widget pointers taken above, so the widgets have to survive the reload.
    const std::map<std::string, std::function<QImage()>> pictures = {
        {"menu", menuIcon},
        {"tone bar", [&] { return Picture(toneButton->icon()); }},
        {"status bar", [&] { return paneIcon->pixmap().toImage(); }},
        {"layer mode box", [&] { return Picture(modeBox->itemIcon(0)); }},
        {"capture-group tabs", [&] { return Picture(modeTabs->tabIcon(0)); }},
        {"option-bar list", [&] { return Picture(penShapes->itemIcon(1)); }},
    };
    std::map<std::string, QImage> before;
    for (const auto& [name, picture] : pictures) before[name] = picture();

    CConfigDlg dialog(7, frame);
    Control<QLineEdit>(dialog, 7, 1415)->setText(QString::fromStdString(inverted));
    dialog.accept();
    ASSERT_EQ(CToolBarManager::Get().GetLoadedImagePath(), inverted);
    for (const auto& [name, picture] : pictures) {
        // A null picture from before would differ from a real one later and let the next check
        // pass without a redraw.
        EXPECT_FALSE(before[name].isNull()) << name;
        EXPECT_NE(picture(), before[name]) << name;
    }
}

TEST_F(ConfigDlgTest, DesignPageRewritesAllMarginKeysWhenOnlyTheLatticeIsCleared) {
    Start();
    const CIniFile design("Config\\Design.ini");
    {
        // OK on the untouched page writes no margin colour, which shows that the keys found later
        // come from the lattice change.
        CConfigDlg dialog(7, frame);
        dialog.accept();
    }
    EXPECT_EQ(design.GetString({}, "MarginBGColor", "absent"), "absent");

    CConfigDlg dialog(7, frame);
    auto* lattice = Control<QCheckBox>(dialog, 7, 1060);
    auto* latticeColor = Control<CColorWnd>(dialog, 7, 1436);
    EXPECT_TRUE(latticeColor->isEnabled());
    // Clearing the lattice disables its colour field and button 1438. OK then stores the two
    // margin colours along with the flag, though just the flag changed.
    lattice->click();
    EXPECT_FALSE(latticeColor->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, 7, 1438)->isEnabled());
    dialog.accept();
    EXPECT_FALSE(GetEngineSettings().marginGrilleEnable);
    EXPECT_FALSE(design.GetBool({}, "MarginGrilleEnable", true));
    EXPECT_NE(design.GetString({}, "MarginBGColor", "absent"), "absent");
    EXPECT_NE(design.GetString({}, "MarginGrilleColor", "absent"), "absent");
}

}  // namespace
