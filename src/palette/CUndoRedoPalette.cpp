/*
 * Gives palette commands their shared access to the document's palettes, their targets and the
 * panel, and reports which views a change touches.
 */
#include "palette/CUndoRedoPalette.h"

#include "core/CRuvo2Data.h"
#include "palette/IPaletteListNotify.h"
#include "undo/PaletteListRefresh.h"

CommandChanges CUndoRedoPalette::GetChanges() const {
    CommandChanges changes;
    changes.palettes = true;
    // With per-page palettes a change can alter how pages look, so the pages are reported too.
    if (GetData().GetPerPagePalettes()) changes.pages = ChangeScope::all;
    return changes;
}

void CUndoRedoPalette::CollectTargetIndices(std::vector<unsigned>& indices) const {
    std::vector<unsigned> found;
    // Collected apart and appended, which keeps what the caller's vector already held.
    GetPaletteArray().GetSelectedIndices(found);
    indices.insert(indices.end(), found.begin(), found.end());
}

CBaseDataPtrArray& CUndoRedoPalette::GetPaletteArray() const { return GetData().GetPalettes(); }

IPaletteListNotify& CUndoRedoPalette::Panel() const { return GetPaletteListNotify(); }

void CUndoRedoPalette::RefreshPalettePanel(bool scroll) const {
    if (GetView()) ::RefreshPalettePanel(*GetView(), scroll);
}
