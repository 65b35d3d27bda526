/*
 * Drives the running application's tool bars through real start-ups, commands and mouse events,
 * and checks what the user would see. A test writes settings, layout or image files where it needs
 * them, then calls Start(), because the bars, the lock and the icons are set up from those files
 * at that moment. After that it sends commands or presses to the frame and reads back buttons,
 * menu items, message boxes and saved files. Command states reach the widgets through
 * UpdateToolBars() and UpdateMenus(), so a state is read after one of them or after a wait for the
 * frame's own update. The bar manager, the command image list and the execute-on-press switch are
 * shared by the whole process, and the fixture resets what would leak into the next test.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2App.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarCustomizeDlg.h"
#include "app/CToolBarManager.h"
#include "controls/CCommandImageList.h"
#include "core/PathFunctions.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CColorIndexRangeComboBox.h"
#include "palette/ui/CPaletteComboBox.h"

namespace {

using apptest::AppFrameTest;

// Indices for GetToolBar(). Their order matters to the first-start test, which takes the bars up
// to kEditBar as the visible ones.
constexpr int kMainBar = 0, kEditBar = 1, kLayerBar = 2;

// Adds to the application fixture the paths of the user's files, lookups by command id and a
// command that counts its runs.
class ToolBarFrame : public AppFrameTest {
protected:
    // The execute-on-press switch is static and the bar lock sits in the singleton manager, so
    // both outlive the application and would change the next test. The application goes first, so
    // no frame is left when they are reset.
    ~ToolBarFrame() override {
        app.reset();
        CRuvo2ToolBar::SetExecuteOnPress(false);
        CToolBarManager::Get().SetBarLock(false);
    }
    // Ends with a slash, so callers append a folder or file name directly.
    std::string UserFolder() const { return ProgramFolder() + "IniFiles/" + GetWindowsUserName() + "/"; }
    // Replaces the whole file. The temporary stream closes at the end of its statement, so the
    // text is on disk when this returns. Call it before Start() for settings that are read at
    // start.
    void WriteSetting(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(UserFolder() + "Config");
        std::ofstream(UserFolder() + "Config/" + file) << text;
    }
    // Looks through the menus shown without a document and returns the first action that carries
    // id, or null. An action without data reads as 0, so 0 is no usable id here.
    QAction* MenuAction(int id) const {
        for (QMenu* menu : frame->GetMenus(CMainFrame::kMenuNoDocument))
            for (QAction* action : CommandActions(menu))
                if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // Gives tool buttons; a combo box of a bar has to be found through its action instead.
    QToolButton* Button(int bar, int id) const { return frame->GetToolBar(bar)->GetButton(id); }
    // A command of the frame that counts its runs, enabled as told.
    void Count(int id, bool enabled = true) {
        // The update that follows passes the enabled state on to the buttons at once, so a press
        // right after Count() already meets it.
        frame->GetCommands().Add(
            id, [this](int) { ++runs; }, [enabled](CCmdUI& ui) { ui.Enable(enabled); });
        frame->UpdateToolBars();
    }

    // Shared by the commands counted in one test, which is why a test sets it back to 0 before it
    // turns to another button.
    int runs = 0;
};

TEST_F(ToolBarFrame, FirstStartShowsTheMainAndEditBarsAndTheViewMenuTogglesEach) {
    Start();
    // Hidden bars are docked at the top as well, so showing one later needs no placing.
    for (int index = 0; index < 12; ++index) {
        ASSERT_NE(frame->GetToolBar(index), nullptr);
        EXPECT_EQ(frame->toolBarArea(frame->GetToolBar(index)), Qt::TopToolBarArea);
        EXPECT_EQ(frame->GetToolBar(index)->isVisible(), index <= kEditBar) << index;
    }
    EXPECT_EQ(frame->GetToolBar(kMainBar)->windowTitle(), QStringLiteral("メインツールバー"));
    EXPECT_EQ(frame->GetToolBar(kMainBar)->GetButtonCount(), 21);
    EXPECT_EQ(frame->GetToolBar(kEditBar)->GetButtonCount(), 22);
    // The layer bar holds its two combo boxes.
    EXPECT_EQ(CToolBarManager::Get().GetComboList(33326).size(), 1u);
    EXPECT_EQ(CToolBarManager::Get().GetComboList(33328).size(), 1u);
    // The boxes of the frame's and the palette panel's bars are the program's own, from the first start.
    const std::pair<int, bool (*)(QComboBox*)> ownBoxes[] = {
        {33326, [](QComboBox* box) { return dynamic_cast<CLayerComboBox*>(box) != nullptr; }},
        {33424, [](QComboBox* box) { return dynamic_cast<CPageComboBox*>(box) != nullptr; }},
        {33310, [](QComboBox* box) { return dynamic_cast<CPaletteComboBox*>(box) != nullptr; }},
        {211, [](QComboBox* box) { return dynamic_cast<CColorIndexRangeComboBox*>(box) != nullptr; }}};
    for (const auto& [id, isOwn] : ownBoxes) {
        // An empty list would let the loop below pass without checking a box.
        EXPECT_FALSE(CToolBarManager::Get().GetComboList(id).empty()) << id;
        for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(id))
            EXPECT_TRUE(isOwn(box.data())) << id << " " << box->metaObject()->className();
    }
    // actualSize() treats 64 x 64 as an upper limit and does not enlarge, so the result is the
    // size of the icon itself.
    EXPECT_EQ(Button(kMainBar, 57600)->icon().actualSize(QSize(64, 64)), QSize(16, 15));

    // Text, enabling and tick of an item are brought up to date here. The same call is repeated
    // after the bar is shown, before the tick is read again.
    frame->UpdateMenus();
    QAction* layerItem = MenuAction(33327);
    ASSERT_NE(layerItem, nullptr);
    EXPECT_EQ(layerItem->text(), QStringLiteral("レイヤツールバー(&L)"));
    EXPECT_TRUE(layerItem->isEnabled());
    EXPECT_FALSE(layerItem->isChecked());
    EXPECT_TRUE(MenuAction(59392)->isChecked());
    frame->SendCommand(33327);
    EXPECT_TRUE(frame->GetToolBar(kLayerBar)->isVisible());
    frame->UpdateMenus();
    EXPECT_TRUE(layerItem->isChecked());
    // The user bars have no buttons: their items are disabled.
    EXPECT_FALSE(MenuAction(33645)->isEnabled());
    // A disabled command is refused with false and its handler does not run, so the bar stays
    // hidden.
    EXPECT_FALSE(frame->SendCommand(33645));
    EXPECT_FALSE(frame->GetToolBar(7)->isVisible());
}

// Both layout files are written before Start(), since the frame builds its bars from them while
// starting.
TEST_F(ToolBarFrame, ALayoutFileWithNoButtonsGivesAHiddenBarWithItsItemDisabled) {
    std::filesystem::create_directories(UserFolder() + "CustomToolBar");
    // Six zero bytes are a complete layout: a two-byte caption length of 0 and a four-byte button
    // count of 0.
    std::ofstream(UserFolder() + "CustomToolBar/EditToolBar.dat", std::ios::binary) << std::string(6, '\0');
    // Caption length 4, the four caption bytes, a count of 2, then two-byte ids with the low byte
    // first: 40 E1 is 0xE140 = 57664 and 39 30 is 0x3039 = 12345, which the command table does not
    // know.
    std::ofstream(UserFolder() + "CustomToolBar/LayerToolBar.dat", std::ios::binary)
        << std::string("\x04\x00", 2) << "\x83\x8C\x83\x43" << std::string("\x02\x00\x00\x00\x40\xE1\x39\x30", 8);
    Start();
    frame->UpdateMenus();
    EXPECT_EQ(frame->GetToolBar(kEditBar)->GetButtonCount(), 0);
    EXPECT_EQ(frame->GetToolBar(kEditBar)->GetCaption(), "");
    EXPECT_FALSE(MenuAction(32880)->isEnabled());
    EXPECT_FALSE(MenuAction(32880)->isChecked());
    // A command missing from the table is a separator that keeps its id.
    CRuvo2ToolBar* layer = frame->GetToolBar(kLayerBar);
    // The size is asserted because actions()[1] is read next.
    ASSERT_EQ(layer->actions().size(), 2);
    EXPECT_EQ(layer->actions()[1]->data().toInt(), 12345);
    EXPECT_TRUE(layer->actions()[1]->isSeparator());
    // The item's text is made from the caption in the layout file, with the bar's own access key
    // added.
    EXPECT_EQ(MenuAction(33327)->text(), QStringLiteral("レイ(&L)"));
}

// A damaged layout file is reported once, at start: neither opening the
// customisation nor its OK reports it again, and the bar keeps its defaults.
TEST_F(ToolBarFrame, ADamagedLayoutFileIsReportedOnce) {
    std::filesystem::create_directories(UserFolder() + "CustomToolBar");
    // The count promises five ids, but two bytes follow, enough for one.
    std::ofstream(UserFolder() + "CustomToolBar/EditToolBar.dat", std::ios::binary)
        << std::string("\x00\x00", 2) << std::string("\x05\x00\x00\x00", 4) << std::string("\x40\xE1", 2);
    Start();
    ASSERT_EQ(host.boxes.size(), 1u) << "at start";
    EXPECT_GT(frame->GetToolBar(kEditBar)->GetButtonCount(), 0);
    // Shows that the handler really ran; without it the checks inside could be skipped unnoticed.
    bool opened = false;
    // Registered before the command is sent, because the handler has to be in place when the modal
    // dialog opens. It closes the dialog itself with accept(), which takes the OK path.
    OnModal<CToolBarCustomizeDlg>([&](CToolBarCustomizeDlg& dialog) {
        opened = true;
        EXPECT_EQ(host.boxes.size(), 1u) << "on opening the customisation";
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33650));
    EXPECT_TRUE(opened);
    EXPECT_EQ(host.boxes.size(), 1u) << "after OK";
}

TEST_F(ToolBarFrame, ButtonsShowTheStatesOfTheirCommandsAndTipsNameTheKey) {
    Start();
    frame->UpdateToolBars();
    EXPECT_TRUE(Button(kMainBar, 57600)->isEnabled());   // new
    EXPECT_FALSE(Button(kMainBar, 57643)->isEnabled());  // undo without a document
    EXPECT_FALSE(Button(kEditBar, 32883)->isEnabled());  // a tool without a view
    // The key is added in brackets when the command has one. The next command has none and shows
    // its bare name, and an unknown id gives an empty text.
    EXPECT_EQ(frame->GetToolTipText(57601), "開く (Ctrl+O)");
    EXPECT_EQ(frame->GetToolTipText(32915), "キャプチャフレームウィンドウ");
    EXPECT_EQ(frame->GetToolTipText(1), "");

    app->OpenFilesFromCommandLine({Document("a.ruv")});
    // The buttons follow the opened document with a delay, so the state is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button(kEditBar, 32883)->isEnabled(); }));
    // The active view's tool is checked.
    EXPECT_EQ(int(Button(kEditBar, 32889)->isChecked()) + int(Button(kEditBar, 32884)->isChecked()) +
                  int(Button(kEditBar, 32883)->isChecked()) + int(Button(kEditBar, 32886)->isChecked()),
              1);
}

// Grid, onion skin and the tick-only commands a user may put on a bar come
// back enabled when a document opens after none was open.
TEST_F(ToolBarFrame, TickOnlyButtonsAreEnabledOnceADocumentOpens) {
    Start();
    // The frame is the parent and deletes the bar.
    auto* custom = new CRuvo2ToolBar(frame);
    const std::vector<int> ticks = {33983, 33011, 33912, 34100, 34101, 34102, 33988, 33990, 33992};
    ASSERT_TRUE(CToolBarManager::Get().SetupToolBar(*custom, ticks, "ticks", false));
    // Refreshes the bars and then compares both buttons with the wanted state. Used inside a wait,
    // it repeats the refresh at each poll, so the wait ends at the first refresh that finds the
    // new state.
    const auto mainBar = [&](bool enabled) {
        frame->UpdateToolBars();
        return Button(kMainBar, 32797)->isEnabled() == enabled && Button(kMainBar, 33577)->isEnabled() == enabled;
    };
    // mainBar() has to come first, because its refresh also updates the buttons of the custom bar
    // that are read after it.
    const auto allEnabled = [&] {
        if (!mainBar(true)) return false;
        for (int id : ticks)
            if (!custom->GetButton(id)->isEnabled()) return false;
        return true;
    };
    // The second round starts from the state that closing the first document left, which differs
    // from a fresh start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(mainBar(false));
        app->OpenDocumentFile(Document(round == 0 ? "a.ruv" : "b.ruv"));
        EXPECT_TRUE(QTest::qWaitFor(allEnabled));
        // Closing the last document greys them; the next one brings them back.
        ASSERT_NE(frame->GetActiveFrame(), nullptr);
        frame->GetActiveFrame()->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainBar(false); }));
    }
}

// With the switch on, the command runs at the press and the release adds nothing. The counter is
// read after each event to tell the two apart.
TEST_F(ToolBarFrame, ExecuteOnPressRunsOnThePlainButtonPartOnly) {
    Start();
    CRuvo2ToolBar::SetExecuteOnPress(true);
    Count(57600);
    QToolButton* newButton = Button(kMainBar, 57600);
    QTest::mousePress(newButton, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(runs, 1);
    QTest::mouseRelease(newButton, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(runs, 1);
    // A double click is a press, a release and a double-click event.
    QTest::mousePress(newButton, Qt::LeftButton, {}, QPoint(4, 4));
    // Built by hand and sent straight to the button, so exactly one event lies between the press
    // and the release.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(4, 4), newButton->mapToGlobal(QPointF(4, 4)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(newButton, &doubleClick);
    QTest::mouseRelease(newButton, Qt::LeftButton, {}, QPoint(4, 4));
    // One run came from the first click, the second press made it 2 and the double-click event 3;
    // the release added none.
    EXPECT_EQ(runs, 3);

    // The arrow part of a drop-down button opens its menu, runs nothing.
    runs = 0;
    Count(57643);
    QToolButton* undo = Button(kMainBar, 57643);
    // In this mode the button has an arrow part of its own beside the plain part, which the two
    // press positions below rely on.
    ASSERT_EQ(undo->popupMode(), QToolButton::MenuButtonPopup);
    // The style decides how wide the arrow part is. Half of that width in from the right edge is
    // its middle.
    const int indicator = undo->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, undo);
    // The menu opens in a loop of its own; it is closed as soon as it shows.
    QTimer closer;
    // An interval of 0 fires on each pass of the event loop, including the menu's own loop, so the
    // popup is looked for until it is there.
    closer.setInterval(0);
    bool closed = false;
    QObject::connect(&closer, &QTimer::timeout, [&closed] {
        // Before the menu is open there is no active popup, and the tick passes without effect.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            closed = true;
        }
    });
    // Has to run before the press, which may not return until the menu is closed.
    closer.start();
    QTest::mousePress(undo, Qt::LeftButton, {}, QPoint(undo->width() - indicator / 2, 4));
    ASSERT_TRUE(QTest::qWaitFor([&closed] { return closed; }));
    // Stopped before the next press, so the timer can no longer interfere with it.
    closer.stop();
    EXPECT_EQ(runs, 0);
    // Three pixels from the left edge is the plain part, so this press runs the command.
    QTest::mousePress(undo, Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_EQ(runs, 1);

    // A disabled button does not run.
    runs = 0;
    // Registers the command as disabled; Count() has greyed the button by the time it is pressed.
    Count(57601, false);
    QTest::mousePress(Button(kMainBar, 57601), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(runs, 0);
}

// The counterpart with the switch off: the press alone leaves the counter at 0 and the release
// brings it to 1.
TEST_F(ToolBarFrame, WithoutExecuteOnPressAClickRunsOnRelease) {
    Start();
    Count(57600);
    QToolButton* button = Button(kMainBar, 57600);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(runs, 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolBarFrame, ALockedDockedBarDoesNotMove) {
    // Written before Start(), which reads the lock from the file.
    WriteSetting("General.ini", "[General]\nBarLock=1\n");
    Start();
    EXPECT_TRUE(CToolBarManager::Get().IsBarLocked());
    CRuvo2ToolBar* bar = frame->GetToolBar(kEditBar);
    EXPECT_FALSE(bar->isMovable());
    // Taken before the drag. The same rectangle afterwards means the bar has neither moved within
    // its area nor changed size.
    const QRect before = bar->geometry();
    // Where the handle would be: the left edge of the bar.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(3, bar->height() / 2));
    QTest::mouseMove(bar, QPoint(200, 300));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_EQ(bar->geometry(), before);
    EXPECT_FALSE(bar->isFloating());

    // Toggles the lock. The docked bar becomes movable at once, and the new value is in the
    // settings file while the application is still running.
    frame->SendCommand(34072);
    EXPECT_FALSE(CToolBarManager::Get().IsBarLocked());
    EXPECT_TRUE(bar->isMovable());
    std::ifstream in(UserFolder() + "Config/General.ini");
    // The extra brackets round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("BarLock=0"), std::string::npos);
}

// Gives a test a valid tool-bar image under a path of its own, which can be named in the settings.
class ToolBarImageFile : public ToolBarFrame {
protected:
    // The source has no extension, so the name passed in supplies it. copy_file() throws if the
    // target exists, so a name can be used once per test.
    std::string CopyBuiltInImage(const std::string& name) {
        const std::string path = dir.File(name);
        std::filesystem::copy_file(apptest::SourceResources() / "PNG" / "396", path);
        return path;
    }
};

// Reloading is seen by the generation number of the image list, which goes up by one with a new
// load.
TEST_F(ToolBarImageFile, SavingUnderTheLoadedPathWithAnotherCaseReloadsNothing) {
    const std::string image = CopyBuiltInImage("tool.png");
    WriteSetting("Design.ini", "[General]\nToolBarImg=" + image + "\n");
    Start();
    EXPECT_EQ(CToolBarManager::Get().GetLoadedImagePath(), image);
    // Read after Start(), so the load at start is already counted.
    const int generation = GetCommandImageList().GetGeneration();
    // The path differs from the loaded one in the case of its extension alone. It counts as
    // another file, while the exact path in the next step raises the generation by one.
    frame->OnDocumentSaved(dir.File("tool.PNG"));
    EXPECT_EQ(GetCommandImageList().GetGeneration(), generation);
    frame->OnDocumentSaved(image);
    EXPECT_EQ(GetCommandImageList().GetGeneration(), generation + 1);
}

TEST_F(ToolBarImageFile, AnUnreadableImageIsReportedAndTheBuiltInImageServes) {
    const std::string image = dir.File("broken.png");
    std::ofstream(image) << "not a picture";
    WriteSetting("Design.ini", "[General]\nToolBarImg=" + image + "\n");
    Start();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ツールバー画像の読み込みに失敗しました。");
    // An empty path stands for the built-in image; the path of the failed file is not kept.
    EXPECT_EQ(CToolBarManager::Get().GetLoadedImagePath(), "");
    EXPECT_EQ(GetCommandImageList().GetCount(), 320);
    // Choosing it again later keeps the icons, without a message.
    const int generation = GetCommandImageList().GetGeneration();
    // The setting still names the broken file. The call fails before it touches the list, so the
    // generation stays the same, and it adds no second message box.
    EXPECT_FALSE(CToolBarManager::Get().LoadImages());
    EXPECT_EQ(GetCommandImageList().GetGeneration(), generation);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(ToolBarFrame, InANarrowDialogTheMoreButtonListsExactlyTheCutOffButtons) {
    Start();
    QDialog dialog;
    // The dialog owns the bar, which takes its commands to the sink below.
    auto* bar = new CRuvo2ToolBar(&dialog);
    std::vector<int> ran;
    bar->SetCommandSink([&](int id) { ran.push_back(id); });
    // A 0 is a separator and 33326 is a combo box; the other four ids are buttons.
    ASSERT_TRUE(CToolBarManager::Get().SetupToolBar(*bar, {57600, 57601, 0, 33326, 0, 57603, 57643}, "", true));
    bar->resize(bar->sizeHint());
    // 40 pixels wider than the bar, so nothing is cut off at first.
    dialog.resize(bar->width() + 40, bar->height() + 20);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Called by hand after each change of width, so the result does not hang on when a resize
    // event arrives.
    bar->UpdateMoreButton();
    EXPECT_EQ(bar->GetMoreButton(), nullptr);

    // The visible edge falls just right of the second button.
    const int secondRight = bar->GetButton(57601)->geometry().right();
    // right() is the last pixel inside the button, so one is added to get a width. Then comes the
    // more button and one spare pixel: its left edge lies at secondRight + 2, which leaves the
    // second button whole.
    dialog.resize(secondRight + 1 + CRuvo2ToolBar::kMoreButtonWidth + 1, dialog.height());
    bar->UpdateMoreButton();
    ASSERT_NE(bar->GetMoreButton(), nullptr);
    EXPECT_EQ(bar->GetMoreButton()->geometry().right(), dialog.width() - 1);
    EXPECT_EQ(bar->GetMoreButton()->width(), CRuvo2ToolBar::kMoreButtonWidth);
    // The combo box and the separators are cut off too, but the list holds buttons alone, in bar
    // order.
    EXPECT_EQ(bar->GetOverflowCommands(), (std::vector<int>{57603, 57643}));

    // Queued before the press, because the menu runs its own loop and the test could not reach the
    // popup from outside. If no menu is open, nothing is triggered and the check of ran fails.
    QTimer::singleShot(0, [] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ASSERT_EQ(popup->actions().size(), 2);
            EXPECT_EQ(popup->actions()[0]->text(), QStringLiteral("上書き保存"));
            // The second entry is 57643, the second overflow command, and it arrives through the
            // bar's sink like a press on the button.
            popup->actions()[1]->trigger();
            popup->close();
        }
    });
    QTest::mousePress(bar->GetMoreButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(ran, std::vector<int>{57643});

    // The bar kept its full width while the dialog was narrow, so this makes room for the whole
    // bar again.
    dialog.resize(bar->width() + 10, dialog.height());
    bar->UpdateMoreButton();
    EXPECT_EQ(bar->GetMoreButton(), nullptr);
}

}  // namespace

// Every control of a bar follows its command's rule, the combo boxes as the
// buttons: without a document nothing that needs one stays enabled.
TEST_F(ToolBarFrame, ComboBoxesFollowTheirRulesAsButtonsDo) {
    Start();
    // One of the user bars, which has no buttons at first start and is filled here with one bar's
    // worth of buttons and boxes.
    CRuvo2ToolBar* user = frame->GetToolBar(7);
    constexpr int kNew = 57600, kUndo = 57643, kWindows = 33330, kZoom = 32954, kLayers = 33326, kModes = 33328,
                  kPages = 33424, kPalettes = 33310, kRanges = 211;
    const std::vector<int> ids = {kNew, kUndo, kWindows, kZoom, kLayers, kModes, kPages, kPalettes, kRanges};
    ASSERT_TRUE(CToolBarManager::Get().SetupToolBar(*user, ids, "all", false));
    user->show();
    frame->SyncAllCombos();
    // Goes through the actions because widgetForAction() finds buttons and combo boxes alike.
    const auto control = [&](int id) -> QWidget* {
        for (QAction* action : user->actions())
            if (action->data().toInt() == id) return user->widgetForAction(action);
        return nullptr;
    };
    struct Row {
        int id;
        bool withoutDocument;
    };
    const Row rows[] = {{kNew, true},    {kUndo, false},  {kWindows, false},  {kZoom, false}, {kLayers, false},
                        {kModes, false}, {kPages, false}, {kPalettes, false}, {kRanges, false}};
    // An ASSERT inside leaves just this lambda, so the callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    const auto check = [&](bool document) {
        frame->UpdateToolBars();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.id) + (document ? " with a document" : " without"));
            QWidget* widget = control(row.id);
            ASSERT_NE(widget, nullptr);
            // With a document everything but undo is enabled, as a freshly opened one has nothing
            // to undo. Without one the row decides, which leaves new alone enabled.
            EXPECT_EQ(widget->isEnabled(), document ? row.id != kUndo : row.withoutDocument);
        }
    };
    ASSERT_NO_FATAL_FAILURE(check(false));
    app->OpenDocumentFile(Document("a.ruv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control(kLayers)->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(check(true));
    // The frame's own pass greys them once the last view is gone.
    frame->GetActiveFrame()->close();
    // This wait does not call UpdateToolBars(), so the buttons can turn grey through the frame's
    // own update alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control(kWindows)->isEnabled() && !control(kLayers)->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(check(false));
}
