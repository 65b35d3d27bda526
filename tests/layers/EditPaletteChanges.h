#pragma once
// Counts what the palette panel is told when the edit palette changes, and
// lets the default do its work.
#include "palette/IPaletteListNotify.h"

class EditPaletteChanges : public IPaletteListNotify {
public:
    void OnEditPaletteChanged(IUndoRedoView& view, bool scroll) override {
        ++count;
        IPaletteListNotify::OnEditPaletteChanged(view, scroll);
    }
    int count = 0;
};
