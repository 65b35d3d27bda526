/*
 * Drives the layer panel, its list rules and its property commands against a test document, with
 * the window, menu items, dialog and change events replaced by recorders. Clicks and cell edits go
 * into the list rules, which are built on the panel; undo commands or direct changes follow, and
 * the window recorder notes which rows and columns were to be redrawn. The fixture attaches the
 * panel and clears the record first, so a test sees only its own calls. Further tests cover the
 * settings files and, over a real view with a drawing tool, picking a layer under the cursor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../undo/UndoTestView.h"
#include "../view/ViewHarness.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CFileOperator.h"
#include "core/CIniFile.h"
#include "core/DelayUnit.h"
#include "layers/CLayerListRules.h"
#include "layers/CLayerPanel.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoLayerProperty.h"
#include "layers/LayerPanelSettings.h"
#include "platform/CCmdUI.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawPolygon.h"

namespace {

// What the panel asked of its window, one line a call.
struct RecordingWindow : ILayerPanelWindow {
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
    void SetCurrentRow(int item) override { calls.push_back("current " + std::to_string(item)); }
    void SyncVisibleModeCombo(int mode) override { modes.push_back(mode); }
    void SyncLayerCombos() override { calls.push_back("combos"); }
    void UpdateToolBars() override {}
    // Matches the whole text of a call: "row 1 6" does not count for "rows 6".
    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    bool shown = true;
    std::vector<std::string> calls;
    std::vector<int> modes;
};

struct RecordingCmdUI : CCmdUI {
    explicit RecordingCmdUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int value) override { check = value; }
    // Starts disabled and unchecked, so a true or a 1 proves that the panel set it.
    bool enabled = false;
    int check = 0;
};

// Stands in for the dialog: it hands out the preset texts, and an answer of false acts as cancel.
struct Replacer : IReplaceTextRequest {
    bool RequestReplaceText(const std::string& title, std::string& s, std::string& r) override {
        titles.push_back(title);
        s = search;
        r = replace;
        return answer;
    }
    std::string search, replace;
    bool answer = true;
    std::vector<std::string> titles;
};

// Five 8 x 8 layers named A to E from the top; C (2) is the edit layer and
// D (3) selected; a second page; the panel attached.
class LayerPanelTest : public ::testing::Test {
protected:
    LayerPanelTest() : view(8, 8, 8) {}
    void SetUp() override {
        GetLayerPanelSettings() = LayerPanelSettings();
        CUndoRedoCommand::LastError().clear();
        for (int i = 1; i < 5; ++i) view.AddLayer(uint8_t(10 * i));
        for (int i = 0; i < 5; ++i) view.Layer(i).SetName(std::string(1, char('A' + i)));
        view.Page().GetLayers().SetCurrentIndex(2);
        view.Layer(3).SetSelected(true);
        view.data.InsertNewPage(1, 8, 8);
        view.data.GetPages().SetCurrentIndex(0);
        view.engine->ResetAll(false);
        panel.AttachView(&view);
        // Drops what attaching the panel recorded, so counts in the tests start at zero.
        window.calls.clear();
        window.modes.clear();
    }
    // No refresh of any test may leave the engine's targets behind the layers.
    void TearDown() override {
        // Looks for the part that both messages of CheckSelectionCounts share. A test that
        // provokes them on purpose has to clear host.boxes before it ends.
        for (const auto& box : host.boxes) EXPECT_EQ(box.text.find("自動更新に不具合を検出"), std::string::npos);
    }
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    std::vector<bool> Visible() {
        std::vector<bool> flags;
        for (int i = 0; i < view.Page().GetLayerCount(); ++i) flags.push_back(view.Layer(i).IsVisible());
        return flags;
    }
    std::unique_ptr<CUndoRedoLayerProperty> Property(uint8_t kind, const std::vector<int>& layers,
                                                     const std::function<void(CUndoRedoLayerProperty::CProperty&)>& f) {
        // Builds a command with one record per layer index; f fills in the new value. Running it
        // is left to the caller.
        auto command = std::make_unique<CUndoRedoLayerProperty>(kind, &view);
        for (int layer : layers) {
            auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(layer);
            f(*record);
            command->AddProperty(std::move(record));
        }
        return command;
    }

    // The order matters: the panel is built on the window and the rules on the panel, and
    // destruction runs backwards, so the panel goes while its window and view still exist.
    RecordingHost host;
    UndoTestView view;
    RecordingWindow window;
    CLayerPanel panel{window};
    CLayerListRules rules{panel};
};

// ---- Property commands ----

TEST_F(LayerPanelTest, EachSingleFieldKindExchangesItsFieldAndRedrawsItsColumn) {
    struct Case {
        uint8_t kind;
        const char* name;
        int column;
        std::function<void(CUndoRedoLayerProperty::CProperty&)> fill;
    };
    // Kinds 4 and 5 take their new value from the present one, so it must differ: the flag is
    // flipped, and the after mode steps on by one modulo 4, such as 3 to 0.
    const std::vector<Case> cases = {
        {1, "レイヤ名変更", 2, [](auto& r) { r.name = "新しい名前"; }},
        {2, "レイヤフレーム 使用変更", 5, [](auto& r) { r.frame.SetUse(0); }},
        {3, "レイヤフレーム ディレイ変更", 6, [](auto& r) { r.frame.SetDelayRaw(1234); }},
        {4, "レイヤフレーム 透過変更", 7,
         [this](auto& r) { r.frame.SetTransparent(view.Layer(1).GetFrame().GetTransparent() ? 0 : 1); }},
        {5, "レイヤフレーム 表示後変更", 8,
         [this](auto& r) { r.frame.SetAfterMode((view.Layer(1).GetFrame().GetAfterMode() + 1) % 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = Property(c.kind, {1}, c.fill);
        EXPECT_EQ(command->GetName(), c.name);
        const std::vector<uint8_t> before = Stream();
        // Cleared after the command is built and before it runs, so the counts below cover the
        // execution alone.
        window.calls.clear();
        ASSERT_TRUE(view.undoList.Execute(std::move(command), false)) << CUndoRedoCommand::LastError();
        const std::vector<uint8_t> after = Stream();
        // A field that already had the new value would make the undo check below prove nothing.
        EXPECT_NE(before, after);
        EXPECT_EQ(window.Count("row 1 " + std::to_string(c.column)), 1);
        EXPECT_EQ(window.Count("combos"), c.kind == 1 ? 1 : 0);
        ASSERT_TRUE(view.undoList.Undo());
        EXPECT_EQ(Stream(), before);
        ASSERT_TRUE(view.undoList.Redo());
        EXPECT_EQ(Stream(), after);
    }
}

TEST_F(LayerPanelTest, ThreeRecordsRedrawTheColumnOfEveryRowOneRecordOnlyItsRow) {
    ASSERT_TRUE(view.undoList.Execute(Property(3, {0, 2, 4}, [](auto& r) { r.frame.SetDelayRaw(600); }), false));
    EXPECT_EQ(window.Count("rows 6"), 1);
    // The whole column is asked for once instead of three single rows.
    EXPECT_EQ(window.Count("row 0 6") + window.Count("row 2 6"), 0);
    for (int i : {0, 2, 4}) EXPECT_EQ(view.Layer(i).GetFrame().GetDelayRaw(), 600);
    window.calls.clear();
    // A single record goes back to redrawing its one cell, row 4 in column 6.
    ASSERT_TRUE(view.undoList.Execute(Property(3, {4}, [](auto& r) { r.frame.SetDelayRaw(1200); }), false));
    EXPECT_EQ(window.Count("row 4 6"), 1);
    EXPECT_EQ(window.Count("rows 6"), 0);
}

TEST_F(LayerPanelTest, APropertyWithoutRecordsRefuses) {
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoLayerProperty>(1, &view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "変更はありません。");
    EXPECT_EQ(Stream(), before);
}

// ---- Name replacement ----

TEST_F(LayerPanelTest, ReplacingNamesChangesTheTargetLayersInOneStep) {
    Replacer replacer;
    // The handler is shared by the process and the replacer is a local, so the previous one is
    // kept and put back at the end.
    IReplaceTextRequest* previous = SetReplaceTextRequest(&replacer);
    view.Layer(2).SetName("aba");
    view.Layer(3).SetName("xyz");
    view.Layer(0).SetName("aba");
    replacer.search = "a";
    replacer.replace = "aa";
    const std::vector<uint8_t> before = Stream();
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoLayerReplaceName>(&view), false));
    EXPECT_EQ(replacer.titles, std::vector<std::string>{"レイヤ名の置換"});
    // Each "a" of "aba" is replaced once, giving "aabaa"; the inserted "aa" is not searched again.
    EXPECT_EQ(view.Layer(2).GetName(), "aabaa");
    EXPECT_EQ(view.Layer(3).GetName(), "xyz");
    EXPECT_EQ(view.Layer(0).GetName(), "aba");  // not a target
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "レイヤ名の置換");
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Stream(), before);

    replacer.search = "q";
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoLayerReplaceName>(&view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "名前は変更されませんでした。");
    // An empty search text counts as no change, with the same message as a text that is not found.
    replacer.search = "";
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoLayerReplaceName>(&view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "名前は変更されませんでした。");
    replacer.answer = false;
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoLayerReplaceName>(&view), false));
    // Cancelling gives no message, and the one from the refusal before must be gone too.
    EXPECT_EQ(CUndoRedoCommand::LastError(), "");
    EXPECT_EQ(Stream(), before);
    SetReplaceTextRequest(previous);
}

// ---- Visible flags and modes ----

TEST_F(LayerPanelTest, VisibleForTargetsChangesExactlyTheEditAndSelectedLayers) {
    // Index -1 stands for the targets, here edit layer 2 and selected layer 3.
    panel.SetLayerVisible(-1, false, false, true);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, false, true}));
    // A real index changes that row alone: 4 is not a target, and the targets stay as they are.
    panel.SetLayerVisible(4, false, true, true);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, false, false}));
    // Command 33038 shows the targets unless all are shown.
    ASSERT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kVisible));
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true, false}));
    ASSERT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kVisible));
    // The second run finds both targets shown and hides them. Layer 4 is not a target and stays
    // hidden throughout.
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(LayerPanelTest, SameNameVisibilityCoversPagesOfModeZeroAndComparesExactly) {
    CPage& other = *view.data.GetPage(1);
    // The other page gets a "C" and a "c", and layer 0 of this page a "C" beside the edit layer.
    // Only the three exact matches may be hidden.
    other.AddLayer(1);
    other.GetLayer(0)->SetName("C");
    other.GetLayer(1)->SetName("c");
    view.Layer(0).SetName("C");
    ASSERT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kSameNameHidden));
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, true, true}));
    EXPECT_FALSE(other.GetLayer(0)->IsVisible());
    EXPECT_TRUE(other.GetLayer(1)->IsVisible());
    // A page whose mode is not 0 is passed over, so its "C" stays hidden while those of the
    // current page come back.
    other.SetVisibleMode(1);
    panel.SetSameNameLayersVisible(true);
    EXPECT_FALSE(other.GetLayer(0)->IsVisible());
    EXPECT_TRUE(view.Layer(0).IsVisible());
}

// What a page shows follows the flags: every page changed is composed again
// (thumbnails, exports and captures read that), and the page list is told.
TEST_F(LayerPanelTest, SameNameVisibilityRecomposesTheOtherPages) {
    struct PageChanges : IChangeSubscriber {
        void OnChange(const ChangeEvent& event) override {
            if (event.kind == ChangeKind::pages && event.scope == ChangeScope::all) ++count;
        }
        int count = 0;
    } pages;
    CChangeSubscription subscription(&pages);
    CPage& other = *view.data.GetPage(1);
    ASSERT_TRUE(other.AddLayer(0));
    const uint8_t back = view.data.GetBackColor().m_index;
    const int cells = 8 * 8;
    std::fill_n(other.GetLayer(0)->GetPixels(), cells, back);
    // Pixel 9 is (1, 1). XOR with 7 and with 3 gives two indices that differ from the back colour
    // and from each other whatever it is: with back 0 they are 7 and 3.
    other.GetLayer(0)->GetPixels()[9] = uint8_t(back ^ 7);
    std::fill_n(other.GetLayer(1)->GetPixels(), cells, uint8_t(back ^ 3));
    other.GetLayer(0)->SetName("C");
    // The pixels were written directly and this page is not the current one, so its composite is
    // made here as the starting state.
    view.engine->UpdatePageComposite(other, false, false);
    ASSERT_EQ(other.GetDisplayImage()[9], back ^ 7);

    ASSERT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kSameNameHidden));
    ASSERT_FALSE(other.GetLayer(0)->IsVisible());
    ASSERT_NE(other.GetDisplayImage(), nullptr);
    EXPECT_EQ(other.GetDisplayImage()[9], back ^ 3) << "the hidden figure is gone from the page";
    EXPECT_EQ(pages.count, 1);
    ASSERT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kSameNameVisible));
    ASSERT_NE(other.GetDisplayImage(), nullptr);
    EXPECT_EQ(other.GetDisplayImage()[9], back ^ 7);
    EXPECT_EQ(pages.count, 2);
}

// The pixel rectangles published, which the position navigator repaints.
struct PixelRects : IChangeSubscriber {
    void OnChange(const ChangeEvent& event) override {
        if (event.kind == ChangeKind::pixels) rects.push_back(event.rect);
    }
    std::vector<CRect> rects;
};

TEST_F(LayerPanelTest, VisibilityChangesRepaintTheWholeImageInTheNavigator) {
    // The changes run one after another on the same page, so each starts from the state the last
    // one left.
    const std::vector<std::function<void()>> changes = {
        [this] { panel.SetLayerVisible(0, false, true, true); },
        [this] { panel.SetVisibleMode(1); },
        [this] { panel.SetSameNameLayersVisible(false); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // A new recorder each round keeps the rectangles apart, and the subscription, declared
        // after it, ends first. The equality asks for exactly one rectangle covering the 8 x 8
        // image.
        PixelRects pixels;
        CChangeSubscription subscription(&pixels);
        changes[i]();
        EXPECT_EQ(pixels.rects, std::vector<CRect>{CRect(0, 0, 8, 8)}) << i;
    }
}

TEST_F(LayerPanelTest, ModeCommandsSetThePageModeAndCheckOneItem) {
    for (int mode = 0; mode < CLayerPanel::kModeCount; ++mode) {
        ASSERT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kModeFirst + mode));
        EXPECT_EQ(view.Page().GetVisibleMode(), mode);
        EXPECT_EQ(window.modes.back(), mode);
        // The mode items act as a radio group: only the one at offset mode is checked, so with
        // mode 1 the item kModeFirst + 1 has 1 and the others 0.
        for (int id = LayerPanelCommandId::kModeFirst; id <= LayerPanelCommandId::kModeLast; ++id) {
            RecordingCmdUI ui(id);
            ASSERT_TRUE(panel.UpdatePanelCommand(ui));
            EXPECT_EQ(ui.check, id - LayerPanelCommandId::kModeFirst == mode ? 1 : 0);
        }
        RecordingCmdUI visible(LayerPanelCommandId::kVisible);
        panel.UpdatePanelCommand(visible);
        EXPECT_EQ(visible.enabled, mode == 0);
    }
    // Mode 1 shows only the edit layer: the list's visible cells say so.
    panel.SetVisibleMode(1);
    EXPECT_EQ(rules.GetCellContent(2, LayerListColumn::kVisible).icon, CLayerListRules::kIconShown);
    // Layer 0 has its flag set but mode 1 does not show it, which gets a different icon from a
    // layer on screen. With the flag off there is no icon, -1.
    EXPECT_EQ(rules.GetCellContent(0, LayerListColumn::kVisible).icon, CLayerListRules::kIconVisible);
    view.Layer(0).SetVisible(false);
    EXPECT_EQ(rules.GetCellContent(0, LayerListColumn::kVisible).icon, -1);
}

// ---- The list's rules ----

TEST(LayerListLook, RowAndCellColoursFollowTheirOrder) {
    CLayer layer;
    const uint32_t highlight = 0x3399FF, window = 0xFFFFFF;
    auto look = [&](bool edit, bool selected, int column) {
        return CLayerListRules::GetCellLook(layer, edit, selected, column, highlight, window);
    };
    EXPECT_EQ(look(false, false, 2).back, window);
    EXPECT_EQ(look(false, false, 6).back, CLayerListRules::kFrameColumnBack);
    // The highlight of the edit row goes before the frame column's own back colour.
    EXPECT_EQ(look(true, false, 6).back, highlight);
    EXPECT_TRUE(look(true, false, 2).highlightText);
    // int(0x33 * 0.25 + 0xFF * 0.75) = 204, int(0x99 * 0.25 + 0xFF * 0.75) = 229.
    EXPECT_EQ(look(false, true, 1).back, 0xCCE5FFu);
    // The list colour has red in the low byte and the look has it in the high one, so 0xA8A8FF
    // comes out as 0xFFA8A8.
    layer.SetListColor(0xA8A8FF);  // red, stored red in the low byte
    EXPECT_EQ(look(true, false, 2).back, 0xFFA8A8u);
    EXPECT_FALSE(look(true, false, 2).highlightText);
    // On the edit row the layer's colour shows in column 2, while column 3 keeps the highlight. On
    // other rows it also replaces the frame back, but a selected row keeps its mixed colour.
    EXPECT_EQ(look(true, false, 3).back, highlight);
    EXPECT_EQ(look(false, false, 6).back, 0xFFA8A8u);
    EXPECT_EQ(look(false, true, 6).back, 0xCCE5FFu);
}

TEST_F(LayerPanelTest, ClicksByModifierRunTheirCommands) {
    using R = CLayerListRules;
    // Selecting with Ctrl is a command, so it adds an undo step.
    EXPECT_EQ(rules.OnClickItem(0, 2, R::kCtrl), R::Click::handled);
    EXPECT_TRUE(view.Layer(0).IsSelected());
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    // The edit layer cannot be deselected: the refusal is shown.
    rules.OnClickItem(2, 2, R::kCtrl);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    // Base hands the click back to the caller, which goes on to ClickFallback; that makes row 4
    // the edit layer.
    EXPECT_EQ(rules.OnClickItem(4, 0, 0), R::Click::base);
    rules.ClickFallback(4);
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 4);
    // A click outside the columns, -1, is taken but does not move the edit layer.
    EXPECT_EQ(rules.OnClickItem(1, -1, 0), R::Click::handled);
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 4);
    EXPECT_TRUE(rules.OnToggleCell(1, LayerListColumn::kLock));
    EXPECT_TRUE(view.Layer(1).IsLocked());
    EXPECT_TRUE(rules.OnToggleCell(1, LayerListColumn::kUse));
    EXPECT_EQ(view.Layer(1).GetFrame().GetUse(), 0);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "レイヤフレーム 使用変更");
}

TEST_F(LayerPanelTest, PaintingTheVisibleColumnChangesEachPassedRowOnce) {
    view.Layer(4).SetVisible(false);
    view.Layer(1).SetVisible(false);
    const int steps = view.undoList.GetUndoCount();
    // The click flips row 4 to shown, and that state is what the drag then paints onto the rows it
    // passes.
    ASSERT_EQ(rules.OnClickItem(4, LayerListColumn::kVisible, 0), CLayerListRules::Click::startPaint);
    EXPECT_TRUE(view.Layer(4).IsVisible());
    window.calls.clear();
    for (int item : {4, 3, 3, 2, 1, 1, 0}) rules.PaintOver(item);
    rules.EndPaint();
    EXPECT_EQ(Visible(), (std::vector<bool>(5, true)));
    // Only the hidden row 1 needed a change; rows already shown were left alone.
    EXPECT_EQ(window.Count("rows 1"), 1);
    rules.PaintOver(1);
    EXPECT_EQ(window.Count("rows 1"), 1);
    // Painting the flags adds no undo step.
    EXPECT_EQ(view.undoList.GetUndoCount(), steps);
}

TEST_F(LayerPanelTest, CellEditsClampAndSkipWhatChangesNothing) {
    const int unit = view.data.GetDelayUnit();
    // One thousand over the limit. WriteDelay takes the value by reference and writes the clamped
    // one back.
    int value = GetMaxDelay(unit) + 1000;
    rules.WriteDelay(1, value);
    EXPECT_EQ(value, GetMaxDelay(unit));
    EXPECT_EQ(view.Layer(1).GetFrame().GetDelay(unit), GetMaxDelay(unit));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    // The same delay and the same name "B" add no step, so the count stays at 1.
    rules.WriteDelay(1, value);
    rules.WriteName(1, "B");
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    rules.WriteName(1, "b");  // names compare exactly
    EXPECT_EQ(view.Layer(1).GetName(), "b");
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    rules.ApplyAfterMode(1, 3);
    EXPECT_EQ(view.Layer(1).GetFrame().GetAfterMode(), 3);
    EXPECT_EQ(rules.GetCellContent(1, LayerListColumn::kDelay).text, std::to_string(GetMaxDelay(unit)));
}

TEST_F(LayerPanelTest, ThumbnailScopesRedrawOnlyTheRowsThatCanHaveChanged) {
    // The scope decides the rows: 0 the edit layer, 1 the targets 2 and 3, 2 the whole thumbnail
    // column.
    panel.UpdateThumbnails(0);
    EXPECT_EQ(window.calls, std::vector<std::string>{"row 2 0"});
    window.calls.clear();
    panel.UpdateThumbnails(1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"row 2 0", "row 3 0"}));
    window.calls.clear();
    panel.UpdateThumbnails(2);
    EXPECT_EQ(window.calls, std::vector<std::string>{"rows 0"});
    window.calls.clear();
    // Two separate reasons to skip: first the setting is off with the list shown, then the list is
    // hidden with the setting on.
    GetLayerPanelSettings().thumbnailAutoUpdate = false;
    panel.UpdateThumbnails(2);
    window.shown = false;
    GetLayerPanelSettings().thumbnailAutoUpdate = true;
    panel.UpdateThumbnails(2);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(LayerPanelTest, TheDefaultRefreshComesBackWhenThePanelGoes) {
    {
        // A newer panel takes over as the refresh target. Leaving the block destroys it, and the
        // earlier panel must be in charge again.
        RecordingWindow other;
        CLayerPanel second(other);
        EXPECT_EQ(&GetLayerPanelNotify(), &second);
        EXPECT_EQ(CLayerPanel::GetInstance(), &second);
    }
    EXPECT_EQ(&GetLayerPanelNotify(), &panel);
}

}  // namespace

TEST_F(LayerPanelTest, SelectionCountCheckSpeaksOnlyWhenTheTargetsFellBehind) {
    // The flags are set directly, so the engine still has the old targets and both counts
    // disagree.
    view.Layer(0).SetSelected(true);
    view.Layer(1).SetGrouped(true);
    view.Layer(1).SetSelected(true);
    panel.CheckSelectionCounts();  // the engine has not collected the targets again
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "選択データ数　自動更新に不具合を検出");
    EXPECT_EQ(host.boxes[1].text, "選択＆グループデータ数　自動更新に不具合を検出");
    // Also needed for TearDown, which would fail on these messages.
    host.boxes.clear();

    // A command refreshes through the panel, which then finds them in step.
    auto select = std::make_unique<CUndoRedoLayerSelect>(4, true, &view);
    ASSERT_TRUE(view.undoList.Execute(std::move(select), false));
    // Layers 0, 1, 3 and 4 are selected and 2 is the edit layer: five targets.
    EXPECT_EQ(view.engine->GetTargetLayers().size(), 5u);
    EXPECT_TRUE(host.boxes.empty());
}

// The panels read the sharing options at start and write their own settings
// on exit, but the sharing options stay as the configuration dialog wrote them.
TEST(LayerPanelSettingsFile, TheSharingOptionsAreReadButNeverWritten) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "FloatWnd");
    // The root folder applies to the whole process; the end of the test sets it back to empty.
    CIniFile::SetRootFolder(dir.Path().string() + "/");
    const CIniFile layer("FloatWnd\\Layer.ini"), page("FloatWnd\\Page.ini");
    layer.WriteBool("General", "ShareImgSel", true);
    page.WriteBool("General", "ShareImgSel", true);
    page.WriteBool("General", "ShareEditLayer", true);
    GetLayerPanelSettings() = LayerPanelSettings();
    // False reads the files into the settings, true writes them out.
    ExchangeLayerPanelSettings(false);
    LayerPanelSettings& s = GetLayerPanelSettings();
    EXPECT_TRUE(s.layerShareImgSel && s.pageShareImgSel && s.pageShareEditLayer);

    // The configuration dialog turns them off while the panels still hold them on.
    for (const auto& [file, key] :
         {std::pair{&layer, "ShareImgSel"}, std::pair{&page, "ShareImgSel"}, std::pair{&page, "ShareEditLayer"}})
        file->WriteBool("General", key, false);
    s.pageAddPlace = 1;
    ExchangeLayerPanelSettings(true);
    EXPECT_EQ(page.GetInt("General", "PageAddPlace", -1), 1) << "the panel's own setting is written";
    // The default passed is true, so false can only come from the file: the panel, which still
    // held true, did not write its own value.
    EXPECT_FALSE(layer.GetBool("General", "ShareImgSel", true));
    EXPECT_FALSE(page.GetBool("General", "ShareImgSel", true));
    EXPECT_FALSE(page.GetBool("General", "ShareEditLayer", true));

    // A file without them does not get them.
    page.RemoveFile();
    ExchangeLayerPanelSettings(true);
    EXPECT_EQ(page.GetInt("General", "ShareImgSel", -1), -1);
    EXPECT_EQ(page.GetInt("General", "ShareEditLayer", -1), -1);
    CIniFile::SetRootFolder({});
    GetLayerPanelSettings() = LayerPanelSettings();
}

namespace {

// The layer panel over a real view whose drawing tool shows its pen point.
struct RecordingPicker : ILayerPicker {
    void EnsureLayerVisible(int) override {}
    // Only records the index; the edit layer of the page is not changed.
    void ChangeEditLayer(int layerIndex) override { picked.push_back(layerIndex); }
    std::vector<int> picked;
};

class LayerPanelOnView : public ViewTest {
protected:
    // Two layers, the upper one holding index 7 at (40, 40); drawing in 9 over 0.
    HarnessView& OpenTwoLayers(RecordingPicker& picker) {
        // The editor keeps a plain pointer to the picker of the test, so TearDown takes it away
        // again.
        shell.editor.layerPicker = &picker;
        HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
        CPage& page = *v.Data().GetCurrentPage();
        EXPECT_TRUE(page.AddLayer(1));
        // The offset is y * width + x, here 40 * 256 + 40 = 10280.
        page.GetLayer(1)->GetPixels()[40 * 256 + 40] = 7;
        v.Engine().ResetAll(false);
        v.view.GetPaletteEditor()->SetColorIndex(true, 9);
        v.view.GetPaletteEditor()->SetColorIndex(false, 0);
        return v;
    }
    void TearDown() override {
        // The picker was a local of the test and is gone by now, so the pointer must be cleared
        // before the teardown of the base runs.
        shell.editor.layerPicker = nullptr;
        GetDrawToolSettings() = DrawToolSettings();
        ViewTest::TearDown();
    }
};

}  // namespace

TEST_F(LayerPanelOnView, PickAtCursorLooksPastThePenPointInTheEditLayer) {
    GetDrawToolSettings().visiblePenPoint = true;
    RecordingPicker picker;
    HarnessView& v = OpenTwoLayers(picker);
    CPage& page = *v.Data().GetCurrentPage();
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    ASSERT_EQ(page.GetEditLayerIndex(), 0);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 40));
    // The pen point stands in the layer's own pixel buffer, although no button was pressed. A pick
    // that read the buffer as it is would find layer 0 here.
    ASSERT_EQ(page.GetLayer(0)->GetPixels()[40 * 256 + 40], 9) << "the pen point shows";

    RecordingWindow window;
    CLayerPanel panel(window);
    panel.AttachView(&v.view);
    EXPECT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kPickAtCursor));
    EXPECT_EQ(picker.picked, std::vector<int>{1});
    // The pick read past it; the layer change is a command, which ends the tool first.
    EXPECT_EQ(page.GetLayer(0)->GetPixels()[40 * 256 + 40], 9) << "the pen point is back after the read";
}

// A polygon half placed, its rubber edge ending under the cursor: the pick
// reads the layers without it, and the polygon goes on.
TEST_F(LayerPanelOnView, PickAtCursorLooksPastAHalfPlacedPolygon) {
    RecordingPicker picker;
    HarnessView& v = OpenTwoLayers(picker);
    CPage& page = *v.Data().GetCurrentPage();
    manager->SetTool(std::make_unique<CImageToolDrawPolygon>(), false);
    // Two clicks place two corners; the move after them draws the edge from (10, 10) to the cursor
    // into the pixels of the edit layer.
    for (const CPoint corner : {CPoint(10, 40), CPoint(10, 10)}) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(corner.x, corner.y));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(corner.x, corner.y));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(corner.x, corner.y));
    }
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 40));
    auto* polygon = dynamic_cast<CImageToolDrawPolygon*>(v.view.GetTool());
    ASSERT_TRUE(polygon && polygon->GetVertexCount() == 2);
    ASSERT_EQ(page.GetLayer(0)->GetPixels()[40 * 256 + 40], 9) << "the rubber edge ends under the cursor";

    RecordingWindow window;
    CLayerPanel panel(window);
    panel.AttachView(&v.view);
    EXPECT_TRUE(panel.RunPanelCommand(LayerPanelCommandId::kPickAtCursor));
    EXPECT_EQ(picker.picked, std::vector<int>{1});
    EXPECT_EQ(polygon->GetVertexCount(), 2) << "the polygon goes on";
    // The edge is back in the pixels after the read.
    EXPECT_EQ(page.GetLayer(0)->GetPixels()[40 * 256 + 40], 9);
}
