/*
 * Undoable commands that change which palette entries are selected, and one that copies the
 * selected colours into the selection's beneath palette. The rule commands only fill a flag table
 * in BuildFlags; their shared Execute passes it to an inner CUndoRedoColorSelectionNew, which
 * validates and installs it. The previous selection is kept as a stored copy in m_kept.
 */
#include "palette/CUndoRedoColorSelection.h"

#include <cstring>
#include <utility>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"

namespace {

// The cap keeps loops over the palette inside the flag table.
int ColorCount(const CRuvo2Palette& palette) { return std::min(palette.GetColorCount(), CColorSelection::kFlagCount); }

}  // namespace

void CUndoRedoColorSelection::RedrawSelection() const {
    RefreshPaletteGrid(false);
    UpdatePanelToolBars();
}

// Swaps the live selection with the kept one, so a second call with the same pointer reverses the
// first. A null or empty kept state stands for no selection and clears the live one.
void CUndoRedoColorSelection::ExchangeSelection(std::unique_ptr<CColorSelectionCompData>& kept) {
    CColorSelection* selection = GetEditColorSelection();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!selection) return;
    auto current = std::make_unique<CColorSelectionCompData>();
    current->Store(*selection);
    // The frames belong to the old flags, so they are erased before the selection is replaced.
    if (editor && selection->HasFlags()) editor->EraseSelectionFrames();
    if (kept && kept->IsHolding())
        kept->Restore(*selection);
    else
        selection->Clear();
    kept = std::move(current);
    RedrawSelection();
}

bool CUndoRedoColorSelectionNew::Execute() {
    CColorSelection* selection = GetEditColorSelection();
    CRuvo2Palette* palette = GetEditPalette();
    if (!selection || !palette || !m_flags) return false;
    // The new selection first: failing here leaves the old one as it is.
    CColorSelection made;
    // Flags beyond the last colour are dropped: with 16 colours, everything from flag 16 up
    // becomes 0.
    for (int i = ColorCount(*palette); i < CColorSelection::kFlagCount; ++i) (*m_flags)[size_t(i)] = 0;
    if (!made.SetFlags(std::move(m_flags))) {
        LastError() = "範囲情報作成に失敗しました。";
        return false;
    }
    if (CRuvo2Palette* beneath = made.GetBeneathPalette(); beneath && GetPaletteEditor()) {
        uint8_t erase[3];
        GetPaletteEditor()->GetEraseColor(erase);
        // Only the three colour bytes are written here, not the alpha. They are set directly
        // through GetColor, so the colour table is rebuilt afterwards.
        for (int k = 0; k < beneath->GetColorCount(); ++k) std::memcpy(beneath->GetColor(k), erase, 3);
        beneath->RebuildColorTable();
    }
    m_kept = std::make_unique<CColorSelectionCompData>();
    m_kept->Store(*selection);
    if (CPaletteEditor* editor = GetPaletteEditor(); editor && selection->HasFlags()) editor->EraseSelectionFrames();
    // A failed copy may have altered the live selection, so the state stored just before is put
    // back.
    if (!selection->CopyFrom(&made)) {
        m_kept->Restore(*selection);
        LastError() = "範囲情報作成に失敗しました。";
        return false;
    }
    RedrawSelection();
    return true;
}

bool CUndoRedoColorSelectionCancel::Execute() {
    CColorSelection* selection = GetEditColorSelection();
    if (!selection || !selection->HasFlags()) {
        LastError() = "範囲が無いので解除出来ません。";
        return false;
    }
    ExchangeSelection(m_kept);
    return true;
}

// The flags start at zero, so a rule only has to set the entries it wants. When BuildFlags fails,
// the live selection and the earlier m_inner remain untouched.
bool CUndoRedoColorSelectionRule::Execute() {
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    if (!BuildFlags(*flags)) return false;
    m_inner = std::make_unique<CUndoRedoColorSelectionNew>(std::move(flags), GetView());
    return m_inner->Execute();
}

bool CUndoRedoColorSelectionSelectAll::BuildFlags(CColorSelection::Flags& flags) {
    const CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return false;
    for (int i = 0; i < ColorCount(*palette); ++i) flags[size_t(i)] = 1;
    return true;
}

bool CUndoRedoColorSelectionInvert::BuildFlags(CColorSelection::Flags& flags) {
    const CRuvo2Palette* palette = GetEditPalette();
    const CColorSelection* selection = GetEditColorSelection();
    if (!palette || !selection || !selection->HasFlags()) {
        LastError() = "選択範囲が存在しないため、反転させる事が出来ません。";
        return false;
    }
    for (int i = 0; i < ColorCount(*palette); ++i) flags[size_t(i)] = selection->GetFlags()[i] ? 0 : 1;
    return true;
}

bool CUndoRedoColorSelectionSelectOverlapColor::BuildFlags(CColorSelection::Flags& flags) {
    const CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return false;
    const bool alpha = GetData().GetAlphaMode() != 0;
    const int count = ColorCount(*palette);
    // Each pair is compared once and both sides are marked, so the first of a group is selected
    // too: A B A C A gives 1 0 1 0 1. Without repeats the flags stay empty and the rule still
    // succeeds.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            if (std::memcmp(palette->GetColor(i), palette->GetColor(j), 3) != 0) continue;
            if (alpha && palette->GetAlpha()[i] != palette->GetAlpha()[j]) continue;
            flags[size_t(i)] = flags[size_t(j)] = 1;
        }
    return true;
}

bool CUndoRedoColorSelectionSelectSameAsDraw::BuildFlags(CColorSelection::Flags& flags) {
    const CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette || !editor) return false;
    uint8_t draw[3];
    editor->GetDrawColor(draw);
    // The comparison is by colour value, not index, so every entry equal to the draw colour is
    // selected. Alpha is ignored, even in alpha mode.
    for (int i = 0; i < ColorCount(*palette); ++i)
        if (std::memcmp(palette->GetColor(i), draw, 3) == 0) flags[size_t(i)] = 1;
    return true;
}

bool CUndoRedoColorReplicate::Execute() {
    CColorSelection* selection = GetEditColorSelection();
    const CRuvo2Palette* palette = GetEditPalette();
    if (!selection || !palette || !selection->HasFlags() || !selection->GetBeneathPalette()) {
        LastError() = "どこかを選択してからこのコマンドを実行してください。";
        return false;
    }
    CRuvo2Palette& beneath = *selection->GetBeneathPalette();
    m_beneath.Store(beneath);
    // Selected colours are packed without gaps: flags 0 1 0 1 put entry 1 into beneath slot 0 and
    // entry 3 into slot 1. The bound on k stops the copy when the beneath palette is full.
    int k = 0;
    for (int i = 0; i < ColorCount(*palette) && k < beneath.GetColorCount(); ++i)
        if (selection->GetFlags()[i]) beneath.CopyColor(k++, *palette, i);
    return true;
}

void CUndoRedoColorReplicate::Undo() {
    CColorSelection* selection = GetEditColorSelection();
    // Only the beneath palette is restored, as Execute leaves the edit palette unchanged.
    if (selection && selection->GetBeneathPalette()) m_beneath.Restore(*selection->GetBeneathPalette());
}
