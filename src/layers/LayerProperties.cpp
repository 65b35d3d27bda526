/*
 * Carries layer properties from a layer to a scratch copy, through the edits of several layers at
 * once, and back as a single undoable command. The layers are only read here; changes reach them
 * when the built command runs. A scratch copy is compared with its layer at build time, so
 * untouched layers add no record.
 */
#include "layers/LayerProperties.h"

#include "core/CLayer.h"
#include "core/CPage.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoLayerProperty.h"

CLayerScratch CopyLayerProperties(const CLayer& layer) {
    CLayerScratch scratch;
    scratch.name = layer.GetName();
    scratch.visible = layer.IsVisible();
    scratch.locked = layer.IsLocked();
    scratch.grouped = layer.IsGrouped();
    scratch.frame = layer.GetFrame();
    return scratch;
}

// An empty optional means the user left the value alone, which differs from a set false: visible
// holding false hides the layer, an empty visible keeps each layer's own flag.
void ApplyLayerMultiEdits(const CLayerMultiEdits& edits, CLayerScratch& scratch) {
    if (edits.name) scratch.name = *edits.name;
    if (edits.visible) scratch.visible = *edits.visible;
    if (edits.locked) scratch.locked = *edits.locked;
    if (edits.grouped) scratch.grouped = *edits.grouped;
    if (edits.use) scratch.frame.SetUse(*edits.use ? 1 : 0);
    if (edits.delayRaw) scratch.frame.SetDelayRaw(*edits.delayRaw, true);
    if (edits.transparent) scratch.frame.SetTransparent(*edits.transparent ? 1 : 0, true);
    if (edits.afterMode) scratch.frame.SetAfterMode(*edits.afterMode, true);
}

// Returns a command even when nothing differs; it then has no records.
std::unique_ptr<CUndoRedoLayerProperty> BuildLayerPropertyCommand(
    const CPage& page, const std::vector<std::pair<int, CLayerScratch>>& scratches, IUndoRedoView* view) {
    auto command = std::make_unique<CUndoRedoLayerProperty>(CUndoRedoLayerProperty::kAll, view);
    for (const auto& [index, scratch] : scratches) {
        // An index outside the page is skipped, as GetLayer is dereferenced right after.
        if (index < 0 || index >= page.GetLayerCount()) continue;
        const CLayer& layer = *page.GetLayer(index);
        const bool lockChanged = scratch.locked != layer.IsLocked();
        const bool groupChanged = scratch.grouped != layer.IsGrouped();
        // The visible flag is left out of the test, so a scratch copy that differs only there
        // yields no record.
        if (scratch.name == layer.GetName() && !lockChanged && !groupChanged && scratch.frame == layer.GetFrame())
            continue;
        // Name and frame are put in the record whether or not they changed; lock and group
        // commands are added only on a change.
        auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(index);
        record->name = scratch.name;
        record->frame = scratch.frame;
        if (lockChanged) {
            record->lock = std::make_unique<CUndoRedoLayerLock>(index, scratch.locked, view);
            // The inner command is part of the larger step, so its own refresh is switched off.
            record->lock->SetRefresh(false);
        }
        if (groupChanged) {
            record->group = std::make_unique<CUndoRedoLayerGroup>(index, scratch.grouped, view);
            record->group->SetRefresh(false);
        }
        command->AddProperty(std::move(record));
    }
    return command;
}
