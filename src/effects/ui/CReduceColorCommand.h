#pragma once
// The colour-depth commands' reductions: the settings dialog, then the
// reduction over the view's document.
#include "undo/CUndoRedoBit.h"

class IRegisteredPaletteList;

class CReduceColorCommand : public IColorReducer {
public:
    explicit CReduceColorCommand(const IRegisteredPaletteList* palettes) : m_palettes(palettes) {}
    bool Reduce(IUndoRedoView& view, int colorCount) override;

private:
    const IRegisteredPaletteList* m_palettes;
};

// Installs one for the program's registered palettes.
void InstallColorReducer(const IRegisteredPaletteList* palettes);
