#pragma once
// What the palette commands tell the palette panel, the palette-frame list
// and the page list's palette column after a change. The panels install
// themselves; until then (and whenever none is installed) the default binds
// the view's engine to the edit palette again and redraws, so the picture
// always follows the change. Installing one also installs it as the undo
// commands' palette list refresh.
#include "undo/PaletteListRefresh.h"

class IPaletteListNotify : public IPaletteListRefresh {
public:
    // Palettes were added, removed, moved, regrouped, opened or replaced.
    void OnPaletteListChanged(IUndoRedoView& view, bool scroll) override;
    // Only the edit palette changed.
    virtual void OnEditPaletteSelected(IUndoRedoView& view, bool scroll);
    // The edit palette changed and other palettes were deselected.
    virtual void OnEditPaletteChanged(IUndoRedoView& view, bool scroll);
    // The selected flag of one palette row, or (-1) of every row, changed.
    virtual void RedrawPaletteListRow(IUndoRedoView& view, int index);
    // The edit page's palette link changed (the page list's palette column).
    virtual void RedrawEditPagePalette(IUndoRedoView& view);
};

// The installed panels, or the default; never none.
IPaletteListNotify& GetPaletteListNotify();
// Null puts the default back; returns the previous one (null for the default).
IPaletteListNotify* SetPaletteListNotify(IPaletteListNotify* notify);
