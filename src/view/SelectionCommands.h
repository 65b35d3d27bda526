#pragma once
// The view's selection commands: release (33092, with effect 33093),
// remove (33094), the moves (33096 to 33099, 33210, 33565 to 33570, 33470,
// 33907 to 33910, 33915 to 33919), copy (33114), paste (33115) and read
// (33110, available only once a selection-file source is installed). Each
// is one undo command run with error display, except save (33111), which
// hands the edit layer's selection to the shell's selection saver.
#include "platform/CCmdUI.h"

class CRuvo2View;

bool IsSelectionCommand(int id);
// The move direction of a command; -1 for none.
int SelectionMoveDirection(int id);
void RunSelectionCommand(CRuvo2View& view, int id);
void UpdateSelectionCommand(CRuvo2View& view, CCmdUI& ui);
