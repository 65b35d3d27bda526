// Quit and start again: the frame, a moved panel and a hidden bar come back
// from files named for the screen size.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <iterator>

#include "AppFixture.h"
#include "app/CKeyboardMapDlg.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2App.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CHistoryDlg.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppTest;

class FrameState : public AppTest {
protected:
    void Start() {
        CRuvo2App::Options options;
        options.programFolder = ProgramFolder();
        options.instance.folder = QString::fromStdString(InstanceFolder());
        app = std::make_unique<CRuvo2App>(std::vector<std::string>{}, options);
        ASSERT_EQ(app->InitInstance(), CRuvo2App::StartResult::Running);
        frame = app->GetMainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    void Quit() {
        ASSERT_TRUE(frame->close());
        app.reset();
        frame = nullptr;
    }
    QToolBar* FirstBar() const {
        const auto bars = frame->findChildren<QToolBar*>();
        return bars.isEmpty() ? nullptr : bars.front();
    }

    std::unique_ptr<CRuvo2App> app;
    CMainFrame* frame = nullptr;
};

TEST_F(FrameState, FramePanelAndBarsComeBack) {
    Start();
    EXPECT_TRUE(frame->isMaximized()) << "nothing stored: the frame starts maximised";
    frame->showNormal();
    frame->setGeometry(30, 40, 700, 500);
    CHistoryDlg* history = frame->GetHistoryDlg();
    history->ShowFloatingWindow(true, false);
    history->move(120, 130);
    QToolBar* bar = FirstBar();
    ASSERT_NE(bar, nullptr);
    const QString barName = bar->objectName();
    bar->hide();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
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

TEST_F(FrameState, TheSessionsEndKeepsTheRunsState) {
    Start();
    frame->showNormal();
    frame->setGeometry(70, 80, 600, 400);
    CHistoryDlg* history = frame->GetHistoryDlg();
    history->ShowFloatingWindow(true, false);
    const std::string folder = CIniFile::GetSettingsFolder();
    const std::string name = frame->GetWindowIniName();
    EXPECT_FALSE(std::filesystem::exists(folder + name));
    EXPECT_TRUE(frame->CommitSessionData(true)) << "nothing modified to ask about";
    EXPECT_TRUE(std::filesystem::exists(folder + name));
    const CIniFile ini(name);
    EXPECT_EQ(ini.GetString("Dialog\\History", "VisibleWindow"), "1");
    Quit();
}

TEST_F(FrameState, TheStartReadsTheSubsystemsSettingsAndTheExitWritesTheEditorsBack) {
    Start();
    const std::string folder = CIniFile::GetSettingsFolder();
    Quit();
    std::filesystem::create_directories(folder + "Config");
    std::ofstream(folder + "Config/General.ini") << "[General]\nUndoRedoBuffer=37\n";
    std::ofstream(folder + "Config/Window.ini") << "[General]\nAutoMainFrmFocus=0\n";

    Start();
    EXPECT_EQ(GetUndoSettings().undoRedoBuffer, 37);
    EXPECT_FALSE(GetAutoMainFrmFocus());
    GetEngineSettings().bezierPrecision = 23;
    Quit();
    std::ifstream tool(folder + "ImageTool/ImageTool.ini");
    const std::string text{std::istreambuf_iterator<char>(tool), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("BezierPrecision=23"), std::string::npos) << text;
    SetAutoMainFrmFocus(true);
    GetUndoSettings().undoRedoBuffer = 10;
}

// Quitting from the menu with every panel shown ends the event loop: the
// panels go with the frame instead of keeping the program alive, and the
// next start brings them back where they were.
TEST_F(FrameState, QuittingWithEveryPanelShownEndsTheProgram) {
    constexpr int kAppExit = 57665, kStillRunning = 2;
    Start();
    std::vector<CFloatingWnd*> shown;
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
        panel->ShowFloatingWindow(true, false);
        if (panel->isVisible()) shown.push_back(panel);
    }
    ASSERT_GE(shown.size(), 8u);
    CFloatingWnd* moved = frame->GetHistoryDlg();
    moved->move(140, 150);

    bool ranExit = false;
    QMetaObject::Connection idle;
    QTimer::singleShot(0, frame, [&] {
        ranExit = frame->SendCommand(kAppExit);
        // Idle again after the exit: the loop runs on with nothing to do.
        idle = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [] { QCoreApplication::exit(kStillRunning); });
    });
    const int code = QApplication::exec();
    QObject::disconnect(idle);
    EXPECT_TRUE(ranExit);
    EXPECT_EQ(code, 0) << "the event loop ran on after the exit";
    EXPECT_FALSE(frame->isVisible());
    for (CFloatingWnd* panel : shown) EXPECT_FALSE(panel->isVisible()) << panel->GetKeyName();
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
    const auto built = [](const std::string& key) -> CFloatingWnd* {
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            if (panel->GetKeyName() == key) return panel;
        return nullptr;
    };
    Start();
    const std::string folder = CIniFile::GetSettingsFolder();
    const std::string placements = folder + frame->GetWindowIniName();
    for (const char* key : {"KeyboardMap", "Position", "PaletteFrame", "CaptureFrameDest", "CaptureGroupFrameDest"})
        EXPECT_EQ(built(key), nullptr) << key;
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    CFloatingWnd* map = built("KeyboardMap");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    map->move(140, 150);
    ASSERT_TRUE(frame->SendCommand(CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP));
    EXPECT_FALSE(map->isVisible());
    Quit();
    EXPECT_FALSE(std::filesystem::exists(folder + "FloatWnd/Position.ini"));
    std::ifstream file(placements);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Dialog\\KeyboardMap]"), std::string::npos);
    EXPECT_EQ(text.find("[Dialog\\Position]"), std::string::npos);

    Start();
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
    ASSERT_NE(frame->GetPositionDlg(), nullptr) << "asked for, it is built";
    EXPECT_FALSE(frame->GetPositionDlg()->isVisible());
    Quit();
}

}  // namespace
