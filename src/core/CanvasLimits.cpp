/*
 * Keeps the limits in force in one place, filled by loading or by a direct set through the same
 * check.
 */
#include "core/CanvasLimits.h"

#include "core/CIniFile.h"

namespace {
CanvasLimits g_canvasLimits;
}  // namespace

const CanvasLimits& GetCanvasLimits() { return g_canvasLimits; }

void SetCanvasLimits(const CanvasLimits& limits) {
    // Starting from the defaults keeps no earlier limit: 0 by 500 gives 8000 by 500.
    g_canvasLimits = CanvasLimits();
    if (limits.width >= 1) g_canvasLimits.width = limits.width;
    if (limits.height >= 1) g_canvasLimits.height = limits.height;
}

void LoadCanvasLimits() {
    const CIniFile ini("Config\\General.ini");
    const CanvasLimits defaults;
    SetCanvasLimits(
        {ini.GetInt("General", "WidthLimit", defaults.width), ini.GetInt("General", "HeightLimit", defaults.height)});
}
