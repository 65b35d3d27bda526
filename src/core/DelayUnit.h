#pragma once
// Frame delays are held in 1/6000 s and shown in one of eight units.

constexpr int kMaxDelayRaw = 3932100;  // 65535 in 1/100 s
constexpr int kDelayUnitCount = 8;

// Factor from the unit to 1/6000 s; 0 for an unknown unit code.
int GetDelayUnitFactor(int unit);
int ConvertDelayToUnit(int delay, int unit);
int GetMaxDelay(int unit);
int ClampDelayInUnit(int value, int unit);
int GetInitialDelayRaw();
// The initial delay in the unit, whatever delay is remembered.
int GetDefaultDelay(int unit);
int DelayUnitFromCommand(int commandId);
// The eight delay-unit commands: 33068-33070 and 34027-34031.
bool IsDelayUnitCommand(int commandId);

// The delay unit combo box items in their shown order.
struct DelayUnitItem {
    const char* text;
    int unit;
};
const DelayUnitItem* GetDelayUnitItems();  // kDelayUnitCount entries

// The default unit of new documents, "DelayUnitDef" of "Frame.ini", clamped
// to a known unit and read once.
int GetDefaultDelayUnit();
void SetDefaultDelayUnit(int unit);
