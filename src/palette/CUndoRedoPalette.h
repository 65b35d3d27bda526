#pragma once
// Base of the commands on the document's palettes. Their targets are the
// edit palette and the selected ones; the panels hear of each change through
// IPaletteListNotify, and GetChanges tells the thumbnails (and the pages,
// whose palette links may have moved).
#include <vector>

#include "undo/CUndoRedoCommand.h"

class CBaseDataPtrArray;
class IPaletteListNotify;

class CUndoRedoPalette : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
    CommandChanges GetChanges() const override;

    // The edit palette and every selected one, ascending.
    void CollectTargetIndices(std::vector<unsigned>& indices) const;

protected:
    CBaseDataPtrArray& GetPaletteArray() const;
    IPaletteListNotify& Panel() const;
    // After palettes were added, removed or moved.
    void RefreshPalettePanel(bool scroll) const;
};
