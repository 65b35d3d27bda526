#pragma once
// The tool options of the edit menu that the view handles: the two edit
// units (33011, 33912), the layer of colour judgement (34100-34102), the
// colour rule of selections (33988-33992), the free-curve tool's corner
// removal (34107) and the pen or range effect of the option bar's effect
// box (34079-34087, the toggle 34088).
#include "platform/CCmdUI.h"

class CRuvo2View;

bool IsToolOptionCommand(int id);
void RunToolOptionCommand(CRuvo2View& view, int id);
void UpdateToolOptionCommand(CRuvo2View& view, CCmdUI& ui);
