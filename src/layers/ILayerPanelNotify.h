#pragma once
// What the layer and page commands tell the layer and page panels after a
// change. The panels install themselves; until then (and whenever none is
// installed) the default brings the view's engine up to date: it binds the
// edit page and layer again, rebuilds the composites and the backup, and
// redraws, so the picture always follows the change.
class IUndoRedoView;

class ILayerPanelNotify {
public:
    virtual ~ILayerPanelNotify() = default;
    // Layers were added, removed, moved or changed in a way every row shows.
    virtual void RefreshAfterLayerChange(IUndoRedoView& view, bool scroll);
    // The layer list, tool bars and choosers again, for a caller that has
    // already brought the engine up to date.
    virtual void RefreshLayerList(IUndoRedoView& view, bool scroll);
    // Only the edit layer moved (from oldIndex).
    virtual void UpdateAfterEditLayerChange(IUndoRedoView& view, int oldIndex, bool scroll);
    // The selected flag of one layer, or (-1) of several, changed.
    virtual void UpdateAfterSelectionChange(IUndoRedoView& view, int index);
    // The lock flag of one layer, or (-1) of several, changed.
    virtual void UpdateAfterLockChange(IUndoRedoView& view, int index);
    // Only the rows' item colours changed.
    virtual void RedrawLayerRows(IUndoRedoView& view);
    // One column of the layer list changed, in the row of index or (-1) in every row.
    virtual void RedrawLayerColumn(IUndoRedoView& view, int column, int index);
    // Pages were added, removed, moved or regrouped.
    virtual void RefreshAfterPageChange(IUndoRedoView& view, bool layersChanged, bool scroll);
    // The selected flag of one page, or (-1) of several, changed.
    virtual void UpdateAfterPageSelectionChange(IUndoRedoView& view, int index);
    // One column (-1: all) of the page list changed, in the row of index or (-1) in every row.
    virtual void RedrawPageColumn(IUndoRedoView& view, int column, int index);
};

// The page panel's half: the defaults of the page refreshes above hand on to
// it after the engine is up to date, whichever layer panel is installed.
class IPageListNotify {
public:
    virtual ~IPageListNotify() = default;
    virtual void OnPagesChanged(IUndoRedoView& view, bool layersChanged, bool scroll) = 0;
    virtual void OnPageSelectionChanged(IUndoRedoView& view, int index) = 0;
    virtual void OnPageColumnChanged(IUndoRedoView& view, int column, int index) = 0;
};

// Null removes it; returns the previous one.
IPageListNotify* SetPageListNotify(IPageListNotify* notify);
IPageListNotify* GetPageListNotify();

// The installed panels, or the default; never none.
ILayerPanelNotify& GetLayerPanelNotify();
// Null puts the default back; returns the previous one (null for the default).
ILayerPanelNotify* SetLayerPanelNotify(ILayerPanelNotify* notify);
