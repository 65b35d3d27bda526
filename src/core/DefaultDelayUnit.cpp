// The default delay unit of new documents, kept in "Frame.ini".
#include <algorithm>

#include "core/CIniFile.h"
#include "core/DelayUnit.h"

namespace {
// Keeps the unit in a static that the first get fills from the ini file, while a set updates both
// the static and the file, so later gets need no reading. The unread mark 255 lies outside the
// clamped range 0..7.
constexpr int kUnread = 255;
constexpr const char* kFrameIni = "Frame.ini";
constexpr const char* kSection = "General";
constexpr const char* kKey = "DelayUnitDef";

int& CachedUnit() {
    static int unit = kUnread;
    return unit;
}
}  // namespace

int GetDefaultDelayUnit() {
    int& unit = CachedUnit();
    if (unit == kUnread) {
        const CIniFile ini(kFrameIni);
        unit = std::clamp(ini.GetInt(kSection, kKey, 0), 0, kDelayUnitCount - 1);
    }
    return unit;
}

void SetDefaultDelayUnit(int unit) {
    unit = std::clamp(unit, 0, kDelayUnitCount - 1);
    CachedUnit() = unit;
    CIniFile(kFrameIni).WriteInt(kSection, kKey, unit);
}
