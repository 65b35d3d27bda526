/*
 * Carries out the view menu's display commands by changing either the engine of one view (zoom,
 * scroll position, grid, pale layers, onion skin) or shared settings, whose change is then passed
 * on to the views the manager lists. Ids are recognised one by one, by range or through small
 * tables, and the run and update functions test them in a chain that ends with the onion skin.
 * Dialogs are reached through a pointer installed from outside. Scrolling and centring compare the
 * position before and after and inform the navigator only when it really changed.
 */
#include "view/ViewDisplayCommands.h"

#include <algorithm>
#include <array>

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "view/CGridEditUnit.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/OptionBarIds.h"

namespace {

enum : int {
    kGridMaster = 32797,
    kGridOfView = 33900,
    kGridSmall = 32798,
    kGridMedium = 32799,
    kGridLarge = 32800,
    kGridQuarter = 32966,
    kActualSizeToggle = 33562,
    kAutoWindowSize = 33550,
    kClipFloatWnd = 33582,
    kOnionSwitch = 33577,
    kOnionImageChoose = 33771,
    kOnionImageReload = 33772,
    kOnionLoop = 34073,
    kOnionSkipUnused = 34099,
    kPaleSwitch = 33983,
    kFitWindow = 33741,
    kCenter = 34056,
    kPresetFirst = 33526,
    kPresetLast = 33545,
    kOnionAlphaOther = 33875,
    kOnionPages = 33885,
    kPaleAlphaOther = 33987,
    kGridSettings = 32967,
    kToneOffset = 33409,
    kPresetDialog = 33082,
};

constexpr int kGridSettingsPage = 6, kToneSettingsPage = 9;

// Not owned: nothing here deletes it, so whoever installed the dialogs has to take them out again
// before destroying them.
IViewDisplayDialogs* g_dialogs = nullptr;

// Onion modes 1 to 7 by command.
constexpr std::array<std::pair<int, uint8_t>, 7> kOnionModes{
    {{33578, 1}, {33579, 2}, {33876, 3}, {33884, 4}, {33746, 5}, {33581, 6}, {33580, 7}}};
// Each row is a command id and the opacity in percent that it sets.
constexpr std::array<std::pair<int, int>, 3> kOnionAlphas{{{33872, 30}, {33873, 50}, {33874, 70}}};
constexpr std::array<std::pair<int, int>, 3> kPaleAlphas{{{33984, 30}, {33985, 50}, {33986, 70}}};
// Steps in edit units of edit unit 1 (x, y), then in dots.
constexpr std::array<std::array<int, 3>, 4> kUnitScrolls{
    {{33551, 0, -1}, {33559, 0, 1}, {33560, -1, 0}, {33561, 1, 0}}};
// Each row is a command id, then the x and the y step.
constexpr std::array<std::array<int, 3>, 4> kDotScrolls{{{34103, 0, -1}, {34104, 0, 1}, {34105, -1, 0}, {34106, 1, 0}}};

CPoint ScrollPosition(const CImageEditor& engine) {
    return CPoint(engine.GetHScroll().position, engine.GetVScroll().position);
}

// -1 means that the id is no grid size. Callers test for 0 or more, so the grid constants must not
// be negative.
int GridOfCommand(int id) {
    switch (id) {
    case kGridSmall: return EngineSettings::kGridSmall;
    case kGridMedium: return EngineSettings::kGridMedium;
    case kGridLarge: return EngineSettings::kGridLarge;
    case kGridQuarter: return EngineSettings::kGridQuarter;
    default: return -1;
    }
}

template <typename Table>
const auto* Find(const Table& table, int id) {
    for (const auto& row : table)
        if (row[0] == id) return &row;
    // The cast gives both returns the same pointer type, which the deduced return type needs; a
    // bare nullptr would not compile.
    return static_cast<decltype(&table[0])>(nullptr);
}

// Returns a pointer into the table instead of a copy, so that null can mean "not found" whatever
// values the table holds. The tables live as long as the program, so the pointer stays valid.
template <typename Value, size_t N>
const Value* FindPair(const std::array<std::pair<int, Value>, N>& table, int id) {
    for (const auto& row : table)
        if (row.first == id) return &row.second;
    return nullptr;
}

// Skips views without an engine and does nothing without a manager. The action is a plain function
// pointer, so a lambda passed here cannot capture; a new value has to be in the settings before
// the call.
void ForEachView(void (*action)(CImageEditor&)) {
    CRuvo2ViewManager* manager = GetViewManager();
    if (!manager) return;
    for (int i = 0; i < manager->GetViewCount(); ++i)
        if (CImageEditor* engine = manager->GetView(i)->GetImageEditor()) action(*engine);
}

// Switches between 1:1 and the zoom last left for it. From zoom 4 at (120, 80) the first call
// saves both in the view and sets zoom 1; the second sets zoom 4 again and scrolls back to (120,
// 80). The view must have an engine.
void ToggleActualSize(CRuvo2View& view) {
    CImageEditor& engine = *view.GetImageEditor();
    if (engine.GetZoom() != 1) {
        // Saved before SetZoom, since afterwards the engine no longer reports the old zoom.
        view.SetSavedZoom(engine.GetZoom(), ScrollPosition(engine));
        engine.SetZoom(1, nullptr, false, true, true, false);
        return;
    }
    // A saved zoom of 1 leaves nothing to go back to.
    if (view.GetSavedZoom() == 1) return;
    engine.SetZoom(view.GetSavedZoom(), nullptr, false, false, false, false);
    // The saved position was taken at the saved zoom, so it is applied only after that zoom is
    // set.
    engine.ScrollToOnceLaidOut(view.GetSavedScroll().x, view.GetSavedScroll().y, false);
    engine.RedrawImage();
    view.NavigatorTrackViewRect();
}

void ScrollBy(CRuvo2View& view, int dx, int dy) {
    CImageEditor& engine = *view.GetImageEditor();
    const CPoint before = ScrollPosition(engine);
    // The last argument makes the values a step from the current position; CenterViewImage passes
    // false there with an absolute position.
    engine.ScrollTo(dx, dy, true, true);
    // At an edge the engine moves less than the step; the navigator follows what really happened.
    const CPoint after = ScrollPosition(engine);
    if (after != before) view.NavigatorViewScrolled(CSize(after.x - before.x, after.y - before.y));
}

// Stores the opacity before saving the settings and rebuilding, so both work with the new value,
// and does so for the active skin of each view, not just the one that got the command. The callers
// pass 0 to 100, which fits the narrow field.
void SetOnionAlpha(int alpha) {
    OnionskinSettings& s = GetOnionskinSettings();
    // An unchanged value causes neither a save nor a rebuild.
    if (s.alpha == alpha) return;
    s.alpha = uint8_t(alpha);
    COnionskin::LoadSaveSettings(true);
    ForEachView([](CImageEditor& engine) {
        if (COnionskin* onion = engine.GetOnionskin(); onion && onion->IsActive()) onion->Rebuild(true);
    });
}

// Works like SetOnionAlpha, but writes its one value to the ini file itself, and a redraw of the
// views that use pale layers is enough.
void SetPaleAlpha(int alpha) {
    EngineSettings& s = GetEngineSettings();
    if (s.paleUDLayerAlpha == alpha) return;
    s.paleUDLayerAlpha = uint8_t(alpha);
    CIniFile("ImageEditor.ini").WriteInt("", "PaleUDLayerAlpha", alpha);
    ForEachView([](CImageEditor& engine) {
        if (engine.UsesPaleLayers()) engine.RedrawImage();
    });
}

void AskOnionAlpha() {
    if (!g_dialogs) return;
    const std::optional<int> alpha =
        g_dialogs->AskPercent("オニオンスキンの不透明度", "不透明度 : ", GetOnionskinSettings().alpha);
    // Cancelling gives no value and changes nothing. An answer outside the range is pulled in: 130
    // becomes 100, -5 becomes 0.
    if (alpha) SetOnionAlpha(std::clamp(*alpha, 0, 100));
}

void AskPaleAlpha() {
    if (!g_dialogs) return;
    const std::optional<int> alpha =
        g_dialogs->AskPercent("編集レイヤ以外の色の濃さ", "濃さ", GetEngineSettings().paleUDLayerAlpha);
    if (alpha) SetPaleAlpha(std::clamp(*alpha, 0, 100));
}

void EditOnionPages() {
    // The dialog works on a copy, so cancelling leaves the shared settings as they were.
    OnionskinSettings edited = GetOnionskinSettings();
    if (!g_dialogs || !g_dialogs->EditOnionPages(edited)) return;
    OnionskinSettings& s = GetOnionskinSettings();
    // Just these four fields are taken over; anything else changed in the copy is dropped.
    s.pageCustomBefore = edited.pageCustomBefore;
    s.pageCustomAfter = edited.pageCustomAfter;
    s.pageCustomAlphaFade = edited.pageCustomAlphaFade;
    s.pageCustomAlphaMin = edited.pageCustomAlphaMin;
    COnionskin::LoadSaveSettings(true);
    // The page counts matter to the custom page mode, so skins in other modes are not rebuilt.
    ForEachView([](CImageEditor& engine) {
        COnionskin* onion = engine.GetOnionskin();
        if (onion && onion->GetMode() == COnionskin::kModePageCustom) onion->Rebuild(true);
    });
}

// False means that the id is no onion command. Opacity and page counts go through the functions
// above and reach the other views too; the other commands act on the skin passed in.
bool RunOnionCommand(COnionskin& onion, int id) {
    if (const uint8_t* mode = FindPair(kOnionModes, id)) {
        onion.SelectMode(*mode);
    } else if (const int* alpha = FindPair(kOnionAlphas, id)) {
        SetOnionAlpha(*alpha);
    } else if (id == kOnionAlphaOther) {
        AskOnionAlpha();
    } else if (id == kOnionPages) {
        EditOnionPages();
    } else if (id == kOnionSwitch) {
        onion.SetEnabled(!onion.IsOn());
    } else if (id == kOnionImageChoose) {
        onion.ChooseImage();
    } else if (id == kOnionImageReload) {
        onion.ReloadImage();
    } else if (id == kOnionLoop || id == kOnionSkipUnused) {
        id == kOnionLoop ? onion.SetLoop(!onion.GetLoop()) : onion.SetSkipUnused(!onion.GetSkipUnused());
        onion.Rebuild(true);
    } else {
        return false;
    }
    return true;
}

bool UpdateOnionCommand(const COnionskin* onion, CCmdUI& ui) {
    const int id = ui.m_nID;
    // Without a skin the mode counts as 0, which matches no row of kOnionModes, so no mode is
    // checked.
    const uint8_t mode = onion ? onion->GetMode() : 0;
    if (const uint8_t* m = FindPair(kOnionModes, id)) {
        // The mode stays while the skin is switched off; choosing it then clears it.
        ui.SetCheck(mode == *m ? 1 : 0);
    } else if (const int* alpha = FindPair(kOnionAlphas, id)) {
        ui.SetCheck(GetOnionskinSettings().alpha == *alpha ? 1 : 0);
    } else if (id == kOnionSwitch) {
        ui.SetCheck(onion && onion->IsOn() ? 1 : 0);
    } else if (id == kOnionImageChoose || id == kOnionImageReload) {
        // Mode 7 is the one that 33580 selects; choosing and reloading the image are offered in
        // that mode only.
        ui.Enable(mode == 7);
    } else if (id == kOnionPages) {
        ui.Enable(mode == COnionskin::kModePageCustom);
    } else if (id == kOnionAlphaOther) {
        ui.Enable(true);
    } else if (id == kOnionLoop || id == kOnionSkipUnused) {
        ui.SetCheck(onion && (id == kOnionLoop ? onion->GetLoop() : onion->GetSkipUnused()) ? 1 : 0);
    } else {
        return false;
    }
    // Stands last so that a missing skin overrides what a branch above has enabled.
    if (!onion) ui.Enable(false);
    return true;
}

// "Title(&1)" for presets 0 to 9 (mnemonics 1-9, 0), "A" to "J" after.
void UpdatePresetItem(CCmdUI& ui) {
    const int index = ui.m_nID - kPresetFirst;
    const CGridEditUnit& preset = GetGridEditUnitManager().GetPreset(index);
    if (!preset.enabled) {
        // Unregistered presets are taken out of the menu. The first stays as a greyed entry, so
        // that something is left when no preset is registered.
        if (index != 0) {
            ui.RemoveItem();
            return;
        }
        ui.SetText("未登録");
        ui.Enable(false);
        ui.SetCheck(0);
        return;
    }
    // The string needs one character for each preset id: 33526 to 33545 are 20, so index 0 gives
    // 1, index 9 gives 0 and index 19 gives J.
    ui.SetText(preset.title + "(&" + "1234567890ABCDEFGHIJ"[index] + ")");
    ui.Enable(true);
    ui.SetCheck(preset.IsCurrent() ? 1 : 0);
}

// Ids other than the two switches are taken as grid sizes, so the caller has to sort out foreign
// ids first; GridOfCommand would turn them into -1.
void RunGridCommand(CRuvo2View& view, CImageEditor& engine, int id) {
    if (id == kGridMaster) {
        CImageEditor::SetGridMaster(!GetEngineSettings().gridMaster, GetViewManager());
        engine.RedrawImage();
    } else if (id == kGridOfView) {
        engine.SetGridDisplay(!engine.GetGridDisplay());
        engine.RedrawImage();
    } else {
        CImageEditor::ToggleGridVisible(GridOfCommand(id), GetViewManager());
    }
    (void)view;
}

// Any id but kAutoWindowSize flips the clipping, so only these two may be passed. The option bar
// has a check box for each and is set along with the setting.
void SwitchZoomOption(CRuvo2View& view, int id) {
    ZoomSettings& z = GetEngineSettings().zoom;
    if (id == kAutoWindowSize) {
        z.autoWindowSize = !z.autoWindowSize;
        view.GetShell().SetOptionBarCheck(OptionBarIds::kAutoWindowSizeCheck, z.autoWindowSize);
    } else {
        z.clipFloatWndOnAutoWndSize = !z.clipFloatWndOnAutoWndSize;
        view.GetShell().SetOptionBarCheck(OptionBarIds::kClipAtPanelsCheck, z.clipFloatWndOnAutoWndSize);
    }
}

}  // namespace

// Null takes the dialogs out. The previous pointer is returned so that the caller can put it back.
IViewDisplayDialogs* SetViewDisplayDialogs(IViewDisplayDialogs* dialogs) {
    IViewDisplayDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

// Has to agree with the chains in the run and update functions: an id accepted here but handled by
// no branch ends up at the onion commands and has no effect.
bool IsViewDisplayCommand(int id) {
    return GridOfCommand(id) >= 0 || id == kGridMaster || id == kGridOfView || id == kActualSizeToggle ||
           id == kAutoWindowSize || id == kClipFloatWnd || id == kOnionSwitch || id == kOnionImageChoose ||
           id == kOnionImageReload || id == kOnionLoop || id == kOnionSkipUnused || id == kPaleSwitch ||
           id == kFitWindow || id == kCenter || FindPair(kOnionModes, id) || FindPair(kOnionAlphas, id) ||
           FindPair(kPaleAlphas, id) || Find(kUnitScrolls, id) || Find(kDotScrolls, id) ||
           (id >= kPresetFirst && id <= kPresetLast) || id == kOnionAlphaOther || id == kOnionPages ||
           id == kPaleAlphaOther || id == kGridSettings || id == kToneOffset || id == kPresetDialog;
}

void CenterViewImage(CRuvo2View& view) {
    CImageEditor& engine = *view.GetImageEditor();
    const CSize image = engine.GetImageSize(), visible = engine.GetVisibleSize();
    const CPoint before = ScrollPosition(engine);
    // An image of 1000 by 800 dots with 600 by 400 visible is scrolled to (200, 200). An image
    // smaller than the visible area gives negative values, which are passed on as they are.
    engine.ScrollTo((image.cx - visible.cx) / 2, (image.cy - visible.cy) / 2, true, false);
    if (ScrollPosition(engine) != before) view.NavigatorTrackViewRect();
}

void RunViewDisplayCommand(CRuvo2View& view, int id) {
    CImageEditor* engine = view.GetImageEditor();
    // The helpers above use the view's engine without testing it and rely on this check. It also
    // stops the dialog commands.
    if (!engine) return;
    if (id == kGridSettings || id == kToneOffset || id == kPresetDialog) {
        if (!g_dialogs) return;
        if (id == kPresetDialog) {
            g_dialogs->EditGridPresets();
        } else {
            g_dialogs->OpenSettingsPage(id == kGridSettings ? kGridSettingsPage : kToneSettingsPage);
        }
        return;
    }
    if (id == kGridMaster || id == kGridOfView || GridOfCommand(id) >= 0) {
        RunGridCommand(view, *engine, id);
    } else if (id == kActualSizeToggle) {
        ToggleActualSize(view);
    } else if (id == kAutoWindowSize || id == kClipFloatWnd) {
        SwitchZoomOption(view, id);
    } else if (id == kPaleSwitch) {
        engine->SetPaleOtherLayers(!engine->GetPaleOtherLayers());
        engine->RedrawImage();
    } else if (const int* pale = FindPair(kPaleAlphas, id)) {
        SetPaleAlpha(*pale);
    } else if (id == kPaleAlphaOther) {
        AskPaleAlpha();
    } else if (id == kFitWindow) {
        engine->FitWindowToImage(true, true, nullptr);
    } else if (id == kCenter) {
        CenterViewImage(view);
    } else if (id >= kPresetFirst && id <= kPresetLast) {
        GetGridEditUnitManager().ApplyPreset(id - kPresetFirst, GetViewManager());
    } else if (const auto* unit = Find(kUnitScrolls, id)) {
        const CSize step = GetImageToolSettings().editUnit;
        // The table gives the direction and the edit unit the distance: with a unit of 16 by 8
        // dots, 33551 (0, -1) scrolls by (0, -8).
        ScrollBy(view, (*unit)[1] * step.cx, (*unit)[2] * step.cy);
    } else if (const auto* dot = Find(kDotScrolls, id)) {
        ScrollBy(view, (*dot)[1], (*dot)[2]);
    } else if (COnionskin* onion = engine->GetOnionskin()) {
        // What is left is an onion command. A view without a skin ignores it, even where the
        // command would change a shared setting.
        RunOnionCommand(*onion, id);
    }
}

void UpdateViewDisplayCommand(CRuvo2View& view, CCmdUI& ui) {
    CImageEditor* engine = view.GetImageEditor();
    const int id = ui.m_nID;
    const EngineSettings& s = GetEngineSettings();
    // Every rule sets the enabled state too: a bar button greyed while no
    // document was open keeps that state until a rule sets it again.
    ui.Enable(engine != nullptr);
    if (!engine) return;
    if (id == kGridMaster) {
        ui.SetCheck(s.gridMaster ? 1 : 0);
    } else if (id == kGridOfView) {
        // The view's own grid can be switched only while the master switch is on, but its check
        // mark still shows its state.
        ui.Enable(s.gridMaster);
        ui.SetCheck(engine->GetGridDisplay() ? 1 : 0);
    } else if (GridOfCommand(id) >= 0) {
        const CommandState state = engine->UpdateGridCmdUI(GridOfCommand(id));
        ui.Enable(state.enabled);
        ui.SetCheck(state.checked ? 1 : 0);
    } else if (id == kAutoWindowSize) {
        ui.SetCheck(s.zoom.autoWindowSize ? 1 : 0);
    } else if (id == kClipFloatWnd) {
        // Clipping belongs to the automatic window size and is greyed without it; its check mark
        // stays.
        ui.Enable(s.zoom.autoWindowSize);
        ui.SetCheck(s.zoom.clipFloatWndOnAutoWndSize ? 1 : 0);
    } else if (id == kPaleSwitch) {
        ui.SetCheck(engine->GetPaleOtherLayers() ? 1 : 0);
    } else if (const int* pale = FindPair(kPaleAlphas, id)) {
        ui.SetCheck(s.paleUDLayerAlpha == *pale ? 1 : 0);
    } else if (id == kPaleAlphaOther || id == kGridSettings || id == kToneOffset || id == kPresetDialog) {
        ui.Enable(true);
    } else if (id == kFitWindow) {
        // Overrides the general rule above: a maximised or minimised frame cannot be fitted.
        ui.Enable(view.IsFrameNormal());
    } else if (id >= kPresetFirst && id <= kPresetLast) {
        UpdatePresetItem(ui);
    } else {
        // The 1:1, centring and scroll commands arrive here as well. UpdateOnionCommand returns
        // false for them before its final test for a missing skin, so they stay enabled.
        UpdateOnionCommand(engine->GetOnionskin(), ui);
    }
}
