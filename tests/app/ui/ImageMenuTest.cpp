// The image menu on the real frame: the colour count, chip mode and trimming
// chosen from the menu bar, each taken back with Ctrl+Z.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Drives commands through the QAction objects of the menu bar, so each step meets the same
// enabling a user would, then checks the document data and the undo count. Each lookup refreshes
// the menus first, because enabled and checked states are read straight after a change. Undo
// arrives as a key event at the focused widget, not as a direct call. The steps of a test build on
// one another: a later command relies on the state the earlier ones left, and the presses of
// Ctrl+Z unwind them in reverse.
constexpr int kColors256 = 33177, kChipMode = 33667, kTrimming = 33547;

class ImageMenuTest : public AppFrameTest {
protected:
    // The title must match exactly, mnemonic included; the default is the image menu, and fill
    // passes the edit menu instead. Null means that the title or the id was not found.
    QAction* FindImageAction(int id, const QString& menu = QStringLiteral("イメージ(&I)")) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu() && top->text() == menu)
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // A disabled QAction ignores trigger() silently, so that case is reported as false. True means
    // only that the action was triggered; the caller checks the effect.
    bool TriggerImageMenu(int id) {
        QAction* action = FindImageAction(id);
        if (!action || !action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    // A failed wait ends this helper alone and marks the test failed; the caller goes on to its
    // next line.
    void PressCtrlZ(CRuvo2ViewWnd& window) {
        frame->activateWindow();
        window.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* focus = QApplication::focusWidget();
        // With no focus widget the key goes to the frame itself.
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(frame), Qt::Key_Z, Qt::ControlModifier);
    }
};

TEST_F(ImageMenuTest, ChipModeAndTrimmingFromTheMenuThenCtrlZ) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CRuvo2Data& data = frame->GetActiveFrame()->GetDocument().GetData();

    ASSERT_NE(FindImageAction(kChipMode), nullptr);
    EXPECT_FALSE(FindImageAction(kChipMode)->isEnabled()) << "16 colours: no chip mode";
    ASSERT_TRUE(TriggerImageMenu(kColors256));
    EXPECT_EQ(data.GetColorCount(), 256);
    ASSERT_NE(view.GetImageEditor(), nullptr);

    ASSERT_TRUE(TriggerImageMenu(kChipMode));
    EXPECT_TRUE(data.IsChipMode());
    EXPECT_TRUE(FindImageAction(kChipMode)->isChecked());

    EXPECT_FALSE(FindImageAction(kTrimming)->isEnabled()) << "no selection yet";
    CLayer& layer = *data.GetPage(0)->GetLayer(0);
    // Copied after the change to 256 colours, so it matches what undoing the trimming alone must
    // bring back.
    const std::vector<uint8_t> before(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
    CImageSelection& selection = layer.GetSelection();
    // Right and bottom are exclusive: 14 - 4 = 10 wide and 10 - 2 = 8 high, the page size expected
    // after trimming.
    selection.Create(CRect(4, 2, 14, 10), nullptr, 1);
    std::memset(selection.GetMask(), 1, selection.GetCellCount());
    // The selection was written straight into the layer, past the editor, so the editor is reset
    // before the menu is asked again.
    view.GetImageEditor()->ResetAll(false);
    ASSERT_TRUE(TriggerImageMenu(kTrimming));
    EXPECT_EQ(data.GetPage(0)->GetWidth(), 10);
    EXPECT_EQ(data.GetPage(0)->GetHeight(), 8);
    // One step each for the colour count, chip mode and trimming.
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 3);

    PressCtrlZ(*window);
    EXPECT_EQ(data.GetPage(0)->GetWidth(), 24);
    EXPECT_EQ(data.GetPage(0)->GetHeight(), 16);
    const CLayer& restored = *data.GetPage(0)->GetLayer(0);
    EXPECT_EQ(std::vector<uint8_t>(restored.GetPixels(), restored.GetPixels() + restored.GetPixelBytes()), before);
    // The second press takes back chip mode; the colour count step stays on the list.
    PressCtrlZ(*window);
    EXPECT_FALSE(data.IsChipMode());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ImageMenuTest, EffectsAndFillFromTheMenusThenCtrlZ) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CRuvo2Data& data = frame->GetActiveFrame()->GetDocument().GetData();
    const CLayer& layer = *data.GetPage(0)->GetLayer(0);
    // Looks the layer up anew on each call, so it does not depend on a layer object surviving an
    // edit or an undo.
    auto pixels = [&] {
        const CLayer& l = *data.GetPage(0)->GetLayer(0);
        return std::vector<uint8_t>(l.GetPixels(), l.GetPixels() + l.GetPixelBytes());
    };
    const std::vector<uint8_t> before = pixels();

    ASSERT_TRUE(TriggerImageMenu(33227));  // 左右反転
    // The row is 24 pixels wide, so after mirroring its first pixel is the old one at index 23.
    EXPECT_EQ(layer.GetPixels()[0], before[23]);
    ASSERT_TRUE(TriggerImageMenu(33222));  // 右90°回転
    // A quarter turn swaps the sides: 24 by 16 becomes 16 by 24.
    EXPECT_EQ(data.GetPage(0)->GetWidth(), 16);
    EXPECT_EQ(data.GetPage(0)->GetHeight(), 24);
    QAction* fill = FindImageAction(33221, QStringLiteral("編集(&E)"));
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->isEnabled());
    fill->trigger();
    const CLayer& filled = *data.GetPage(0)->GetLayer(0);
    // Comparing with the first byte proves an even fill without knowing the drawing colour.
    EXPECT_TRUE(std::all_of(filled.GetPixels(), filled.GetPixels() + filled.GetPixelBytes(),
                            [&](uint8_t v) { return v == filled.GetPixels()[0]; }));
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 3);
    EXPECT_TRUE(FindImageAction(33405)->isEnabled()) << "the negative runs through the per-colour transform";

    // Undoes the fill, the rotation and the mirroring, in that order.
    for (int i = 0; i < 3; ++i) PressCtrlZ(*window);
    EXPECT_EQ(data.GetPage(0)->GetWidth(), 24);
    EXPECT_EQ(pixels(), before);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace

namespace {

// The stamp tool's item follows its own rule: the target layers unlocked.
TEST_F(ImageMenuTest, StampItemNeedsAnUnlockedEditLayer) {
    Start({Document("sample.ruv")});
    ASSERT_NE(ActiveWindow(), nullptr);
    CRuvo2Data& data = frame->GetActiveFrame()->GetDocument().GetData();
    // Searches every menu, not one title, and refreshes on each call, so a result shows the
    // current lock state.
    const auto stampAction = [&] {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == 33231) return action;
        // The cast gives both returns the type QAction*; a bare nullptr would break the lambda's
        // return type deduction.
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(stampAction(), nullptr);
    EXPECT_TRUE(stampAction()->isEnabled());
    EXPECT_TRUE(frame->GetRouter().IsEnabled(33231));
    CPage& page = *data.GetCurrentPage();
    CLayer& edit = *page.GetLayer(page.GetEditLayerIndex());
    CImageEditor& engine = *ActiveWindow()->GetView().GetImageEditor();
    edit.SetLock(true);
    // The lock is set on the layer directly, so the editor is reset before the rule is asked, here
    // and after unlocking.
    engine.ResetAll(false);
    EXPECT_FALSE(stampAction()->isEnabled());
    EXPECT_FALSE(frame->GetRouter().IsEnabled(33231)) << "the image popup asks the same rule";
    EXPECT_FALSE(frame->SendCommand(33231));
    edit.SetLock(false);
    engine.ResetAll(false);
    EXPECT_TRUE(stampAction()->isEnabled());
}

}  // namespace
