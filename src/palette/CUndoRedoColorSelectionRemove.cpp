/*
 * Drops a colour selection by exchanging its colours with those beneath and then storing it, so
 * the stored copy carries the selected colours. Undo restores that copy and makes the same
 * exchange again.
 */
#include "palette/CUndoRedoColorSelectionRemove.h"

#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"

bool CUndoRedoColorSelectionRemove::Execute() {
    CColorSelection* selection = GetEditColorSelection();
    CRuvo2Palette* palette = GetEditPalette();
    if (!selection || !palette || !selection->HasFlags()) {
        LastError() = "範囲が無いので除去出来ません。";
        return false;
    }
    selection->SwapBeneathColors(*palette);
    palette->RebuildColorTable();
    m_kept = std::make_unique<CColorSelectionCompData>();
    // Stored after the exchange and before Clear, which would leave nothing to keep.
    m_kept->Store(*selection);
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    selection->Clear();
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
    UpdatePanelToolBars();
    return true;
}

void CUndoRedoColorSelectionRemove::Undo() {
    CColorSelection* selection = GetEditColorSelection();
    CRuvo2Palette* palette = GetEditPalette();
    if (!selection || !palette || !m_kept) return;
    m_kept->Restore(*selection);
    m_kept.reset();
    // The selection must be back before this, as the exchange works through its flags and colours.
    if (selection->HasFlags()) selection->SwapBeneathColors(*palette);
    palette->RebuildColorTable();
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
    UpdatePanelToolBars();
}
