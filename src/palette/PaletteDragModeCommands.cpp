/*
 * Runs and updates the drag-mode menu items from one id table. Running an item changes the
 * program-wide mode or flips the keep-appearance setting, and updating reads the same state back
 * for the check marks. Both functions return false for a foreign id, so the caller can pass it on.
 */
#include "palette/PaletteDragModeCommands.h"

#include "palette/CPaletteTool.h"
#include "palette/CUndoRedoColorMove.h"
#include "platform/CCmdUI.h"

namespace {
// By drag mode 1 to 4.
constexpr int kDragModeCommands[] = {32943, 32944, 33422, 32953};
constexpr int kKeepLookCommand = 33423;

// The mode is the table position plus one, so 33422 gives 3, and 0 is left free to mean that the
// id is no drag mode.
int DragModeOf(int id) {
    for (int i = 0; i < 4; ++i)
        if (kDragModeCommands[i] == id) return i + 1;
    return 0;
}

// The normal cursor, its colour-mask variant and the two range selections.
bool TakesDragModes(int toolKind) { return toolKind == 2 || toolKind == 4 || toolKind == 5 || toolKind == 6; }
}  // namespace

bool RunPaletteDragModeCommand(int id) {
    if (const int mode = DragModeOf(id)) {
        CPaletteTool::ChooseDragMode(mode);
        return true;
    }
    if (id != kKeepLookCommand) return false;
    SetKeepImageAppearance(!GetKeepImageAppearance());
    return true;
}

bool UpdatePaletteDragModeCommand(CCmdUI& ui, bool attached, bool indexed, int toolKind) {
    const int id = int(ui.m_nID);
    const bool takes = attached && TakesDragModes(toolKind);
    if (const int mode = DragModeOf(id)) {
        ui.Enable(takes);
        ui.SetCheck(CPaletteTool::GetDragMode() == mode ? 1 : 0);
        return true;
    }
    if (id != kKeepLookCommand) return false;
    // Keeping the look needs indexed pixels and a swap or insert mode as well as a suitable tool;
    // the check mark shows the setting even while the item is disabled.
    ui.Enable(indexed && takes && CPaletteTool::IsSwapOrInsertMode());
    ui.SetCheck(GetKeepImageAppearance() ? 1 : 0);
    return true;
}
