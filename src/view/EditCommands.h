#pragma once
// The edit menu of the view: the undo and redo step lists (33118-33137),
// copy (57634, 33214, 33215), cut (57635), the pastes (57637, 33217, 33264),
// delete (33220) and fill (33221), and clearing the clipboard (33216). Each
// editing command is one undo command run with its error shown; duplicate
// (33226) is the image menu's.
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoImagePaste.h"

class CRuvo2View;

namespace EditCommandId {
enum : int {
    kUndoListFirst = 33118,
    kUndoListLast = 33127,
    kRedoListFirst = 33128,
    kRedoListLast = 33137,
    kCut = 57635,
    kCopy = 57634,
    kCopyVisible = 33214,
    kCopyAll = 33215,
    kPaste = 57637,
    kPasteColorNumbers = 33217,
    kPasteAtCursor = 33264,
    kPasteToSelection = 33558,
    kPasteToNewLayer = 33219,
    kDelete = 33220,
    kFill = 33221,
    kClearClipboard = 33216,
};
}

// Where a paste started by the command goes: the view's visible origin and
// cursor, the cursor rule ("PastePosNearMouse" with the command's key held
// and the cursor over the view), the edit unit and "NoDrawToHL".
PastePlacement MakePastePlacement(CRuvo2View& view, int command);

bool IsEditCommand(int id);
void RunEditCommand(CRuvo2View& view, int id);
void UpdateEditCommand(CRuvo2View& view, CCmdUI& ui);
