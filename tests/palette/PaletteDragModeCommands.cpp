/*
 * Runs the palette's drag mode commands and checks both the setting each one leaves and the
 * enabled and checked state its menu item would show. The drag mode and the keep-look switch are
 * static state shared by the tests, so the fixture clears them before and after each one. Commands
 * that don't belong to the group must be reported as not handled.
 */
#include <gtest/gtest.h>

#include "core/CommandState.h"
#include "palette/CPaletteTool.h"
#include "palette/CUndoRedoColorMove.h"
#include "palette/PaletteDragModeCommands.h"

namespace {

constexpr int kCopy = 32943, kSwap = 32944, kInsert = 33422, kMix = 32953, kKeepLook = 33423;

struct State {
    bool enabled, checked;
};

// Also expects the id to be recognised, so it suits only the five commands above; a foreign id is
// tested by a direct call.
State Update(int id, bool attached, bool indexed, int toolKind) {
    CDummyCmdUI ui(id);
    EXPECT_TRUE(UpdatePaletteDragModeCommand(ui, attached, indexed, toolKind)) << id;
    return {ui.m_enabled, ui.m_checked != 0};
}

class PaletteDragModeCommands : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // Choosing the current mode again turns it off, which is how this gets back to 0. At 0
        // there is nothing to undo.
        if (CPaletteTool::GetDragMode() != 0) CPaletteTool::ChooseDragMode(CPaletteTool::GetDragMode());
        SetKeepImageAppearance(false);
    }
};

TEST_F(PaletteDragModeCommands, EachModeIsAToggleOfferedOnlyToToolsThatDrag) {
    const int modes[][2] = {{kCopy, 1}, {kSwap, 2}, {kInsert, 3}, {kMix, 4}};
    for (const auto& [id, mode] : modes) {
        ASSERT_TRUE(RunPaletteDragModeCommand(id));
        EXPECT_EQ(CPaletteTool::GetDragMode(), mode) << id;
        EXPECT_TRUE(Update(id, true, true, 2).checked) << id;
        ASSERT_TRUE(RunPaletteDragModeCommand(id));
        EXPECT_EQ(CPaletteTool::GetDragMode(), 0) << "chosen twice: none";
    }
    // The image is not indexed here, yet the mode stays on offer: only the tool and the view
    // matter to it.
    for (int kind : {2, 4, 5, 6}) EXPECT_TRUE(Update(kSwap, true, false, kind).enabled) << kind;
    for (int kind : {3, 7, 9, 10}) EXPECT_FALSE(Update(kSwap, true, true, kind).enabled) << kind;
    EXPECT_FALSE(Update(kSwap, false, true, 2).enabled) << "no view";

    CDummyCmdUI other(32844);
    EXPECT_FALSE(UpdatePaletteDragModeCommand(other, true, true, 2));
    EXPECT_FALSE(RunPaletteDragModeCommand(32844));
}

TEST_F(PaletteDragModeCommands, KeepLookWantsAnIndexedImageAndAnExchangeOrInsertDrag) {
    EXPECT_FALSE(Update(kKeepLook, true, true, 2).enabled) << "no drag mode";
    for (int id : {kSwap, kInsert}) {
        RunPaletteDragModeCommand(id);
        EXPECT_TRUE(Update(kKeepLook, true, true, 2).enabled) << id;
        EXPECT_FALSE(Update(kKeepLook, true, false, 2).enabled) << "true colour";
        EXPECT_FALSE(Update(kKeepLook, true, true, 9).enabled) << "the eraser drags nothing";
    }
    RunPaletteDragModeCommand(kCopy);
    EXPECT_FALSE(Update(kKeepLook, true, true, 2).enabled);
    // Running the command flips the switch even while copy mode has its item disabled, and the
    // item still shows the check.
    ASSERT_TRUE(RunPaletteDragModeCommand(kKeepLook));
    EXPECT_TRUE(GetKeepImageAppearance());
    EXPECT_TRUE(Update(kKeepLook, true, true, 2).checked);
    RunPaletteDragModeCommand(kKeepLook);
    EXPECT_FALSE(GetKeepImageAppearance());
}

}  // namespace
