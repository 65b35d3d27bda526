// The view menu's display commands on a real view: grid switches, the 1:1
// toggle, the onion skin's modes and opacity, the pale density, scrolling
// and centring.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "platform/CCmdUI.h"
#include "view/ViewDisplayCommands.h"

namespace {

// Stands in for a menu item and keeps what the update handler sets. It starts enabled and
// unticked, so a handler that doesn't call Enable leaves the item enabled.
class StateProbe : public CCmdUI {
public:
    explicit StateProbe(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check != 0; }
    bool enabled = true;
    bool checked = false;
};

class ViewDisplayTest : public ViewTest {
protected:
    // The copies are taken after the base has reset the zoom settings, so that reset state is what
    // TearDown puts back.
    void SetUp() override {
        ViewTest::SetUp();
        savedEngine = GetEngineSettings();
        savedOnion = GetOnionskinSettings();
    }
    void TearDown() override {
        // The base closes the views and the registry first. Restoring afterwards also undoes
        // whatever they change in the shared settings while closing.
        ViewTest::TearDown();
        GetEngineSettings() = savedEngine;
        GetOnionskinSettings() = savedOnion;
    }
    // The view must recognise the command: an id it doesn't handle fails here, before the probe's
    // untouched defaults can be mistaken for an answer.
    static StateProbe State(HarnessView& v, int id) {
        StateProbe probe(id);
        EXPECT_TRUE(v.view.OnUpdateCommand(probe));
        return probe;
    }
    EngineSettings savedEngine;
    OnionskinSettings savedOnion;
};

TEST_F(ViewDisplayTest, MasterSwitchOffDisablesGridItemsAndKeepsTheirFlags) {
    HarnessView& v = Open();
    EngineSettings& s = GetEngineSettings();
    s.gridMaster = true;
    s.grids[EngineSettings::kGridSmall].Visible = true;
    s.grids[EngineSettings::kGridLarge].Visible = false;
    // Flips the large grid from hidden to visible. The change is in the shared settings and in the
    // file as soon as the command returns.
    EXPECT_TRUE(v.view.OnCommand(32800));
    EXPECT_TRUE(s.grids[EngineSettings::kGridLarge].Visible);
    EXPECT_TRUE(CIniFile("Config\\Grid.ini").GetBool("Large", "Visible", false));

    EXPECT_TRUE(v.view.OnCommand(32797));
    EXPECT_FALSE(s.gridMaster);
    EXPECT_FALSE(CIniFile("Config\\Grid.ini").GetBool("", "Master", true));
    // With the master switch off even the view's own grid switch, 33900, is disabled, while the
    // ticks below still show the stored flags.
    for (int id : {33900, 32798, 32799, 32800, 32966}) EXPECT_FALSE(State(v, id).enabled) << id;
    EXPECT_TRUE(State(v, 32798).checked);
    EXPECT_TRUE(State(v, 32800).checked);

    v.view.OnCommand(32797);
    EXPECT_TRUE(State(v, 32800).enabled);
    // This switch belongs to the view and leaves the master alone. It disables the grid items but
    // stays enabled itself, or the grid could not be brought back from the menu.
    v.view.OnCommand(33900);
    EXPECT_FALSE(v.Engine().GetGridDisplay());
    EXPECT_FALSE(State(v, 32798).enabled);
    EXPECT_TRUE(State(v, 33900).enabled);
    EXPECT_FALSE(State(v, 33900).checked);
}

TEST_F(ViewDisplayTest, ActualSizeToggleTwiceReturnsZoomAndScroll) {
    HarnessView& v = Open("a", 256, 256, 8, CSize(100, 100));
    v.view.OnCommand(33562);
    EXPECT_EQ(v.Engine().GetZoom(), 1);  // 1 right after opening: nothing to return to
    v.Engine().SetZoom(4, nullptr, false, false, true, false);
    // At zoom 4 the 256 pixel page is 1024 wide in a 100 pixel window, so scroll bars may appear.
    // Their size message has to arrive before scrolling, or the scroll range would belong to the
    // old client size.
    v.window.Settle();
    v.Engine().ScrollTo(200, 300, true, false);
    const CPoint scroll = v.Scroll();
    // Were the scroll position still at the origin, the last comparison would pass without
    // anything having been restored.
    ASSERT_NE(scroll, CPoint(0, 0));
    v.view.OnCommand(33562);
    EXPECT_EQ(v.Engine().GetZoom(), 1);
    v.window.Settle();
    v.view.OnCommand(33562);
    EXPECT_EQ(v.Engine().GetZoom(), 4);
    EXPECT_EQ(v.Scroll(), scroll);
}

TEST_F(ViewDisplayTest, OnionModeChosenAgainSwitchesOffAndOpacityIsWrittenOnlyWhenChanged) {
    HarnessView& v = Open();
    COnionskin& onion = *v.Engine().GetOnionskin();
    // Command 33577 switches the skin as a whole. Here it comes on in mode 1, whose own item is
    // 33578, so that item gets the tick.
    v.view.OnCommand(33577);
    EXPECT_TRUE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), 1);
    EXPECT_TRUE(State(v, 33578).checked);
    EXPECT_FALSE(State(v, 33771).enabled);
    // Choosing the item of the mode in use switches the skin off, just as 33577 would.
    v.view.OnCommand(33578);
    EXPECT_FALSE(onion.IsOn());
    EXPECT_FALSE(State(v, 33577).checked);
    v.view.OnCommand(33746);
    EXPECT_TRUE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), 5);
    v.view.OnCommand(34073);
    EXPECT_TRUE(onion.GetLoop());
    EXPECT_TRUE(State(v, 34073).checked);

    GetOnionskinSettings().alpha = 50;
    // This item stands for the 50 already set in memory. As nothing changes, no Alpha key is
    // written and the read falls back to -1.
    v.view.OnCommand(33873);
    EXPECT_EQ(CIniFile("Onionskin.ini").GetInt("", "Alpha", -1), -1);
    v.view.OnCommand(33874);
    EXPECT_EQ(GetOnionskinSettings().alpha, 70);
    EXPECT_EQ(CIniFile("Onionskin.ini").GetInt("", "Alpha", -1), 70);
    EXPECT_TRUE(State(v, 33874).checked);
    EXPECT_FALSE(State(v, 33873).checked);
}

// Switched off, the skin keeps its mode and the mode's item its tick:
// choosing that item then only clears the mode.
TEST_F(ViewDisplayTest, OnionModeStaysTickedWhileTheSkinIsOff) {
    HarnessView& v = Open();
    COnionskin& onion = *v.Engine().GetOnionskin();
    v.view.OnCommand(33579);
    v.view.OnCommand(33577);
    ASSERT_FALSE(onion.IsOn());
    EXPECT_FALSE(State(v, 33577).checked);
    // The tick of a mode item follows the stored mode, while the tick of 33577 follows whether the
    // skin is on.
    EXPECT_TRUE(State(v, 33579).checked);
    EXPECT_FALSE(State(v, 33578).checked);
    v.view.OnCommand(33579);
    EXPECT_FALSE(onion.IsOn());
    EXPECT_EQ(onion.GetMode(), 0);
    EXPECT_FALSE(State(v, 33579).checked);
}

TEST_F(ViewDisplayTest, PaleSwitchAndDensity) {
    HarnessView& v = Open();
    v.view.OnCommand(33983);
    EXPECT_TRUE(v.Engine().GetPaleOtherLayers());
    EXPECT_TRUE(State(v, 33983).checked);
    // The density lives in the shared engine settings and goes to the file, whereas the switch
    // above is read back from this view's engine.
    v.view.OnCommand(33984);
    EXPECT_EQ(GetEngineSettings().paleUDLayerAlpha, 30);
    EXPECT_EQ(CIniFile("ImageEditor.ini").GetInt("", "PaleUDLayerAlpha", -1), 30);
    EXPECT_TRUE(State(v, 33984).checked);
}

TEST_F(ViewDisplayTest, ScrollStepsStopAtTheEdgesAndCentreCentres) {
    HarnessView& v = Open("a", 256, 256, 8, CSize(100, 100));
    // The edit unit is the scroll step, and its unequal sides show which axis moved: 16 across, 8
    // down.
    GetImageToolSettings().editUnit = CSize(16, 8);
    // One step from the origin would give a negative position, so the scroll stays at zero.
    v.view.OnCommand(34105);
    EXPECT_EQ(v.Scroll(), CPoint(0, 0));
    v.view.OnCommand(33561);
    v.view.OnCommand(33559);
    EXPECT_EQ(v.Scroll(), CPoint(16, 8));
    // Moves by a single pixel whatever the edit unit is, so 8 becomes 7.
    v.view.OnCommand(34103);
    EXPECT_EQ(v.Scroll(), CPoint(16, 7));
    v.view.OnCommand(34056);
    // The visible size is asked from the engine because scroll bars take room from the 100 pixel
    // client. With 84 pixels visible, the centred position would be (256 - 84) / 2 = 86.
    const CSize visible = v.Engine().GetVisibleSize();
    EXPECT_EQ(v.Scroll(), CPoint((256 - visible.cx) / 2, (256 - visible.cy) / 2));
}

TEST_F(ViewDisplayTest, ZoomOptionsFollowEachOther) {
    HarnessView& v = Open();
    ZoomSettings& z = GetEngineSettings().zoom;
    // The fixture turns automatic window sizing off, and 33582 is enabled only while it is on.
    z.autoWindowSize = true;
    z.clipFloatWndOnAutoWndSize = false;
    EXPECT_TRUE(State(v, 33582).enabled);
    v.view.OnCommand(33582);
    EXPECT_TRUE(z.clipFloatWndOnAutoWndSize);
    // Flipping the automatic sizing off disables the dependent item at once.
    v.view.OnCommand(33550);
    EXPECT_FALSE(z.autoWindowSize);
    EXPECT_FALSE(State(v, 33582).enabled);
    EXPECT_FALSE(State(v, 33550).checked);
}

}  // namespace

namespace {
// Answers the custom page dialog with fixed counts.
class PageCountsAnswer : public IViewDisplayDialogs {
public:
    std::optional<int> AskPercent(const std::string&, const std::string&, int) override { return std::nullopt; }
    // Writes into the caller's settings and returns true, as if the user had set both counts to
    // zero and accepted.
    bool EditOnionPages(OnionskinSettings& settings) override {
        settings.pageCustomBefore = 0;
        settings.pageCustomAfter = 0;
        return true;
    }
    void OpenSettingsPage(int) override {}
    void EditGridPresets() override {}
};
}  // namespace

TEST_F(ViewDisplayTest, CustomPagesLeavingNothingToShowStillRedrawTheView) {
    HarnessView& v = Open();
    // A second page gives the skin a neighbour to show. With a single page it could not become
    // active.
    v.Data().InsertNewPage(1, 64, 64);
    GetOnionskinSettings().pageCustomBefore = 1;
    GetOnionskinSettings().pageCustomAfter = 1;
    v.view.OnCommand(33884);
    COnionskin& onion = *v.Engine().GetOnionskin();
    ASSERT_TRUE(onion.IsActive());

    PageCountsAnswer answer;
    // The answer lives on the stack, so the previous dialogs have to be put back before this test
    // returns.
    IViewDisplayDialogs* previous = SetViewDisplayDialogs(&answer);
    // Forgets earlier redraws, so that only those caused by the dialog command count.
    v.window.presented.clear();
    v.view.OnCommand(33885);
    SetViewDisplayDialogs(previous);
    EXPECT_FALSE(onion.IsActive());
    // The skin has nothing left to draw, but the neighbour page it drew before is still on screen
    // until the view is presented again.
    EXPECT_FALSE(v.window.presented.empty());
}
