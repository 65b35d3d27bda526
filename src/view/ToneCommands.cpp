/*
 * Maps the tone bar's ids to changes of the tone object it is given and reads the same state back
 * for the check marks. The tone buttons stand for the group that is shown, so one id means another
 * tone once the group changes.
 */
#include "view/ToneCommands.h"

#include "view/CImageTone.h"

namespace {
enum : int { kToneFirst = 32983, kToneLast = 32998, kInvert = 32999, kUseInRange = 33001, kTwoColor = 33408 };

// Button 32985 in group 1 is tone kGroupSize + 2; in group 0 it is tone 2.
int ToneOfButton(const CImageTone& tone, int id) { return id - kToneFirst + CImageTone::kGroupSize * tone.GetGroup(); }
}  // namespace

bool IsToneCommand(int id) {
    return (id >= kToneFirst && id <= kToneLast) || id == kInvert || id == kUseInRange || id == kTwoColor;
}

void RunToneCommand(CImageTone& tone, int id) {
    if (id >= kToneFirst && id <= kToneLast)
        tone.SetCurrentTone(uint8_t(ToneOfButton(tone, id)));
    else if (id == kInvert)
        tone.SetInverted(!tone.IsInverted());
    else if (id == kUseInRange)
        tone.SetUseInRange(!tone.UseInRange());
    else if (id == kTwoColor)
        tone.SetTwoColor(!tone.IsTwoColor());
}

void UpdateToneCommand(const CImageTone& tone, CCmdUI& ui) {
    const int id = ui.m_nID;
    bool checked = false;
    if (id >= kToneFirst && id <= kToneLast)
        checked = ToneOfButton(tone, id) == tone.GetCurrentTone();
    else if (id == kInvert)
        checked = tone.IsInverted();
    else if (id == kUseInRange)
        checked = tone.UseInRange();
    else if (id == kTwoColor)
        checked = tone.IsTwoColor();
    ui.Enable(true);
    ui.SetCheck(checked ? 1 : 0);
}
