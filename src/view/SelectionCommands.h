#pragma once
// The view's selection menu: the whole-image and rule-based selections, the
// release (33092, with effect 33093), remove (33094), invert (33095), the
// moves (33096 to 33099, 33210, 33565 to 33570, 33470, 33907 to 33910,
// 33915 to 33919), the shape changes (33100 to 33108, 34077, 34078), the
// selections by colour number and coordinates (33109, 33117), copy (33114),
// paste (33115), read (33110, available only once a selection-file source is
// installed). Each is one undo command run with error display. Save
// (33111), information (34049), the coordinates as text (33112, 33113,
// 34052) and the outline switch (34053) record nothing.
#include <string>

#include "platform/CCmdUI.h"

class CRuvo2View;

bool IsSelectionCommand(int id);
// The move direction of a command; -1 for none.
int SelectionMoveDirection(int id);
void RunSelectionCommand(CRuvo2View& view, int id);
void UpdateSelectionCommand(CRuvo2View& view, CCmdUI& ui);

// The text of the selection information: the rectangle and, for indexed
// documents, the colours of the edit layer inside it (fewest dots first).
std::string SelectionInfoText(CRuvo2View& view);
// The edit selection's rectangle as text for 33112, 33113 and 34052.
std::string SelectionCoordinateText(CRuvo2View& view, int id);
