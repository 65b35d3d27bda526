/*
 * Converts delays by dividing 1/6000 s counts by a factor looked up by unit code. The codes follow
 * kUnitFactors, while kUnitItems lists the same codes in display order.
 */
#include "core/DelayUnit.h"

#include <algorithm>

namespace {
// Indexed by unit code, so reordering changes what a code means: code 1 is 1/100 s, 6000 / 100 =
// 60.
const int kUnitFactors[kDelayUnitCount] = {100, 60, 6, 600, 400, 300, 250, 200};

const DelayUnitItem kUnitItems[kDelayUnitCount] = {
    {"1/10秒", 3}, {"1/15秒", 4}, {"1/20秒", 5},  {"1/24秒", 6},
    {"1/30秒", 7}, {"1/60秒", 0}, {"1/100秒", 1}, {"1/1000秒", 2},
};
}  // namespace

int GetDelayUnitFactor(int unit) {
    if (unit < 0 || unit >= kDelayUnitCount) return 0;
    return kUnitFactors[unit];
}

int ConvertDelayToUnit(int delay, int unit) {
    const int factor = GetDelayUnitFactor(unit);
    // An unknown unit gives 0 instead of a division by zero. Fractions are dropped: 500 is 8 in
    // unit 1 and 0 in unit 3.
    return factor ? delay / factor : 0;
}

int GetMaxDelay(int unit) { return ConvertDelayToUnit(kMaxDelayRaw, unit); }

int ClampDelayInUnit(int value, int unit) { return std::clamp(value, 0, GetMaxDelay(unit)); }

int GetInitialDelayRaw() { return 500; }

int GetDefaultDelay(int unit) { return ConvertDelayToUnit(GetInitialDelayRaw(), unit); }

int DelayUnitFromCommand(int commandId) {
    switch (commandId) {
    case 33069: return 1;
    case 33070: return 2;
    case 34027: return 3;
    case 34028: return 4;
    case 34029: return 5;
    case 34030: return 6;
    case 34031: return 7;
    // Covers 33068 and also unrelated ids, which only IsDelayUnitCommand tells apart.
    default: return 0;
    }
}

bool IsDelayUnitCommand(int commandId) {
    return (commandId >= 33068 && commandId <= 33070) || (commandId >= 34027 && commandId <= 34031);
}

const DelayUnitItem* GetDelayUnitItems() { return kUnitItems; }
