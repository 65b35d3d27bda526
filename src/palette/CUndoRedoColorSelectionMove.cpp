#include "palette/CUndoRedoColorSelectionMove.h"

#include <vector>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "palette/CUndoRedoColorMove.h"

void CUndoRedoColorSelectionMoveBase::Refresh(bool allPalettes) const {
    RefreshPaletteGrid(true);
    RefreshPaletteList(allPalettes);
}

void CUndoRedoColorSelectionMoveBase::MoveSelection(int offset) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette || !palette->GetColorSelection()) return;
    CColorSelectionMover mover(*palette);
    if (!mover.Begin()) return;
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    mover.Move(offset);
    Refresh(false);
}

void CUndoRedoColorSelectionMoveBase::ReorderSelection(int offset, bool insert, bool keep) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette || !palette->GetColorSelection()) return;
    CColorSelectionMover mover(*palette);
    if (!mover.Begin()) return;
    const CColorSelectionMover::Map map = insert ? mover.BuildInsertMap(offset) : mover.BuildSwapMap(offset);
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    if (insert)
        mover.Insert(offset);
    else
        mover.Swap(offset);
    if (keep) {
        std::vector<CRuvo2Palette*> others;
        CollectTargetPalettes(true, others, false);
        const ColorMoveTable table = InvertMoveTable(map);
        for (CRuvo2Palette* other : others) ApplyMoveTable(*other, table);
        if (GetData().GetBitDepth() <= 8)
            if (CImageEditor* engine = GetImageEditor()) engine->RemapIndicesAllPages(map.data());
    }
    Refresh(keep);
}

// ---- Moved ----

bool CUndoRedoColorSelectionMoved::Execute() {
    if (m_offset == 0) {
        LastError() = "選択範囲が移動されません。";
        return false;
    }
    RefreshPaletteList(false);
    return true;
}

// ---- CopyAndMoved ----

CUndoRedoColorSelectionCopyAndMoved::CUndoRedoColorSelectionCopyAndMoved(int offset, const CRuvo2Palette& beneath,
                                                                         IUndoRedoView* view)
    : CUndoRedoColorSelectionMoveBase(offset, view) {
    m_beneath.Store(beneath);
}

bool CUndoRedoColorSelectionCopyAndMoved::RestoreBeneath() {
    CColorSelection* selection = GetEditColorSelection();
    return selection && selection->GetBeneathPalette() && m_beneath.Restore(*selection->GetBeneathPalette());
}

bool CUndoRedoColorSelectionCopyAndMoved::Execute() {
    if (m_offset == 0) {
        RestoreBeneath();
        return false;
    }
    RefreshPaletteList(false);
    return true;
}

void CUndoRedoColorSelectionCopyAndMoved::Undo() {
    MoveSelection(-m_offset);
    RestoreBeneath();
}

void CUndoRedoColorSelectionCopyAndMoved::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection || !selection->GetBeneathPalette()) return;
    m_beneath.Store(*selection->GetBeneathPalette());
    PickUpSelectedColors(*palette);
    MoveSelection(m_offset);
}

// ---- Mix ----

CUndoRedoColorSelectionMix::CUndoRedoColorSelectionMix(int offset, const CRuvo2Palette& beneath,
                                                       const CRuvo2Palette& before, const uint8_t* flags,
                                                       IUndoRedoView* view)
    : CUndoRedoColorSelectionMoveBase(offset, view) {
    m_beneath.Store(beneath);
    for (size_t i = 0; i < m_flags.size(); ++i) m_flags[i] = flags ? flags[i] : 0;
    m_selected.StoreMarked(before, m_flags.data());
}

bool CUndoRedoColorSelectionMix::Execute() {
    if (m_offset != 0) {
        RefreshPaletteList(false);
        return true;
    }
    // Nothing moved: the colours beneath the tool picked up go back.
    CColorSelection* selection = GetEditColorSelection();
    if (selection && selection->GetBeneathPalette()) m_beneath.Restore(*selection->GetBeneathPalette());
    return false;
}

void CUndoRedoColorSelectionMix::Undo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection) return;
    MoveSelection(-m_offset);
    m_selected.RestoreMarked(*palette, m_flags.data());
    if (selection->GetBeneathPalette()) m_beneath.Restore(*selection->GetBeneathPalette());
    Refresh(false);
}

void CUndoRedoColorSelectionMix::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection || !selection->GetBeneathPalette()) return;
    m_beneath.Store(*selection->GetBeneathPalette());
    m_selected.StoreMarked(*palette, m_flags.data());
    PickUpSelectedColors(*palette);
    CColorSelectionMover mover(*palette);
    if (!mover.Begin()) return;
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    mover.Move(m_offset);
    MixSelectedWithBeneath(*palette, GetData().GetColorPrecision());
    Refresh(false);
}

// ---- Swap and Insert ----

bool CUndoRedoColorSelectionSwap::Execute() {
    CRuvo2Palette* palette = GetEditPalette();
    if (m_offset == 0 || !palette) return false;
    if (m_keep) {
        // The edit palette is reordered already: the way back read from it
        // tells the other palettes where each colour went.
        CColorSelectionMover mover(*palette);
        if (mover.Begin()) {
            const CColorSelectionMover::Map back =
                IsInsert() ? mover.BuildInsertMap(-m_offset) : mover.BuildSwapMap(-m_offset);
            std::vector<CRuvo2Palette*> others;
            CollectTargetPalettes(true, others, false);
            for (CRuvo2Palette* other : others) ApplyMoveTable(*other, back);
        }
    }
    RefreshPaletteList(m_keep);
    return true;
}

CUndoRedoColorSelectionInsert::CUndoRedoColorSelectionInsert(int offset, IUndoRedoView* view)
    : CUndoRedoColorSelectionSwap(offset, GetKeepImageAppearance(), view) {}
