/*
 * Turns the image menu's ids into undo commands and runs them through the view's undo list. Fixed
 * items build their command directly; colour count items compare the document with a target to
 * pick one of six conversions; effect items use a registered factory and count as image commands
 * only while it is present. A rule table decides when an effect item is enabled. Conversions to a
 * smaller palette also need a colour reducer, and asking for a count needs the installed dialogs.
 */
#include "view/ViewImageCommands.h"

#include <algorithm>
#include <map>

#include "core/CRuvo2Data.h"
#include "core/CanvasLimits.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoBit.h"
#include "undo/CUndoRedoImageReplicate.h"
#include "undo/CUndoRedoImageResizeCanvas.h"
#include "undo/CUndoRedoImageSelectionRule.h"
#include "undo/CUndoRedoImageTip.h"
#include "undo/CUndoRedoImageTrimming.h"
#include "view/CRuvo2View.h"
#include "view/ViewAvailability.h"

namespace {

using namespace ImageCommandId;

// When an effect item may run, besides having a factory.
enum class EffectRule { image, oneSelectedPage, indexedImage, unlocked, chipImage, chipUnlocked };

// Lists the ids that may have a factory, each with its rule. Registration refuses an id that is
// missing here, so a new effect needs its entry first.
const std::map<int, EffectRule>& EffectRules() {
    static const std::map<int, EffectRule> rules = [] {
        std::map<int, EffectRule> r;
        for (int id :
             {33239, 33240, 33394, 33395, 33255, 33257, 33396, 33397, 33258, 33242, 33742, 33662, 33664, 33230, 33399,
              33400, 33402, 33406, 33407, 33404, 33405, 33464, 33465, 33466, 33243, 33393, 33244, 33773, 33786, 32980,
              33222, 33223, 33224, 33225, 33259, 33260, 33227, 33228, 33880, 33881, 33882, 33453, 33454, 33455, 33456,
              33391, 33814, 33815, 33816, 33817, 33458, 33459, 33460, 33461, 33462, 33457, 33463})
            r[id] = EffectRule::image;
        for (int id : {33660, 33661, 33663}) r[id] = EffectRule::oneSelectedPage;
        for (int id : {33744, 33468}) r[id] = EffectRule::indexedImage;
        r[kStamp] = EffectRule::unlocked;
        r[kChipRevision] = EffectRule::chipImage;
        r[kChipSelect] = EffectRule::chipUnlocked;
        return r;
    }();
    return rules;
}

// Only kChipSelect is built in; other factories arrive by registration. As a local static the map
// is built on first use, so it is ready even for a registration made during static initialisation.
std::map<int, ImageEffectFactory>& EffectFactories() {
    static std::map<int, ImageEffectFactory> factories = {
        {kChipSelect, [](IUndoRedoView& view) { return std::make_unique<CUndoRedoImageSelectionTipSelect>(&view); }},
    };
    return factories;
}

// Returns the pointer by reference so that SetImageCommandDialogs can assign through it. The
// dialogs are not owned.
IImageCommandDialogs*& Dialogs() {
    static IImageCommandDialogs* dialogs = nullptr;
    return dialogs;
}

bool IsColorCountItem(int id) { return id == kColors2 || (id >= kColors16 && id <= kBits24) || id == kMaximizeColors; }

bool EffectAllowed(CRuvo2View& view, EffectRule rule) {
    const CRuvo2Data& data = view.GetData();
    switch (rule) {
    case EffectRule::image: return ImageRule(view);
    case EffectRule::oneSelectedPage:
        // ImageRule would accept several selected pages. This rule has to refuse them, so it tests
        // the layers itself.
        return !SeveralPagesSelected(data) && SelectionPresent(view) && TargetLayersUnlocked(view);
    case EffectRule::indexedImage: return IndexedImage(data) && ImageRule(view);
    case EffectRule::unlocked: return TargetLayersUnlocked(view);
    case EffectRule::chipImage: return data.IsChipMode() && ImageRule(view);
    // Unlike chipImage, this asks for unlocked layers even when several pages are selected.
    case EffectRule::chipUnlocked: return data.IsChipMode() && TargetLayersUnlocked(view);
    }
    return false;
}

// A null command gives false and leaves the undo list alone, which is how a step of none ends
// without an entry.
bool Run(CRuvo2View& view, std::unique_ptr<CUndoRedoCommand> command) {
    return command && view.GetUndoRedoList().Execute(std::move(command), true);
}

// The target depth and count of a colour count item; false for the asking
// item when the dialog was cancelled or is not there.
bool ItemTarget(CRuvo2View& view, int id, bool ask, int& depth, int& count) {
    const CRuvo2Data& data = view.GetData();
    // The 15, 16 and 24 bit items leave the document's count in place; ChooseDepthStep does not
    // look at it for such targets.
    count = data.GetColorCount();
    switch (id) {
    case kColors2: depth = 1, count = 2; return true;
    case kColors16: depth = 4, count = 16; return true;
    case kColors256: depth = 8, count = 256; return true;
    case kBits15: depth = 15; return true;
    case kBits16: depth = 16; return true;
    case kBits24: depth = 24; return true;
    case kMaximizeColors: depth = 8, count = MaximizedColorCount(count); return true;
    default: break;
    }
    // While the menu is being updated ask is false, so no dialog can open then.
    if (!ask || !Dialogs()) return false;
    const std::optional<int> value = Dialogs()->AskColorCount(IndexedImage(data) ? data.GetColorCount() : 256);
    if (!value) return false;
    ColorCountFromValue(*value, depth, count);
    return true;
}

// Steps towards a palette take the colour count, steps towards RGB the depth. None gives null,
// which Run accepts.
std::unique_ptr<CUndoRedoCommand> DepthCommand(CRuvo2View& view, DepthStep step, int depth, int count) {
    switch (step) {
    case DepthStep::none: return nullptr;
    case DepthStep::increaseIndex: return std::make_unique<CUndoRedoBitIncreaseIndexToIndex>(count, &view);
    case DepthStep::decreaseIndex: return std::make_unique<CUndoRedoBitDecreaseIndexToIndex>(count, &view);
    case DepthStep::indexToRgb: return std::make_unique<CUndoRedoBitIncreaseIndexToRgb>(depth, &view);
    case DepthStep::rgbToIndex: return std::make_unique<CUndoRedoBitDecreaseRgbToIndex>(count, &view);
    case DepthStep::increaseRgb: return std::make_unique<CUndoRedoBitIncreaseRgbToRgb>(depth, &view);
    case DepthStep::decreaseRgb: return std::make_unique<CUndoRedoBitDecreaseRgbToRgb>(depth, &view);
    }
    return nullptr;
}

// decreaseRgb is not among them: it lowers the depth without making a palette, so it runs without
// the colour reducer.
bool IsReduction(DepthStep step) { return step == DepthStep::decreaseIndex || step == DepthStep::rgbToIndex; }

void RunColorCount(CRuvo2View& view, int id) {
    const CRuvo2Data& data = view.GetData();
    int depth = 0, count = 0;
    if (!ItemTarget(view, id, true, depth, count)) return;
    DepthStep step = ChooseDepthStep(data.GetBitDepth(), data.GetColorCount(), depth, count);
    // Maximising may only add colours. An RGB document would come out as rgbToIndex here and is
    // stopped, as is a palette that is already full.
    if (id == kMaximizeColors && step != DepthStep::increaseIndex) step = DepthStep::none;
    if (IsReduction(step) && !GetColorReducer()) return;
    Run(view, DepthCommand(view, step, depth, count));
}

void UpdateColorCount(CRuvo2View& view, CCmdUI& ui) {
    const CRuvo2Data& data = view.GetData();
    const int id = ui.m_nID;
    if (id == kMaximizeColors) {
        ui.Enable(IndexedImage(data));
        return;
    }
    const int effective = data.GetEffectiveBitDepth(), count = data.GetColorCount();
    bool checked = false;
    switch (id) {
    case kColors2: checked = effective == 1 && count == 2; break;
    case kColors16: checked = effective == 4 && count == 16; break;
    case kColors256: checked = effective == 8 && count == 256; break;
    // Checked when no fixed count fits, for example at 100 colours.
    case kColorsAsk: checked = IndexedImage(data) && count != 2 && count != 16 && count != 256; break;
    default: checked = effective == (id == kBits15 ? 15 : id == kBits16 ? 16 : 24); break;
    }
    ui.SetCheck(checked ? 1 : 0);
    // The reductions wait for the colour reduction.
    int depth = 0, target = 0;
    // The asking item is left out because its target is known only after the dialog. Without a
    // reducer, the 16 colour item is greyed for a document of 256 colours, since that step is
    // decreaseIndex.
    if (id != kColorsAsk && !GetColorReducer() && ItemTarget(view, id, false, depth, target))
        ui.Enable(!IsReduction(ChooseDepthStep(data.GetBitDepth(), count, depth, target)));
}

}  // namespace

// An empty factory removes the command, and a second registration replaces the first. Ids without
// a rule are ignored.
void RegisterImageEffectCommand(int id, ImageEffectFactory factory) {
    if (!EffectRules().count(id)) return;
    if (factory)
        EffectFactories()[id] = std::move(factory);
    else
        EffectFactories().erase(id);
}

bool HasImageEffectCommand(int id) { return EffectFactories().count(id) != 0; }

IImageCommandDialogs* SetImageCommandDialogs(IImageCommandDialogs* dialogs) {
    IImageCommandDialogs* previous = Dialogs();
    Dialogs() = dialogs;
    return previous;
}

// Two palettes are compared by colour count, two RGB formats by depth; a change between the kinds
// needs no comparison. From 24 bits, a target of 15 gives decreaseRgb and a target of 8 gives
// rgbToIndex.
DepthStep ChooseDepthStep(int depth, int count, int targetDepth, int targetCount) {
    const bool indexed = depth <= 8, toIndexed = targetDepth <= 8;
    // Depth plays no part here: 16 colours held at 8 bits and a target of 16 colours at 4 bits
    // give none.
    if (indexed && toIndexed)
        return count < targetCount   ? DepthStep::increaseIndex
               : count > targetCount ? DepthStep::decreaseIndex
                                     : DepthStep::none;
    if (!indexed && toIndexed) return DepthStep::rgbToIndex;
    if (indexed) return DepthStep::indexToRgb;
    return depth < targetDepth   ? DepthStep::increaseRgb
           : depth > targetDepth ? DepthStep::decreaseRgb
                                 : DepthStep::none;
}

// Rounds up to a power of two, at least 2: 100 gives 128, 16 stays 16. A count above 256 is
// returned unchanged.
int MaximizedColorCount(int count) {
    if (count > 256) return count;
    int target = 2;
    while (target < count) target *= 2;
    return target;
}

// Picks the smallest depth of 1, 4 or 8 for the count: 2 gives 1 bit, 5 gives 4 bits and 17 gives
// 8 bits. Values below 2 are raised to 2.
void ColorCountFromValue(int value, int& depth, int& count) {
    count = std::max(value, 2);
    depth = count == 2 ? 1 : count <= 16 ? 4 : 8;
}

bool IsImageCommand(int id) {
    return id == kTrimming || id == kReplicate || id == kChipMode || id == kCanvasSize || IsColorCountItem(id) ||
           HasImageEffectCommand(id);
}

bool RunImageCommand(CRuvo2View& view, int id) {
    // The result tells whether the id belongs here, not whether the command succeeded. The test
    // also ensures that the last branch finds a factory; operator[] would insert an empty one for
    // an unknown id.
    if (!IsImageCommand(id)) return false;
    // Without an engine the id still counts as handled, but nothing runs.
    if (!view.GetImageEditor()) return true;
    if (id == kTrimming)
        Run(view, std::make_unique<CUndoRedoImageTrimming>(GetCanvasLimits().Size(), &view));
    else if (id == kReplicate)
        Run(view, std::make_unique<CUndoRedoImageReplicate>(&view));
    else if (id == kCanvasSize)
        Run(view, std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(0, 0), 0, GetCanvasLimits().Size(), &view));
    else if (id == kChipMode)
        Run(view, std::make_unique<CUndoRedoImageTipEnable>(!view.GetData().IsChipMode(), &view));
    else if (IsColorCountItem(id))
        RunColorCount(view, id);
    else
        Run(view, EffectFactories()[id](view));
    return true;
}

// Asks the rule table directly, so the answer does not depend on a registered stamp factory.
bool IsStampCommandAllowed(CRuvo2View& view) { return EffectAllowed(view, EffectRules().at(kStamp)); }

bool UpdateImageCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    if (!IsImageCommand(id)) return false;
    const CRuvo2Data& data = view.GetData();
    if (!view.GetImageEditor()) {
        ui.Enable(false);
    } else if (id == kTrimming || id == kReplicate) {
        ui.Enable(SelectionPresent(view) && TargetLayersUnlocked(view));
    } else if (id == kCanvasSize) {
        ui.Enable(true);
    } else if (id == kChipMode) {
        // Chip mode can be switched only at 8 bits with the full 256 colours; 8 bits with 100
        // colours is not enough.
        ui.Enable(data.GetBitDepth() == 8 && data.GetColorCount() == 256);
        ui.SetCheck(data.IsChipMode() ? 1 : 0);
    } else if (IsColorCountItem(id)) {
        UpdateColorCount(view, ui);
    } else {
        // The lookup finds a rule for each id that gets here, because factories exist only for ids
        // in the table.
        ui.Enable(EffectAllowed(view, EffectRules().at(id)));
    }
    return true;
}
