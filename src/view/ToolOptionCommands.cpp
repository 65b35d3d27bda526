/*
 * Runs and updates the tool options by writing the chosen value to the engine settings, the image
 * tool settings or the current tool, and keeps the option bar's controls in line with it. The run
 * and update functions branch on the same id ranges that the id test accepts, so a new id has to
 * be added in all three. Effects are read back from the option bar's effect box, not from the
 * tool.
 */
#include "view/ToolOptionCommands.h"

#include "engine/EngineSettings.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CRuvo2View.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"

namespace {

enum : int {
    kEditUnit1 = 33011,
    kEditUnit2 = 33912,
    kJudgeFirst = 34100,
    kJudgeLast = 34102,
    kFilterFirst = 33988,
    kFilterLast = 33992,
    kCornerDelete = 34107,
    kEffectFirst = 34079,
    kEffectLast = 34087,
    // Follows kEffectLast directly, so the range tests from kEffectFirst to kEffectToggle take in
    // the toggle as well.
    kEffectToggle = 34088,
};

// The callers use data only when the result is true.
bool EffectComboData(CRuvo2View& view, int& data) {
    return view.GetShell().GetOptionBarComboData(OptionBarIds::kEffectCombo, data);
}

void RunEffectCommand(CRuvo2View& view, int id) {
    CImageTool* tool = view.GetTool();
    int data = 0;
    if (!tool) return;
    if (id == kEffectToggle) {
        if (!EffectComboData(view, data)) return;
        const int opposite = OppositePenEffect(data & 0xFF);
        // An effect that is its own opposite has nothing to switch to.
        if (opposite == (data & 0xFF)) return;
        // The effect is the low byte; the higher bits of the box's data are kept. With data 0x0103
        // and opposite 4 the tool gets 0x0104.
        tool->SetEffect((data & ~0xFF) | opposite);
    } else {
        tool->SetEffect(id - kEffectFirst);
    }
    // The check marks and the next toggle read the effect from the box, so the bar has to follow
    // the tool.
    tool->RefreshOptionBar();
}

void UpdateEffectCommand(CRuvo2View& view, CCmdUI& ui) {
    int data = 0;
    const bool shown = EffectComboData(view, data);
    if (ui.m_nID == kEffectToggle) {
        ui.Enable(shown && OppositePenEffect(data & 0xFF) != (data & 0xFF));
        return;
    }
    ui.Enable(shown);
    ui.SetCheck(shown && (data & 0xFF) == ui.m_nID - kEffectFirst ? 1 : 0);
}

// Null when there is no tool or the current one is of another kind.
CImageToolDrawFreeCurve* FreeCurveTool(CRuvo2View& view) {
    return dynamic_cast<CImageToolDrawFreeCurve*>(view.GetTool());
}

// At most one edit unit stays on: switching one on switches the other off, and choosing the active
// one again leaves both off. The settings are held by reference because the final sync reads them
// after the setters ran.
void SwitchEditUnit(CRuvo2View& view, bool first) {
    ImageToolSettings& s = GetImageToolSettings();
    if (first) {
        SetUseEditUnitSetting(!s.useEditUnit);
        if (s.useEditUnit2) SetUseEditUnit2Setting(false);
    } else {
        SetUseEditUnit2Setting(!s.useEditUnit2);
        if (s.useEditUnit) SetUseEditUnitSetting(false);
    }
    view.GetShell().SyncEditUnitChecks(s.useEditUnit, s.useEditUnit2);
}

}  // namespace

bool IsToolOptionCommand(int id) {
    return id == kEditUnit1 || id == kEditUnit2 || (id >= kJudgeFirst && id <= kJudgeLast) ||
           (id >= kFilterFirst && id <= kFilterLast) || id == kCornerDelete ||
           (id >= kEffectFirst && id <= kEffectToggle);
}

void RunToolOptionCommand(CRuvo2View& view, int id) {
    EngineSettings& engine = GetEngineSettings();
    if (id >= kEffectFirst && id <= kEffectToggle) {
        RunEffectCommand(view, id);
    } else if (id == kEditUnit1 || id == kEditUnit2) {
        SwitchEditUnit(view, id == kEditUnit1);
    } else if (id >= kJudgeFirst && id <= kJudgeLast) {
        engine.judgeLayer = uint8_t(id - kJudgeFirst);
        view.GetShell().SelectOptionBarComboData(OptionBarIds::kJudgeLayerCombo, engine.judgeLayer);
    } else if (id >= kFilterFirst && id <= kFilterLast) {
        const int chosen = id - kFilterFirst;
        // Choosing the active filter again returns to 0: with 2 set, 33990 matches and clears it.
        // 33988 gives 0 either way.
        engine.selectFilter = uint8_t(engine.selectFilter == chosen ? 0 : chosen);
        view.GetShell().SelectOptionBarComboData(OptionBarIds::kSelectFilterCombo, engine.selectFilter);
    } else if (id == kCornerDelete) {
        // The flag is read without a tool object, but it is switched only through the free-curve
        // tool; with another tool the command does nothing.
        if (CImageToolDrawFreeCurve* tool = FreeCurveTool(view)) {
            const bool on = !CImageToolDrawFreeCurve::IsCornerDelete();
            view.GetShell().SetOptionBarCheck(OptionBarIds::kCornerDeleteCheck, on);
            tool->SetCornerDelete(on);
        }
    }
}

void UpdateToolOptionCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    const EngineSettings& engine = GetEngineSettings();
    // Set by every rule: a bar button keeps a state no rule sets again.
    ui.Enable(true);
    if (id >= kEffectFirst && id <= kEffectToggle) {
        UpdateEffectCommand(view, ui);
    } else if (id == kEditUnit1) {
        ui.SetCheck(GetImageToolSettings().useEditUnit ? 1 : 0);
    } else if (id == kEditUnit2) {
        ui.SetCheck(GetImageToolSettings().useEditUnit2 ? 1 : 0);
    } else if (id >= kJudgeFirst && id <= kJudgeLast) {
        ui.SetCheck(engine.judgeLayer == id - kJudgeFirst ? 1 : 0);
    } else if (id >= kFilterFirst && id <= kFilterLast) {
        ui.SetCheck(engine.selectFilter == id - kFilterFirst ? 1 : 0);
    } else if (id == kCornerDelete) {
        // The option bar shows the check box only for the free-curve tool.
        ui.Enable(FreeCurveTool(view) != nullptr);
        ui.SetCheck(CImageToolDrawFreeCurve::IsCornerDelete() ? 1 : 0);
    }
}
