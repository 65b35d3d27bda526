#pragma once
// After a command replaced the palettes or added some, whatever shows them
// follows: the palette panel fills its tabs, edit-palette combos and caption
// again, binds the engine to the edit palette and redraws the picture, the
// thumbnails and the onion skin; capture parts look their links up again.
// The palette panel installs itself; without it the view's engine is bound
// to the edit palette again and redraws.
class IUndoRedoView;

class IPaletteListRefresh {
public:
    virtual ~IPaletteListRefresh() = default;
    virtual void OnPaletteListChanged(IUndoRedoView& view, bool scroll) = 0;
};

// Null puts the default back; returns the previous one (null for the default).
IPaletteListRefresh* SetPaletteListRefresh(IPaletteListRefresh* refresh);
// The installed refresh (or the default), then the part-links change.
void RefreshPalettePanel(IUndoRedoView& view, bool scroll);
