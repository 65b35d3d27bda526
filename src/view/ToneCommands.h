#pragma once
// The tone bar's commands that the view handles: the 16 tone buttons of the
// shown group (32983-32998), inversion (32999), use with selections (33001)
// and two colours (33408). They change only the shared tone state.
#include "platform/CCmdUI.h"

class CImageTone;

bool IsToneCommand(int id);
void RunToneCommand(CImageTone& tone, int id);
void UpdateToneCommand(const CImageTone& tone, CCmdUI& ui);
