#pragma once
// What the layer property dialogs edit, held apart from the layers until OK:
// a scratch copy of a layer's properties and the one property step built
// from the scratch copies that differ from their layers.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CLayerFrame.h"

class CLayer;
class CPage;
class CUndoRedoLayerProperty;
class IUndoRedoView;

struct CLayerScratch {
    std::string name;
    bool visible = true;
    bool locked = false;
    bool grouped = false;
    CLayerFrame frame;
};

CLayerScratch CopyLayerProperties(const CLayer& layer);

// What the multiple dialog applies to every target layer: only the values
// the user changed; the frame values applied become the new frames' defaults.
struct CLayerMultiEdits {
    std::optional<std::string> name;
    std::optional<bool> visible, locked, grouped, use, transparent;
    std::optional<int> delayRaw, afterMode;
};
void ApplyLayerMultiEdits(const CLayerMultiEdits& edits, CLayerScratch& scratch);

// Kind 0, one record per layer whose name, lock, grouping or frame differ
// (lock and grouping as inner commands); visible flags are not recorded.
std::unique_ptr<CUndoRedoLayerProperty> BuildLayerPropertyCommand(
    const CPage& page, const std::vector<std::pair<int, CLayerScratch>>& scratches, IUndoRedoView* view);
