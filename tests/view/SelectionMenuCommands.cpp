// The selection menu of the view: which items are enabled, the coordinates
// as text, the information text and the outline switch, and that a menu
// item runs one undoable step.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "platform/CCmdUI.h"
#include "platform/Clipboard.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/CUndoRedoImageSelection.h"
#include "view/SelectionCommands.h"

namespace {

// Asks the view for the state of its selection menu items and runs them, then checks the
// clipboard, the selection, the undo count or the text handed to the information window. Update
// passes an ItemUI to the view, which answers through Enable and SetCheck, and the test reads what
// was recorded. A check value of -1 means the view never set one. Select goes through the undo
// list like a user's action, so it accounts for one step in the counts.
struct ItemUI : CCmdUI {
    explicit ItemUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int value) override { checked = value; }
    void SetText(const std::string&) override {}
    void RemoveItem() override {}
    bool enabled = true;
    int checked = -1;
};

struct InfoWindow : ISelectionInfoWindow {
    void ShowSelectionInfo(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class SelectionMenu : public ViewTest {
protected:
    void TearDown() override {
        // The information test leaves a pointer to its own local window here, so it is dropped
        // before the base class tears down.
        shell.services.selectionInfo = nullptr;
        ViewTest::TearDown();
    }
    ItemUI Update(HarnessView& v, int id) {
        ItemUI ui(id);
        EXPECT_TRUE(v.view.OnUpdateCommand(ui)) << id;
        return ui;
    }
    void Select(HarnessView& v, const CRect& r) {
        // One byte per cell, all set, so the selection is the full rectangle.
        std::vector<uint8_t> mask(size_t(r.Width()) * size_t(r.Height()), 1);
        ASSERT_TRUE(v.view.GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, mask, r, r, &v.view),
            true));
    }
    static std::string ClipboardText() {
        std::vector<uint8_t> bytes;
        IClipboard& clipboard = Clipboard();
        // A marker text, so that a clipboard that would not open is not taken for an empty one.
        if (!clipboard.Open()) return "(closed)";
        clipboard.GetData(kClipboardTextName, bytes);
        clipboard.Close();
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(SelectionMenu, CoordinatesAsText) {
    HarnessView& v = Open();
    // With no selection there are no coordinates to copy.
    for (int id : {33112, 33113, 34052}) EXPECT_FALSE(Update(v, id).enabled);
    Select(v, CRect(2, 3, 10, 7));
    ASSERT_TRUE(v.view.OnCommand(33112));
    // Left, top, right and bottom, with the right and bottom edges lying just outside the
    // selection.
    EXPECT_EQ(ClipboardText(), "2, 3, 10, 7");
    ASSERT_TRUE(v.view.OnCommand(33113));
    // The second form gives a size in place of the far corner: 10 - 2 = 8 and 7 - 3 = 4.
    EXPECT_EQ(ClipboardText(), "2, 3, 8, 4");
    ASSERT_TRUE(v.view.OnCommand(34052));
    EXPECT_EQ(ClipboardText(), "x=\"2\" y=\"3\" width=\"8\" height=\"4\"");
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1) << "no step recorded";
}

TEST_F(SelectionMenu, DifferenceItemsNeedALayerBelowAndIndicesAnIndexedImage) {
    HarnessView& v = Open();
    EXPECT_FALSE(Update(v, 34044).enabled) << "the bottom layer";
    EXPECT_FALSE(Update(v, 34045).enabled);
    CPage& page = *v.Data().GetCurrentPage();
    page.AddLayer(0);
    // Layer 0 becomes the edit layer with another one now below it, which is what the difference
    // items need.
    page.GetLayers().SetCurrentIndex(0);
    v.Engine().ResetAll(false);
    EXPECT_TRUE(Update(v, 34044).enabled);
    EXPECT_TRUE(Update(v, 34045).enabled);

    HarnessView& rgb = Open("rgb", 8, 8, 24);
    CPage& rgbPage = *rgb.Data().GetCurrentPage();
    rgbPage.AddLayer(0);
    rgbPage.GetLayers().SetCurrentIndex(0);
    rgb.Engine().ResetAll(false);
    EXPECT_TRUE(Update(rgb, 34044).enabled);
    // Only the index comparison is refused at 24 bits, since such pixels hold colours and no
    // palette indices.
    EXPECT_FALSE(Update(rgb, 34045).enabled);
}

TEST_F(SelectionMenu, RuleItemsStayEnabledOverALockedLayerWithoutSelection) {
    HarnessView& v = Open();
    v.Layer(0).SetLock(true);
    // The engine works from a collected list of target layers, so it is collected anew after each
    // change of a lock.
    v.Engine().CollectTargetLayers();
    for (int id : {32978, 33090, 33091, 34054, 33109, 33117}) EXPECT_TRUE(Update(v, id).enabled) << id;
    for (int id : {33092, 33095, 33096, 33104, 33100, 34077, 34049, 34053}) EXPECT_FALSE(Update(v, id).enabled) << id;
    v.Layer(0).SetLock(false);
    v.Engine().CollectTargetLayers();
    Select(v, CRect(1, 1, 4, 4));
    for (int id : {33092, 33095, 33096, 33104, 33100, 34077, 33114, 34053}) EXPECT_TRUE(Update(v, id).enabled) << id;
    EXPECT_FALSE(Update(v, 34049).enabled) << "no information window";
    v.Layer(0).SetLock(true);
    v.Engine().CollectTargetLayers();
    // Releasing the selection leaves the pixels alone, so a locked layer does not prevent it.
    EXPECT_TRUE(Update(v, 33092).enabled);
    EXPECT_FALSE(Update(v, 33095).enabled);
    EXPECT_FALSE(Update(v, 34078).enabled);
}

TEST_F(SelectionMenu, MenuItemsRunUndoableSteps) {
    HarnessView& v = Open("a", 32, 16);
    ASSERT_TRUE(v.view.OnCommand(32978));
    // Bound once and read after every command and undo, so the checks follow the layer's own
    // selection object.
    const CImageSelection& selection = v.Layer(0).GetSelection();
    EXPECT_EQ(selection.GetRect(), CRect(0, 0, 32, 16));
    ASSERT_TRUE(v.view.OnCommand(34078));
    // One pixel comes off each side.
    EXPECT_EQ(selection.GetRect(), CRect(1, 1, 31, 15));
    ASSERT_TRUE(v.view.OnCommand(33100));
    // Only the right edge moves, from 31 back out to 32.
    EXPECT_EQ(selection.GetRect(), CRect(1, 1, 32, 15));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 3);
    ASSERT_TRUE(v.view.GetUndoRedoList().Undo());
    ASSERT_TRUE(v.view.GetUndoRedoList().Undo());
    // Two undos of three leave just the first step, the selection of the whole image.
    EXPECT_EQ(selection.GetRect(), CRect(0, 0, 32, 16));
}

TEST_F(SelectionMenu, InformationListsTheColoursOfTheEditLayer) {
    HarnessView& v = Open("a", 16, 16);
    InfoWindow window;
    shell.services.selectionInfo = &window;
    // 16 by 16 pixels make 256, so the whole layer holds index 5.
    std::fill(v.Layer(0).GetPixels(), v.Layer(0).GetPixels() + 256, uint8_t(5));
    v.Engine().ResetAll(false);
    Select(v, CRect(2, 3, 6, 5));
    EXPECT_TRUE(Update(v, 34049).enabled);
    ASSERT_TRUE(v.view.OnCommand(34049));
    ASSERT_EQ(window.texts.size(), 1u);
    const std::string& text = window.texts[0];
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text.
    EXPECT_EQ(text.rfind("■ 選択範囲の座標\r\nX, Y : 2, 3\r\nWidth, Height : 4, 2\r\n\r\n", 0), 0u) << text;
    const std::string colours = "・エディットレイヤのみ調査します。\r\n\r\n";
    const size_t start = text.find(colours);
    ASSERT_NE(start, std::string::npos);
    // The selection is 4 by 2, so index 5 is counted 8 times and no other line follows.
    EXPECT_EQ(text.substr(start + colours.size()), "#5   (8) \r\n");
}

TEST_F(SelectionMenu, OutlineSwitchTogglesTheEditLayersFlagOnly) {
    HarnessView& v = Open();
    Select(v, CRect(1, 1, 4, 4));
    // The starting state is read and not assumed; the test only asks that one command changes it
    // and a second brings it back.
    const int before = Update(v, 34053).checked;
    ASSERT_TRUE(v.view.OnCommand(34053));
    EXPECT_NE(Update(v, 34053).checked, before);
    ASSERT_TRUE(v.view.OnCommand(34053));
    EXPECT_EQ(Update(v, 34053).checked, before);
}

}  // namespace
