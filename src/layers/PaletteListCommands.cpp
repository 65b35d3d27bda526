/*
 * Turns menu ids into undoable commands on the palette list and keeps the matching menu entries up
 * to date. RunPaletteListCommand either stores the place for adding or has Build make a command
 * for the view's undo list. UpdatePaletteListCommand tests the same id ranges to enable, check or
 * mark an entry. The shared state is the value behind PaletteAddPlace(), which a place id writes
 * and the plain add command reads.
 */
#include "layers/PaletteListCommands.h"

#include <memory>

#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Data.h"
#include "palette/CUndoRedoPaletteEdit.h"
#include "palette/CUndoRedoPaletteList.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"

using namespace PaletteCommandId;

namespace {

// Maps an add id to its place, 0 to 3, or -1 for an id that adds nothing. kAdd has no fixed place
// and takes the stored one.
int AddPlace(int id) {
    switch (id) {
    case kAdd: return PaletteAddPlace();
    case kAddFirst: return 0;
    case kAddBefore: return 1;
    case kAddAfter: return 2;
    case kAddLast: return 3;
    default: return -1;
    }
}

// Grouping undoes itself when every selected palette is grouped already.
bool MakesGroup(const CBaseDataPtrArray& palettes) {
    std::vector<unsigned> targets;
    palettes.GetSelectedIndices(targets);
    int grouped = 0;
    for (unsigned t : targets) grouped += palettes.GetAt(int(t))->IsGrouped();
    // With three selected, none or one grouped gives true and all three grouped gives false. An
    // empty selection gives true through the first test.
    return grouped == 0 || grouped != int(targets.size());
}

std::unique_ptr<CUndoRedoCommand> Build(CRuvo2View& view, int id) {
    IUndoRedoView* v = &view;
    const CBaseDataPtrArray& palettes = view.GetData().GetPalettes();
    if (const int place = AddPlace(id); place >= 0) return std::make_unique<CUndoRedoPaletteAdd>(place, v);
    // The kind is the offset into a run of consecutive ids: 33441 gives kind 2.
    if (id >= kEditFirst && id <= kEditLast)
        return std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(id - kEditFirst, v);
    if (id >= kSortFirst && id <= kSortLast) return std::make_unique<CUndoRedoPaletteSort>(id - kSortFirst, v);
    switch (id) {
    case kNew: return std::make_unique<CUndoRedoPaletteNew>(v);
    case kRemove: return std::make_unique<CUndoRedoPaletteRemove>(v);
    case kReplicate: return std::make_unique<CUndoRedoPaletteReplicate>(v);
    case kSelectAll: return std::make_unique<CUndoRedoPaletteSelectAll>(v);
    case kSelectCancel: return std::make_unique<CUndoRedoPaletteSelectCancel>(v);
    case kGroup: return std::make_unique<CUndoRedoPaletteGroup>(-1, MakesGroup(palettes), v);
    case kSortInvert: return std::make_unique<CUndoRedoPaletteSortInvert>(v);
    default: return nullptr;
    }
}

}  // namespace

// Build has to know each id accepted here apart from the place ids; one it does not know yields
// null and runs nothing.
bool IsPaletteListCommand(int id) {
    return AddPlace(id) >= 0 || (id >= kPlaceFirst && id <= kPlaceLast) || (id >= kEditFirst && id <= kEditLast) ||
           (id >= kSortFirst && id <= kSortLast) || id == kNew || id == kRemove || id == kReplicate ||
           id == kSelectAll || id == kSelectCancel || id == kGroup || id == kSortInvert;
}

void RunPaletteListCommand(CRuvo2View& view, int id) {
    // Handled before the check below, so the place can be chosen with no palette or image editor
    // present.
    if (id >= kPlaceFirst && id <= kPlaceLast) {
        PaletteAddPlace() = id - kPlaceFirst;
        return;
    }
    if (!view.GetImageEditor() || view.GetData().GetPaletteCount() == 0) return;
    if (std::unique_ptr<CUndoRedoCommand> command = Build(view, id))
        view.GetUndoRedoList().Execute(std::move(command), true);
}

void UpdatePaletteListCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    if (id >= kPlaceFirst && id <= kPlaceLast) {
        ui.Enable(true);
        ui.SetCheck(PaletteAddPlace() == id - kPlaceFirst ? 1 : 0);
        return;
    }
    // kAdd is left out because its place is the stored one by definition, so it would match each
    // time.
    if (id != kAdd && AddPlace(id) >= 0) ui.SetDefaultItem(AddPlace(id) == PaletteAddPlace());
    const CBaseDataPtrArray& palettes = view.GetData().GetPalettes();
    if (!view.GetImageEditor() || palettes.GetSize() == 0) {
        ui.Enable(false);
        return;
    }
    std::vector<unsigned> targets;
    palettes.GetSelectedIndices(targets);
    // Removal must leave at least one palette, so it is off when all are selected; cancelling
    // needs two or more selected.
    if (id >= kEditFirst && id <= kEditLast)
        CSupportCustomListChangeEditSingleConstant::UpdateCmdUI(id - kEditFirst, palettes, ui);
    else if (id >= kSortFirst && id <= kSortLast)
        CSupportCustomListSort::UpdateCmdUI(id - kSortFirst, palettes, ui);
    else if (id == kSortInvert)
        CSupportCustomListSortInvert::UpdateCmdUI(palettes, ui);
    else if (id == kGroup)
        CSupportCustomListGroup::UpdateCmdUI(palettes, ui);
    else if (id == kRemove)
        ui.Enable(int(targets.size()) < palettes.GetSize());
    else if (id == kSelectAll)
        ui.Enable(int(targets.size()) < palettes.GetSize());
    else if (id == kSelectCancel)
        ui.Enable(targets.size() > 1);
    else
        ui.Enable(true);
}
