#pragma once
// The display commands of the view menu that the view handles: the grids
// (32797, 33900, 32798-32800, 32966), the 1:1 toggle (33562), the automatic
// window size and its clipping (33550, 33582), the onion skin (its switch,
// modes, image, loop, skip and opacity items), the pale display of the other
// layers and its density, fitting the window (33741), scrolling by edit
// unit or by one dot and centring (33551, 33559-33561, 34103-34106, 34056).
// None is recorded in the history.
#include "platform/CCmdUI.h"

class CRuvo2View;

bool IsViewDisplayCommand(int id);
void RunViewDisplayCommand(CRuvo2View& view, int id);
void UpdateViewDisplayCommand(CRuvo2View& view, CCmdUI& ui);

// Scrolls to the image's centre; the position navigator follows.
void CenterViewImage(CRuvo2View& view);
