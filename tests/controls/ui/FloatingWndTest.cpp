// Floating panels on the offscreen platform: closing only hides, the
// top-most band, placement and flags across a restart, the hide-all state
// and following the active view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "TestFiles.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "platform/CCmdUI.h"

namespace {

class TestPanel : public CFloatingWnd {
public:
    TestPanel(std::string key, bool visibleByDefault = false)
        : CFloatingWnd(157), m_key(std::move(key)), m_visibleByDefault(visibleByDefault) {
        resize(120, 90);
        SetInitialised();
    }
    std::string GetKeyName() const override { return m_key; }
    bool IsVisibleByDefault() const override { return m_visibleByDefault; }
    void AttachView(CRuvo2View* view) override { attached = view; }
    void DetachView() override {
        attached = nullptr;
        ++detaches;
    }
    void OnShowChanged(bool shown) override { showChanges.push_back(shown); }
    void OnDocumentEdited() override { ++edits; }

    CRuvo2View* attached = nullptr;
    int detaches = 0;
    int edits = 0;
    std::vector<bool> showChanges;

private:
    std::string m_key;
    bool m_visibleByDefault;
};

struct ViewState : CCmdUI {
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = -1;
};

class FloatingWndTest : public ::testing::Test {
protected:
    void SetUp() override { CIniFile::SetRootFolder(dir.Path().string() + "/"); }
    void TearDown() override { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

TEST_F(FloatingWndTest, EscAndTheCloseBoxHideEnterDoesNothing) {
    TestPanel panel("Esc");
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_TRUE(panel.isVisible()) << "Enter";
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible()) << "Esc";
    EXPECT_FALSE(panel.IsVisibleWindow());

    panel.ShowFloatingWindow(false, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(panel.close()) << "the close box only hides";
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.IsVisibleWindow());
    EXPECT_EQ(panel.showChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(panel.OnPanelCommand(CFloatingWnd::ID_HIDE_WINDOW));
    EXPECT_EQ(panel.showChanges.size(), 4u) << "hiding a hidden panel changes nothing";
}

TEST_F(FloatingWndTest, TopMostTwiceIsNormalAndAStoredTopMostReturns) {
    {
        TestPanel panel("Top");
        panel.ShowFloatingWindow(true, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
        EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(panel.isVisible()) << "the band change keeps it on screen";
        panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
        EXPECT_FALSE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(panel.IsTopMost());
        panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
        panel.move(140, 160);
        panel.resize(200, 150);
        panel.SaveWindowSettings();
    }
    TestPanel again("Top");
    again.LoadWindowSettings();
    EXPECT_TRUE(again.IsTopMost());
    EXPECT_TRUE(again.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.pos(), QPoint(140, 160));
    EXPECT_EQ(again.size(), QSize(200, 150));
    const CIniFile ini("Window.ini");
    EXPECT_EQ(ini.GetString("Dialog\\Top", "VisibleWindow"), "1");
    EXPECT_EQ(ini.GetString("Dialog\\Top", "AutoHide"), "0");
}

TEST_F(FloatingWndTest, WithoutAStoredPlacementOnlyVisibleByDefaultPanelsShow) {
    TestPanel palette("Palette", true), layer("Layer");
    const CIniFile ini("Window.ini");
    ini.WriteString("Dialog\\Layer", "VisibleWindow", "1");  // no placement: not read
    palette.LoadWindowSettings();
    layer.LoadWindowSettings();
    EXPECT_TRUE(palette.isVisible());
    EXPECT_FALSE(layer.isVisible());
    EXPECT_FALSE(layer.IsVisibleWindow());
}

TEST_F(FloatingWndTest, APlacementOnNoScreenComesBackOnThePrimaryOne) {
    {
        TestPanel panel("Away");
        panel.ShowFloatingWindow(true, false);
        panel.move(60000, 60000);
        panel.SaveWindowSettings();
    }
    TestPanel again("Away");
    again.LoadWindowSettings();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(QRect(again.pos(), again.size()))) << again.pos().x() << "," << again.pos().y();
}

TEST_F(FloatingWndTest, HideAllHidesShownPanelsAndDisablesTheirViewCommand) {
    TestPanel shown("Shown"), chosenHidden("Hidden");
    shown.ShowFloatingWindow(true, false);
    shown.SetShown(false);
    chosenHidden.SetShown(false);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.showChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(chosenHidden.showChanges.empty()) << "it was off screen before and after";
    ViewState state;
    shown.UpdateViewCommand(state);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.checked, 1);
    shown.SetShown(true);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(chosenHidden.isVisible());
}

TEST_F(FloatingWndTest, FollowsTheActiveViewAndHearsEdits) {
    TestPanel first("First"), second("Second");
    int a = 0, b = 0;  // two view identities
    auto* viewA = reinterpret_cast<CRuvo2View*>(&a);
    auto* viewB = reinterpret_cast<CRuvo2View*>(&b);
    PublishChange({ChangeKind::viewActivated, nullptr, viewA});
    EXPECT_EQ(first.attached, viewA);
    EXPECT_EQ(second.attached, viewA);
    PublishChange({ChangeKind::viewClosed, nullptr, viewB});
    EXPECT_EQ(first.detaches, 0) << "another view closed";
    PublishChange({ChangeKind::documentEdited});
    EXPECT_EQ(first.edits, 1);
    PublishChange({ChangeKind::viewClosed, nullptr, viewA});
    EXPECT_EQ(first.attached, nullptr);
    EXPECT_EQ(second.detaches, 1);

    std::vector<CFloatingWnd*> walked;
    for (CFloatingWndIterator panels; panels.HasNext();) walked.push_back(panels.Next());
    EXPECT_EQ(walked, (std::vector<CFloatingWnd*>{&first, &second}));
}

}  // namespace
