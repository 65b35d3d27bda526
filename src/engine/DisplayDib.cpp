/*
 * Picks the bitmap class by one shared setting that both factories read on each call, so
 * LoadView32Bit has to run first for the configured depth to apply.
 */
#include "engine/DisplayDib.h"

#include "core/CIniFile.h"
#include "engine/CDibSection16Bit.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/EngineSettings.h"

std::unique_ptr<CDibSection> CreateDisplayDib() {
    if (GetEngineSettings().view32Bit) return std::make_unique<CDibSection32Bit>();
    return std::make_unique<CDibSection16Bit>();
}

std::unique_ptr<CDibSection> CreateDisplayDib24() {
    if (GetEngineSettings().view32Bit) return std::make_unique<CDibSection32Bit>();
    return std::make_unique<CDibSection24Bit>();
}

void LoadView32Bit() { GetEngineSettings().view32Bit = CIniFile("Config\\Window.ini").GetBool({}, "View32Bit", false); }
