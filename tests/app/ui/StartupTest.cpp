/*
 * Starts CRuvo2App objects inside the test process and checks what InitInstance leaves behind: the
 * settings folders, the order in which windows are shown, the message boxes, the open documents
 * and the link between two running instances. Options() gives each app the same InstanceFolder(),
 * which is how a second app in a test finds the first one. Message boxes end up in host.boxes, so
 * the tests count and read them there. Both instances share one thread, so what a second start
 * does to the first is awaited with qWaitFor, after the second InitInstance has returned.
 */
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2App.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"

namespace {

using apptest::AppTest;

class Startup : public AppTest {
protected:
    // An empty programFolder stands for the fixture's own folder; only the test of the unwritable
    // folder passes another.
    CRuvo2App::Options Options(const std::string& programFolder = {}) const {
        CRuvo2App::Options options;
        options.programFolder = programFolder.empty() ? ProgramFolder() : programFolder;
        options.instance.folder = QString::fromStdString(InstanceFolder());
        options.instance.retries = 1;
        options.instance.retryIntervalMs = 0;
        options.instance.timeoutMs = 2000;
        // The first instance answers from this thread, after the call.
        options.instance.replyTimeoutMs = 0;
        return options;
    }
    std::string UserFolder() const { return MakeIniFolder(ProgramFolder(), GetWindowsUserName()); }
    static int DocumentCount(const CRuvo2App& app) { return int(app.GetDocTemplate()->GetDocuments().size()); }
    // The stream does not create folders, so Config is made first. The two names are simply
    // joined, so folder has to end in a slash.
    static void WriteSetting(const std::string& folder, const std::string& file, const std::string& text) {
        std::filesystem::create_directories(folder + "Config");
        std::ofstream(folder + file) << text;
    }
};

TEST_F(Startup, SettingsTreeIsMadeBelowTheProgramFolder) {
    CRuvo2App app({}, Options());
    ASSERT_EQ(app.InitInstance(), CRuvo2App::StartResult::Running);
    EXPECT_EQ(UserFolder(), ProgramFolder() + "IniFiles/" + GetWindowsUserName() + "/");
    EXPECT_EQ(CIniFile::GetSettingsFolder(), UserFolder());
    for (const char* folder :
         {"Dialog", "Dialog/File", "Dialog/Image", "Dialog/Image/Effect", "Dialog/Image/Effect/Color", "Dialog/Palette",
          "Dialog/Palette/ColorEffect", "Dialog/Capture", "FloatWnd", "FloatWnd/Palette", "ImageTool", "CustomToolBar",
          "CustomPopupMenu", "Config"})
        EXPECT_TRUE(std::filesystem::is_directory(UserFolder() + folder)) << folder;
    EXPECT_FALSE(std::filesystem::exists(UserFolder() + "Test.dat")) << "the write test removes its file";
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_EQ(GetMainFrame(), app.GetMainFrame());
}

// A window manager keeps a panel above the frame only when it knew the frame
// as the panel came on screen: a panel shown first ends up under it.
TEST_F(Startup, PanelsComeOnScreenAfterTheFrame) {
    struct ShowOrder : QObject {
        std::vector<QWidget*> windows;
        // Returning false lets each event go on to its widget; true would swallow it. The
        // isWindow() test leaves out the many child widgets that are shown along with their
        // window.
        bool eventFilter(QObject* object, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(object);
            if (event->type() == QEvent::Show && widget && widget->isWindow()) windows.push_back(widget);
            return false;
        }
    } order;
    // Installed before the app exists, so no window can be shown unseen, and removed as soon as
    // InitInstance is done, so the list holds the windows of the start alone.
    qApp->installEventFilter(&order);
    CRuvo2App app({}, Options());
    const auto result = app.InitInstance();
    qApp->removeEventFilter(&order);
    ASSERT_EQ(result, CRuvo2App::StartResult::Running);
    const std::vector<CFloatingWnd*> panels = CFloatingWnd::GetPanels();
    const auto palette = std::find_if(panels.begin(), panels.end(), [](CFloatingWnd* p) { return p->isVisible(); });
    ASSERT_NE(palette, panels.end()) << "the palette panel is shown at the first start";
    const auto frame = std::find(order.windows.begin(), order.windows.end(), app.GetMainFrame());
    const auto panel = std::find(order.windows.begin(), order.windows.end(), *palette);
    ASSERT_NE(frame, order.windows.end());
    ASSERT_NE(panel, order.windows.end());
    // Both iterators point into the same vector, so this compares positions: frame at 0 and panel
    // at 1 passes. std::find gives the first showing, so a panel shown before the frame and once
    // more after it still fails.
    EXPECT_LT(frame, panel);
}

TEST_F(Startup, UnwritableProgramFolderIsReportedOnceAndTheProgramStarts) {
    // A plain file stands where a parent folder would have to be, so nothing can be created below
    // it, whatever rights the user running the test has.
    WriteAllBytes(dir.File("plain"), {0});
    CRuvo2App app({}, Options(dir.File("plain") + "/program/"));
    ASSERT_EQ(app.InitInstance(), CRuvo2App::StartResult::Running);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "データの書き込みテストに失敗しました。\nRUVO2 は書き込み可能なフォルダへ配置してください。\n"
              "（Program Files以下などは書き込みが制限されています。）");
    EXPECT_NE(app.GetMainFrame(), nullptr);
}

TEST_F(Startup, FilesOfTheCommandLineOpenInOrder) {
    const std::string a = Document("a.ruv", 1), b = Document("b b.ruv", 2);
    // The missing name stands between two good ones: a start that gave up at the first failure
    // would leave one document and not two.
    CRuvo2App app({a, dir.File("missing.ruv"), b}, Options());
    ASSERT_EQ(app.InitInstance(), CRuvo2App::StartResult::Running);
    const auto& documents = app.GetDocTemplate()->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->GetPathName(), a);
    EXPECT_EQ(documents[1]->GetPathName(), b);
    EXPECT_EQ(host.boxes.size(), 1u) << "the missing file is reported by the document";
}

TEST_F(Startup, SecondStartHandsItsFileToTheFirst) {
    CRuvo2App first({}, Options());
    ASSERT_EQ(first.InitInstance(), CRuvo2App::StartResult::Running);
    // A relative name is made whole by the start that was given it.
    const std::string document = Document("handed.ruv");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    CRuvo2App second({"handed.ruv"}, Options());
    const auto result = second.InitInstance();
    // Put back before qWaitFor lets the first app handle the request. Had only the bare
    // "handed.ruv" come over, it would be looked up in the wrong folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(result, CRuvo2App::StartResult::HandedOver);
    EXPECT_EQ(second.GetMainFrame(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DocumentCount(first) == 1; }));
    EXPECT_EQ(first.GetDocTemplate()->GetDocuments()[0]->GetPathName(), document);
    EXPECT_TRUE(host.boxes.empty()) << "nothing but the file came over (no program path to open)";
}

TEST_F(Startup, SecondStartWithoutFilesOnlyBringsTheFirstForward) {
    CRuvo2App first({}, Options());
    ASSERT_EQ(first.InitInstance(), CRuvo2App::StartResult::Running);
    // Minimized first, so that being brought forward is a change the test can wait for.
    first.GetMainFrame()->showMinimized();
    CRuvo2App second({}, Options());
    EXPECT_EQ(second.InitInstance(), CRuvo2App::StartResult::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.GetMainFrame()->isMinimized(); }));
    EXPECT_EQ(DocumentCount(first), 0);
}

TEST_F(Startup, WithMultipleStartsAllowedBothStay) {
    CRuvo2App first({}, Options());
    ASSERT_EQ(first.InitInstance(), CRuvo2App::StartResult::Running);
    // Written after the first app has started, so it is the start of the second that has to act on
    // it.
    WriteSetting(UserFolder(), "Config/General.ini", "[General]\nProhibitionMultiBoot=0\n");
    CRuvo2App second({Document("own.ruv")}, Options());
    ASSERT_EQ(second.InitInstance(), CRuvo2App::StartResult::Running);
    EXPECT_NE(second.GetMainFrame(), nullptr);
    EXPECT_EQ(DocumentCount(second), 1);
    EXPECT_EQ(DocumentCount(first), 0);
}

TEST_F(Startup, FirstInstanceStopsTakingFilesWhenItCloses) {
    CRuvo2App first({}, Options());
    ASSERT_EQ(first.InitInstance(), CRuvo2App::StartResult::Running);
    ASSERT_TRUE(first.GetSingleInstance()->IsListening());
    // The app object lives on after its frame is closed. Listening was checked just before, so the
    // null pointer below is the work of the close, and the next start runs by itself and hands
    // nothing over.
    first.GetMainFrame()->close();
    EXPECT_EQ(first.GetSingleInstance(), nullptr);
    CRuvo2App second({}, Options());
    EXPECT_EQ(second.InitInstance(), CRuvo2App::StartResult::Running);
}

}  // namespace
