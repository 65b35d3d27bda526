/*
 * Turns finished drags of a colour selection into undo steps. Moved, CopyAndMoved and Mix replay a
 * drag through a CColorSelectionMover, with the offset negated for Undo; the latter two also store
 * the colours that the move alone cannot bring back. Swap and Insert work with one 256-entry table
 * instead, applied to the target palettes and, with keep, to the picture. An Execute with offset
 * zero returns false, after CopyAndMoved and Mix have put the colours beneath back. Undo and Redo
 * build on the selection as the previous run left it, so the steps must run in strict alternation.
 */
#include "palette/CUndoRedoColorSelectionMove.h"

#include <vector>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PaletteReorder.h"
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
    // The frames go while the flags still describe the old place; after the move they would mark
    // other entries.
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    mover.Move(offset);
    Refresh(false);
}

// An order table is read by destination: entry j receives what entry order[j] held. With order[5]
// = 2, entry 5 takes both the colour and the flag of entry 2. Without flags just the colours are
// reordered.
void CUndoRedoColorSelectionMoveBase::PermuteSelection(CRuvo2Palette& palette, const ColorMoveTable& order) {
    ApplyMoveTable(palette, order);
    CColorSelection* selection = palette.GetColorSelection();
    if (!selection || !selection->HasFlags()) return;
    // The beneath colours are not part of the reordering: they stay as they were.
    std::unique_ptr<CRuvo2Palette> beneath =
        selection->GetBeneathPalette() ? CopyPaletteColors(*selection->GetBeneathPalette()) : nullptr;
    // Filled as a separate table, because writing in place would overwrite flags that later
    // entries still have to read.
    auto flags = std::make_unique<CColorSelection::Flags>();
    for (int j = 0; j < CColorSelection::kFlagCount; ++j) (*flags)[size_t(j)] = selection->GetFlags()[order[size_t(j)]];
    selection->SetFlags(std::move(flags));
    // The palette beneath is looked up again after SetFlags, so the saved colours go into
    // whichever one the selection holds by then.
    if (beneath && selection->GetBeneathPalette()) selection->GetBeneathPalette()->CopyColors(*beneath);
}

// Execute passes withCurrent false because the edit palette already shows the new order; Run
// passes true, as there the edit palette and its flags still have to be turned.
void CUndoRedoColorSelectionMoveBase::ReorderSelection(const ColorMoveTable& order, bool keep, bool withCurrent) {
    if (withCurrent)
        if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    std::vector<CRuvo2Palette*> palettes;
    CollectTargetPalettes(keep, palettes, false);
    for (CRuvo2Palette* other : palettes) ApplyMoveTable(*other, order);
    if (withCurrent)
        if (CRuvo2Palette* palette = GetEditPalette()) PermuteSelection(*palette, order);
    if (keep)
        if (CImageEditor* engine = GetImageEditor()) FollowOrder(*engine, order);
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
    // The tool has already overwritten the colours beneath, so they are put back before the step
    // is refused.
    if (m_offset == 0) {
        RestoreBeneath();
        return false;
    }
    RefreshPaletteList(false);
    return true;
}

void CUndoRedoColorSelectionCopyAndMoved::Undo() {
    // The move comes first because it lays down the colours beneath at the place being left.
    // Restoring the stored ones earlier would put the old place's colours there.
    MoveSelection(-m_offset);
    RestoreBeneath();
}

void CUndoRedoColorSelectionCopyAndMoved::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection || !selection->GetBeneathPalette()) return;
    // Taken before PickUpSelectedColors replaces these colours; the next Undo puts them back.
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
    // The flags are copied, so the caller's table need not outlive the constructor; a null table
    // counts as nothing marked.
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
    // The move has carried the mixed colours back to the place of the press. The stored unmixed
    // ones replace them at the marked entries, and the colours beneath follow last.
    m_selected.RestoreMarked(*palette, m_flags.data());
    if (selection->GetBeneathPalette()) m_beneath.Restore(*selection->GetBeneathPalette());
    Refresh(false);
}

void CUndoRedoColorSelectionMix::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection || !selection->GetBeneathPalette()) return;
    m_beneath.Store(*selection->GetBeneathPalette());
    // m_flags still fits here, since Undo has returned the selection to the place of the press.
    m_selected.StoreMarked(*palette, m_flags.data());
    PickUpSelectedColors(*palette);
    CColorSelectionMover mover(*palette);
    if (!mover.Begin()) return;
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->EraseSelectionFrames();
    // Moved directly instead of through MoveSelection, so that the mixing comes before the single
    // refresh. Mixing needs the colours beneath at the new place, which exist after the move.
    mover.Move(m_offset);
    MixSelectedWithBeneath(*palette, GetData().GetColorPrecision());
    Refresh(false);
}

// ---- Swap and Insert ----

bool CUndoRedoColorSelectionSwap::Execute() {
    CRuvo2Palette* palette = GetEditPalette();
    if (m_offset == 0 || !palette) return false;
    // The edit palette is reordered already: the way back read from it tells
    // the other palettes where each colour went.
    CColorSelectionMover mover(*palette);
    if (!mover.Begin()) return false;
    // The offset is negated because the selection already stands at its destination. For a block
    // dragged from 3 to 5, the way back from 5 leads to 3, which is the source entry 5 needs in a
    // destination-to-source table.
    const ColorMoveTable moved = IsInsert() ? mover.BuildInsertMap(-m_offset) : mover.BuildSwapMap(-m_offset);
    m_applied = moved;
    CImageEditor* engine = m_keep ? GetImageEditor() : nullptr;
    if (engine) {
        m_applied = FitMove(*engine, moved);
        const ColorMoveTable undone = InvertMoveTable(moved);
        ColorMoveTable correction;
        // Leads from the order the edit palette has now to the fitted one. If moved[5] = 3, then
        // undone[3] = 5; if the fitted table wants entry 3 at place 7, correction[7] = 5, and the
        // colour now at 5 goes to 7.
        for (int j = 0; j < 256; ++j) correction[size_t(j)] = undone[m_applied[size_t(j)]];
        if (m_applied != moved) PermuteSelection(*palette, correction);
    }
    ReorderSelection(m_applied, m_keep, false);
    RefreshPaletteList(m_keep);
    return true;
}

void CUndoRedoColorSelectionSwap::Run() {
    // The member holds the table applied last, so one inversion serves Undo and Redo alike: after
    // [5] = 3, the inverse has [3] = 5 and sends the colour home.
    m_applied = InvertMoveTable(m_applied);
    ReorderSelection(m_applied, m_keep, true);
    Refresh(m_keep);
}

CUndoRedoColorSelectionInsert::CUndoRedoColorSelectionInsert(int offset, IUndoRedoView* view)
    : CUndoRedoColorSelectionSwap(offset, GetKeepImageAppearance(), view) {}
