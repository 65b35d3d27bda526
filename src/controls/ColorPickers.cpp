/*
 * Holds a plain pointer to the installed pickers without owning them and forwards picks to it;
 * whoever installs them must pass null before destroying them.
 */
#include "controls/ColorPickers.h"

namespace {

IColorPickers* g_pickers = nullptr;

}  // namespace

void SetColorPickers(IColorPickers* pickers) { g_pickers = pickers; }

IColorPickers* GetColorPickers() { return g_pickers; }

bool ColorPickersAvailable() { return g_pickers && g_pickers->IsAvailable(); }

bool PickColor(QWidget* parent, bool fromImage, const ColorPickRequest& request, PickedColor& picked) {
    if (!g_pickers) return false;
    return fromImage ? g_pickers->PickFromImage(parent, request, picked)
                     : g_pickers->PickFromPalette(parent, request, picked);
}
