/*
 * Turns command ids into undoable layer commands and sets the state of their menu items. Small
 * translators map an id to a kind or place, with -1 for ids that are not theirs, and
 * IsLayerCommand, Build and UpdateLayerCommand share them so that they agree. Dialog, palette
 * list, page list, panel and viewless ids are routed away first; what remains is built by Build
 * and run through the view's undo list. A new id therefore needs a place in the recognising, the
 * building and the updating code.
 */
#include "layers/LayerCommands.h"

#include <map>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/ClipboardFormats.h"
#include "engine/CImageEditor.h"
#include "layers/CLayerPanel.h"
#include "layers/CUndoRedoImagePasteToNewLayer.h"
#include "layers/CUndoRedoLayerAdd.h"
#include "layers/CUndoRedoLayerBond.h"
#include "layers/CUndoRedoLayerChangeEdit.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoLayerPaste.h"
#include "layers/ItemColorChooser.h"
#include "layers/LayerPageClipboard.h"
#include "layers/LayerPanelSettings.h"
#include "layers/PageListCommands.h"
#include "layers/PaletteListCommands.h"
#include "platform/CCmdUI.h"
#include "undo/CSupportCustomList.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "view/CRuvo2View.h"
#include "view/EditCommands.h"
#include "view/ViewAvailability.h"

using namespace LayerCommandId;

namespace {

// Values have red in the low byte: 0xA8A8FF is red 0xFF with green and blue 0xA8, a light red. -1
// stands for the default row colour.
const std::map<int, int32_t>& ItemColors() {
    static const std::map<int, int32_t> colors = {
        {33963, -1},       {33964, 0xA8A8FF}, {33965, 0xFFDFBF}, {33966, 0xC4FFC4},
        {33967, 0xA8FFFF}, {34004, 0x93C7FF}, {34005, 0xFFBFDF}, {34006, 0xFFFFFF},
        {34011, 0xC0C0C0}, {kColorOther, 0},  // chosen in the chooser; never ticked
    };
    return colors;
}

// The ids are not consecutive in the order of the kinds (kSortDown is 33060), so they cannot be
// subtracted as in EditKind.
int SortKind(int id) {
    switch (id) {
    case kSortTop: return 0;
    case kSortUp: return 1;
    case kSortDown: return 2;
    case kSortBottom: return 3;
    default: return -1;
    }
}

// The first four ids are consecutive, so 33058 gives kind 2; the others are scattered and listed
// singly.
int EditKind(int id) {
    if (id >= kEditTop && id <= kEditBottom) return id - kEditTop;
    switch (id) {
    case kEditUpWrap: return 4;
    case kEditDownWrap: return 5;
    case kEditGroupUp: return 6;
    case kEditGroupDown: return 7;
    default: return -1;
    }
}

int MergeKind(int id) {
    switch (id) {
    case kMergeDown: return 0;
    case kMergeShown: return 1;
    case kMergeAll: return 2;
    case kMergeSelected: return 3;
    default: return -1;
    }
}

// kAdd takes the place the user has set, the other four have a fixed one. Both use the same
// numbers, 0 for the top to 3 for the bottom.
int AddPlace(int id) {
    switch (id) {
    case kAdd: return GetLayerPanelSettings().layerAddPlace;
    case kAddTop: return 0;
    case kAddAbove: return 1;
    case kAddBelow: return 2;
    case kAddBottom: return 3;
    default: return -1;
    }
}

// The counts the enable rules read, over the edit page.
struct LayerCounts {
    int layers = 0;
    int targets = 0;
    // Locked and grouped count target layers only, so a count equal to targets means that all of
    // them have the flag.
    int locked = 0;
    int grouped = 0;
};

// All counts stay 0 without an engine or a page, which lets UpdateLayerCommand take layers > 0 as
// the sign that both exist.
LayerCounts Count(CRuvo2View& view) {
    LayerCounts counts;
    const CPage* page = view.GetImageEditor() ? view.GetData().GetCurrentPage() : nullptr;
    if (!page) return counts;
    counts.layers = page->GetLayerCount();
    std::vector<unsigned> targets;
    page->GetLayers().GetSelectedIndices(targets);
    counts.targets = int(targets.size());
    for (unsigned t : targets) {
        counts.locked += page->GetLayer(int(t))->IsLocked();
        counts.grouped += page->GetLayer(int(t))->IsGrouped();
    }
    return counts;
}

// Needs a current page, which RunLayerCommand checks beforehand. Null means that the id has no
// command here or that the user cancelled the colour chooser.
std::unique_ptr<CUndoRedoCommand> Build(CRuvo2View& view, int id) {
    IUndoRedoView* v = &view;
    const LayerCounts counts = Count(view);
    int32_t color = 0;
    if (const int place = AddPlace(id); place >= 0) return std::make_unique<CUndoRedoLayerAdd>(place, 0, v);
    if (const int kind = EditKind(id); kind >= 0)
        return std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(kind, v);
    if (const int kind = SortKind(id); kind >= 0) return std::make_unique<CUndoRedoLayerSort>(kind, v);
    // Has to come before the general colour test, which also accepts this id and would apply its
    // placeholder 0, black.
    if (id == kColorOther) {
        const CLayer* edit = view.GetData().GetCurrentPage()->GetEditLayer();
        if (!edit || !AskItemColor(edit->GetListColor(), color)) return nullptr;
        return std::make_unique<CUndoRedoLayerItemBGColor>(color, v);
    }
    if (LayerItemColorOfCommand(id, color)) return std::make_unique<CUndoRedoLayerItemBGColor>(color, v);
    if (const int kind = MergeKind(id); kind >= 0)
        return std::make_unique<CUndoRedoLayerBond>(kind, GetLayerPanelSettings().bondBasisLayerIsUp, v);
    switch (id) {
    case kRemove: return std::make_unique<CUndoRedoLayerRemove>(std::nullopt, std::nullopt, v);
    case kReplicate: return std::make_unique<CUndoRedoLayerReplicate>(v);
    // Works as a toggle over all targets: with 1 of 3 locked the flag passed is true, with 3 of 3
    // it is false. kGroup follows the same rule.
    case kLock: return std::make_unique<CUndoRedoLayerLock>(-1, counts.locked != counts.targets, v);
    case kGroup: return std::make_unique<CUndoRedoLayerGroup>(-1, counts.grouped != counts.targets, v);
    case kSelectAll:
        // When every layer is a target already, the ticked item works the other way and cancels
        // the selection.
        if (counts.targets == counts.layers) return std::make_unique<CUndoRedoLayerSelectCancel>(v);
        return std::make_unique<CUndoRedoLayerSelectAll>(v);
    case kSelectCancel: return std::make_unique<CUndoRedoLayerSelectCancel>(v);
    case kSortInvert: return std::make_unique<CUndoRedoLayerSortInvert>(v);
    case kPasteToNewLayer: return std::make_unique<CUndoRedoImagePasteToNewLayer>(MakePastePlacement(view, id), v);
    case kPasteLayers: return std::make_unique<CUndoRedoLayerPaste>(v);
    default: return nullptr;
    }
}

// An empty function until the application installs one; it is tested before each use.
LayerDialogRunner& DialogRunner() {
    static LayerDialogRunner run;
    return run;
}

bool IsDialogCommand(int id) { return id == kLayerProperties || id == kPageProperties || id == kPagesDelayAll; }
}  // namespace

// color is left untouched on false. For kColorOther the result is true with a placeholder, so
// callers have to treat that id separately.
bool LayerItemColorOfCommand(int id, int32_t& color) {
    const auto found = ItemColors().find(id);
    if (found == ItemColors().end()) return false;
    color = found->second;
    return true;
}

// Tells only whether the id belongs here, not whether it can run now. The colour is scratch space
// for the lookup.
bool CViewLayerCommands::IsLayerCommand(int id) const {
    int32_t color = 0;
    if (CLayerPanel* panel = CLayerPanel::GetInstance(); panel && panel->IsPanelCommand(id)) return true;
    return AddPlace(id) >= 0 || MergeKind(id) >= 0 || EditKind(id) >= 0 || SortKind(id) >= 0 ||
           LayerItemColorOfCommand(id, color) || (id >= kPlaceTop && id <= kPlaceBottom) || id == kRemove ||
           id == kReplicate || id == kLock || id == kGroup || id == kSelectAll || id == kSelectCancel ||
           id == kSortInvert || id == kPasteToNewLayer || id == kCopyLayers || id == kPasteLayers ||
           IsDialogCommand(id) || IsPaletteListCommand(id) || IsPageListCommand(id);
}

void SetLayerDialogRunner(LayerDialogRunner run) { DialogRunner() = std::move(run); }

void CViewLayerCommands::RunLayerCommand(CRuvo2View& view, int id) {
    // Returns even when no dialog can open, so these ids never reach Build.
    if (IsDialogCommand(id)) {
        if (DialogRunner() && view.GetData().GetCurrentPage()) DialogRunner()(view, id);
        return;
    }
    if (IsPaletteListCommand(id)) return RunPaletteListCommand(view, id);
    if (IsPageListCommand(id)) return RunPageListCommand(view, id);
    if (CLayerPanel* panel = CLayerPanel::GetInstance(); panel && panel->IsPanelCommand(id)) {
        // The panel works on its own view, so a command arriving for another view is dropped;
        // UpdateLayerCommand disables it in the same case.
        if (panel->GetView() == &view) panel->RunPanelCommand(id);
        return;
    }
    if (RunViewlessCommand(id)) return;
    // Copying and Build both use the current page without testing it again.
    if (!view.GetImageEditor() || !view.GetData().GetCurrentPage()) return;
    if (id == kCopyLayers) {
        // Named so that it lives until the return and covers the whole copy. Copying changes
        // nothing in the document and thus bypasses the undo list.
        const CRuvo2Doc::PreviewsAside aside(view.GetDocument());
        CopyLayersToClipboard(view.GetData());
        return;
    }
    // A null command, for instance after a cancelled chooser, leaves the undo list alone.
    if (std::unique_ptr<CUndoRedoCommand> command = Build(view, id))
        view.GetUndoRedoList().Execute(std::move(command), true);
}

// Changes settings only and so works with no document open. The place is the offset from
// kPlaceTop: 33316 gives 2, the same number AddPlace returns for kAddBelow.
bool CViewLayerCommands::RunViewlessCommand(int id) {
    if (RunPageViewlessCommand(id)) return true;
    if (id < kPlaceTop || id > kPlaceBottom) return false;
    GetLayerPanelSettings().layerAddPlace = uint8_t(id - kPlaceTop);
    ExchangeLayerPanelSettings(true);
    return true;
}

// The four place items act as a radio group: the one equal to the stored place is ticked.
bool CViewLayerCommands::UpdateViewlessCommand(CCmdUI& ui) {
    if (UpdatePageViewlessCommand(ui)) return true;
    const int id = int(ui.m_nID);
    if (id < kPlaceTop || id > kPlaceBottom) return false;
    ui.Enable(true);
    ui.SetCheck(GetLayerPanelSettings().layerAddPlace == id - kPlaceTop ? 1 : 0);
    return true;
}

// Ids owned by the palette list, the page list or the panel are handed on first; the counts are
// taken only for those that need the edit page.
void CViewLayerCommands::UpdateLayerCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    if (IsPaletteListCommand(id)) return UpdatePaletteListCommand(view, ui);
    if (IsPageListCommand(id)) return UpdatePageListCommand(view, ui);
    if (CLayerPanel* panel = CLayerPanel::GetInstance(); panel && panel->IsPanelCommand(id)) {
        if (panel->GetView() == &view)
            panel->UpdatePanelCommand(ui);
        else
            ui.Enable(false);
        return;
    }
    if (UpdateViewlessCommand(ui)) return;
    const LayerCounts c = Count(view);
    const bool open = c.layers > 0;
    if (IsDialogCommand(id)) {
        ui.Enable(open && DialogRunner() != nullptr);
        return;
    }
    int32_t color = 0;
    if (LayerItemColorOfCommand(id, color)) {
        // The free colour choice also needs an installed chooser, the fixed colours only an open
        // page.
        ui.Enable(open && (id != kColorOther || GetItemColorChooser()));
        const CPage* page = open ? view.GetData().GetCurrentPage() : nullptr;
        const CLayer* edit = page ? page->GetEditLayer() : nullptr;
        // Ticked only with a single target, since several rows may differ in colour. kColorOther
        // is left out because its placeholder 0 would match a black row.
        ui.SetCheck(id != kColorOther && c.targets == 1 && edit && edit->GetListColor() == color ? 1 : 0);
        return;
    }
    // Marks the fixed add item that kAdd currently stands for. kAdd itself is excluded, as it
    // would always match.
    if (id != kAdd && AddPlace(id) >= 0) ui.SetDefaultItem(AddPlace(id) == GetLayerPanelSettings().layerAddPlace);
    if (EditKind(id) >= 0 || SortKind(id) >= 0 || id == kGroup) {
        if (!open) return ui.Enable(false);
        // The page cannot be null here, because open means that its layers have been counted.
        const CBaseDataPtrArray& layers = view.GetData().GetCurrentPage()->GetLayers();
        if (id == kGroup) return CSupportCustomListGroup::UpdateCmdUI(layers, ui);
        if (EditKind(id) >= 0) return CSupportCustomListChangeEditSingleConstant::UpdateCmdUI(EditKind(id), layers, ui);
        return CSupportCustomListSort::UpdateCmdUI(SortKind(id), layers, ui);
    }
    bool enable = open;
    switch (id) {
    // Refused if any target is locked, or if all layers are targets, since the page would be left
    // without a layer.
    case kRemove: enable = open && c.locked == 0 && c.targets != c.layers; break;
    case kLock: ui.SetCheck(open && c.locked == c.targets ? 1 : 0); break;
    case kSelectAll:
        // With a single layer there is nothing more to select.
        enable = c.layers > 1;
        ui.SetCheck(open && c.targets == c.layers ? 1 : 0);
        break;
    // These three need at least two targets to have an effect.
    case kSelectCancel:
    case kSortInvert:
    case kMergeSelected: enable = c.targets > 1; break;
    case kMergeDown:
    case kMergeAll: enable = c.layers > 1; break;
    // The engine is not tested again: open is true only if Count has found one.
    case kMergeShown: enable = open && view.GetImageEditor()->GetShownLayerCount() > 1; break;
    // The new layer takes the paste: a locked edit layer does not matter.
    case kPasteToNewLayer: enable = open && ClipboardBitmap(); break;
    case kPasteLayers: enable = open && IsLayerPagePayloadAvailable(kCfLayer); break;
    default: break;
    }
    // Ids without a case above, such as kReplicate, need only an open page.
    ui.Enable(enable);
}

// Does nothing while no layer panel exists.
void CLayerPicker::EnsureLayerVisible(int layerIndex) {
    if (CLayerPanel* panel = CLayerPanel::GetInstance()) panel->EnsureLayerVisible(layerIndex);
}

// The picker is given no view, so the active one is used; the change goes through its undo list
// like a choice made in the panel.
void CLayerPicker::ChangeEditLayer(int layerIndex) {
    IUndoRedoView* view = GetActiveUndoRedoView();
    if (!view) return;
    view->GetUndoRedoList().Execute(std::make_unique<CUndoRedoLayerChangeEditSingle>(layerIndex, view), true);
}
