/*
 * Merges equal entries of an indexed palette as an undoable command. Execute pairs every duplicate
 * with its first equal entry, stores the duplicates' colours and the affected pixels, then
 * reorders the palette and renumbers the pixels through one table. Undo moves the kept colours and
 * pixels back with the inverse of that order, after which the stored pixel blocks separate the
 * merged indices again. Blocks carry no reference to their buffer, so storing and restoring must
 * walk the pixel buffers in the same order.
 */
#include "palette/CUndoRedoColorRemoveSameColor.h"

#include <algorithm>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PaletteReorder.h"
#include "palette/PaletteBufferWalk.h"
#include "platform/CWaitProgressBar.h"
#include "undo/IUndoRedoView.h"

// The erase colour is read once here, so a redo clears the tail with the same colour even if the
// editor's setting has changed since.
CUndoRedoColorRemoveSameColor::CUndoRedoColorRemoveSameColor(IUndoRedoView* view) : CUndoRedoColor(view) {
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->GetEraseColor(m_erase);
}

int64_t CUndoRedoColorRemoveSameColor::GetSize(bool recompute) {
    if (!recompute) return m_size;
    m_size = 152 + 2 * int64_t(m_pairs.size()) + int64_t(m_removed.GetMemorySize(true));
    for (const CCompData& block : m_blocks) m_size += int64_t(block.GetMemorySize(true));
    return m_size;
}

std::vector<CUndoRedoColorRemoveSameColor::SameColorInfo> CUndoRedoColorRemoveSameColor::FindPairs(
    const CRuvo2Palette& palette, int colorCount, bool alpha, std::array<uint8_t, 256>& newIndex,
    const std::array<uint8_t, 256>& apart) {
    std::vector<SameColorInfo> pairs;
    // Entries from colorCount up are not visited below and keep this identity mapping.
    for (int i = 0; i < 256; ++i) newIndex[size_t(i)] = uint8_t(i);
    int next = 0;
    for (int i = 0; i < colorCount; ++i) {
        int same = -1;
        // The search stops at the lowest match, so a kept entry is never itself a duplicate. With
        // colours A B A C A and none marked apart, the pairs are (0,2) and (0,4) and newIndex
        // begins 0 1 0 2 0.
        for (int j = 0; j < i && same < 0 && !apart[size_t(i)]; ++j)
            if (!apart[size_t(j)] && std::memcmp(palette.GetColor(i), palette.GetColor(j), 3) == 0 &&
                (!alpha || palette.GetAlpha()[i] == palette.GetAlpha()[j]))
                same = j;
        if (same >= 0) {
            pairs.push_back({uint8_t(same), uint8_t(i)});
            newIndex[size_t(i)] = newIndex[size_t(same)];
        } else {
            newIndex[size_t(i)] = uint8_t(next++);
        }
    }
    return pairs;
}

void CUndoRedoColorRemoveSameColor::StorePixels(const std::array<uint8_t, 256>& involved) {
    m_blocks.clear();
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    CWaitProgressBar progress({}, CountPixelRows(*engine));
    ForEachPixelBuffer(*engine, [&](const PixelBuffer& buffer) {
        std::vector<uint8_t> indices(buffer.count, 0);
        std::vector<uint8_t> mask(buffer.count, 0);
        // The mask is needed because 0 is a valid index: a zero in the index block alone could
        // mean either index 0 or a pixel that was not involved.
        for (size_t k = 0; k < buffer.count; ++k)
            if ((!buffer.mask || buffer.mask[k]) && involved[buffer.pixels[k]]) {
                indices[k] = buffer.pixels[k];
                mask[k] = 1;
            }
        m_blocks.emplace_back().Compress(indices.data(), indices.size());
        m_blocks.emplace_back().Compress(mask.data(), mask.size());
        progress.Step(buffer.rows);
    });
}

void CUndoRedoColorRemoveSameColor::RestorePixels() {
    CImageEditor* engine = GetImageEditor();
    if (!engine) return;
    CWaitProgressBar progress({}, CountPixelRows(*engine));
    size_t next = 0;
    ForEachPixelBuffer(*engine, [&](const PixelBuffer& buffer) {
        std::vector<uint8_t> indices, mask;
        if (next + 2 > m_blocks.size()) return;
        const bool ok = m_blocks[next].Decompress(indices) && m_blocks[next + 1].Decompress(mask);
        // The position advances before the check, so a buffer whose blocks fail to decompress or
        // have the wrong size is skipped without shifting the blocks of later buffers.
        next += 2;
        if (!ok || indices.size() != buffer.count || mask.size() != buffer.count) return;
        for (size_t k = 0; k < buffer.count; ++k)
            if (mask[k]) buffer.pixels[k] = indices[k];
        progress.Step(buffer.rows);
    });
}

bool CUndoRedoColorRemoveSameColor::Execute() {
    CRuvo2Data& data = GetData();
    if (data.GetBitDepth() > 8) {
        LastError() = "256色以下のみ実行可能です。";
        return false;
    }
    CRuvo2Palette* palette = GetEditPalette();
    CPaletteEditor* editor = GetPaletteEditor();
    if (!palette || !editor) return false;
    const int count = std::min(palette->GetColorCount(), 256);
    // Pixels of the back index are transparent, those of an equal colour are
    // not: merging the two would change the picture. So with the entries
    // that stay in place.
    CImageEditor* engine = GetImageEditor();
    EntryMarks fixed = engine ? FixedEntries(*engine) : EntryMarks{};
    EntryMarks apart = fixed;
    apart[editor->GetBackIndex()] = 1;
    std::array<uint8_t, 256> newIndex;
    m_pairs = FindPairs(*palette, count, data.GetAlphaMode() != 0, newIndex, apart);
    if (m_pairs.empty()) {
        LastError() = "重複色はありません。";
        return false;
    }
    std::array<uint8_t, 256> involved{}, removed{};
    for (const SameColorInfo& pair : m_pairs) {
        involved[pair.kept] = involved[pair.removed] = 1;
        removed[pair.removed] = 1;
    }
    // Colours and pixels must be stored before anything below changes them, since merged indices
    // can no longer be told apart afterwards.
    m_removed.StoreMarked(*palette, removed.data());
    StorePixels(involved);

    // The kept colours close up, the duplicates go to the end.
    PaletteOrder order = IdentityOrder();
    int next = 0;
    // Pass 0 lists the kept entries and pass 1 the duplicates, each in ascending order. For
    // colours A A A B, entries 1 and 2 are removed and the order is 0 3 1 2.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
            if (removed[size_t(i)] == pass) order[size_t(next++)] = uint8_t(i);
    order = KeepEntriesInPlace(order, fixed);
    // The order gives the old entry for each new slot, while pixels need the new slot for each old
    // entry. Order 0 3 1 2 inverts to 0 2 3 1, so old entry 3 moves to slot 1.
    m_newIndex = InvertOrder(order);
    // The numbering from FindPairs is replaced completely, as entries held in place can change
    // where the kept ones land. Duplicates take the slot of their kept entry, the others their
    // own.
    for (const SameColorInfo& pair : m_pairs) newIndex[pair.removed] = m_newIndex[pair.kept];
    for (int i = 0; i < 256; ++i)
        if (!removed[size_t(i)]) newIndex[size_t(i)] = m_newIndex[size_t(i)];
    // A separate palette is filled because an in-place copy would overwrite colours still to be
    // read: with order 0 3 1 2, slot 2 needs entry 1 after slot 1 has been replaced.
    CRuvo2Palette packed;
    packed.InitLike(*palette, count, false);
    for (int j = 0; j < count; ++j) {
        if (removed[order[size_t(j)]])
            editor->SetEntries(j, 1, m_erase, &packed);
        else
            packed.CopyColor(j, *palette, order[size_t(j)]);
    }
    palette->CopyColors(packed);
    palette->RebuildColorTable();
    // Both picked indices are noted before the remap, because the merge is not one to one and a
    // duplicate's index cannot be derived from the merged one.
    m_drawBefore = editor->GetDrawIndex();
    m_backBefore = editor->GetBackIndex();
    if (engine) RemapEntries(*engine, newIndex.data());
    GetSize(true);
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
    return true;
}

void CUndoRedoColorRemoveSameColor::Undo() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    const int count = std::min(palette->GetColorCount(), 256);
    std::array<uint8_t, 256> removed{};
    for (const SameColorInfo& pair : m_pairs) removed[pair.removed] = 1;
    // Slots emptied by the merge stay on identity here; no renumbered pixel points at them.
    PaletteOrder back = IdentityOrder();
    for (int i = 0; i < count; ++i)
        if (!removed[size_t(i)]) back[m_newIndex[size_t(i)]] = uint8_t(i);
    CRuvo2Palette rebuilt;
    rebuilt.InitLike(*palette, count, false);
    for (int i = 0; i < count; ++i)
        if (!removed[size_t(i)]) rebuilt.CopyColor(i, *palette, m_newIndex[size_t(i)]);
    m_removed.RestoreMarked(rebuilt, removed.data());
    palette->CopyColors(rebuilt);
    palette->RebuildColorTable();
    if (CImageEditor* engine = GetImageEditor()) RemapEntries(*engine, back.data());
    // This must follow the remap, which sends merged pixels to their kept entry. Done earlier, the
    // restored old indices would be renumbered a second time.
    RestorePixels();
    if (CPaletteEditor* editor = GetPaletteEditor()) {
        editor->SetDrawIndex(m_drawBefore);
        editor->SetBackIndex(m_backBefore);
    }
    // Redo runs Execute, which finds the pairs and stores the pixels anew.
    m_pairs.clear();
    m_blocks.clear();
    GetSize(true);
    if (GetView()) GetView()->RebindEngine();
    RefreshPaletteGrid(true);
    RefreshPaletteList(false);
}
