// The edit menu of the view: the undo and redo step lists, which items are
// enabled, and what copy, paste and clearing the clipboard do.
#include <gtest/gtest.h>

#include <cstring>

#include "ViewHarness.h"
#include "core/CClipboard.h"
#include "core/CPage.h"
#include "core/ClipboardFormats.h"
#include "engine/CDib.h"
#include "engine/EngineSettings.h"
#include "platform/CCmdUI.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/ClipboardImage.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/EditCommands.h"
#include "view/ImageToolSettings.h"

namespace {

using namespace EditCommandId;

// Stands in for a real menu item and records what the view's update handler does to it. The
// starting values mark an item the handler left alone: still enabled, not removed, check -1 and
// the text "(resource)", so a test can tell an untouched text or check from one that was set.
struct ItemUI : CCmdUI {
    explicit ItemUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int value) override { checked = value; }
    void SetText(const std::string& value) override { text = value; }
    void RemoveItem() override { removed = true; }
    bool enabled = true;
    bool removed = false;
    int checked = -1;
    std::string text = "(resource)";
};

// An undo step whose only effect is to add one to a counter owned by the test, so the number of
// steps undone can be read after they have left the undo list. The counter is held by pointer and
// must outlive the step. Redo stays that of the base class and is not counted.
struct Step : CUndoRedoCommand {
    Step(IUndoRedoView* view, std::string name, int* undone)
        : CUndoRedoCommand(view), name(std::move(name)), undone(undone) {}
    std::string GetName() const override { return name; }
    void Undo() override { ++*undone; }
    std::string name;
    int* undone;
};

// Hands out plain base commands and counts them as they are created, so a test sees that a menu
// command reached the factory without any pixel having to change.
struct DeleteFactory : IViewCommands {
    std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand(CRuvo2View& view) override {
        ++made;
        return std::make_unique<CUndoRedoCommand>(&view);
    }
    std::unique_ptr<CUndoRedoCommand> CreateImageFillCommand(CRuvo2View& view) override {
        ++fills;
        return std::make_unique<CUndoRedoCommand>(&view);
    }
    int made = 0;
    int fills = 0;
};

class EditMenu : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterClipboardFormats();
        ClearClipboard();
    }
    // A test may have put a local factory into the services, and that object is gone by now. The
    // pointer is cleared before the base teardown so that nothing there can reach it.
    void TearDown() override {
        shell.services.commands = nullptr;
        ClearClipboard();
        ViewTest::TearDown();
    }
    static void ClearClipboard() {
        CClipboard clipboard;
        if (clipboard.Open()) clipboard.Empty();
    }
    // Puts a 2 by 2, 8-bit bitmap on the clipboard in place of what was there. A failed ASSERT
    // leaves only this helper, not the test that called it.
    static void PutBitmap() {
        CDib dib;
        ASSERT_TRUE(dib.Create(2, 2, 8));
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        CClipboardDib target(clipboard);
        ASSERT_TRUE(dib.CopyToClipboard(target));
    }
    // Asks about one item with a fresh ItemUI, so no state carries over from an earlier question.
    // It also expects the view to claim the id; an item the view ignored would otherwise pass as
    // enabled.
    ItemUI Update(HarnessView& v, int id) {
        ItemUI ui(id);
        EXPECT_TRUE(v.view.OnUpdateCommand(ui)) << id;
        return ui;
    }
    int undone = 0;
};

TEST_F(EditMenu, UndoListShowsTheStepsMostRecentFirstAndRunsUpToTheChosenOne) {
    HarnessView& v = Open();
    for (const char* name : {"a", "b", "c"})
        v.view.GetUndoRedoList().Execute(std::make_unique<Step>(&v.view, name, &undone), true);
    // The number in the text is the position in the list, not the age of the step: c was executed
    // last and gets 1, while a, the oldest, gets 3.
    EXPECT_EQ(Update(v, kUndoListFirst).text, "&1 c");
    EXPECT_EQ(Update(v, kUndoListFirst + 1).text, "&2 b");
    EXPECT_EQ(Update(v, kUndoListFirst + 2).text, "&3 a");
    EXPECT_TRUE(Update(v, kUndoListFirst + 3).removed);
    EXPECT_TRUE(Update(v, kUndoListLast).removed);

    // The third item stands for a, and reaching it means undoing c and b first, hence three calls
    // of Undo and an empty undo list. The redo list then starts with a, the step to be redone
    // next, so its second item redoes a and b and leaves two steps to undo.
    ASSERT_TRUE(v.view.OnCommand(kUndoListFirst + 2));
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    EXPECT_EQ(Update(v, kRedoListFirst).text, "&1 a");
    EXPECT_EQ(Update(v, kRedoListFirst + 2).text, "&3 c");
    ASSERT_TRUE(v.view.OnCommand(kRedoListFirst + 1));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
}

TEST_F(EditMenu, EmptyListsShowOneDisabledItemWithItsResourceText) {
    HarnessView& v = Open();
    // The first item stays in the menu as a disabled placeholder and keeps its own text, while the
    // items after it are removed.
    const ItemUI first = Update(v, kUndoListFirst);
    EXPECT_FALSE(first.enabled);
    EXPECT_FALSE(first.removed);
    EXPECT_EQ(first.text, "(resource)");
    EXPECT_TRUE(Update(v, kUndoListFirst + 1).removed);
    EXPECT_FALSE(Update(v, kRedoListFirst).enabled);
}

TEST_F(EditMenu, SelectedPagesDisableCutButEnableDeleteOverALockedLayer) {
    HarnessView& v = Open();
    DeleteFactory factory;
    EXPECT_FALSE(Update(v, kCut).enabled) << "no delete command yet";
    EXPECT_FALSE(Update(v, kDelete).enabled);
    shell.services.commands = &factory;
    EXPECT_TRUE(Update(v, kCut).enabled);
    v.Layer(0).SetLock(true);
    // The engine works on a collected set of target layers, so the set is gathered again after the
    // lock changes and before the items are asked.
    v.Engine().CollectTargetLayers();
    EXPECT_FALSE(Update(v, kCut).enabled);
    EXPECT_FALSE(Update(v, kDelete).enabled);
    v.Data().InsertNewPage(1, 64, 64);
    // With both pages selected, delete and fill are enabled although the layer is still locked.
    // Cut stays disabled, so it cannot share the rule of delete here.
    v.Data().GetPage(0)->SetSelected(true);
    v.Data().GetPage(1)->SetSelected(true);
    EXPECT_FALSE(Update(v, kCut).enabled);
    EXPECT_TRUE(Update(v, kDelete).enabled);
    EXPECT_TRUE(Update(v, kFill).enabled);
    EXPECT_TRUE(v.view.OnCommand(kDelete));
    EXPECT_EQ(factory.made, 1);
    EXPECT_TRUE(v.view.OnCommand(kFill));
    EXPECT_EQ(factory.fills, 1);
}

TEST_F(EditMenu, PasteItemsFollowTheClipboardBitmapAndTheDepth) {
    // The 24-bit view comes first: with the same bitmap on the clipboard it refuses to paste
    // colour numbers, which the 8-bit view opened below accepts.
    HarnessView& rgb = Open("rgb", 8, 8, 24);
    EXPECT_FALSE(Update(rgb, kPaste).enabled);
    EXPECT_FALSE(Update(rgb, kClearClipboard).enabled);
    PutBitmap();
    EXPECT_TRUE(Update(rgb, kPaste).enabled);
    EXPECT_TRUE(Update(rgb, kPasteAtCursor).enabled);
    EXPECT_FALSE(Update(rgb, kPasteColorNumbers).enabled);
    HarnessView& indexed = Open("indexed", 8, 8, 8);
    EXPECT_TRUE(Update(indexed, kPasteColorNumbers).enabled);
    EXPECT_FALSE(Update(indexed, kPasteToNewLayer).enabled) << "the layer commands answer it";
    EXPECT_TRUE(Update(indexed, kClearClipboard).enabled);
    ASSERT_TRUE(indexed.view.OnCommand(kClearClipboard));
    EXPECT_FALSE(Update(indexed, kClearClipboard).enabled);
    EXPECT_FALSE(CClipboard().IsFormatAvailable(ClipboardFormatDib()));
}

TEST_F(EditMenu, CopyThenPasteMakesAFloatingSelectionThatUndoRemoves) {
    HarnessView& v = Open("a", 8, 8, 8);
    std::memset(v.Layer(0).GetPixels(), 4, 64);
    ASSERT_TRUE(v.view.OnCommand(kCopy));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0) << "copy is not recorded";
    // The layer is wiped after the copy, so a 4 found later can only have come from the clipboard.
    // The 64 bytes are 8 by 8 pixels of one byte, and index 63 is the last of them.
    std::memset(v.Layer(0).GetPixels(), 0, 64);
    // Colour numbers, so the palette's equal colours do not matter.
    ASSERT_TRUE(v.view.OnCommand(kPasteColorNumbers));
    ASSERT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
    EXPECT_EQ(v.Layer(0).GetSelection().GetRect(), CRect(0, 0, 8, 8));
    EXPECT_EQ(v.Layer(0).GetPixels()[63], 4);
    v.view.OnEditUndo();
    EXPECT_FALSE(v.Layer(0).GetSelection().HasMask());
    EXPECT_EQ(v.Layer(0).GetPixels()[63], 0);
}

TEST_F(EditMenu, ToolOptions) {
    HarnessView& v = Open();
    // These settings are shared by the whole program, so the test sets its starting value itself
    // instead of relying on the default. Item 33990 then switches between 2 and 0, and 33988
    // carries the check mark while the value is 0.
    GetEngineSettings().selectFilter = 0;
    ASSERT_TRUE(v.view.OnCommand(33990));
    EXPECT_EQ(GetEngineSettings().selectFilter, 2);
    ASSERT_TRUE(v.view.OnCommand(33990));
    EXPECT_EQ(GetEngineSettings().selectFilter, 0) << "the same item again gives none";
    EXPECT_EQ(Update(v, 33988).checked, 1);
    ASSERT_TRUE(v.view.OnCommand(34101));
    EXPECT_EQ(GetEngineSettings().judgeLayer, 1);
    GetEngineSettings().judgeLayer = 0;

    // The second unit is switched on beforehand to show that choosing the first one switches it
    // off. The shell is told both states as one pair, here true and false.
    GetImageToolSettings().useEditUnit2 = true;
    ASSERT_TRUE(v.view.OnCommand(33011));
    EXPECT_TRUE(GetImageToolSettings().useEditUnit);
    EXPECT_FALSE(GetImageToolSettings().useEditUnit2);
    ASSERT_FALSE(shell.editUnitChecks.empty());
    EXPECT_EQ(shell.editUnitChecks.back(), std::make_pair(true, false));
    EXPECT_EQ(Update(v, 33011).checked, 1);

    // The corner option is static and outlives the tool, so the test compares with the value it
    // found and toggles once more at the end to put it back.
    const bool corner = CImageToolDrawFreeCurve::IsCornerDelete();
    EXPECT_FALSE(Update(v, 34107).enabled);
    ASSERT_TRUE(v.view.OnCommand(34107));
    EXPECT_EQ(CImageToolDrawFreeCurve::IsCornerDelete(), corner) << "not the free-curve tool";
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    EXPECT_TRUE(Update(v, 34107).enabled);
    ASSERT_TRUE(v.view.OnCommand(34107));
    EXPECT_NE(CImageToolDrawFreeCurve::IsCornerDelete(), corner);
    v.view.OnCommand(34107);
}

// Reports a single command's key as held, which lets a test show that the key of one paste command
// does not count for another.
struct HeldKeys : ICommandKeys {
    bool IsCommandKeyDown(int command) override { return command == held; }
    int held = 0;
};

// Starts from each condition missing in turn while the other two hold, so none of them can be
// dropped without a failure.
TEST_F(EditMenu, PasteNearTheMouseNeedsTheSettingTheCommandsKeyAndTheCursorOverTheView) {
    HarnessView& v = Open();
    HeldKeys keys;
    shell.services.commandKeys = &keys;
    GetPasteSettings().posNearMouse = false;
    keys.held = kPaste;
    EXPECT_FALSE(MakePastePlacement(v.view, kPaste).atCursor) << "setting off";
    GetPasteSettings().posNearMouse = true;
    EXPECT_TRUE(MakePastePlacement(v.view, kPaste).atCursor);
    EXPECT_FALSE(MakePastePlacement(v.view, kPasteColorNumbers).atCursor) << "another command's key";
    keys.held = kPasteToNewLayer;
    EXPECT_TRUE(MakePastePlacement(v.view, kPasteToNewLayer).atCursor);
    v.window.cursorInView = false;
    EXPECT_FALSE(MakePastePlacement(v.view, kPasteToNewLayer).atCursor) << "cursor outside the view";
    v.window.cursorInView = true;
    GetPasteSettings().posNearMouse = false;
    // The keys object is local to this test and the fixture's teardown does not clear this
    // pointer, so it is taken out of the services here.
    shell.services.commandKeys = nullptr;

    GetImageToolSettings().noDrawToHiddenLayer = false;
    EXPECT_FALSE(MakePastePlacement(v.view, kPaste).refuseHidden);
    GetImageToolSettings().noDrawToHiddenLayer = true;
    EXPECT_TRUE(MakePastePlacement(v.view, kPaste).refuseHidden);
}

TEST_F(EditMenu, PenEffectItemsFollowTheOptionBarsEffectBox) {
    HarnessView& v = Open();
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    shell.effectCombo = -1;
    EXPECT_FALSE(Update(v, 34081).enabled) << "the effect box is hidden";
    EXPECT_FALSE(Update(v, 34088).enabled);

    shell.effectCombo = 2;
    // The item ids and effect numbers differ by 34079: 34081 is checked for effect 2, 34082 would
    // be effect 3, and 34085 sets effect 6.
    EXPECT_TRUE(Update(v, 34081).enabled);
    EXPECT_EQ(Update(v, 34081).checked, 1);
    EXPECT_EQ(Update(v, 34082).checked, 0);
    ASSERT_TRUE(v.view.OnCommand(34085));
    EXPECT_EQ(v.view.GetImageEditor()->m_penEffect, 6);

    EXPECT_TRUE(Update(v, 34088).enabled);
    // The toggle starts from the effect box, not from the editor's current effect: the editor
    // holds 6 by now, but the box still says 2, so the result is 3. In the same way 8 in the box
    // gives 7.
    ASSERT_TRUE(v.view.OnCommand(34088));
    EXPECT_EQ(v.view.GetImageEditor()->m_penEffect, 3) << "brighten toggles to darken";
    shell.effectCombo = 8;
    ASSERT_TRUE(v.view.OnCommand(34088));
    EXPECT_EQ(v.view.GetImageEditor()->m_penEffect, 7);
    shell.effectCombo = 1;
    EXPECT_FALSE(Update(v, 34088).enabled) << "semi-transparent has no opposite";
    // The command is still claimed by the view but changes nothing, so the 7 from the step before
    // remains.
    ASSERT_TRUE(v.view.OnCommand(34088));
    EXPECT_EQ(v.view.GetImageEditor()->m_penEffect, 7);
    shell.effectCombo = -1;
}

}  // namespace
