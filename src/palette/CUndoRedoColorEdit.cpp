/*
 * Changes colours, comments and mask bytes of single palette entries. Most of the commands keep
 * one copy of the other state and exchange it with the palette, so the same code serves undo and
 * redo. Some run after the tool has already written the entry, and their Execute then records or
 * announces the change without writing colours. Every access looks up the palette and editor
 * afresh and checks them, and indexes are tested against the present colour count.
 */
#include "palette/CUndoRedoColorEdit.h"

#include <cstring>
#include <utility>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"

namespace {
// The count -1 passed by the eraser covers all entries from first on.
void NotifyEntries(CPaletteEditor* editor, int first, int count) {
    if (editor) editor->NotifyEntriesChanged(first, count);
}
}  // namespace

CUndoRedoColorChange::CUndoRedoColorChange(int index, const uint8_t* bgr, IUndoRedoView* view)
    : CUndoRedoColor(view), m_index(index) {
    std::memcpy(m_bgr, bgr, 3);
}

// The old colour is read before SetEntries and kept only after m_bgr has been written. If red
// replaces blue, m_bgr holds blue afterwards, and the next run puts blue back and keeps red.
bool CUndoRedoColorChange::Execute() {
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette || !editor || m_index < 0 || m_index >= palette->GetColorCount()) return true;
    uint8_t old[3];
    std::memcpy(old, palette->GetColor(m_index), 3);
    editor->SetEntries(m_index, 1, m_bgr, palette);
    editor->NotifyEntriesChanged(m_index, 1);
    std::memcpy(m_bgr, old, 3);
    RefreshPaletteList(false);
    return true;
}

CUndoRedoColorChanged::CUndoRedoColorChanged(const uint8_t* oldBgr, const uint16_t* oldChannels, int index,
                                             IUndoRedoView* view)
    : CUndoRedoColor(view), m_index(index) {
    std::memcpy(m_bgr, oldBgr, 3);
    std::memcpy(m_channels, oldChannels, sizeof m_channels);
}

bool CUndoRedoColorChanged::Execute() {
    // The controls wrote the entry in their present colour model.
    CRuvo2Palette* palette = GetEditPalette();
    if (palette && m_index >= 0 && m_index < palette->GetColorCount()) m_model = palette->GetModels()[m_index];
    RefreshPaletteList(false);
    return true;
}

// Colour, channels and model must be exchanged together, since they describe the same entry.
void CUndoRedoColorChanged::Exchange() {
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette || !editor || m_index < 0 || m_index >= palette->GetColorCount()) return;
    uint8_t bgr[3];
    std::memcpy(bgr, palette->GetColor(m_index), 3);
    editor->SetEntries(m_index, 1, m_bgr, palette);
    std::memcpy(m_bgr, bgr, 3);
    // There are three channel values per entry, so entry 5 starts at value 15. They are swapped
    // after SetEntries, so the kept values replace whatever that call leaves there.
    uint16_t* channels = palette->GetChannels() + size_t(m_index) * 3;
    for (int c = 0; c < 3; ++c) std::swap(channels[c], m_channels[c]);
    std::swap(palette->GetModels()[m_index], m_model);
    editor->NotifyEntriesChanged(m_index, 1);
    // The entry is made the current colour index only in indexed documents.
    if (GetData().GetBitDepth() <= 8) editor->SetColorIndex(true, m_index);
    RefreshPaletteList(false);
}

CUndoRedoColorComment::CUndoRedoColorComment(int index, std::string text, IUndoRedoView* view, int palette)
    : CUndoRedoColor(view), m_index(index), m_text(std::move(text)), m_palette(palette) {}

// A command bound to a palette number keeps changing that palette on undo, whichever palette is
// being edited by then.
CRuvo2Palette* CUndoRedoColorComment::Palette() const {
    return m_palette < 0 ? GetEditPalette() : GetData().GetPalette(m_palette);
}

bool CUndoRedoColorComment::Execute() {
    CRuvo2Palette* palette = Palette();
    if (!palette || m_index < 0 || m_index >= palette->GetColorCount()) return false;
    if (palette->GetComment(m_index) == m_text) return false;
    Exchange();
    return true;
}

// Only a change to the palette on display is announced to the editor; another palette's comment
// changes without a repaint.
void CUndoRedoColorComment::Exchange() {
    CRuvo2Palette* palette = Palette();
    if (!palette || m_index < 0 || m_index >= palette->GetColorCount()) return;
    std::string old = palette->GetComment(m_index);
    palette->SetComment(m_index, m_text);
    m_text = std::move(old);
    if (palette == GetEditPalette()) NotifyEntries(GetPaletteEditor(), m_index, 1);
}

CUndoRedoColorErase::CUndoRedoColorErase(const uint8_t* marks, const CRuvo2Palette& before, IUndoRedoView* view)
    : CUndoRedoColor(view) {
    // The caller must pass at least 256 mark bytes, one for each possible entry.
    std::memcpy(m_marks.data(), marks, m_marks.size());
    // The erase colour is fixed now, so a redo uses the same colour even if the editor's has
    // changed since.
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->GetEraseColor(m_erase);
    // The old entries come from the passed copy, because the live palette has already been erased.
    if (CountMarkedEntries(m_marks.data()) > 0) m_before.StoreMarked(before, m_marks.data());
}

bool CUndoRedoColorErase::Execute() {
    if (CountMarkedEntries(m_marks.data()) == 0) return false;
    Notify();
    return true;
}

void CUndoRedoColorErase::Undo() {
    if (CRuvo2Palette* palette = GetEditPalette()) m_before.RestoreMarked(*palette, m_marks.data());
    Notify();
}

void CUndoRedoColorErase::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette || !editor) return;
    // Stores the entries again before erasing them, so the next Undo restores what was there just
    // before this redo.
    m_before.StoreMarked(*palette, m_marks.data());
    for (int i = 0; i < palette->GetColorCount(); ++i) {
        if (!m_marks[size_t(i)]) continue;
        editor->SetEntries(i, 1, m_erase, palette);
        palette->SetComment(i, {});
    }
    Notify();
}

void CUndoRedoColorErase::Notify() {
    NotifyEntries(GetPaletteEditor(), 0, -1);
    RefreshPaletteList(false);
}

bool CUndoRedoColorMaskAllClear::Execute() {
    if (CRuvo2Palette* palette = GetEditPalette()) std::memset(palette->GetMask(), 0, size_t(palette->GetColorCount()));
    RefreshPaletteGrid(false);
    return true;
}

bool CUndoRedoColorMaskInvert::Execute() {
    if (CRuvo2Palette* palette = GetEditPalette()) {
        uint8_t* mask = palette->GetMask();
        // Any nonzero mask byte counts as set and becomes 0, while 0 becomes 1.
        for (int i = 0; i < palette->GetColorCount(); ++i) mask[i] = mask[i] ? 0 : 1;
    }
    RefreshPaletteGrid(false);
    return true;
}
