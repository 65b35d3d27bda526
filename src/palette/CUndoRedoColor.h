#pragma once
// Base of the commands on the colours of the edit palette. They reach the
// palette through the palette editor of their own view (the one the palette
// panel is attached to while they run) and refresh the grid, the panel and
// the palette list after each change.
#include <vector>

#include "undo/CUndoRedoCommand.h"

class CColorSelection;
class CPaletteEditor;
class CRuvo2Palette;

class CUndoRedoColor : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
    CommandChanges GetChanges() const override;

protected:
    CPaletteEditor* GetPaletteEditor() const;
    // None when the edit palette index is -1 or out of range.
    CRuvo2Palette* GetEditPalette() const;
    CColorSelection* GetEditColorSelection() const;
    // Every cell, the colour markers and the selection outline (animated
    // while there is one); with panel, also what the panel shows of the colours.
    void RefreshPaletteGrid(bool panel) const;
    void RefreshPanel(bool refreshControls) const;
    // The colour thumbnails of the palette list: every row, or the edit palette's.
    void RefreshPaletteList(bool allPalettes) const;
    void UpdatePanelToolBars() const;
    // With all (and an indexed document without per-page palettes) every
    // palette, else the edit palette when withCurrent.
    void CollectTargetPalettes(bool all, std::vector<CRuvo2Palette*>& list, bool withCurrent) const;
};

// Rebuilds the edit palette's selection outline and repaints the grid with it,
// in the moving style while the grid's tool drags the selection.
void RedrawPaletteSelection(CPaletteEditor& editor, bool moving);
