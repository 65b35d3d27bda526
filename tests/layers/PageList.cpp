// The page list and page panel without their window: cells, edits through
// the page commands, and the refreshes the commands ask of the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../undo/UndoTestView.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/DelayUnit.h"
#include "layers/CPageListRules.h"
#include "layers/CPagePanel.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/LayerPanelSettings.h"
#include "view/ViewImageCommands.h"

namespace {

// Takes the place of the list window and keeps a log of what the panel asks for. Calls that draw
// or scroll become text in calls, in order, so "row 1 3" is item 1, column 3. Refills of the page
// choosers are only counted in combos, which leaves calls empty for tests that expect no drawing
// at all.
struct RecordingWindow : IPagePanelWindow {
    bool IsListShown() const override { return shown; }
    void RefreshList(bool redraw) override { calls.push_back(redraw ? "refresh draw" : "refresh"); }
    bool EnsureRowVisible(int item, bool) override {
        calls.push_back("ensure " + std::to_string(item));
        return false;
    }
    void RedrawRows(int column) override { calls.push_back("rows " + std::to_string(column)); }
    void RedrawRow(int item, int column) override {
        calls.push_back("row " + std::to_string(item) + " " + std::to_string(column));
    }
    void UpdateToolBars() override {}
    void RefreshPageCombos() override { ++combos; }
    bool shown = true;
    int combos = 0;
    std::vector<std::string> calls;
};

// Three 8 x 8 pages named A to C, A the edit page, three palettes; the panel attached.
class PageList : public ::testing::Test {
protected:
    PageList() : view(8, 8, 8) {}
    void SetUp() override {
        // The panel settings and the last error text are shared by the whole process, so a value
        // left by an earlier test would otherwise carry over into this one.
        GetLayerPanelSettings() = LayerPanelSettings();
        CUndoRedoCommand::LastError().clear();
        view.data.InsertNewPage(1, 8, 8);
        view.data.InsertNewPage(2, 8, 8);
        for (int i = 0; i < 3; ++i) Page(i).SetName(std::string(1, char('A' + i)));
        view.data.InsertNewPalette(1);
        view.data.InsertNewPalette(2);
        for (int i = 0; i < 3; ++i) view.data.GetPalette(i)->SetName("P" + std::to_string(i));
        view.data.GetPages().SetCurrentIndex(0);
        // The engine is reset only after the pages, palettes and edit page are in place, and the
        // panel is attached after that, so both start from the finished document.
        view.engine->ResetAll(false);
        panel.AttachView(&view);
        // Whatever attaching asked of the window is dropped, so each test sees only the calls it
        // caused itself.
        window.calls.clear();
    }
    CPage& Page(int index) { return *view.data.GetPage(index); }
    std::string Cell(int item, int column) { return rules.GetCellContent(item, column).text; }
    bool Has(const std::string& call) const {
        return std::find(window.calls.begin(), window.calls.end(), call) != window.calls.end();
    }

    // The order of these members matters: panel keeps a reference to window and rules one to
    // panel, so each must be built after the one it uses and is destroyed before it.
    UndoTestView view;
    RecordingWindow window;
    CPagePanel panel{window};
    CPageListRules rules{panel};
};

TEST_F(PageList, CellLooksFollowTheRowColourTheEditPageAndTheSelection) {
    constexpr uint32_t kHighlight = 0x3060C0, kWindow = 0xFFFFFF;
    Page(0).SetListColor(0x0000FF);  // red, stored red in the low byte
    const LayerCellLook name =
        CPageListRules::GetCellLook(Page(0), true, false, PageListColumn::kName, kHighlight, kWindow);
    // The list colour 0x0000FF comes back as 0xFF0000 because the look holds red in the high byte,
    // so the two end channels change places.
    EXPECT_EQ(name.back, 0xFF0000u) << "the row colour wins in the name cell of the edit page";
    EXPECT_FALSE(name.highlightText);
    const LayerCellLook width =
        CPageListRules::GetCellLook(Page(0), true, false, PageListColumn::kWidth, kHighlight, kWindow);
    // The row colour stops at the name cell. The width cell of the same edit page shows the plain
    // highlight, and its text switches to the highlight colour with it.
    EXPECT_EQ(width.back, kHighlight);
    EXPECT_TRUE(width.highlightText);
    EXPECT_EQ(CPageListRules::GetCellLook(Page(1), false, false, PageListColumn::kDelay, kHighlight, kWindow).back,
              CPageListRules::kFrameColumnBack);
    // A quarter highlight over three quarters window, per channel.
    EXPECT_EQ(CPageListRules::GetCellLook(Page(1), false, true, PageListColumn::kName, kHighlight, kWindow).back,
              0xCBD7EFu);
}

TEST_F(PageList, IndexSizeAndDestinationCells) {
    rules.SetIndexFirst(1);
    // The index cell is the item plus the first index, so with a first index of 1 item 2 reads
    // "3".
    EXPECT_EQ(Cell(0, PageListColumn::kIndex), "1");
    EXPECT_EQ(Cell(2, PageListColumn::kIndex), "3");
    rules.SetIndexFirst(100000);
    // A first index above the range is not refused but cut to 9999.
    EXPECT_EQ(rules.GetIndexFirst(), 9999);
    EXPECT_EQ(Cell(1, PageListColumn::kWidth), "8");
    Page(1).GetFrame().GetDestX().SetValue(5);
    Page(1).GetFrame().GetDestX().SetRelative(true);
    // The brackets and the sign mark a relative coordinate; the same 5 as an absolute one reads
    // "5".
    EXPECT_EQ(Cell(1, PageListColumn::kDestX), "(+5)");
    EXPECT_EQ(Cell(7, PageListColumn::kName), "") << "past the pages";
}

TEST_F(PageList, AStarOnARelativeXMakesItAbsoluteKeepingTheNumber) {
    Page(1).GetFrame().GetDestX().SetValue(5);
    Page(1).GetFrame().GetDestX().SetRelative(true);
    // A key is taken only when both column and character fit: the star does nothing in the delay
    // column, nor does a plus in the X column.
    EXPECT_FALSE(rules.OnCellChar(1, PageListColumn::kDelay, '*'));
    EXPECT_FALSE(rules.OnCellChar(1, PageListColumn::kDestX, '+'));
    ASSERT_TRUE(rules.OnCellChar(1, PageListColumn::kDestX, '*'));
    EXPECT_FALSE(Page(1).GetFrame().GetDestX().IsRelative());
    EXPECT_EQ(Page(1).GetFrame().GetDestX().GetValue(), 5);
    EXPECT_EQ(Cell(1, PageListColumn::kDestX), "5");
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "ページフレーム X座標変更");
    EXPECT_TRUE(Has("row 1 " + std::to_string(PageListColumn::kDestX))) << "the command redraws its cell";
    // The star goes through an undo step, so undoing it brings the relative flag back.
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(Page(1).GetFrame().GetDestX().IsRelative());
}

TEST_F(PageList, ThePaletteCellNamesThePaletteByItsNumber) {
    EXPECT_EQ(Cell(0, PageListColumn::kPalette), "-") << "per-page palettes off";
    EXPECT_FALSE(rules.CanEditPalette(0));
    view.data.SetPerPagePalettes(true);
    EXPECT_TRUE(rules.CanEditPalette(0));
    const int number2 = view.data.GetPalette(2)->GetNumber();
    // The link holds a palette number and a cached index. The number decides, so the cell reads
    // "P2" although index 1 would give "P1".
    Page(0).GetPaletteLink().Set(number2, 1);  // a stale cached index
    EXPECT_EQ(Cell(0, PageListColumn::kPalette), "P2");
    // When the number matches no palette, the cached index is not used as a way out: 40 lies past
    // the three palettes, and the cell falls back to the dash.
    Page(1).GetPaletteLink().Set(9999, 40);  // no such number, an index past the array
    EXPECT_EQ(Cell(1, PageListColumn::kPalette), "-");
}

TEST_F(PageList, CheckPagePalettesRelinksOnlyWithPerPagePalettes) {
    const int number2 = view.data.GetPalette(2)->GetNumber();
    Page(0).GetPaletteLink().Set(number2, 1);
    panel.CheckPagePalettes(true);
    EXPECT_EQ(Page(0).GetPaletteLink().GetIndex(), 1) << "per-page palettes off: nothing changes";
    EXPECT_TRUE(window.calls.empty());

    view.data.SetPerPagePalettes(true);
    panel.CheckPagePalettes(true);
    // The cached index is looked up again from the number and moves from 1 to 2, while the number
    // itself stays the link's real key.
    EXPECT_EQ(Page(0).GetPaletteLink().GetIndex(), 2);
    EXPECT_TRUE(Has("rows 4"));
    // The counter is cleared here so that the one refill checked below can come only from
    // detaching.
    window.combos = 0;
    panel.DetachView();
    EXPECT_EQ(window.combos, 1) << "the page choosers empty when the panel lets go";
}

TEST_F(PageList, EditsClampAndSkipUnchangedValues) {
    const int steps = view.undoList.GetUndoCount();
    // WriteInt takes the value by reference and hands back what was really stored, so the caller
    // can show the clamped number: 99999 becomes 8000.
    int value = 99999;
    ASSERT_TRUE(rules.WriteInt(1, PageListColumn::kDestY, value));
    EXPECT_EQ(value, 8000);
    EXPECT_EQ(Page(1).GetFrame().GetDestY().GetValue(), 8000);
    value = 8000;
    ASSERT_TRUE(rules.WriteInt(1, PageListColumn::kDestY, value));
    const int unit = view.data.GetDelayUnit();
    // The delay is set to 0 directly, outside the undo list, so that -3, clamped to 0, equals what
    // the page already has.
    Page(1).GetFrame().SetDelay(0, unit);
    value = -3;
    ASSERT_TRUE(rules.WriteInt(1, PageListColumn::kDelay, value));
    EXPECT_EQ(value, 0);
    rules.WriteName(1, "B");
    // A write that changes nothing still reports success but adds no undo step, so of the four
    // writes only the first Y counts.
    EXPECT_EQ(view.undoList.GetUndoCount(), steps + 1) << "unchanged delay, Y and name build no step";
    EXPECT_EQ(Page(1).GetFrame().GetDelay(unit), 0);

    // The canvas limits are global. They are lowered to 100 x 100 so that the width 500 is cut to
    // 100, and put back to their defaults further down for the tests that follow.
    SetCanvasLimits({100, 100});
    value = 500;
    ASSERT_TRUE(rules.WriteInt(1, PageListColumn::kWidth, value));
    EXPECT_EQ(value, 100);
    EXPECT_EQ(Page(1).GetWidth(), 100);
    EXPECT_EQ(Page(1).GetHeight(), 8);
    SetCanvasLimits({});
    // The name column holds no number, so the write is refused instead of clamped.
    EXPECT_FALSE(rules.WriteInt(1, PageListColumn::kName, value));
}

TEST_F(PageList, ClicksAndDragsRunThePageCommands) {
    // A click without modifier keys is answered with base, which leaves the change of edit page to
    // ClickFallback; the two are called in that order.
    EXPECT_EQ(rules.OnClickItem(2, PageListColumn::kName, 0), CPageListRules::Click::base);
    rules.ClickFallback(2);
    EXPECT_EQ(view.data.GetCurrentPageIndex(), 2);
    EXPECT_EQ(view.engine->GetPage(), &Page(2));
    EXPECT_TRUE(Has("refresh")) << window.calls.size();
    window.calls.clear();
    // Page C moves up one place, from index 2 to 1, which turns ABC into ACB.
    rules.OnDragItems(-1, 2);
    std::string names;
    for (int i = 0; i < 3; ++i) names += Page(i).GetName();
    EXPECT_EQ(names, "ACB");
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "ページの移動");
    EXPECT_TRUE(Has("rows -1"));
    EXPECT_TRUE(rules.OnToggleCell(1, PageListColumn::kUse));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "ページフレーム 使用変更");
    // With Ctrl the rules deal with the click themselves: the page becomes selected and no
    // fallback is needed.
    EXPECT_EQ(rules.OnClickItem(0, PageListColumn::kName, CLayerListRules::kCtrl), CPageListRules::Click::handled);
    EXPECT_TRUE(Page(0).IsSelected());
}

TEST_F(PageList, TheNotificationsReachOnlyTheAttachedShownPanelAndGoWithIt) {
    panel.DetachView();
    window.calls.clear();
    UndoTestView other(8, 8, 8);
    // Neither call may draw: one names a document the panel never had, the other the document it
    // has just let go.
    GetLayerPanelNotify().RedrawPageColumn(other, 2, 0);
    GetLayerPanelNotify().RedrawPageColumn(view, 2, 0);
    EXPECT_TRUE(window.calls.empty());
    panel.AttachView(&view);
    window.calls.clear();
    window.shown = false;
    GetLayerPanelNotify().RefreshAfterPageChange(view, false, true);
    EXPECT_TRUE(window.calls.empty()) << "a hidden list is not drawn";
    window.shown = true;
    GetLayerPanelNotify().RefreshAfterPageChange(view, false, true);
    // One page change asks for three things: a refresh, the edit page's row 0 brought into view,
    // and a redraw of the rows.
    EXPECT_TRUE(Has("refresh") && Has("ensure 0") && Has("rows -1"));
    {
        RecordingWindow second;
        CPagePanel inner(second);
        // The newest panel takes over the notifications while it lives; when the block ends its
        // destructor must hand them back, or the pointer would outlive the panel.
        EXPECT_EQ(GetPageListNotify(), &inner);
    }
    EXPECT_EQ(GetPageListNotify(), &panel) << "the one before comes back";
}

}  // namespace
