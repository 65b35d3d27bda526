#pragma once
// What the palette commands tell the palette panel, the palette-frame list
// and the page list's palette column after a change. The panels install
// themselves; until then (and whenever none is installed) the default binds
// the view's engine to the edit palette again and redraws, so the picture
// always follows the change.
class IUndoRedoView;

class IPaletteListNotify {
public:
    virtual ~IPaletteListNotify() = default;
    // Palettes were added, removed, moved or regrouped.
    virtual void OnPaletteListChanged(IUndoRedoView& view, bool scroll);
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
