// Quit and start again: the frame, a moved panel and a hidden bar come back
// from files named for the screen size.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <iterator>
#include <utility>

#include "AppFixture.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheet.h"
#include "app/CKeyboardMapDlg.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "engine/EngineSettings.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CPageDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CHistoryDlg.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppFrameTest;

// The View commands of the panels built when first shown, and their key names.
const std::pair<int, const char*> kLazyViewCommands[] = {{CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP, "KeyboardMap"},
                                                         {CPositionDlg::ID_VIEW_POSITION, "Position"},
                                                         {CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME, "PaletteFrame"},
                                                         {CLayerDlg::ID_VIEW_LAYER, "Layer"},
                                                         {CPageDlg::ID_VIEW_PAGE, "Page"},
                                                         {CAnimationPlayerDlg::ID_VIEW_PLAYER, "AnmPlayer"}};

// Most tests here change the running frame, call Quit and then Start again, so what the second run
// shows must have come from the files the first one wrote. Each run has its own frame and panels,
// so tests fetch their pointers again after a restart.
class FrameState : public AppFrameTest {
protected:
    FrameState() : AppFrameTest(false) {}
    // A fatal failure inside the base's Start leaves only that function, so it is checked here
    // before frame is used. Waiting for exposure means that later geometry and visibility checks
    // see a window that is really on the screen.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(AppFrameTest::Start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    // Takes whichever toolbar the search through the frame's children finds first, or null when
    // there is none. The test needs just one bar and does not care which.
    QToolBar* FirstBar() const {
        const auto bars = frame->findChildren<QToolBar*>();
        return bars.isEmpty() ? nullptr : bars.front();
    }
};

TEST_F(FrameState, FramePanelAndBarsComeBack) {
    Start();
    EXPECT_TRUE(frame->isMaximized()) << "nothing stored: the frame starts maximised";
    // Leaving the maximised state first gives the frame a normal geometry to store. The second run
    // then has to differ from the default start, which is maximised.
    frame->showNormal();
    frame->setGeometry(30, 40, 700, 500);
    CHistoryDlg* history = frame->GetHistoryDlg();
    history->ShowFloatingWindow(true, false);
    history->move(120, 130);
    QToolBar* bar = FirstBar();
    ASSERT_NE(bar, nullptr);
    // The name is copied because the second run has another toolbar object, and only the object
    // name links the two.
    const QString barName = bar->objectName();
    bar->hide();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // On a screen of 1920 x 1080 the suffix is "1920x1080", so the run should leave
    // Window1920x1080.ini and WindowBar1920x1080.dat in the settings folder.
    const std::string suffix = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    EXPECT_EQ(frame->GetWindowIniName(), "Window" + suffix + ".ini");
    const std::string folder = CIniFile::GetSettingsFolder();
    Quit();
    EXPECT_TRUE(std::filesystem::exists(folder + "Window" + suffix + ".ini"));
    EXPECT_TRUE(std::filesystem::exists(folder + "WindowBar" + suffix + ".dat"));

    Start();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 700, 500));
    history = frame->GetHistoryDlg();
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->pos(), QPoint(120, 130));
    QToolBar* again = frame->findChild<QToolBar*>(barName);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isVisible());
    Quit();
}

// The panels are stored where the frame is, also after the per-screen-size
// setting was changed during the run.
TEST_F(FrameState, PanelsFollowTheFramesPlacementFileChosenDuringTheRun) {
    Start();
    frame->showNormal();
    frame->setGeometry(30, 40, 700, 500);
    CHistoryDlg* history = frame->GetHistoryDlg();
    history->ShowFloatingWindow(true, false);
    history->move(150, 160);
    {
        // The dialog is never executed: the test picks the page, clicks the box and accepts it in
        // code, so no modal loop has to be driven. The block destroys the dialog before the frame
        // quits.
        CConfigDlg dialog(2, frame);
        dialog.SelectPage(2);
        auto* everyScreenSize = dialog.GetPage(2)->findChild<QCheckBox*>("1213");
        ASSERT_NE(everyScreenSize, nullptr);
        // The click toggles, so the box has to be ticked beforehand. Ticked, the placement file
        // carries the screen size in its name; unticked, one Window.ini is used.
        ASSERT_TRUE(everyScreenSize->isChecked());
        everyScreenSize->click();
        dialog.accept();
    }
    // The new name must hold before Quit, because the quit writes the placements. If the panel
    // still went to the file with the size in its name, its position (150, 160) would not come
    // back below.
    ASSERT_EQ(frame->GetWindowIniName(), "Window.ini");
    Quit();
    Start();
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 700, 500));
    history = frame->GetHistoryDlg();
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->pos(), QPoint(150, 160));
    Quit();
}

// Being shown at the quit is not enough for a user bar to come back: without a single action on
// it, the next start hides it.
TEST_F(FrameState, AnEmptyUserBarStoredShownStaysHidden) {
    Start();
    QToolBar* user = frame->findChild<QToolBar*>("UserToolBar1");
    ASSERT_NE(user, nullptr);
    // The test only means something for an empty bar, so this stops it if the default setup ever
    // puts a command there.
    ASSERT_TRUE(user->actions().isEmpty());
    user->show();
    Quit();
    Start();
    user = frame->findChild<QToolBar*>("UserToolBar1");
    ASSERT_NE(user, nullptr);
    // isHidden asks about the bar itself, while isVisible would also be false merely because a
    // parent is not shown.
    EXPECT_TRUE(user->isHidden());
    Quit();
}

// The geometry set before minimising is the one that has to survive. Only its size is compared, so
// the test makes no claim about the position after the restart.
TEST_F(FrameState, ClosedMinimisedItComesBackRestored) {
    Start();
    frame->showNormal();
    frame->setGeometry(50, 60, 640, 480);
    frame->showMinimized();
    Quit();
    Start();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->geometry().size(), QSize(640, 480));
    Quit();
}

// When the session ends, the state must be on disk without waiting for a normal quit, so the test
// looks at the file while the frame is still running.
TEST_F(FrameState, TheSessionsEndKeepsTheRunsState) {
    Start();
    frame->showNormal();
    frame->setGeometry(70, 80, 600, 400);
    CHistoryDlg* history = frame->GetHistoryDlg();
    history->ShowFloatingWindow(true, false);
    const std::string folder = CIniFile::GetSettingsFolder();
    const std::string name = frame->GetWindowIniName();
    // Nothing has been written up to here, so the file found after the commit can only come from
    // CommitSessionData.
    EXPECT_FALSE(std::filesystem::exists(folder + name));
    EXPECT_TRUE(frame->CommitSessionData(true)) << "nothing modified to ask about";
    EXPECT_TRUE(std::filesystem::exists(folder + name));
    // The panel's state is in the same file as the frame's, in a section named after the panel's
    // key. The history panel was shown above, so its flag reads "1".
    const CIniFile ini(name);
    EXPECT_EQ(ini.GetString("Dialog\\History", "VisibleWindow"), "1");
    Quit();
}

TEST_F(FrameState, TheStartReadsTheSubsystemsSettingsAndTheExitWritesTheEditorsBack) {
    Start();
    // The first run serves only to learn the settings folder. The files are then written between
    // the two runs, so that the second start has to read them.
    const std::string folder = CIniFile::GetSettingsFolder();
    Quit();
    std::filesystem::create_directories(folder + "Config");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next Start.
    std::ofstream(folder + "Config/General.ini") << "[General]\nUndoRedoBuffer=37\n";
    std::ofstream(folder + "Config/Window.ini") << "[General]\nAutoMainFrmFocus=0\n";

    Start();
    EXPECT_EQ(GetUndoSettings().undoRedoBuffer, 37);
    EXPECT_FALSE(GetAutoMainFrmFocus());
    // This changes the value in memory only. Finding 23 in ImageTool.ini afterwards shows that the
    // quit wrote it.
    GetEngineSettings().bezierPrecision = 23;
    Quit();
    std::ifstream tool(folder + "ImageTool/ImageTool.ini");
    const std::string text{std::istreambuf_iterator<char>(tool), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("BezierPrecision=23"), std::string::npos) << text;
    // These settings are reached through free functions and can still be set after Quit, so they
    // are put back here to keep 37 and the switched-off focus from reaching later tests.
    SetAutoMainFrmFocus(true);
    GetUndoSettings().undoRedoBuffer = 10;
}

// Quitting from the menu with every panel shown ends the event loop: the
// panels go with the frame instead of keeping the program alive, and the
// next start brings them back where they were.
TEST_F(FrameState, QuittingWithEveryPanelShownEndsTheProgram) {
    // The exit code tells how the event loop ended: 0 when the exit command ended it, 2 when the
    // idle handler below had to stop it. Without the second way out, a failure would hang the
    // test.
    constexpr int kAppExit = 57665, kStillRunning = 2;
    Start();
    // These panels do not exist until their command is first sent, so they have to be built before
    // the loop over GetPanels can include them.
    for (const auto& [id, key] : kLazyViewCommands) ASSERT_TRUE(frame->SendCommand(id)) << key;
    std::vector<CFloatingWnd*> shown;
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
        panel->ShowFloatingWindow(true, false);
        // Only panels that really became visible are kept, since the check after the exit, that
        // each one has gone, would prove nothing for the others.
        if (panel->isVisible()) shown.push_back(panel);
    }
    ASSERT_GE(shown.size(), 8u);
    CFloatingWnd* moved = frame->GetHistoryDlg();
    moved->move(140, 150);

    bool ranExit = false;
    QMetaObject::Connection idle;
    // The timer fires once exec is running. The exit has to be sent from inside the loop, because
    // a request to leave made before exec would not end it.
    QTimer::singleShot(0, frame, [&] {
        ranExit = frame->SendCommand(kAppExit);
        // Idle again after the exit: the loop runs on with nothing to do.
        idle = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [] { QCoreApplication::exit(kStillRunning); });
    });
    const int code = QApplication::exec();
    // The handler is removed at once, otherwise the next event loop in this process would also be
    // ended the first time it went idle.
    QObject::disconnect(idle);
    EXPECT_TRUE(ranExit);
    EXPECT_EQ(code, 0) << "the event loop ran on after the exit";
    EXPECT_FALSE(frame->isVisible());
    for (CFloatingWnd* panel : shown) EXPECT_FALSE(panel->isVisible()) << panel->GetKeyName();
    // The exit command has already ended this run, so Quit is not called. The application object
    // is released by hand and the old frame pointer cleared before the next Start.
    app.reset();
    frame = nullptr;

    Start();
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
        if (panel->GetKeyName() == "History") {
            EXPECT_TRUE(panel->isVisible());
            EXPECT_EQ(panel->pos(), QPoint(140, 150));
        }
    Quit();
}

// A panel hidden at start is built when first shown and comes up where it was
// left; one never built writes nothing on quitting.
TEST_F(FrameState, APanelHiddenAtStartIsBuiltWhenFirstShown) {
    // Searches the panels that exist now and gives null for one not yet built. It never builds
    // anything itself, unlike a getter such as GetPositionDlg, so it can be used to check that a
    // panel is absent.
    const auto built = [](const std::string& key) -> CFloatingWnd* {
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            if (panel->GetKeyName() == key) return panel;
        return nullptr;
    };
    Start();
    const std::string folder = CIniFile::GetSettingsFolder();
    const std::string placements = folder + frame->GetWindowIniName();
    for (const char* key : {"KeyboardMap", "Position", "Layer", "Page", "PageDest", "PaletteFrame", "CaptureFrameDest",
                            "CaptureGroupFrameDest", "AnmPlayer"})
        EXPECT_EQ(built(key), nullptr) << key;
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    CFloatingWnd* map = built("KeyboardMap");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    map->move(140, 150);
    // The same command toggles: the first call built and showed the panel, this one hides it. It
    // is therefore stored with a position but as hidden.
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    EXPECT_FALSE(map->isVisible());
    Quit();
    // The position panel was never built in this run, so it must leave neither a file of its own
    // nor a section in the placement file.
    EXPECT_FALSE(std::filesystem::exists(folder + "FloatWnd/Position.ini"));
    const std::vector<uint8_t> bytes = ReadAllBytes(placements);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("[Dialog\\KeyboardMap]"), std::string::npos);
    EXPECT_EQ(text.find("[Dialog\\Position]"), std::string::npos);

    Start();
    // A stored placement alone does not build the panel at the start. Only the command does, and
    // the panel then takes the position kept from the run before.
    EXPECT_EQ(built("KeyboardMap"), nullptr) << "left hidden";
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    map = built("KeyboardMap");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->pos(), QPoint(140, 150));
    Quit();

    Start();
    map = built("KeyboardMap");
    ASSERT_NE(map, nullptr) << "left shown: built at start";
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->pos(), QPoint(140, 150));
    EXPECT_EQ(built("Position"), nullptr);
    // The getter builds the panel but does not show it. The loop at the end of the test therefore
    // finds it hidden, and its command shows it.
    ASSERT_NE(frame->GetPositionDlg(), nullptr) << "asked for, it is built";
    EXPECT_FALSE(frame->GetPositionDlg()->isVisible());

    // The transport plays nothing without a document, and builds no player.
    EXPECT_FALSE(frame->SendCommand(CAnimationPlayerDlg::ID_PLAY));
    EXPECT_EQ(built("AnmPlayer"), nullptr);
    // The first document window builds the panels that answer its layer and page commands.
    ASSERT_NE(app->OpenDocumentFile(Document("a.ruv")), nullptr);
    for (const char* key : {"Layer", "Page"}) {
        ASSERT_NE(built(key), nullptr) << key;
        EXPECT_FALSE(built(key)->isVisible()) << key;
    }
    EXPECT_EQ(built("PageDest"), nullptr);
    EXPECT_EQ(built("AnmPlayer"), nullptr);
    // Playing needs the player: built hidden, on the document.
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_PLAY));
    auto* player = dynamic_cast<CAnimationPlayerDlg*>(built("AnmPlayer"));
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isVisible());
    EXPECT_NE(player->GetPlayer().GetView(), nullptr);
    // From now on the player answers: stopping runs only while it plays.
    EXPECT_EQ(frame->SendCommand(CAnimationPlayerDlg::ID_STOP), player->GetPlayer().IsPlaying());
    EXPECT_FALSE(player->GetPlayer().IsPlaying());
    for (const auto& [id, key] : kLazyViewCommands) {
        ASSERT_TRUE(frame->SendCommand(id)) << key;
        CFloatingWnd* panel = built(key);
        ASSERT_NE(panel, nullptr) << key;
        // The keyboard map is already visible, so its command hides it: false differs from true.
        // The others are hidden or not built, so theirs shows them: true differs from false.
        EXPECT_NE(panel->isVisible(), std::string(key) == "KeyboardMap") << key << ": the command shows or hides it";
    }
    Quit();
}

// A panel built but never shown has no placement to keep: the quit writes
// nothing for it, and the next start places it by the default rule inside
// the document area, not at the screen's corner over the menu and the bars.
TEST_F(FrameState, APanelNeverShownStoresNoPlacement) {
    Start();
    const std::string folder = CIniFile::GetSettingsFolder();
    const std::string placements = folder + frame->GetWindowIniName();
    ASSERT_NE(app->OpenDocumentFile(Document("a.ruv")), nullptr);
    QApplication::processEvents();
    const char* const hidden[] = {"Layer", "Page", "History", "CaptureFrame", "CaptureGroupFrame"};
    // Panels in the list that have not been built are simply not met here. Those that exist must
    // be hidden, or the check of the stored file would be about something else.
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
        for (const char* key : hidden)
            if (panel->GetKeyName() == key) {
                EXPECT_FALSE(panel->isVisible()) << key;
            }
    Quit();
    {
        const std::vector<uint8_t> bytes = ReadAllBytes(placements);
        const std::string text(bytes.begin(), bytes.end());
        // Finding the palette's section shows that the file was written and that the search text
        // has the right form. Without it, the missing sections below would prove little.
        EXPECT_NE(text.find("[Dialog\\Palette]"), std::string::npos) << "shown by default, so placed";
        for (const char* key : hidden)
            EXPECT_EQ(text.find("[Dialog\\" + std::string(key) + "]"), std::string::npos) << key;
    }

    Start();
    ASSERT_NE(app->OpenDocumentFile(Document("a.ruv")), nullptr);
    QApplication::processEvents();
    QWidget* client = frame->GetClient();
    // The client's corner is turned into screen coordinates, because frameGeometry of a floating
    // panel is in screen coordinates too.
    const QRect area(client->mapToGlobal(QPoint()), client->size());
    for (const int id : {int(CLayerDlg::ID_VIEW_LAYER), int(CHistoryDlg::ID_VIEW_HISTORY)}) {
        ASSERT_TRUE(frame->SendCommand(id)) << id;
        QApplication::processEvents();
    }
    // The two getters return different pointer types, and the braced list needs one common type,
    // hence the casts to the base class.
    for (CFloatingWnd* panel :
         {static_cast<CFloatingWnd*>(frame->GetLayerDlg()), static_cast<CFloatingWnd*>(frame->GetHistoryDlg())}) {
        ASSERT_TRUE(panel->isVisible()) << panel->GetKeyName();
        // Only the top left corner has to lie inside the document area; a panel may reach past its
        // right or lower edge.
        EXPECT_TRUE(area.contains(panel->frameGeometry().topLeft())) << panel->GetKeyName();
        EXPECT_GE(panel->frameGeometry().top(),
                  frame->menuBar()->mapToGlobal(QPoint(0, frame->menuBar()->height())).y())
            << panel->GetKeyName() << ": below the menu bar";
    }
    Quit();
}

// Describes a rectangle for failure messages: QRect(30, 40, 700, 500) gives " (30, 40, 700 x
// 500)". The leading space is there because the text follows straight after a panel's name.
std::string Text(const QRect& r) {
    return " (" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

// Panels opened without a stored placement stand beside each other, not one
// over another, while the document area has room for them.
TEST_F(FrameState, PanelsPlacedByDefaultDoNotCoverEachOther) {
    Start();
    ASSERT_NE(app->OpenDocumentFile(Document("a.ruv")), nullptr);
    QApplication::processEvents();
    const auto DocumentArea = [this] {
        return QRect(frame->GetClient()->mapToGlobal(QPoint()), frame->GetClient()->size());
    };
    const auto onScreen = [] {
        std::vector<CFloatingWnd*> shown;
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            if (panel->isVisible()) shown.push_back(panel);
        return shown;
    };
    // Compares each pair once, so three panels give three comparisons. The frame geometry includes
    // title bar and borders, so an overlap of the decorations counts as well.
    const auto expectApart = [&] {
        const std::vector<CFloatingWnd*> shown = onScreen();
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->frameGeometry().intersects(shown[j]->frameGeometry()))
                    << shown[i]->GetKeyName() << " and " << shown[j]->GetKeyName() << Text(shown[i]->frameGeometry())
                    << Text(shown[j]->frameGeometry()) << " in " << Text(DocumentArea());
    };
    ASSERT_EQ(onScreen().size(), 1u) << "the palette panel, shown by default";
    // The other panels beside the palette panel, as wide as its menus on two
    // rows, need a larger screen (the test runs again on one of 1600 x 1000).
    if (DocumentArea().width() < 1200) {
        Quit();
        return;
    }
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    QApplication::processEvents();
    ASSERT_EQ(onScreen().size(), 2u);
    expectApart();
    // Sent a second time, the command hides the capture group panel again. The three panels
    // counted below are the palette, the player and the keyboard map.
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    QApplication::processEvents();
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    QApplication::processEvents();
    ASSERT_EQ(onScreen().size(), 3u);
    expectApart();
    Quit();
}

}  // namespace
