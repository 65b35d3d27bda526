#include "controls/ColorPickers.h"

namespace {

IColorPickers* g_pickers = nullptr;

}  // namespace

void SetColorPickers(IColorPickers* pickers) { g_pickers = pickers; }

IColorPickers* GetColorPickers() { return g_pickers; }

bool ColorPickersAvailable() { return g_pickers && g_pickers->IsAvailable(); }
