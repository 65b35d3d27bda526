/*
 * Runs the palette panel's colour commands by id and sets the enabled and checked state of their
 * controls from the same ids. RunPanelColorCommand tries text copying, the colour mask, the
 * precision and the index ranges in turn. Mask clearing, mask inversion and precision changes go
 * through the panel as undo commands, while the mask switch and the range commands change the
 * engine settings or the document directly. The result tells the caller whether the id belonged
 * here and whether the range displays need a refresh.
 */
#include "palette/PanelColorCommands.h"

#include <cstdio>

#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "palette/CPalettePanel.h"
#include "palette/CUndoRedoColorEdit.h"
#include "platform/CCmdUI.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/CUndoRedoPaletteColor.h"

namespace {

constexpr int kCopyDecimal = 33740, kCopyHtml = 33739, kCopySdk = 33738;
constexpr int kMaskEnable = 32977, kMaskClear = 33012, kMaskInvert = 33016;
// The precision commands in the order of CColorPrecision's modes 0 ... 5.
constexpr int kPrecision[6] = {33183, 33642, 33643, 33858, 34016, 34112};
constexpr int kRangeUse = 33859, kRangeAdd = 33865, kRangeRemove = 33866, kRangePrevious = 33867, kRangeNext = 33868,
              kRangeClear = 33863, kRangeInvert = 33862, kRangeFromSelection = 33864;

// The position in kPrecision is the mode itself, so 33643 gives 2; an id outside the table gives
// -1, which callers use to go on to the next group.
int PrecisionOf(int id) {
    for (int mode = 0; mode < 6; ++mode)
        if (kPrecision[mode] == id) return mode;
    return -1;
}

bool HasColorSelection(const CPalettePanel& panel) {
    const CRuvo2Data* data = panel.GetData();
    const CRuvo2Palette* palette = data ? data->GetCurrentPalette() : nullptr;
    const CColorSelection* selection = palette ? palette->GetColorSelection() : nullptr;
    return selection && selection->GetCount() > 0;
}

void MakeRangeCurrent(CRuvo2Data& data, int index) {
    CBaseDataPtrArray& ranges = data.GetColorIndexRanges();
    // An index outside the list is ignored, which lets the previous and next commands pass the
    // current index minus or plus one without a check of their own.
    if (index < 0 || index >= ranges.GetSize()) return;
    ranges.ClearCurrent();
    ranges.DeselectAll();
    ranges.SetCurrentIndex(index);
}

// Needs a panel with a document, since GetData() is dereferenced at once; RunPanelColorCommand
// checks this before the call.
bool RunRangeCommand(CPalettePanel& panel, int id) {
    CRuvo2Data& data = *panel.GetData();
    CBaseDataPtrArray& ranges = data.GetColorIndexRanges();
    // Fetched before the switch, so this is the range that was current when the command began.
    CColorIndexRange* range = data.GetCurrentColorIndexRange();
    switch (id) {
    case kRangeUse:
        data.SetUseColorIndexRanges(!data.GetUseColorIndexRanges());
        // Switching the ranges on with an empty list adds a first one and makes it current, so
        // that the other range commands have something to work on.
        if (data.GetUseColorIndexRanges() && ranges.GetSize() == 0) {
            data.AddColorIndexRange();
            MakeRangeCurrent(data, 0);
        }
        return true;
    case kRangeAdd:
        data.AddColorIndexRange();
        // The size is read after the add: with four ranges now in the list, index 3 becomes
        // current.
        MakeRangeCurrent(data, ranges.GetSize() - 1);
        return true;
    case kRangeRemove: data.RemoveCurrentColorIndexRange(); return true;
    case kRangePrevious: MakeRangeCurrent(data, ranges.GetCurrentIndex() - 1); return true;
    case kRangeNext: MakeRangeCurrent(data, ranges.GetCurrentIndex() + 1); return true;
    case kRangeClear:
        if (range) range->ClearMarks();
        return true;
    case kRangeInvert:
        if (range) range->InvertMarks();
        return true;
    case kRangeFromSelection: {
        const CColorSelection* selection = data.GetCurrentPalette()->GetColorSelection();
        // The selection's flags overwrite all kMarkCount marks of the range, so earlier marks are
        // not merged in. Without a range or a flag array the command does nothing.
        if (range && selection && selection->GetFlags())
            std::copy_n(selection->GetFlags(), CColorIndexRange::kMarkCount, range->GetMarks());
        return true;
    }
    default: return false;
    }
}

}  // namespace

std::string FormatColorCopyText(int id, const uint8_t* bgr) {
    // The zeroed buffer is what makes an unknown id return an empty string. The longest text,
    // "RGB(255, 255, 255)", has 18 characters and fits with its end mark.
    char text[32] = {};
    // The bytes come in the order blue, green, red. For {0, 128, 255} the three texts are "255,
    // 128, 0", "#FF8000" and "RGB(255, 128, 0)".
    const int r = bgr[2], g = bgr[1], b = bgr[0];
    if (id == kCopyDecimal)
        std::snprintf(text, sizeof text, "%d, %d, %d", r, g, b);
    else if (id == kCopyHtml)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    else if (id == kCopySdk)
        std::snprintf(text, sizeof text, "RGB(%d, %d, %d)", r, g, b);
    return text;
}

bool SelectCurrentColorRange(CPalettePanel& panel, int index) {
    CRuvo2Data* data = panel.GetData();
    // data is used without a null check of its own and relies on IsIndexedImage() having held, so
    // that test must stay first.
    if (!panel.IsIndexedImage() || !data->GetUseColorIndexRanges()) return false;
    CBaseDataPtrArray& ranges = data->GetColorIndexRanges();
    // Choosing the range that is already current counts as no change, so the caller can skip its
    // refresh.
    if (index < 0 || index >= ranges.GetSize() || index == ranges.GetCurrentIndex()) return false;
    MakeRangeCurrent(*data, index);
    return true;
}

bool AreColorRangesUsable(const CPalettePanel& panel) {
    const CRuvo2Data* data = panel.GetData();
    return panel.IsIndexedImage() && data->GetUseColorIndexRanges() && data->GetCurrentColorIndexRange();
}

PanelColorCommandResult RunPanelColorCommand(CPalettePanel& panel, int id) {
    CPaletteEditor* editor = panel.GetPaletteEditor();
    IUndoRedoView* view = panel.GetView();
    if (id == kCopyDecimal || id == kCopyHtml || id == kCopySdk) {
        // Without an editor nothing is copied, yet the id is still reported as handled.
        if (editor) {
            uint8_t bgr[3] = {};
            editor->GetDrawColor(bgr);
            if (!CopyTextToClipboard(FormatColorCopyText(id, bgr)))
                panel.ShowMessage("クリップボードのオープンに失敗しました。");
        }
        return {true, false};
    }
    if (id == kMaskEnable) {
        // The mask switch lives in the engine settings and not in the document, so it is flipped
        // without an undo command. The toolbars are then updated to show the new state.
        GetEngineSettings().enableColorMask = !GetEngineSettings().enableColorMask;
        panel.UpdateToolBars();
        return {true, false};
    }
    if (id == kMaskClear || id == kMaskInvert) {
        // For an image that is not indexed the command is swallowed: no undo step is made, but the
        // id counts as handled.
        if (panel.IsIndexedImage()) {
            if (id == kMaskClear)
                panel.RunCommand(std::make_unique<CUndoRedoColorMaskAllClear>(view), true);
            else
                panel.RunCommand(std::make_unique<CUndoRedoColorMaskInvert>(view), true);
        }
        return {true, false};
    }
    if (const int mode = PrecisionOf(id); mode >= 0) {
        if (panel.IsIndexedImage())
            panel.RunCommand(std::make_unique<CUndoRedoPaletteColorPrecision>(uint8_t(mode), view), true);
        return {true, false};
    }
    if (id == kRangeUse || id == kRangeAdd || id == kRangeRemove || id == kRangePrevious || id == kRangeNext ||
        id == kRangeClear || id == kRangeInvert || id == kRangeFromSelection) {
        if (panel.GetData()) RunRangeCommand(panel, id);
        // rangesChanged is reported for each range id, even when nothing moved, as with the next
        // command on the last range. The caller may refresh once too often but does not miss a
        // change.
        return {true, true};
    }
    return {};
}

bool UpdatePanelColorCommand(CPalettePanel& panel, CCmdUI& ui) {
    const int id = int(ui.m_nID);
    const bool attached = panel.GetView() != nullptr;
    const bool indexed = panel.IsIndexedImage();
    // Shared condition of the commands that need a current range to act on.
    const bool usable = attached && AreColorRangesUsable(panel);
    const CRuvo2Data* data = panel.GetData();
    if (id == kCopyDecimal || id == kCopyHtml || id == kCopySdk) {
        ui.Enable(attached);
    } else if (id == kMaskEnable) {
        ui.Enable(indexed);
        ui.SetCheck(attached && GetEngineSettings().enableColorMask ? 1 : 0);
    } else if (id == kMaskClear || id == kMaskInvert) {
        ui.Enable(indexed);
    } else if (const int mode = PrecisionOf(id); mode >= 0) {
        ui.Enable(indexed);
        // data is read only when attached holds, so the order of the two operands matters.
        ui.SetCheck(attached && data->GetColorPrecision().GetMode() == mode ? 1 : 0);
    } else if (id == kRangeUse) {
        ui.Enable(indexed);
        ui.SetCheck(indexed && data->GetUseColorIndexRanges() ? 1 : 0);
    } else if (id == kRangeAdd) {
        ui.Enable(indexed && data->GetUseColorIndexRanges());
    } else if (id == kRangeRemove || id == kRangeClear || id == kRangeInvert) {
        ui.Enable(usable);
    } else if (id == kRangePrevious) {
        ui.Enable(usable && data->GetColorIndexRanges().GetCurrentIndex() > 0);
    } else if (id == kRangeNext) {
        // Matches the bounds test in MakeRangeCurrent: with three ranges the command is off at
        // index 2, because 2 + 1 is not below 3.
        ui.Enable(usable && data->GetColorIndexRanges().GetCurrentIndex() + 1 < data->GetColorIndexRanges().GetSize());
    } else if (id == kRangeFromSelection) {
        ui.Enable(usable && HasColorSelection(panel));
    } else {
        // The id is not one of these commands; ui has not been touched, so the caller can offer it
        // elsewhere.
        return false;
    }
    return true;
}
